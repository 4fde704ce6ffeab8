#pragma once

#include "show/Fonts.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// Helpers for tests that draw into pictures and probe their pixels.

namespace GM::Test
{
    /** A test suite whose tests draw text in the built-in typeface. */
    struct WithFonts : ::testing::Test
    {
        static void SetUpTestSuite() { Fonts::get().load(); }
    };

    /** A picture of one colour with a block of another, for telling where a picture went. */
    inline juce::Image twoTone (int w, int h, juce::Colour base, juce::Rectangle<int> block, juce::Colour blockColour)
    {
        juce::Image image (juce::Image::ARGB, w, h, false);
        image.clear (image.getBounds(), base);
        image.clear (block, blockColour);
        return image;
    }

    /** Whether two colours differ by at most `tolerance` in every channel. */
    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    inline std::string describe (juce::Colour c)
    {
        return c.toDisplayString (true).toStdString();
    }

    /** How many pixels of the region differ from the colour by more than a little. */
    inline int inkIn (const juce::Image& image, juce::Rectangle<int> region, juce::Colour background)
    {
        region = region.getIntersection (image.getBounds());
        int count = 0;

        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (! near (image.getPixelAt (x, y), background, 24))
                    ++count;

        return count;
    }

    /** The bounds of the pixels that differ from the background; empty for none. */
    inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background)
    {
        juce::Rectangle<int> bounds;
        bool any = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! near (image.getPixelAt (x, y), background, 24))
                {
                    auto pixel = juce::Rectangle<int> (x, y, 1, 1);
                    bounds = any ? bounds.getUnion (pixel) : pixel;
                    any = true;
                }

        return bounds;
    }
}

#define EXPECT_PIXEL(image, x, y, colour) \
    EXPECT_TRUE (GM::Test::near ((image).getPixelAt ((x), (y)), (colour))) \
        << "at (" << (x) << ", " << (y) << "): " << GM::Test::describe ((image).getPixelAt ((x), (y))) \
        << ", wanted " << GM::Test::describe (colour)
