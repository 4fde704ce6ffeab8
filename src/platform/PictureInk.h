#pragma once

#include <juce_graphics/juce_graphics.h>

namespace GM::Platform
{
    /** The smallest rectangle holding every pixel of a premultiplied ARGB
        picture that is not fully transparent; empty when none is. */
    juce::Rectangle<int> inkBounds (const juce::uint8* pixels, int lineStride, int width, int height);
}
