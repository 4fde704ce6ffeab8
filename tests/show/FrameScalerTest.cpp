#include "show/Drawing.h"
#include "show/FrameScaler.h"
#include "GradingSupport.h"

#include <gtest/gtest.h>

// The quick scaler of the TV's moving frames against what painting the frame
// with drawPicture over black gave before it.

namespace
{
    /** A picture whose colours change smoothly, with a sharp block: bilinear
        samplers agree on it except right at the block's edges. */
    juce::Image smoothPicture (int w, int h, juce::Image::PixelFormat format = juce::Image::ARGB)
    {
        juce::Image picture (format, w, h, true);
        juce::Graphics g (picture);
        g.setGradientFill ({ juce::Colour (0xff2040a0), 0, 0, juce::Colour (0xfff0c020), (float) w, (float) h, false });
        g.fillAll();
        return picture;
    }

    juce::Image drawnTheOldWay (const juce::Image& picture, int cw, int ch, bool fill)
    {
        juce::Image canvas (juce::Image::ARGB, cw, ch, true);
        juce::Graphics g (canvas);
        g.fillAll (juce::Colours::black);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        GM::drawPicture (g, picture, canvas.getBounds().toFloat(), fill);
        return canvas;
    }

    struct Case
    {
        int w, h, cw, ch;
        bool fill;
        juce::Image::PixelFormat format;
    };

    struct FrameScalerTest : ::testing::TestWithParam<Case> {};

    TEST_P (FrameScalerTest, MatchesThePictureDrawnOverBlack)
    {
        const auto c = GetParam();
        const auto picture = smoothPicture (c.w, c.h, c.format);
        const auto expected = drawnTheOldWay (picture, c.cw, c.ch, c.fill);
        juce::Image canvas (juce::Image::ARGB, c.cw, c.ch, false);
        GM::scaleInto (canvas, picture, c.fill);

        // The picture's own edge may be softened differently over one pixel.
        const auto placed = GM::placedPicture (c.w, c.h, c.cw, c.ch, c.fill);
        const auto inside = placed.reduced (1.5).getSmallestIntegerContainer().getIntersection (canvas.getBounds());
        int worst = 0, outsideWrong = 0;

        for (int y = 0; y < c.ch; ++y)
            for (int x = 0; x < c.cw; ++x)
            {
                const auto a = canvas.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                EXPECT_EQ (a.getAlpha(), 255);

                if (inside.contains (x, y))
                    worst = std::max ({ worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                        std::abs (a.getBlue() - b.getBlue()) });
                else if (! placed.expanded (1).contains ((double) x + 0.5, (double) y + 0.5) && a != b)
                    ++outsideWrong;
            }

        EXPECT_LE (worst, 3);
        EXPECT_EQ (outsideWrong, 0);   // black around the picture
    }

    TEST_P (FrameScalerTest, AThreeByteCanvasHoldsTheSameColours)
    {
        const auto c = GetParam();
        const auto picture = smoothPicture (c.w, c.h, c.format);
        juce::Image argb (juce::Image::ARGB, c.cw, c.ch, false), rgb (juce::Image::RGB, c.cw, c.ch, false);
        GM::scaleInto (argb, picture, c.fill);
        GM::scaleInto (rgb, picture, c.fill);

        // Drawn onto a picture as the TV's paint draws it: the same pixels.
        juce::Image drawn (juce::Image::ARGB, c.cw, c.ch, true);
        juce::Graphics (drawn).drawImageAt (rgb, 0, 0);
        int wrong = 0;

        for (int y = 0; y < c.ch; ++y)
            for (int x = 0; x < c.cw; ++x)
                if (argb.getPixelAt (x, y) != rgb.getPixelAt (x, y) || drawn.getPixelAt (x, y) != argb.getPixelAt (x, y))
                    ++wrong;

        EXPECT_EQ (wrong, 0);
    }

    INSTANTIATE_TEST_SUITE_P (Placements, FrameScalerTest, testing::Values (
        Case { 80, 60, 192, 108, false, juce::Image::ARGB },    // fitted, bars left and right
        Case { 80, 60, 192, 108, true, juce::Image::ARGB },     // filled, cropped top and bottom
        Case { 160, 90, 160, 90, false, juce::Image::ARGB },    // the same size
        Case { 60, 100, 192, 108, false, juce::Image::RGB },    // tall, three bytes a pixel
        Case { 400, 300, 192, 108, false, juce::Image::ARGB })); // larger than the canvas

    TEST (FrameScaler, APremultipliedPictureComesOutAsOverBlack)
    {
        const auto picture = GM::Test::randomPicture (8, 8, 5, true);
        juce::Image canvas (juce::Image::ARGB, 8, 8, false);
        GM::scaleInto (canvas, picture, false);
        const auto expected = drawnTheOldWay (picture, 8, 8, false);

        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ (canvas.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }

    TEST (FrameScaler, NoPictureLeavesTheCanvasBlack)
    {
        for (auto format : { juce::Image::ARGB, juce::Image::RGB })
        {
            juce::Image canvas (format, 10, 6, false);
            juce::Graphics (canvas).fillAll (juce::Colours::white);
            GM::scaleInto (canvas, {}, true);
            EXPECT_EQ (canvas.getPixelAt (4, 3).getARGB(), 0xff000000u);
            EXPECT_EQ (canvas.getPixelAt (9, 5).getARGB(), 0xff000000u);
        }
    }
}
