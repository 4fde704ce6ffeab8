#pragma once

#include <juce_graphics/juce_graphics.h>

namespace GM
{
    /** The top of a full side page as wide as width: the title in yellow, left
        of where the page's DONE pill sits, and below it the subtitle, when there
        is one, in grey. */
    void pageHeader (juce::Graphics& g, const juce::String& title, const juce::String& subtitle, int width);
}
