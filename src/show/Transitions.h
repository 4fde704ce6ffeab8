#pragma once

#include <juce_graphics/juce_graphics.h>

// How the TV moves from one picture to the following one.

namespace GM
{
    /** Draws the state at progress t (0..1, clamped) of going from
        `from` to `to` over the area for a transition id: "cut",
        "dissolve", "flash", "black", "whip", and "zoom" for any other id. Both
        pictures are stretched to the area; a null one is skipped. Sets no clip:
        moved and scaled pictures may reach outside the area. */
    void drawTransition (juce::Graphics& g, const juce::Image& from, const juce::Image& to,
                         const juce::String& id, float t, juce::Rectangle<float> area);

    /** A fraction 0..1 as a colour's alpha byte: 0 at or below 0, 255 at or above 1. */
    juce::uint8 alphaByte (float a);
}
