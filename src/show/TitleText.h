#pragma once

#include "show/Records.h"

// The text operations the built-in title looks are drawn with: fonts, glyph
// outlines, letter spacing and shadowed fills.

namespace GM
{
    /** The text operations the title styles are made of. */
    namespace TL
    {
        /** The title font of a look at a CSS weight (300..900) and a point height. */
        juce::Font font (const TextLook& look, int weight, float size);

        /** A font of a named family (its local stand-in) at a CSS weight and a point
            height; the built-in typeface by weight when the family is empty or
            not installed here, so that a title never draws nothing. */
        juce::Font familyFont (const juce::String& family, int weight, float size);

        /** The glyph outlines of a line of text starting at x (centred on x when
            centred) with y the optical middle of the line. */
        juce::Path textPath (const juce::Font& font, const juce::String& text, float x, float y, bool centred);

        /** The text with a hair space between every two characters. */
        juce::String spaced (const juce::String& text);

        /** Fills the text's outline, over a drop shadow when the shadow has a
            radius above 0 and a colour that is not fully transparent. */
        void fillText (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x, float y,
                       bool centred, juce::Colour colour, juce::Colour shadowColour, float shadowRadius);

        /** How wide text is when set on a single line, counting whitespace; 0 for an empty text. */
        float width (const juce::Font& font, const juce::String& text);
    }
}
