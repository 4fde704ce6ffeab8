#pragma once

#include "platform/Platform.h"

#include <vector>

namespace GM::Platform
{
    /** An area of the X screen in physical pixels with the name XRandR gives it
        (a monitor, or an output with its CRTC). */
    struct NamedArea
    {
        juce::String name;
        juce::Rectangle<int> pixels;
    };

    /** The screens for JUCE's displays, in JUCE's order (main first). Each takes
        the name of the area that covers most of it, or "Screen"; its bounds are
        JUCE's desktop coordinates in points, the ones a window is placed with. */
    std::vector<Screen> screensFrom (const juce::Array<juce::Displays::Display>& displays,
                                     const std::vector<NamedArea>& names);
}
