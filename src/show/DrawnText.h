#pragma once

#include <juce_core/juce_core.h>

// JUCE lays a text out whole before it draws what fits: a text of millions of
// characters would cost seconds in every paint, and drawFittedText measures
// the rest of a text again for every line break in it. A text of the show
// is drawn from its start only, as much as any box of the program can show.

namespace GM
{
    /** The characters a line of show text is drawn with at most. */
    constexpr int mostDrawnInLine = 1000;

    /** The text as it is drawn in at most `lines` lines: whole when it has at
        most lines x mostDrawnInLine characters, else that many and an
        ellipsis. Takes time in proportion to what it keeps, not to the text. */
    juce::String drawnText (const juce::String& text, int lines = 1);
}
