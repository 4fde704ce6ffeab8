#pragma once

#include <juce_graphics/juce_graphics.h>

namespace GM
{
    /** The picture scaled to 320 pixels wide, its height in proportion (halves
        rounded away from zero, at least 1), for the running order's cards. */
    juce::Image thumbnailOf (const juce::Image& picture);

    /** What a picture is decoded to cover when only its thumbnail is wanted. */
    constexpr juce::Point<int> thumbnailCover { 320, 1 };
}
