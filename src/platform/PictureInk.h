#pragma once

#include <juce_graphics/juce_graphics.h>

namespace GM::Platform
{
    /** The smallest rectangle holding every pixel of a premultiplied ARGB
        picture that is not fully transparent; empty when none is. */
    juce::Rectangle<int> inkBounds (const juce::uint8* pixels, int lineStride, int width, int height);

    /** The squares of a grid (tile pixels a side, the last row and column
        cut at the picture's edge) that hold such a pixel, neighbours joined:
        where a sparse picture (confetti, a few bands) has to be drawn. */
    juce::RectangleList<int> inkTiles (const juce::uint8* pixels, int lineStride, int width, int height, int tile);
}
