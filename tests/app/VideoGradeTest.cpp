/*
 * Turns grades into the data a video player applies and samples the result at a few points instead
 * of comparing whole tables. The first test runs each grade through videoGradeFor, checks whether
 * a cube and an overlay are there at all, then reads single cube entries through the helper entry.
 * The second calls videoOverlay directly with a vignette and a corner strength and reads single
 * pixels. A grade that changes nothing must yield no cube, so its row carries no probes.
 */
#include "app/VideoGrade.h"
#include "show/GradingSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

// The show's grade turned into the colour cube and overlay a video player
// applies; probes of single cube entries and overlay pixels.

namespace
{
    using Rgb = std::array<float, 3>;

    /** Cube entry (R, G, B) with its expected colour; nullopt colours are read from the LUT. */
    struct Probe
    {
        int r, g, b;
        std::optional<Rgb> colour;
    };

    Rgb entry (const GM::VideoGradeData& data, int r, int g, int b)
    {
        // Red runs fastest, then green, then blue, with four floats to an entry: one step of red
        // moves 4 floats, of green 192, of blue 9216. Entry (47, 47, 47) starts at 442364, the
        // last four of the 442368 floats.
        const size_t at = (((size_t) b * 48 + (size_t) g) * 48 + (size_t) r) * 4;
        // The fourth float must be 1 in each entry read. A fatal assertion would not compile here,
        // as the function returns a value.
        EXPECT_FLOAT_EQ (data.cube[at + 3], 1.0f);
        return { data.cube[at], data.cube[at + 1], data.cube[at + 2] };
    }

    // The defaults with the look "none" leave the picture alone, as the identity row shows, so a
    // row changes just what it names.
    GM::Grade grade (const char* look, float brightness = 0, float saturation = 0, int lut = -1, float amount = 1)
    {
        GM::Grade g;
        g.look = look;
        g.brightness = brightness;
        g.saturation = saturation;
        g.lut = lut;
        g.lutAmount = amount;
        return g;
    }

    TEST (VideoGrade, CubeAndOverlayOfEachGrade)
    {
        const auto& bank = GM::Test::builtInLuts();
        const float* lut5 = bank.lut (5);
        const Rgb lutFirst { lut5[0], lut5[1], lut5[2] };
        // A LUT holds three floats to a point, without the fourth that the cube has, so its last
        // colour starts three floats before the end. It is what the cube's entry (47, 47, 47) must
        // show.
        const size_t lastPoint = (size_t) GM::LutBank::valuesPerLut - 3;
        const Rgb lutLast { lut5[lastPoint], lut5[lastPoint + 1], lut5[lastPoint + 2] };

        // How some expected colours come about: the LUT at half amount is probed at black, where
        // the original adds 0 and half the LUT's colour is left. Brightness 100 multiplies by 1.5,
        // so red 20/47 becomes about 0.638, while white would reach 1.5 and is held at 1. Without
        // saturation, pure red, green and blue turn into the grey of their own weight.
        const struct
        {
            const char* name;
            GM::Grade grade;
            int dimension;
            bool overlay;
            // Must stay empty where the dimension is 0: there is no cube then, and a lookup would
            // read past the end of an empty vector.
            std::vector<Probe> probes;
        } cases[] = {
            { "identity", grade ("none"), 0, false, {} },
            { "LUT at amount 0 changes nothing", grade ("none", 0, 0, 5, 0), 0, false, {} },
            { "LUT out of the bank changes nothing", grade ("none", 0, 0, 999), 0, false, {} },
            { "LUT at amount 1", grade ("none", 0, 0, 5, 1), 48, false,
              { { 0, 0, 0, lutFirst }, { 47, 47, 47, lutLast } } },
            { "LUT at amount 0.5 is half way", grade ("none", 0, 0, 5, 0.5f), 48, false,
              { { 0, 0, 0, Rgb { lutFirst[0] / 2, lutFirst[1] / 2, lutFirst[2] / 2 } } } },
            { "saturation 0", grade ("none", 0, -100), 48, false,
              { { 47, 0, 0, Rgb { 0.299f, 0.299f, 0.299f } }, { 0, 47, 0, Rgb { 0.587f, 0.587f, 0.587f } },
                { 0, 0, 47, Rgb { 0.114f, 0.114f, 0.114f } } } },
            { "brightness 100", grade ("none", 100), 48, false,
              { { 20, 0, 0, Rgb { 20.0f / 47 * 1.5f, 0, 0 } }, { 47, 47, 47, Rgb { 1, 1, 1 } } } },
            { "high contrast look, no overlay", grade ("contrast"), 48, false,
              { { 0, 0, 0, Rgb { 0, 0, 0 } }, { 47, 47, 47, Rgb { 1, 1, 1 } } } },
            // bw: brightness 1.02, saturation 0, contrast 1.25: (0.299 x 1.02 - 0.5) x 1.25 + 0.5.
            { "black and white look, vignette", grade ("bw"), 48, true,
              { { 47, 0, 0, Rgb { 0.256225f, 0.256225f, 0.256225f } } } },
            { "super 8 look, vignette and corners", grade ("super8"), 48, true, {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto data = GM::videoGradeFor (c.grade, bank);
            EXPECT_EQ (data.dimension, c.dimension);
            // No cube means an empty vector, not a neutral cube.
            EXPECT_EQ (data.cube.size(), c.dimension == 0 ? 0u : 48u * 48u * 48u * 4u);
            EXPECT_EQ (data.overlay.isValid(), c.overlay);
            if (data.overlay.isValid())
            {
                EXPECT_EQ (data.overlay.getWidth(), 640);
                EXPECT_EQ (data.overlay.getHeight(), 360);
            }
            for (const auto& p : c.probes)
            {
                SCOPED_TRACE (testing::Message() << "entry " << p.r << " " << p.g << " " << p.b);
                const auto got = entry (data, p.r, p.g, p.b);
                for (size_t k = 0; k < 3; ++k)
                    EXPECT_NEAR (got[k], (*p.colour)[k], 1e-4f);
            }
        }
    }

    TEST (VideoGrade, OverlayDarkensTowardTheEdgesAndInTheCorners)
    {
        // With neither effect asked for, or with negative strengths, there is no image at all, not
        // a white one.
        EXPECT_FALSE (GM::videoOverlay (0, 0).isValid());
        EXPECT_FALSE (GM::videoOverlay (-1, -1).isValid());

        // Grey levels worked out by hand from the vignette's smooth step and the corner rounding.
        const struct { float vignette, corners; int x, y, grey; } probes[] = {
            { 1, 0, 320, 180, 255 },     // the centre
            { 1, 0, 0, 0, 73 },          // corner: d 0.706, smooth step 0.713
            { 0.5f, 0, 0, 0, 164 },      // half the vignette
            { 0, 1, 320, 180, 255 },     // corners only: the centre stays
            { 0, 1, 0, 0, 0 },           // the very corner goes black
            { 0, 1, 320, 0, 82 },        // top edge: cv 0.097, K 0.32
            { 0, 1, 540, 180, 255 },     // inside the left and right margins
            { 0, 1, 600, 180, 190 },     // in the right margin: cu 0.037, K 0.74
            { 1, 1, 0, 0, 0 },
        };
        for (const auto& p : probes)
        {
            SCOPED_TRACE (testing::Message() << p.vignette << " " << p.corners << " at " << p.x << ", " << p.y);
            const auto overlay = GM::videoOverlay (p.vignette, p.corners);
            ASSERT_TRUE (overlay.isValid());
            // The darkening lies in the grey value alone: the pixel stays opaque, and 255 means
            // undarkened. At full vignette a step of 0.713 leaves 255 x 0.287, about 73; at half
            // strength 255 x 0.6435, about 164.
            const auto c = overlay.getPixelAt (p.x, p.y);
            EXPECT_EQ (c.getAlpha(), 255);
            EXPECT_EQ (c.getRed(), c.getGreen());
            EXPECT_EQ (c.getGreen(), c.getBlue());
            // One grey level of leeway for rounding.
            EXPECT_NEAR (c.getRed(), p.grey, 1);
        }
    }
}
