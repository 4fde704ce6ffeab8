#pragma once

#include "show/Show.h"

#include <functional>

// Built-in titles: a title look with its two lines and its entry animation,
// drawn on a 960 x 540 canvas stretched onto the target, and the title of a
// slide of the show.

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

    /** Draws slide index's title, when it shows, into the area at title time t.
        A template title draws only through the still hook, and only when stills
        are allowed. */
    void drawTitle (juce::Graphics& g, const Show& show, int index, juce::Rectangle<float> area, double t, bool stills);

    /** A still picture of a template title: template id, words, time, width and
        height in pixels and the look's size; an invalid picture for nothing. */
    using TemplateStill = std::function<juce::Image (int, const juce::StringPairArray&, double, int, int, float)>;

    /** The one hook, shared by the whole process, that renders template titles as stills; empty until set. */
    TemplateStill& tplStill();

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
