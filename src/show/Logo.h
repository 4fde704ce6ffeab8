#pragma once

#include "show/Records.h"

// Where the show's logo sits in an area, and drawing it there.

namespace GM
{
    /** The logo's rectangle in the area: its width is the area's width times the
        logo's size (0.02 .. 0.6), its height follows the first frame. Empty when
        the logo has no frames; the on switch is not looked at. */
    juce::Rectangle<float> logoRect (const Logo& logo, juce::Rectangle<float> area);

    /** Draws the logo as it looks t seconds in (a moving logo loops) into its
        rectangle within the area at its opacity (0.05 .. 1), clipped to the area.
        Draws nothing for a logo that is off or has no frames. */
    void drawLogoWith (juce::Graphics& g, const Logo& logo, juce::Rectangle<float> area, double t);
}
