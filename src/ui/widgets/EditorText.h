#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace GM
{
    /** A text of the show as a JUCE text editor is given it, and the way back.

        JUCE's editor lays a word that does not fit on a line out by measuring
        the rest of the word again for each line it fills, and counts a word's
        characters in 16 bits: a word of 50,000 characters takes seconds, one of
        65,536 or more loses its place in the text. And it lays the whole text
        out again on every key. So the editor is given the text with every word
        longer than maxWord() broken by a mark of its own (a line break in an
        editor of several lines, a blank in one of one line) every
        `pieceLength` characters, and a text too long to lay out in time is
        given only its start, with an ellipsis, to be read but not edited.
        Besides, the carriage return of a line end is left out (the editor drops
        it) and an editor of one line shows line breaks as blanks.

        The text stands whole behind what is shown: edits of the shown text
        carry over to it by where they fall, the marks never reach it, and
        what is left as it was stays byte for byte as it was. A text without
        anything to break is shown as it is. */
    class EditorText
    {
    public:
        /** Words longer than this are broken in a text shorter than longText characters. */
        static constexpr int longWord = 256;
        /** Words longer than this are broken in a longer text. */
        static constexpr int longTextWord = 32;
        /** A text of at least this many characters is long. */
        static constexpr int longText = 100000;
        /** Broken words are broken into pieces of this many characters. */
        static constexpr int pieceLength = 16;
        /** Blanks in a row at most, in an editor of several lines (JUCE counts them in 16 bits too). */
        static constexpr int longestBlank = 16384;
        /** What an editor of several lines is given at most: characters, and the
            words, blanks and line ends it lays out one by one. */
        static constexpr int mostShown = 2000000;
        static constexpr int mostParts = 250000;
        /** What an editor of one line is given at most: all of it is laid out on the one line. */
        static constexpr int mostShownInLine = 10000;

        EditorText() = default;

        /** The text as an editor of several lines (or of one) is given it. */
        EditorText (const juce::String& text, bool multiLine);

        /** What the editor holds. */
        const juce::String& shown() const noexcept { return shownText; }

        /** The text it stands for. */
        const juce::String& text() const noexcept { return wholeText; }

        /** Only the start of the text is shown: it is not to be edited. */
        bool isCut() const noexcept { return cut; }

        /** The editor holds exactly the text, and has held it since it was shown. */
        bool isSame() const noexcept { return after.empty(); }

        /** The longest word an edit may leave in the shown text, for a text of this many characters. */
        static int maxWord (int textLength) noexcept { return textLength < longText ? longWord : longTextWord; }

        /** An edit of the shown text: `typed` in place of the shown range, in an
            editor of several lines or of one. Gives what the editor is to put
            there: the typed text with its line ends as the editor turns them,
            and with marks where a word or a row of blanks would grow too long.
            Both texts take the edit. */
        juce::String replace (juce::Range<int> shownRange, const juce::String& typed, bool multiLine);

        /** Takes the editor's text after a change made some other way (its own
            undo, a setText): what differs from the shown text counts as typed. */
        void follow (const juce::String& shownNow);

        /** The part of the text that a range of the shown text stands for. */
        juce::String textOf (juce::Range<int> shownRange) const;

    private:
        juce::String wholeText, shownText;
        bool cut = false;
        // after[i]: the place in the text just after the last of its characters
        // among the first i shown ones; empty while the two texts are one.
        std::vector<int> after;

        int textAt (int shownIndex) const;
        void splice (juce::Range<int> shownRange, const juce::String& shownPart, const std::vector<bool>& isMark,
                     const juce::String& textPart);
    };
}
