#pragma once

#include "show/Records.h"

// Built-in titles: a title look with its two lines and its entry animation,
// drawn on a 960 x 540 canvas stretched onto the target.

namespace GM
{
    /** Draws a built-in look with line 1 and line 2 into the area, t seconds
        after the title began (the entry animation plays over 0.6 s); hold is the
        slide's time on screen, which sets the typing speed. The graphics context's
        state is restored before it returns. */
    void drawTextLook (juce::Graphics& g, const TextLook& look, const juce::String& l1, const juce::String& l2,
                       double t, juce::Rectangle<float> area, double hold);

    /** Seconds after its start from which a look's drawing no longer changes:
        its entry has played (and its words are typed). */
    double textLookSettles (const TextLook& look, double hold);

    /** The pixels of the area that the look's complete drawing touches, edges
        and shadows included; empty when it draws nothing. */
    juce::Rectangle<int> textLookBounds (const TextLook& look, const juce::String& l1, const juce::String& l2,
                                         juce::Rectangle<float> area, double hold);
}
