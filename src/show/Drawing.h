#pragma once

#include "show/Records.h"

// Drawing steps shared by slide layouts, titles, the logo and thumbnails:
// fitting a picture inside a rectangle or covering it, fitting text into a
// rectangle, and picking a moving picture's frame for a given time.

namespace GM
{
    /** Centres the image on the area, scaled to cover the area (fill) or to fit within
        it, clipped to the area with high-quality resampling. A null image or an
        area without width or height draws nothing. */
    void drawPicture (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, bool fill);

    /** Draws the text fitted into the area (rounded to whole pixels) with the
        justification, at most maxLines lines, squeezed to no less than 0.85 of
        its width. An empty text draws nothing. */
    void textBlock (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Colour colour,
                    juce::Rectangle<float> area, juce::Justification justification, int maxLines);

    /** The frame of an animation for a time: the first whose cumulative end is
        past t modulo the animation's length, the last when none is, frame 0 for
        a still. Null when there are no frames. */
    juce::Image frameAt (const Anim& anim, double t);

    /** The index in anim.frames of the frame frameAt gives (0 for a still). */
    size_t frameIndexAt (const Anim& anim, double t);

    /** The area in integers: its position and its size each rounded separately. */
    juce::Rectangle<int> roundedArea (juce::Rectangle<float> area);
}
