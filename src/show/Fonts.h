#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <map>
#include <mutex>

// The program's one typeface: the six embedded weights of Inter, and the font
// every text of the interface and the slide layouts is set in. A character
// Inter lacks is drawn from an installed system font (show/FontFallback).

namespace GM
{
    /** A weight of the built-in family, in the order the typefaces are held. */
    enum W : int
    {
        Regular = 0,    // 400
        Medium,         // 500
        SemiBold,       // 600
        Bold,           // 700
        ExtraBold,      // 800
        Black           // 900
    };

    /** The six built-in typefaces, one per weight (Regular first). One instance
        for the process; empty until start-up fills it. */
    struct Fonts
    {
        static Fonts& get();

        /** Makes the six typefaces from the embedded font data. A weight that
            cannot be made stays null and falls back to JUCE's default font. */
        void load();

        /** Lets go of the typefaces, Black first, so that none outlives JUCE's
            shutdown; the program calls it after clearing JUCE's typeface cache. */
        void release();

        /** The typeface of a weight; weights outside the six take Regular. */
        juce::Typeface::Ptr face (int weight) const;

        /** A typeface of an installed family, "Bold" or "Regular", that draws
            what the family lacks from other system fonts; made on first use
            and kept until release. Any thread. */
        juce::Typeface::Ptr familyFace (const juce::String& family, bool bold);

        ~Fonts();

        std::array<juce::Typeface::Ptr, 6> faces;

    private:
        std::mutex familiesLock;
        std::map<juce::String, juce::Typeface::Ptr> families;   // by family and style
    };

    /** A font of the bundled family. height is JUCE's font height, which is not a point size;
        tracking is measured in the same units as height. Nothing is cached. */
    juce::Font f (float height, W weight = Regular, float tracking = 0);
}
