/*
 * Compares the two sides an EditorText keeps: shown(), what the editor holds, and text(), the full
 * text behind it. Each test builds one from a text and a line mode, then either reads it at once
 * or sends changes through replace or follow, whose places count in the shown text. textOf turns a
 * shown range back into text, and over the full range it must agree with text() unless the end was
 * cut. Most checks are tables whose case name is traced, so a failure tells which row it came
 * from.
 */
#include "ui/widgets/EditorText.h"

#include <gtest/gtest.h>

// What a text editor is given for a text of the show, and how its edits come
// back to the text: long words broken by marks, the end of an overlong text
// left out, and nothing of either ever reaching the text.

namespace
{
    using GM::EditorText;

    juce::String repeated (const juce::String& s, int times) { return juce::String::repeatedString (s, times); }

    /** The length of the longest run of word characters in a text. */
    int longestWord (const juce::String& text)
    {
        // Whitespace sets the run back to 0 and any other character adds one: "ab cde" gives 3.
        // The longest is updated at each step, so a word at the very end counts too.
        int longest = 0, run = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            run = juce::CharacterFunctions::isWhitespace (p.getAndAdvance()) ? 0 : run + 1;
            longest = std::max (longest, run);
        }
        return longest;
    }

    TEST (EditorText, WhatTheEditorIsGiven)
    {
        const auto x300 = repeated ("x", 300);
        const auto broken300 = [] (const juce::String& mark)
        {
            juce::StringArray pieces;
            // 300 is 18 pieces of 16 and a last one of 12. Joined by 18 marks that makes 318 shown
            // characters.
            for (int i = 0; i < 300; i += 16)
                pieces.add (repeated ("x", std::min (16, 300 - i)));
            return pieces.joinIntoString (mark);
        };

        struct Case
        {
            const char* name;
            juce::String text;
            bool multiLine;
            juce::String shown;     // empty: the text itself
        };
        // The limit depends on the whole text: a word of 256 stays whole in a short text, but
        // after 100,000 characters of short words 33 is already too long and becomes 16, 16 and 1.
        // The mark is a line feed in several lines and a space in one. In one line a carriage
        // return and a line feed become a space each; in several lines the return is dropped only
        // before a line feed.
        const Case cases[] = {
            { "words", "Two words\nand a line", true, {} },
            { "a word of 256 in a short text", repeated ("y", 256), true, {} },
            { "a long word in several lines", x300, true, broken300 ("\n") },
            { "a long word in one line", x300, false, broken300 (" ") },
            { "a long word between words", "a " + x300 + " b", true, "a " + broken300 ("\n") + " b" },
            { "a carriage return before a line feed", "a\r\nb\rc", true, "a\nb\rc" },
            { "line ends in one line", "a\r\nb\nc", false, "a  b c" },
            { "a word of 33 in a long text", repeated ("word ", 20000) + repeated ("z", 33), true,
              repeated ("word ", 20000) + repeated ("z", 16) + "\n" + repeated ("z", 16) + "\n" + "z" },
            { "a word of 32 in a long text", repeated ("word ", 20000) + repeated ("z", 32), true, {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const EditorText e (c.text, c.multiLine);
            const auto shown = c.shown.isEmpty() ? c.text : c.shown;
            EXPECT_EQ (e.shown(), shown);
            // A row without an expected shown text claims that the editor gets the text unchanged.
            EXPECT_EQ (e.isSame(), c.shown.isEmpty());
            EXPECT_FALSE (e.isCut());
            EXPECT_EQ (e.text(), c.text);
            EXPECT_EQ (e.textOf ({ 0, e.shown().length() }), c.text) << "the shown text stands for all of it";
        }
    }

    TEST (EditorText, ATextTooLongToLayOutIsShownFromItsStart)
    {
        struct Case
        {
            const char* name;
            juce::String text;
            bool multiLine;
        };
        // These go past the limits in different ways: one endless word, since DEL is not
        // whitespace, then nothing but line ends, then many ordinary words, and last a single
        // line, which has a limit of its own.
        const Case cases[] = {
            { "four million DEL characters", repeated (juce::String::charToString (0x7f), 4000000), true },
            { "a million line ends", repeated ("\n", 1000000), true },
            { "short words", repeated ("ab ", 300000), true },
            { "a title of 20,000 characters", repeated ("ab ", 7000), false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const EditorText e (c.text, c.multiLine);
            EXPECT_TRUE (e.isCut());
            EXPECT_EQ (e.text(), c.text) << "the text stays whole behind it";
            EXPECT_LE (e.shown().length(), c.multiLine ? EditorText::mostShown : EditorText::mostShownInLine);
            // The last shown character is an ellipsis that stands for the part left out.
            EXPECT_TRUE (e.shown().endsWith (juce::String::charToString (0x2026)));
            EXPECT_LE (longestWord (e.shown()), EditorText::pieceLength);
            // The range takes in the marks and the ellipsis, yet what comes back must be a plain
            // beginning of the text, so neither of them has been carried over.
            const auto start = e.textOf ({ 0, e.shown().length() });
            EXPECT_TRUE (c.text.startsWith (start));
            // An empty start would pass the check above as well. This one demands that a good part
            // of the text is really shown.
            EXPECT_GT (start.length(), e.shown().length() / 2);
        }
    }

    TEST (EditorText, EditsReachTheTextAndMarksNever)
    {
        // Shown, "abc" + 300 x + "def" is pieces of 16 with a mark after each:
        // the marks at 16, 33, 50... and 325 characters in all.
        const auto word = "abc" + repeated ("x", 300) + "def";
        // Shorthand for a run of x, to spell out where a text was split.
        const auto x = [] (int n) { return repeated ("x", n); };

        struct Edit
        {
            int start, end;
            juce::String typed;
        };
        struct Case
        {
            const char* name;
            juce::String text;
            bool multiLine;
            std::vector<Edit> edits;        // in shown places, one after the other
            juce::String expected;
        };
        // Shown place 17 is text place 16, as one mark lies before it, so "!" lands after "abc"
        // and 13 x. Deleting 14 to 19 takes five shown characters, one of them the mark at 16, so
        // the text loses four. In the last row the first mark moves from 16 to 13 with the
        // deletion and to 14 with the "A", so deleting 14 to 15 takes nothing from the text.
        const Case cases[] = {
            { "typing at the start", word, true, { { 0, 0, ">" } }, ">" + word },
            { "typing at the end", word, true, { { 325, 325, "<" } }, word + "<" },
            { "deleting a mark leaves the text", word, true, { { 16, 17, "" } }, word },
            { "typing just after a mark", word, true, { { 17, 17, "!" } }, "abc" + x (13) + "!" + x (287) + "def" },
            { "deleting across a mark", word, true, { { 14, 19, "" } }, "abc" + x (11) + x (285) + "def" },
            { "replacing all", word, true, { { 0, 325, "new" } }, "new" },
            { "a line break typed is the text's", word, true, { { 1, 1, "\n" } }, "a\nbc" + x (300) + "def" },
            { "pasting a long word", "ab", true, { { 1, 1, x (1000) } }, "a" + x (1000) + "b" },
            { "pasted line ends as the editor turns them", "ab", true, { { 1, 1, "1\r\n2" } }, "a1\n2b" },
            { "pasted line ends in one line", "ab", false, { { 1, 1, "1\r\n2" } }, "a1  2b" },
            { "typing before a hidden carriage return", "a\r\nb", true, { { 1, 1, "!" } }, "a!\r\nb" },
            { "deleting a line end takes its carriage return", "a\r\nb", true, { { 1, 2, "" } }, "ab" },
            { "a word typed long", "ab", true, { { 1, 1, x (200) }, { 201, 201, x (100) } }, "a" + x (300) + "b" },
            { "edit after edit", word, true, { { 0, 3, "" }, { 0, 0, "A" }, { 14, 15, "" } }, "A" + x (300) + "def" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            EditorText e (c.text, c.multiLine);
            juce::String editor = e.shown();      // what the editor holds, edited as JUCE's is
            for (const auto& edit : c.edits)
            {
                // What comes back is what the editor has to insert in place of the typed text,
                // with marks added or line ends turned where needed.
                const auto put = e.replace ({ edit.start, edit.end }, edit.typed, c.multiLine);
                editor = editor.substring (0, edit.start) + put + editor.substring (edit.end);
                // Checked after each edit, since the next one counts its places in the text as it
                // is now shown.
                EXPECT_EQ (editor, e.shown());
            }
            EXPECT_EQ (e.text(), c.expected);
            EXPECT_EQ (e.textOf ({ 0, e.shown().length() }), c.expected);
            // The bound is longWord and not pieceLength: typing inside a piece, or deleting the
            // mark between two, can leave a run of more than 16.
            EXPECT_LE (longestWord (e.shown()), EditorText::longWord);
        }
    }

    TEST (EditorText, AChangeMadeInTheEditorItselfIsFollowed)
    {
        // JUCE's undo or a setText change the editor behind the edits: what
        // differs counts as typed, what stayed keeps its marks.
        const auto word = "abc" + repeated ("x", 300) + "def";
        EditorText e (word, true);

        auto now = e.shown();
        // Five marks lie before shown place 100, at 16, 33, 50, 67 and 84, so the typed word
        // belongs at 95 in the text.
        now = now.substring (0, 100) + "typed" + now.substring (100);
        e.follow (now);
        EXPECT_EQ (e.shown(), now);
        EXPECT_EQ (e.text(), word.substring (0, 95) + "typed" + word.substring (95));

        // Nothing of the old text is left, and none of its marks may linger in the new one.
        e.follow ("all new");
        EXPECT_EQ (e.text(), "all new");

        EditorText plain ("plain", true);
        plain.follow ("plainer");
        EXPECT_EQ (plain.text(), "plainer");
        // A short text needs no marks, so after the change shown and text are still the same.
        EXPECT_TRUE (plain.isSame());
    }
}
