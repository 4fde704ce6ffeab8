#pragma once

#include "show/Records.h"

// The small drawing operations that slide layouts, titles, the logo and
// thumbnails share: a picture fitted into or covering a rectangle, a text
// fitted into one, and the frame of a moving picture for a time.

namespace GM
{
    /** Draws the image centred in the area, covering it (fill) or fitting inside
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

    /** The area with x, y, width and height each rounded to the nearest whole number. */
    juce::Rectangle<int> roundedArea (juce::Rectangle<float> area);
}
