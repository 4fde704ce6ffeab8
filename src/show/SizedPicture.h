#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Pictures made ahead at the size they are drawn on screen, so that paint only
// copies their pixels instead of resampling them every time.

namespace GM
{
    /** The pixels an area covers on a display of this scale, at the origin. */
    inline juce::Rectangle<int> pixelsOf (juce::Rectangle<float> area, float scale)
    {
        return { 0, 0, (int) std::ceil (area.getWidth() * scale), (int) std::ceil (area.getHeight() * scale) };
    }

    /** A picture of pixelsOf (its area, scale) drawn pixel for pixel with its top left at `at`. */
    inline void drawAtPixels (juce::Graphics& g, const juce::Image& sized, juce::Point<float> at, float scale)
    {
        g.setOpacity (1.0f);
        if (juce::approximatelyEqual (scale, 1.0f))
            g.drawImageAt (sized, juce::roundToInt (at.x), juce::roundToInt (at.y));
        else
            g.drawImageTransformed (sized, juce::AffineTransform::scale (1.0f / scale).translated (at));
    }
}
