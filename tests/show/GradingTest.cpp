/*
 * Holds the picture grader to a plain reference that computes each pixel step by step, and checks
 * its edge cases with pictures and LUTs made for them. makeGrade builds the settings, GradeMath
 * turns them into the numbers of a look, and referenceGrade and gradeImage each produce a picture
 * from them. largestDifference then compares the stored bytes. Tests that use the shared LUT bank
 * call builtInLuts first, which fills it once; the grid test builds a bank of its own.
 */
#include "GradingSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
    using GM::Grade;
    using GM::GradeMath;
    using GM::LutBank;

    // Comparisons with NaN come out false, apart from !=, so each test for "no change" or for a
    // range has to say what NaN does.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    // The defaults adjust nothing and pick no LUT, so a test names only what it changes. The
    // amount of 1 matters only once a LUT is chosen.
    Grade makeGrade (const char* look, float brightness = 0, float contrast = 0, float saturation = 0,
                     float warmth = 0, int lut = -1, float amount = 1)
    {
        Grade g;
        g.look = look;
        g.brightness = brightness;
        g.contrast = contrast;
        g.saturation = saturation;
        g.warmth = warmth;
        g.lut = lut;
        g.lutAmount = amount;
        return g;
    }

    //==============================================================================
    // The grade as the plain per-pixel recipe, one pixel and one channel at a time,
    // to hold the vectorised grader to it.
    juce::Image referenceGrade (const juce::Image& picture, const Grade& grade, const LutBank& bank)
    {
        // The look in GradeMath already has brightness, contrast, saturation and warmth worked in.
        // Below, the grade itself is read only for its LUT and the LUT's amount.
        const GradeMath m (grade, bank);
        const auto& look = m.look;
        // The pixels are read as four-byte PixelARGB, so an RGB picture has to be converted first.
        const auto source = picture.convertedToFormat (juce::Image::ARGB);
        const int w = source.getWidth(), h = source.getHeight();
        juce::Image result (juce::Image::ARGB, w, h, true);
        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

        // The distance to the neighbours grows with the height, so the softening looks alike at
        // each size. A value of 0.6 over 1080 rows gives 0.96, rounded to 1; below a half it
        // rounds to 0 and nothing is softened.
        const int s = (int) std::round (look.soften * 1.6f * ((float) h / 1080.0f));
        // The colour split grows with the width: 601 columns give 1.5025, rounded to 2.
        const int k = (int) std::round ((float) w * 0.0025f);
        using Rgb = std::array<float, 3>;
        // Coordinates are clamped, so neighbours beyond the border repeat the edge pixel. The
        // colour is unpremultiplied in a copy, which leaves the picture as it was.
        const auto read = [&] (int x, int y)
        {
            auto p = *reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (std::clamp (x, 0, w - 1), std::clamp (y, 0, h - 1)));
            p.unpremultiply();
            return Rgb { p.getRed() / 255.0f, p.getGreen() / 255.0f, p.getBlue() / 255.0f };
        };
        const auto luma = [] (const Rgb& c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; };
        // A number from 0 up to 1 that depends only on its two inputs, so the same place gets the
        // same noise in each run.
        const auto noise = [] (float a, float b)
        {
            const float z = std::sin (a * 12.9898f + b * 78.233f) * 43758.547f;
            return z - std::floor (z);
        };

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                Rgb c;
                // The split takes red from k pixels to the right and blue from k to the left. It
                // comes before the softening, so a look that has both is only split.
                if (look.vhs > 0.5f)
                    c = { read (x + k, y)[0], read (x, y)[1], read (x - k, y)[2] };
                else if (s >= 1)
                    for (int ch = 0; ch < 3; ++ch)
                        c[(size_t) ch] = (2 * read (x, y)[(size_t) ch] + read (x - s, y)[(size_t) ch] + read (x + s, y)[(size_t) ch]
                                          + read (x, y - s)[(size_t) ch] + read (x, y + s)[(size_t) ch]) / 6;
                else
                    c = read (x, y);

                if (m.useLut)
                {
                    const float* lut = bank.lut (grade.lut);
                    int i0[3], i1[3];
                    float f[3];
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        // The 33 grid points of an axis span 32 steps. A value of 1 gives g = 32,
                        // so i0 and i1 are both 32 and f is 0; the minimum below keeps i1 from
                        // reading past the grid.
                        const float g = std::clamp (c[(size_t) ch], 0.0f, 1.0f) * 32;
                        i0[ch] = (int) g;
                        i1[ch] = std::min (i0[ch], 31) + 1;
                        f[ch] = g - (float) i0[ch];
                    }
                    // Red runs fastest, then green, then blue, with three floats for each point:
                    // one step in red moves 3 floats, in green 99, in blue 3267.
                    const auto at = [&] (int r, int g, int b, int ch) { return lut[((b * 33 + g) * 33 + r) * 3 + ch]; };
                    const auto mix = [] (float a, float b, float t) { return a + (b - a) * t; };
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        // Interpolates between the eight grid points around the colour: four mixes
                        // along red, then two along green and one along blue.
                        const float c00 = mix (at (i0[0], i0[1], i0[2], ch), at (i1[0], i0[1], i0[2], ch), f[0]);
                        const float c10 = mix (at (i0[0], i1[1], i0[2], ch), at (i1[0], i1[1], i0[2], ch), f[0]);
                        const float c01 = mix (at (i0[0], i0[1], i1[2], ch), at (i1[0], i0[1], i1[2], ch), f[0]);
                        const float c11 = mix (at (i0[0], i1[1], i1[2], ch), at (i1[0], i1[1], i1[2], ch), f[0]);
                        const float v = mix (mix (c00, c10, f[1]), mix (c01, c11, f[1]), f[2]);
                        // The positions i0, i1 and f were worked out for all three channels
                        // beforehand, so overwriting c here does not move the lookup of the next
                        // channel.
                        c[(size_t) ch] = c[(size_t) ch] + (v - c[(size_t) ch]) * grade.lutAmount;
                    }
                }

                for (int ch = 0; ch < 3; ++ch)
                    c[(size_t) ch] *= look.gain[(size_t) ch] * look.bri;
                // Taken once, after gain and brightness, because the loop below overwrites the
                // channels it comes from. With y1 = 0.4, sat = 1.5 and con = 0.5, a channel of 0.6
                // goes to 0.7 and then, pulled towards the middle, to 0.6.
                const float y1 = luma (c);
                for (auto& v : c)
                    v = ((y1 + (v - y1) * look.sat) - 0.5f) * look.con + 0.5f;
                if (look.split > 0.5f)
                {
                    // Clamped because contrast can push the luma outside 0 to 1. A luma of 0.25
                    // adds three quarters of the shadow tint and one quarter of the highlight
                    // tint.
                    const float t = std::clamp (luma (c), 0.0f, 1.0f);
                    for (int ch = 0; ch < 3; ++ch)
                        c[(size_t) ch] += (1 - t) * look.shadow[(size_t) ch] + t * look.highlight[(size_t) ch];
                }
                if (look.sepia > 0)
                {
                    // Needs the luma of the whole colour before the first channel changes. At a
                    // sepia of 1 only the tinted grey remains.
                    const float y2 = luma (c);
                    const Rgb target { 1.07f * y2, 0.86f * y2, 0.62f * y2 };
                    for (int ch = 0; ch < 3; ++ch)
                        c[(size_t) ch] += (target[(size_t) ch] - c[(size_t) ch]) * look.sepia;
                }
                // Lifts black and leaves white in place: with a fade of 0.1, 0 becomes 0.1 and 1
                // stays 1.
                for (auto& v : c)
                    v = v * (1 - look.fade) + look.fade;

                // Taken at the pixel's centre, so the effects lie evenly about the middle of the
                // picture.
                const float u = ((float) x + 0.5f) / (float) w, v = ((float) y + 0.5f) / (float) h;
                // The noise works on a grid of 1920 x 1080 whatever the picture's size, with rows
                // counted from the bottom, so its cells keep their share of the picture.
                const float px = u * 1920, py = (1 - v) * 1080;
                float factor = 1, add = 0;
                if (look.vhs > 0.5f)
                    for (auto& ch : c)
                        ch *= 0.93f + 0.07f * std::sin ((1 - v) * 540 * 1.6f);
                // Few cells reach the thresholds. At a dust of 0.5, a dark speck multiplies the
                // colour by 0.6 and a bright one adds 0.3.
                if (look.dust > 0)
                {
                    if (noise (std::floor (px / 4) + 35, std::floor (py / 4) + 59) >= 0.9985f)
                        for (auto& ch : c)
                            ch *= 1 - 0.8f * look.dust;
                    if (noise (std::floor (px / 4.9f) + 22, std::floor (py / 4.9f) + 35) >= 0.9992f)
                        for (auto& ch : c)
                            ch += 0.6f * look.dust;
                }
                {
                    const float d = std::sqrt ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
                    // The darkening starts 0.35 from the centre and eases in without a visible
                    // edge. A corner is only about 0.707 away, so t ends near 0.65 and the
                    // vignette doesn't reach its full strength.
                    const float t = std::clamp ((d - 0.35f) / (0.9f - 0.35f), 0.0f, 1.0f);
                    factor = 1 - t * t * (3 - 2 * t) * look.vignette;
                    for (auto& ch : c)
                        ch *= factor;
                }
                if (look.corners > 0)
                {
                    // Only the outer 8 % on the left and right and the outer 5 % at the top and
                    // bottom are touched; a and b are 0 elsewhere.
                    const float a = std::max (0.0f, std::abs (2 * u - 1) - 0.84f);
                    const float b = std::max (0.0f, std::abs (2 * v - 1) - 0.9f);
                    const float e = std::clamp (7 * std::sqrt (a * a + b * b), 0.0f, 1.0f);
                    for (auto& ch : c)
                        ch *= 1 - look.corners * e;
                }
                // Kept apart and added when the pixel is stored, so the vignette and corners don't
                // dim it. All three channels get the same amount, at most half the grain either
                // way.
                if (look.grain > 0)
                    add = (noise (std::floor (px), std::floor (py)) - 0.5f) * look.grain;
                // Clips first and then rounds to the nearest byte, with ties going to the even
                // one: 0.5 gives 127.5 and is stored as 128.
                const auto store = [] (float f) { return f <= 0 ? 0 : f >= 1 ? 255 : (int) std::nearbyint (f * 255); };
                auto& p = *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y));
                p.setARGB (255, (juce::uint8) store (c[0] + add), (juce::uint8) store (c[1] + add), (juce::uint8) store (c[2] + add));
            }
        return result;
    }

    /** The largest difference of any channel, alpha included, between two pictures. */
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int worst = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                // Reads the bytes as PixelARGB, so both pictures must be ARGB, and b at least as
                // large as a.
                const auto p = GM::Test::storedPixel (a, x, y), q = GM::Test::storedPixel (b, x, y);
                worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                    std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            }
        return worst;
    }

    //==============================================================================
    TEST (Grading, WhatCountsAsNoChange)
    {
        GM::Test::builtInLuts();
        struct Case
        {
            const char* what;
            Grade grade;
            bool original;
        };
        const Case cases[] {
            { "default grade", Grade(), true },
            { "lut 57 is past the bank", makeGrade ("none", 0, 0, 0, 0, 57), true },
            { "lut amount 0", makeGrade ("none", 0, 0, 0, 0, 3, 0), true },
            { "lut amount NaN is not above 0", makeGrade ("none", 0, 0, 0, 0, 3, nan), true },
            { "negative lut", makeGrade ("none", 0, 0, 0, 0, -5), true },
            { "lut 56 at 1", makeGrade ("none", 0, 0, 0, 0, 56), false },
            { "lut 0 at a little", makeGrade ("none", 0, 0, 0, 0, 0, 0.01f), false },
            { "look by exact text", makeGrade ("None"), false },
            { "unknown look", makeGrade ("nonsense"), false },
            { "a look", makeGrade ("bw"), false },
            { "brightness", makeGrade ("none", 1), false },
            { "contrast", makeGrade ("none", 0, -1), false },
            { "saturation", makeGrade ("none", 0, 0, 0.001f), false },
            { "warmth", makeGrade ("none", 0, 0, 0, 100), false },
            { "NaN brightness is a change", makeGrade ("none", nan), false },
            { "NaN warmth is a change", makeGrade ("none", 0, 0, 0, nan), false },
        };
        const auto picture = GM::Test::randomPicture (9, 5, 1);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            EXPECT_EQ (c.grade.isOriginal(), c.original);
            const auto graded = GM::gradeImage (picture, c.grade);
            // Equal pixel data means that the result shares the picture's own pixels: a grade that
            // changes nothing must not make a copy, and any other must.
            EXPECT_EQ (graded.getPixelData() == picture.getPixelData(), c.original);
            EXPECT_EQ (graded.getBounds(), picture.getBounds());
        }
        // A null picture stays null even when the grade would change something.
        EXPECT_TRUE (GM::gradeImage (juce::Image(), makeGrade ("bw")).isNull());
    }

    TEST (Grading, GradeAdjustsTheLook)
    {
        GM::Test::builtInLuts();
        // Later checks compare against this entry, so the id is confirmed before the position is
        // relied on.
        const auto& golden = GM::looks()[4];
        ASSERT_EQ (golden.id, "golden");

        const GradeMath plain (makeGrade ("golden"));
        EXPECT_EQ (plain.look.sat, golden.sat);
        EXPECT_EQ (plain.look.gain, golden.gain);

        // Brightness 100 multiplies by 1.5, contrast -100 by 0.5 and saturation 50 by 1.5. Warmth
        // 100 raises red by 12 % and lowers blue by 12 %, leaving green alone.
        const GradeMath adjusted (makeGrade ("golden", 100, -100, 50, 100));
        EXPECT_FLOAT_EQ (adjusted.look.bri, golden.bri * 1.5f);
        EXPECT_FLOAT_EQ (adjusted.look.con, golden.con * 0.5f);
        EXPECT_FLOAT_EQ (adjusted.look.sat, golden.sat * 1.5f);
        EXPECT_FLOAT_EQ (adjusted.look.gain[0], golden.gain[0] * 1.12f);
        EXPECT_EQ (adjusted.look.gain[1], golden.gain[1]);
        EXPECT_FLOAT_EQ (adjusted.look.gain[2], golden.gain[2] * 0.88f);
        EXPECT_EQ (adjusted.look.vignette, golden.vignette);

        EXPECT_EQ (GradeMath (makeGrade ("golden", 0, 0, -100)).look.sat, 0.0f);
        // Saturation stops at 0; a negative factor would turn colours into their opposites.
        EXPECT_EQ (GradeMath (makeGrade ("golden", 0, 0, -150)).look.sat, 0.0f);

        // Ids are compared by case. An unknown one takes the numbers of "none", while the grade
        // keeps the text it was given.
        const GradeMath unknown (makeGrade ("Golden"));
        EXPECT_EQ (unknown.look.id, "none");
        EXPECT_EQ (unknown.grade.look, "Golden");

        // A LUT is used only if the bank has its index and its amount is above 0.
        EXPECT_TRUE (GradeMath (makeGrade ("none", 0, 0, 0, 0, 0, 0.5f)).useLut);
        EXPECT_FALSE (GradeMath (makeGrade ("none", 0, 0, 0, 0, 57, 0.5f)).useLut);
        EXPECT_FALSE (GradeMath (makeGrade ("none", 0, 0, 0, 0, 0, 0)).useLut);
    }

    TEST (Grading, MatchesThePerPixelRecipeForEveryLook)
    {
        const auto& bank = GM::Test::builtInLuts();
        // Tall enough that the softening looks soften, wide enough that VHS splits
        // its channels; with random transparency and an RGB picture too.
        const juce::Image pictures[] {
            GM::Test::randomPicture (61, 1100, 7, true),
            GM::Test::randomPicture (601, 37, 8, true),
            GM::Test::randomPicture (83, 29, 9).convertedToFormat (juce::Image::RGB),
        };
        // The three grades cover a LUT mixed in at 0.7 with mild adjustments, strong adjustments
        // without a LUT, and a full LUT alone.
        for (const auto& look : GM::looks())
            for (const auto& grade : { makeGrade (look.id.toRawUTF8(), 12, 18, -15, 25, 5, 0.7f),
                                       makeGrade (look.id.toRawUTF8(), -40, 30, 60, -70),
                                       makeGrade (look.id.toRawUTF8(), 0, 0, 0, 0, 44, 1) })
                for (const auto& picture : pictures)
                {
                    SCOPED_TRACE (look.id + " on " + juce::String (picture.getWidth()) + " x " + juce::String (picture.getHeight())
                                  + " with LUT " + juce::String (grade.lut));
                    const auto graded = GM::gradeImage (picture, grade);
                    // The comparison below reads four-byte pixels, so even an RGB picture has to
                    // come out as ARGB.
                    ASSERT_EQ (graded.getFormat(), juce::Image::ARGB);
                    ASSERT_EQ (graded.getBounds(), picture.getBounds());
                    // One step of a byte is allowed, as arithmetic done in another order can round
                    // differently.
                    EXPECT_LE (largestDifference (graded, referenceGrade (picture, grade, bank)), 1);

                    // SSE2 alone, as on a processor without wider vectors: the very same bytes.
                    const auto narrow = GM::gradeImage (picture, grade, bank, GM::GradeVectors::sse2);
                    ASSERT_EQ (narrow.getBounds(), picture.getBounds());
                    EXPECT_EQ (largestDifference (narrow, graded), 0);
                }
    }

    TEST (Grading, PixelsComeOutOpaqueFromTheirUnpremultipliedColour)
    {
        GM::Test::builtInLuts();
        struct Case
        {
            const char* what;
            juce::uint32 stored;    // premultiplied ARGB, as the picture keeps it
            juce::Colour out;
        };
        // Unpremultiplying divides whole numbers and drops the rest: 64 x 255 / 128 is 127.5 and
        // gives 127. In the last case 2 and 1 at alpha 3 give 170 and 85.
        const Case cases[] {
            { "opaque", 0xff0ac81e, juce::Colour (10, 200, 30) },
            { "fully transparent", 0x00000000, juce::Colour (0, 0, 0) },
            { "half transparent: 64 x 255 / 128", 0x80400000, juce::Colour (127, 0, 0) },
            { "nearly transparent: 2 x 255 / 3, clipped", 0x03020100, juce::Colour (170, 85, 0) },
        };
        // Not zero, so the picture goes through the grader, yet too small to move a stored byte.
        // What comes out is the unpremultiplied colour alone.
        const Grade nearlyNothing = makeGrade ("none", 1e-6f);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            juce::Image picture (juce::Image::ARGB, 5, 2, false);
            {
                const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::writeOnly);
                // Written as raw integers, because setting a juce::Colour would premultiply it and
                // could change the bytes under test.
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 5; ++x)
                        *reinterpret_cast<juce::uint32*> (bits.getPixelPointer (x, y)) = c.stored;
            }
            const auto graded = GM::gradeImage (picture, nearlyNothing);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_EQ (graded.getPixelAt (x, y), c.out);
        }

        // Whatever the look, nothing comes out see-through.
        const auto patchy = GM::Test::randomPicture (40, 30, 3, true);
        for (const auto& look : GM::looks())
        {
            const auto graded = GM::gradeImage (patchy, makeGrade (look.id.toRawUTF8(), 5, 0, 0, 0, 12, 0.5f));
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ (GM::Test::storedPixel (graded, x, y).getAlpha(), 255) << look.id;
        }
    }

    TEST (Grading, LutIsReadAtTheGridEdgesAndStoredRoundingTiesToEven)
    {
        // One LUT whose neighbouring grid points differ, so any interpolation shows.
        LutBank bank;
        // With a count of 1, index 0 is the only LUT of this bank. The loops below fill 33 x 33 x
        // 33 points of three floats.
        bank.count = 1;
        bank.data.assign (LutBank::valuesPerLut, 0.0f);
        for (int b = 0; b < 33; ++b)
            for (int g = 0; g < 33; ++g)
                for (int r = 0; r < 33; ++r)
                {
                    float* p = bank.data.data() + ((b * 33 + g) * 33 + r) * 3;
                    // The remainder makes neighbours jump: red points 31 and 32 hold 19/32 and
                    // 26/32. The different steps of 7, 5 and 3 also tell the axes apart.
                    p[0] = (float) ((r * 7) % 33) / 32.0f;
                    p[1] = (float) ((g * 5) % 33) / 32.0f;
                    p[2] = (float) ((b * 3) % 33) / 32.0f;
                }
        const auto onePixel = [&] (juce::Colour in)
        {
            juce::Image picture (juce::Image::ARGB, 1, 1, true);
            picture.setPixelAt (0, 0, in);
            return GM::gradeImage (picture, makeGrade ("none", 0, 0, 0, 0, 0, 1), bank).getPixelAt (0, 0);
        };
        // The byte expected for a grid value, rounded as the grader stores it: 26 gives 207.19 and
        // so 207.
        const auto byte = [] (int gridValue) { return (juce::uint8) std::nearbyint ((float) gridValue / 32.0f * 255.0f); };

        // 255 maps exactly onto the last grid point (32) and 0 onto the first.
        EXPECT_EQ (onePixel (juce::Colour (255, 255, 255)), juce::Colour (byte (32 * 7 % 33), byte (32 * 5 % 33), byte (32 * 3 % 33)));
        EXPECT_EQ (onePixel (juce::Colour (0, 0, 0)), juce::Colour (0, 0, 0));
        // Opposite ends on different axes show whether green is looked up along its own axis.
        EXPECT_EQ (onePixel (juce::Colour (255, 0, 255)), juce::Colour (byte (32 * 7 % 33), 0, byte (32 * 3 % 33)));

        // A LUT colour of exactly 0.5 stores 127.5: to even, 128; and 128.5 goes to 128 as well.
        for (float value : { 0.5f, 128.5f / 255.0f })
        {
            // The rounding is tested only if the float product lies exactly halfway between two
            // bytes, so this is checked first.
            ASSERT_EQ (std::floor (value * 255.0f) + 0.5f, value * 255.0f) << "not a tie";
            // With one value at all grid points, the input colour and the interpolation no longer
            // matter. Rounding halves up would store 129 for the second value.
            std::fill (bank.data.begin(), bank.data.end(), value);
            EXPECT_EQ (onePixel (juce::Colour (90, 20, 200)).getRed(), 128);
        }
    }

    TEST (Grading, NaNGradeGivesDefinedBlack)
    {
        GM::Test::builtInLuts();
        const auto picture = GM::Test::randomPicture (16, 16, 4);
        // NaN enters once through brightness and once through contrast. Black is demanded because
        // converting NaN to an integer has no defined result in C++.
        for (const auto& grade : { makeGrade ("none", nan), makeGrade ("film", 0, nan) })
        {
            const auto graded = GM::gradeImage (picture, grade);
            // Rules out that NaN was taken for no change and the picture handed back as it was.
            ASSERT_NE (graded.getPixelData(), picture.getPixelData());
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    ASSERT_EQ (graded.getPixelAt (x, y), juce::Colour (0, 0, 0));
        }
    }

    TEST (Grading, NeighbourEffectSizesAndThreadCount)
    {
        struct Case
        {
            const char* what;
            int value, expected;
        };
        // The soften radius is soften x 1.6 x rows / 1080, so 0.8 over 4000 rows gives 4.74 and
        // rounds to 5. The thread count stays between 1 and 16, also when the hardware reports 0.
        const Case cases[] {
            { "soften 0.6 over 1080 rows: round (0.96)", GM::softenRadius (0.6f, 1080), 1 },
            { "soften 0.3 over 100 rows: round (0.044)", GM::softenRadius (0.3f, 100), 0 },
            { "soften 0.8 over 4000 rows", GM::softenRadius (0.8f, 4000), 5 },
            { "split on 100 columns: round (0.25)", GM::splitShift (100), 0 },
            { "split on 200 columns: round (0.5) away from zero", GM::splitShift (200), 1 },
            { "split on 6000 columns", GM::splitShift (6000), 15 },
            { "32 hardware threads", GM::gradeThreadCount (32), 16 },
            { "8 hardware threads", GM::gradeThreadCount (8), 8 },
            { "unknown number of threads", GM::gradeThreadCount (0), 1 },
        };
        for (const auto& c : cases)
            EXPECT_EQ (c.value, c.expected) << c.what;

        // Fewer rows than threads: every row still graded.
        const auto& bank = GM::Test::builtInLuts();
        const auto flat = GM::Test::randomPicture (7, 2, 5);
        const auto grade = makeGrade ("retro", 10, 0, 0, 0, 9, 0.5f);
        EXPECT_LE (largestDifference (GM::gradeImage (flat, grade), referenceGrade (flat, grade, bank)), 1);
    }
}
