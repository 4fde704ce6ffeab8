/*
 * Random frames go through FrameGrade, and the result is compared pixel by pixel with a slow
 * reading of the same cube, or with the frame itself where nothing should change. Frame builds the
 * padded input, graded runs the grade into a new image on a given number of threads, and reference
 * gives the expected colour. The frames hold blue first while the cube and the checks work in red,
 * green, blue, so the bytes are swapped at each comparison. The last test uses a small hand-made
 * cube to look at the overlay alone.
 */
#include "app/VideoGrade.h"
#include "platform/FrameGrade.h"
#include "show/GradingSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// Grading one decoded frame (3 bytes a pixel, blue first) with a video grade,
// compared with a plain trilinear reading of the cube.

namespace
{
    /** A frame of seeded random colours, rows padded as decoders pad them. */
    struct Frame
    {
        // The 5 extra bytes make a row longer than its pixels: 37 pixels take 111 bytes and the
        // stride is 116. Code that steps by width * 3 would drift further with each row. The
        // padding is random as well.
        Frame (int width, int height, int seed) : w (width), h (height), stride (width * 3 + 5)
        {
            juce::Random random (seed);
            bytes.resize ((size_t) stride * (size_t) h);
            for (auto& b : bytes)
                b = (std::uint8_t) random.nextInt (256);
        }

        // Points to blue, with green and red after it. The position is not checked, so x and y
        // must lie inside the frame.
        const std::uint8_t* at (int x, int y) const { return bytes.data() + (size_t) y * (size_t) stride + (size_t) x * 3; }

        int w, h, stride;
        std::vector<std::uint8_t> bytes;
    };

    juce::Image graded (GM::Platform::FrameGrade& grade, const Frame& frame, int threads)
    {
        juce::Image out (juce::Image::RGB, frame.w, frame.h, true, juce::SoftwareImageType());
        grade.apply (frame.bytes.data(), frame.stride, out, threads);
        return out;
    }

    /** The cube read the slow way at a byte colour, 0..255 per channel (red, green, blue). */
    std::array<float, 3> reference (const GM::Platform::VideoGrade& g, int r, int gr, int b)
    {
        // Needs at least 2 points a side, as each reading uses a point and its neighbour.
        const int d = g.dimension;
        const auto axis = [d] (int v, int& i0, float& t)
        {
            const float x = (float) v / 255.0f * (float) (d - 1);
            // The cap keeps the upper neighbour inside the cube. With 48 points, 255 gives x = 47;
            // i0 becomes 46 and t becomes 1, so point 47 gets the full weight and point 48 is
            // never read. A value of 128 gives x = 23.59, so i0 is 23 and t is 0.59.
            i0 = std::min ((int) std::floor (x), d - 2);
            t = x - (float) i0;
        };
        int ri, gi, bi;
        float rt, gt, bt;
        axis (r, ri, rt);
        axis (gr, gi, gt);
        axis (b, bi, bt);
        std::array<float, 3> out {};
        for (int c = 0; c < 3; ++c)
        {
            float sum = 0;
            for (int k = 0; k < 8; ++k)
            {
                // The three bits of k choose the corner of the cell: k = 5 is the upper neighbour
                // in red and blue and the lower one in green, with the weight rt * (1 - gt) * bt.
                const int dr = k & 1, dg = (k >> 1) & 1, db = k >> 2;
                const float w = (dr ? rt : 1 - rt) * (dg ? gt : 1 - gt) * (db ? bt : 1 - bt);
                // Red runs fastest in the cube, then green, then blue, and each point takes 4
                // floats. The fourth is not read, as c stops at 2.
                sum += w * g.cube[((size_t) (((bi + db) * d + gi + dg) * d + ri + dr)) * 4 + (size_t) c];
            }
            out[(size_t) c] = sum * 255.0f;
        }
        return out;
    }

    TEST (FrameGrade, MatchesATrilinearReadingOfTheCube)
    {
        const auto& bank = GM::Test::builtInLuts();
        GM::Grade look;
        look.look = "golden";
        look.contrast = 30;
        look.lut = 7;
        look.lutAmount = 0.8f;
        const auto data = GM::videoGradeFor (look, bank);
        ASSERT_EQ (data.dimension, 48);

        GM::Platform::VideoGrade cubeOnly = data;
        // The reference knows only the cube, so an overlay in the grade would show up as a
        // difference.
        cubeOnly.overlay = {};
        GM::Platform::FrameGrade grade (cubeOnly);
        ASSERT_TRUE (grade.active());

        const Frame frame (37, 23, 5);   // an odd width: the last pixel of a row must not spill
        const auto out = graded (grade, frame, 1);
        for (int y = 0; y < frame.h; ++y)
            for (int x = 0; x < frame.w; ++x)
            {
                const auto* p = frame.at (x, y);
                const auto want = reference (cubeOnly, p[2], p[1], p[0]);
                const auto got = out.getPixelAt (x, y);
                // The reference is not rounded and the image holds whole bytes, so the check
                // leaves room for one step of rounding.
                ASSERT_NEAR (got.getRed(), want[0], 1.01f) << x << ", " << y;
                ASSERT_NEAR (got.getGreen(), want[1], 1.01f) << x << ", " << y;
                ASSERT_NEAR (got.getBlue(), want[2], 1.01f) << x << ", " << y;
            }

        // Rows spread over threads give the very same frame.
        const auto threaded = graded (grade, frame, 7);
        for (int y = 0; y < frame.h; ++y)
            for (int x = 0; x < frame.w; ++x)
                ASSERT_EQ (threaded.getPixelAt (x, y), out.getPixelAt (x, y)) << x << ", " << y;
    }

    TEST (FrameGrade, IdentityCubeKeepsTheFrameAndNoCubeCopiesIt)
    {
        GM::Platform::VideoGrade identity;
        identity.dimension = 48;
        identity.cube = GM::videoCube (GM::GradeMath (GM::Grade {}), GM::Test::builtInLuts());

        GM::Platform::VideoGrade wrongLength = identity;
        // One float short of the 48 * 48 * 48 * 4 that the dimension calls for. Such a cube must
        // switch the grade off, not be read past its end.
        wrongLength.cube.pop_back();
        GM::Platform::VideoGrade overlayOnly;
        // A dimension is set but the cube stays empty, so the grade counts as inactive, and with a
        // tolerance of 0 the overlay must not appear either.
        overlayOnly.dimension = 48;
        overlayOnly.overlay = GM::videoOverlay (1, 1);

        // Only the identity cube really calculates, so it may be one step off. The inactive grades
        // must copy the frame exactly.
        const struct { const char* name; GM::Platform::VideoGrade grade; bool active; int tolerance; } cases[] = {
            { "identity cube", identity, true, 1 },
            { "cube of the wrong length", wrongLength, false, 0 },
            { "overlay without a cube", overlayOnly, false, 0 },
            { "nothing", GM::Platform::VideoGrade {}, false, 0 },
        };

        const Frame frame (64, 9, 11);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            GM::Platform::FrameGrade grade (c.grade);
            EXPECT_EQ (grade.active(), c.active);
            const auto out = graded (grade, frame, 3);
            for (int y = 0; y < frame.h; ++y)
                for (int x = 0; x < frame.w; ++x)
                {
                    const auto* p = frame.at (x, y);
                    const auto got = out.getPixelAt (x, y);
                    ASSERT_NEAR (got.getRed(), p[2], c.tolerance);
                    ASSERT_NEAR (got.getGreen(), p[1], c.tolerance);
                    ASSERT_NEAR (got.getBlue(), p[0], c.tolerance);
                }
        }
    }

    // Each of the 4 by 2 overlay pixels covers 100 by 100 pixels of the 400 by 200 frame. The
    // points checked lie well away from the borders between areas of different colour, where
    // scaling could blend them.
    TEST (FrameGrade, OverlayIsStretchedOverTheWholeFrame)
    {
        // Left half of the overlay black, right half white, half transparent in the bottom row.
        juce::Image overlay (juce::Image::ARGB, 4, 2, true);
        overlay.setPixelAt (2, 0, juce::Colours::white);
        overlay.setPixelAt (3, 0, juce::Colours::white);
        overlay.setPixelAt (0, 0, juce::Colours::black);
        overlay.setPixelAt (1, 0, juce::Colours::black);
        for (int x = 0; x < 4; ++x)
            overlay.setPixelAt (x, 1, juce::Colours::black.withAlpha (0.5f));

        GM::Platform::VideoGrade grade;
        grade.dimension = 2;
        // The points follow the cube's order, with red changing fastest: black, red, green,
        // yellow, and then the same four with blue added. Each corner maps to itself, so white
        // stays white and any change comes from the overlay.
        grade.cube = { 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1,    // identity, 2 points a side
                       0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1 };
        grade.overlay = overlay;
        GM::Platform::FrameGrade prepared (grade);

        Frame white (400, 200, 1);
        // Overwrites the random colours, so the seed does not matter here.
        std::fill (white.bytes.begin(), white.bytes.end(), (std::uint8_t) 255);
        const auto out = graded (prepared, white, 2);

        EXPECT_LT (out.getPixelAt (10, 10).getRed(), 5);          // under the black left half
        EXPECT_GT (out.getPixelAt (390, 10).getRed(), 250);       // under the white right half
        EXPECT_NEAR (out.getPixelAt (200, 190).getRed(), 128, 3); // half-transparent black halves it
    }
}
