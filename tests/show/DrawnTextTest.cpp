#include "show/DrawnText.h"

#include <gtest/gtest.h>

// What of a text of the show is laid out to draw it: all of a text that a box
// can show, the start of a longer one and an ellipsis.

namespace
{
    TEST (DrawnText, ATextIsDrawnWholeOrFromItsStartWithAnEllipsis)
    {
        const auto x = [] (int n) { return juce::String::repeatedString ("x", n); };
        const auto ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);
        const auto e = juce::String::fromUTF8 ("\xc3\xa9");     // two bytes, one character

        struct Case
        {
            const char* name;
            juce::String text;
            int lines;
            juce::String drawn;
        };
        const Case cases[] = {
            { "empty", {}, 1, {} },
            { "a name", "Harbour at dawn", 1, "Harbour at dawn" },
            { "a line of 1,000", x (1000), 1, x (1000) },
            { "a line of 1,001", x (1001), 1, x (1000) + ellipsis },
            { "characters, not bytes", juce::String::repeatedString (e, 1001), 1, juce::String::repeatedString (e, 1000) + ellipsis },
            { "two lines of notes", x (2500), 2, x (2000) + ellipsis },
            { "lines below one count as one", x (1500), 0, x (1000) + ellipsis },
            { "a million", x (1000000), 1, x (1000) + ellipsis },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::drawnText (c.text, c.lines), c.drawn) << c.name;
    }
}
