#pragma once

#include "show/Records.h"

// The stage's editing rules that need no component: which item lies under
// the mouse, the corner handle, how a drag moves or sizes the logo and the
// title (with their limits), the text a gallery drag carries and the box
// around the drawn pixels of a text title.

namespace GM
{
    /** "logo" (its rectangle grown by 4, winning where both lie), "title" or empty. */
    juce::String stageItemAt (juce::Rectangle<float> logoRect, juce::Rectangle<float> titleRect, juce::Point<float> p);

    /** Whether p is on the size handle: a 30-unit square around rect's bottom-right
        corner, its right and bottom edges left out. */
    bool inSizeHandle (juce::Rectangle<float> rect, juce::Point<float> p);

    /** Applies a logo drag by d from the press (start: the logo and its rectangle
        then) to the logo, in a picture area a x c at (24, 64): a move makes it
        free with its centre on the picture; a size pins a placed logo where it
        is and scales it within 0.02 .. 0.6 of the picture's width. */
    void dragLogo (Logo& logo, const Logo& start, juce::Rectangle<float> startRect, bool sizing,
                   juce::Point<float> d, float a, float c);

    /** The title's offsets after a move by d: each within -0.9 .. 0.9. */
    juce::Point<float> movedTitleOffsets (float startOffX, float startOffY, juce::Point<float> d, float a, float c);

    /** The title's size after a drag of the corner by dx: within 0.3 .. 3. */
    float sizedTitle (float startSize, float startWidth, float dx);

    /** The template id a dragged text names: "GLIMMERLY-TEMPLATE:" (exactly) and
        the decimal number right after its ":"; 0 when it names none. */
    int droppedTemplateId (const juce::String& text);

    /** The word keys a template's codes give the words panel: split at ",", at most six. */
    juce::StringArray templateWordKeys (const juce::String& codes);

    /** The box (in stage coordinates) around the pixels of a title drawn into
        the image: every second pixel of every second row with alpha of 25 or
        more, widened by 6 on each side and kept within the picture; empty when
        none counts. */
    juce::Rectangle<float> inkBox (const juce::Image& drawn, juce::Rectangle<float> picture);
}
