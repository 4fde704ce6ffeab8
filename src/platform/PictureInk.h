#pragma once

#include <juce_graphics/juce_graphics.h>

namespace GM::Platform
{
    /** The smallest rectangle holding every pixel of a premultiplied ARGB
        picture that is not fully transparent; empty when none is. */
    juce::Rectangle<int> inkBounds (const juce::uint8* pixels, int lineStride, int width, int height);

    /** Where a sparse picture (confetti, a few bands) has to be drawn: the
        runs of neighbouring squares of a grid (tile pixels a side) that hold
        such a pixel along each row of squares, each cut to the smallest
        rectangle holding its ink. No two overlap. */
    juce::RectangleList<int> inkTiles (const juce::uint8* pixels, int lineStride, int width, int height, int tile);
}
