#pragma once

#include "show/Show.h"
#include "ui/control/RunningOrder.h"

// What the running order's files share about its cards: where a row's
// picture lies, how a thumbnail is drawn, the badge font and the dim text.

namespace GM::ListCards
{
    constexpr float strip = RunningOrder::strip;

    /** Where a row's picture lies, from the left of its card and the row's top. */
    inline const juce::Rectangle<float> thumbArea (38, 10, 135, 76);

    inline const juce::Colour dim { 0x99ffffff };

    void drawThumb (juce::Graphics& g, const juce::Image& thumb, juce::Rectangle<float> area);

    juce::Font badgeFont();

    float widthOf (const juce::Font& font, const juce::String& text);

    /** "SCENE" or "CHAPTER", as the show names its parts. */
    juce::String chapterWord (const Show& show);
}
