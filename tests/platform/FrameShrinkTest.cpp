/*
 * Checks that shrinkToWidth brings a wider picture down to the given width with its height in
 * proportion, and hands back the same pixels when there is nothing to shrink. The pictures come
 * from halves, whose left, right and top differ in colour, so a mirrored, shifted or cut result
 * shows at a few sample points.
 */
#include "platform/FrameShrink.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// Frames made smaller for the stage's monitors.

namespace
{
    /** Red on the left half, blue on the right, a white line along the top. */
    juce::Image halves (int w, int h, juce::Image::PixelFormat format)
    {
        juce::Image picture (format, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (picture);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, w / 2, h);
        g.setColour (juce::Colours::blue);
        // The blue width is what the red left over, so an odd width has no gap: 5 splits into 2
        // and 3.
        g.fillRect (w / 2, 0, w - w / 2, h);
        g.setColour (juce::Colours::white);
        // Drawn last, over both halves. It is a twentieth of the height in whole pixels: 54 rows
        // of 1080, but none of 3.
        g.fillRect (0, 0, w, h / 20);
        return picture;
    }

    TEST (FrameShrink, KeepsTheShapeAndThePicture)
    {
        // Heights round to the nearest pixel: 1920 x 640 / 1080 = 1137.8 gives 1138, and 3 x 2 / 5
        // = 1.2 gives 1.
        const struct { int w, h; juce::Image::PixelFormat format; int maxWidth, outW, outH; } cases[] = {
            { 1920, 1080, juce::Image::RGB, 1280, 1280, 720 },    // bilinear only
            { 3840, 2160, juce::Image::RGB, 1280, 1280, 720 },    // halved first
            { 1080, 1920, juce::Image::RGB, 640, 640, 1138 },     // upright
            { 1920, 1080, juce::Image::ARGB, 1280, 1280, 720 },   // another format
            { 5, 3, juce::Image::RGB, 2, 2, 1 },                  // tiny
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.w << " x " << c.h << " to " << c.maxWidth);
            const auto out = GM::Platform::shrinkToWidth (halves (c.w, c.h, c.format), c.maxWidth);
            ASSERT_EQ (out.getWidth(), c.outW);
            ASSERT_EQ (out.getHeight(), c.outH);
            // The tiny picture has no white line and no room for separate sample points, so only
            // its size is checked.
            if (c.outW < 20)
                continue;
            // The quarter points lie far from the colour borders, where filtering blends, so exact
            // colours can be asked for.
            EXPECT_EQ (out.getPixelAt (c.outW / 4, c.outH / 2), juce::Colours::red);
            EXPECT_EQ (out.getPixelAt (c.outW * 3 / 4, c.outH / 2), juce::Colours::blue);
            EXPECT_EQ (out.getPixelAt (c.outW / 2, c.outH / 100), juce::Colours::white);
            const auto corner = out.getPixelAt (c.outW - 1, c.outH - 1);   // the picture reaches the far corner
            EXPECT_GT (corner.getBlue(), 240);
            EXPECT_LT (corner.getRed(), 15);
        }
    }

    TEST (FrameShrink, NarrowFramesAndNoLimitGiveTheFrameItself)
    {
        const auto frame = halves (640, 360, juce::Image::RGB);
        // Equal pixel data pointers mean the very same pixels and not a copy. Zero and negative
        // widths set no limit, and a limit equal to the width shrinks nothing.
        for (int maxWidth : { 0, -5, 640, 1280 })
            EXPECT_EQ (GM::Platform::shrinkToWidth (frame, maxWidth).getPixelData(), frame.getPixelData()) << maxWidth;
        EXPECT_FALSE (GM::Platform::shrinkToWidth (juce::Image(), 100).isValid());
    }
}
