/*
 * Holds the fixed rows for word codes, slide layouts, transitions and title fonts, and looks up
 * the label or sample of a word code. Each table is a function-local static built on first call
 * and returned by const reference, so pointers and references to its rows stay valid while the
 * program runs. tplLabel and tplDefault both go through findCode and differ in what they give for
 * an unknown code.
 */
#include "show/Tables.h"

namespace GM
{
    namespace
    {
        // Decodes the bytes as UTF-8. A plain char literal given to juce::String is meant for
        // ASCII, so a sample with a character such as the middle dot has to pass through here.
        juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

        // Returns a pointer into the static table, which the caller must not delete, or null when
        // no row matches. "a" finds nothing although "A" has a row.
        const WordCode* findCode (const juce::String& code)
        {
            for (auto& row : wordCodes())
                if (code == row.code)   // exact, case-sensitive
                    return &row;
            return nullptr;
        }
    }

    const std::vector<WordCode>& wordCodes()
    {
        // Fields are code, label and sample. The samples for K and C follow the line format named
        // in their labels; C shows two entries parted by a newline.
        static const std::vector<WordCode> table {
            { "A", "ARTIST", "Artist" },
            { "S", "SONG", "Song" },
            { "F", "FEATURING", "" },
            { "L", "LABEL / PRODUCTION", "FENNOVA by ZOLT" },
            { "D", "DIRECTED BY", "Tazzel" },
            { "H", "HANDLE", "@artist" },
            { "B", "BPM", "96" },
            { "T", "TAGLINE", "One night. One song." },
            { "Y", "CITY", "Toronto, ON" },
            { "N", "NEXT RELEASE", utf8 ("The story continues · 2027") },
            { "E", "DEDICATION", "For everyone who danced with us." },
            { "W", "AWARD CATEGORY", "Best Music Video" },
            { "X", "LYRIC / CAPTION", "dancing in the city lights till the morning comes" },
            { "K", "CAST (one per line: Name as Role)", "Artist as The Star" },
            { "C", "CREDITS (one per line: ROLE: Name)", "Directed by: Tazzel\nEdited by: QUARRYTONE" },
        };
        return table;
    }

    const std::vector<Template>& templates()
    {
        // The values fill Template by position: photos, title, subtitle, points. The three flags
        // are plain bools, so swapping two of them still compiles. In "bullets", for example, 0,
        // true, false, true means no photos, a title, no subtitle and bullet points.
        static const std::vector<Template> table {
            { "photo",        "PHOTO",           1, false, false, false },
            { "photoTitle",   "PHOTO + TITLE",   1, true,  true,  false },
            { "photoCaption", "PHOTO + CAPTION", 1, true,  false, false },
            { "title",        "TITLE",           0, true,  true,  false },
            { "section",      "SECTION",         0, true,  true,  false },
            { "two",          "TWO PHOTOS",      2, false, false, false },
            { "three",        "THREE PHOTOS",    3, false, false, false },
            { "bullets",      "BULLETS",         0, true,  false, true  },
            { "quote",        "QUOTE",           0, true,  true,  false },
            { "end",          "THE END",         0, true,  true,  false },
        };
        return table;
    }

    const std::vector<Transition>& transitions()
    {
        // Shows refer to a row by its id, so the labels and descriptions can be reworded freely,
        // while a changed id would no longer match what a show has stored.
        static const std::vector<Transition> table {
            { "cut",      "STRAIGHT CUT",   "The next picture appears right away" },
            { "dissolve", "CROSS DISSOLVE", "Soft blend from one picture into the next" },
            { "flash",    "FLASH",          "Quick white flash on the change" },
            { "black",    "DIP TO BLACK",   "Short fade through black" },
            { "whip",     "WHIP PAN",       "Fast blurred swipe to the next picture" },
            { "zoom",     "ZOOM PUNCH",     "Punch-in zoom into the next picture" },
        };
        return table;
    }

    const std::vector<TitleFont>& titleFonts()
    {
        // The empty family of "sys" selects the built-in typeface; the other rows name a system
        // family, which may differ from the label, as with "script" and Snell Roundhand.
        static const std::vector<TitleFont> table {
            { "sys",     "CLASSIC",     "" },
            { "avenir",  "AVENIR",      "Avenir Next" },
            { "futura",  "FUTURA",      "Futura" },
            { "impact",  "IMPACT",      "Impact" },
            { "didot",   "DIDOT",       "Didot" },
            { "georgia", "GEORGIA",     "Georgia" },
            { "type",    "TYPEWRITER",  "American Typewriter" },
            { "courier", "COURIER",     "Courier New" },
            { "marker",  "MARKER",      "Marker Felt" },
            { "script",  "SCRIPT",      "Snell Roundhand" },
            { "copper",  "COPPERPLATE", "Copperplate" },
            { "chalk",   "CHALK",       "Chalkduster" },
        };
        return table;
    }

    juce::String tplLabel (const juce::String& code)
    {
        if (auto* row = findCode (code))
            return row->label;
        // "L" gives "LABEL / PRODUCTION", while "l" has no row and comes back as "l", so an editor
        // has something to show.
        return code;
    }

    juce::String tplDefault (const juce::String& code)
    {
        // An empty result does not prove that the code is unknown: "F" has a row whose sample is
        // empty.
        if (auto* row = findCode (code))
            return row->sample;
        return {};
    }
}
