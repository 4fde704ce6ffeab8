#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed colours that the slide drawings, the side panel and the control
// window paint with.

namespace GM
{
    inline const juce::Colour black { 0xff000000 };
    inline const juce::Colour card { 0xff1c1c1e };
    inline const juce::Colour card2 { 0xff2c2c2e };
    inline const juce::Colour panel { 0xff111111 };
    inline const juce::Colour hair { 0xff212121 };
    inline const juce::Colour yellow { 0xffffd60a };
    inline const juce::Colour red { 0xffff3b30 };
    inline const juce::Colour white { 0xffffffff };
}
