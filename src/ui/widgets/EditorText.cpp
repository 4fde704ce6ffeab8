/*
 * Turns a text into a form that a JUCE editor can lay out in time, and carries edits of that form
 * back to the text. The constructor adds marks, cuts what is too long and records which place in
 * the text each shown position stands for. replace() and follow() both end in splice(), which
 * changes the shown text, the whole text and that map together. While the two texts are the same
 * the map stays empty, and shown positions serve as text positions.
 */
#include "ui/widgets/EditorText.h"

#include <algorithm>

namespace GM
{
    namespace
    {
        // Classes of characters as JUCE's editor splits a text into the parts
        // it lays out: words, rows of blanks, and line ends one by one.
        enum class Kind { word, blank, lineEnd };

        Kind kindOf (juce::juce_wchar c)
        {
            if (c == '\r' || c == '\n')
                return Kind::lineEnd;
            return juce::CharacterFunctions::isWhitespace (c) ? Kind::blank : Kind::word;
        }

        juce::juce_wchar markFor (bool multiLine) { return multiLine ? '\n' : ' '; }

        /** Characters of one kind in a row just before (or from) a place of a text, counted up to `most`. */
        int runBefore (const juce::String& text, int at, Kind kind, int most)
        {
            int run = 0;
            auto p = text.getCharPointer() + at;
            for (auto start = text.getCharPointer(); p != start && run < most; ++run)
                if (kindOf (*--p) != kind)
                    break;
            return run;
        }

        int runFrom (const juce::String& text, int at, Kind kind, int most)
        {
            int run = 0;
            // p also steps past the character that ends the run, which does no harm as only the
            // count is used.
            for (auto p = text.getCharPointer() + at; ! p.isEmpty() && run < most && kindOf (p.getAndAdvance()) == kind;)
                ++run;
            return run;
        }

        /** Builds a text up one character at a time, each a mark or one that stands for the text's own. */
        struct Builder
        {
            juce::MemoryOutputStream out;
            std::vector<bool> marks;

            void add (juce::juce_wchar c, bool mark)
            {
                out.appendUTF8Char (c);
                marks.push_back (mark);
            }

            juce::String text() { return out.toUTF8(); }
        };
    }

    EditorText::EditorText (const juce::String& text, bool multiLine) : wholeText (text)
    {
        const int length = text.length();
        // The limit hangs on the length of the whole text: at 99,999 characters words of up to 256
        // stay whole, at 100,000 only those of up to 32.
        const int longest = maxWord (length);
        const int most = multiLine ? mostShown : mostShownInLine;
        const auto mark = markFor (multiLine);

        juce::MemoryOutputStream out;
        // One entry more than there are shown characters, beginning with the place before the
        // first, so places.back() is the place reached so far.
        std::vector<int> places { 0 };
        bool differs = false;
        int shownLength = 0, parts = 0, run = 0;
        int wordLength = 0;         // the length of the word being shown, once it starts
        Kind last = Kind::lineEnd;

        const auto show = [&] (juce::juce_wchar c, int textPlace)
        {
            out.appendUTF8Char (c);
            places.push_back (textPlace);
            ++shownLength;
        };

        int index = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++index)
        {
            const auto here = p;
            auto c = p.getAndAdvance();
            const auto kind = kindOf (c);

            if (shownLength >= most - 2 || parts >= mostParts)
            {
                // Reached only with a character still to show, so a text that ends just at the
                // limit is not cut: with short words, an editor of one line shows 9,998 characters
                // whole and cuts 9,999.
                cut = true;
                break;
            }

            if (kind == Kind::lineEnd)
            {
                if (! multiLine)
                {
                    c = ' ';                // one line: as the editor turns typed line breaks
                    differs = true;
                }
                else if (c == '\r' && *p == '\n')
                {
                    differs = true;         // the editor keeps the line feed of the pair only
                    continue;
                }
            }
            // Taken again because a line end may just have become a blank; from here on the counts
            // go by what the editor sees.
            const auto shownKind = kindOf (c);

            if (shownKind == Kind::word)
            {
                if (last != Kind::word)
                {
                    // How long the word is, as far as it matters.
                    wordLength = 0;
                    for (auto q = here; ! q.isEmpty() && wordLength <= longest && kindOf (q.getAndAdvance()) == Kind::word;)
                        ++wordLength;
                    run = 0;
                    ++parts;
                }
                else if (wordLength > longest && run >= pieceLength)
                {
                    // The mark repeats the place already reached and so stands for no text. In a
                    // short text, a word of 300 characters gets one before its 17th character, its
                    // 33rd and so on, while a word of 256 gets none.
                    show (mark, places.back());
                    differs = true;
                    run = 0;
                    // Two more parts to lay out: the mark and the piece that follows it.
                    parts += 2;
                }
                ++run;
            }
            else if (shownKind == Kind::blank)
            {
                if (last != Kind::blank)
                {
                    run = 0;
                    ++parts;
                }
                else if (multiLine && run >= longestBlank)
                {
                    // Only done in several lines, where the mark is a line break. In one line the
                    // mark is itself a blank and would lengthen the row.
                    show (mark, places.back());
                    differs = true;
                    run = 0;
                    parts += 2;
                }
                ++run;
            }
            else
            {
                ++parts;
            }

            last = shownKind;
            // index counts the text's characters, a skipped carriage return included. For "a\r\nb"
            // the shown text is "a\nb" and the places are 0, 1, 3, 4, so deleting the shown line
            // feed takes both characters of the pair out of the text.
            show (c, index + 1);
        }

        if (cut)
        {
            // The mark and the ellipsis both stand at the end of the shown start, so textOf() of
            // all that is shown gives that start and nothing of them.
            const auto end = places.back();
            show (mark, end);
            show (0x2026, end);             // an ellipsis: there is more
            differs = true;
        }

        if (differs)
        {
            shownText = out.toUTF8();
            after = std::move (places);
        }
        else
        {
            shownText = text;
        }
    }

    int EditorText::textAt (int shownIndex) const
    {
        // shownIndex may run from 0 up to and including the shown length, for which the map has
        // its one extra entry.
        return after.empty() ? shownIndex : after[(size_t) shownIndex];
    }

    juce::String EditorText::replace (juce::Range<int> shownRange, const juce::String& typed, bool multi)
    {
        // This form goes into the text too, not just into the editor. In one line each character
        // of a CR LF pair becomes a blank, so "a\r\nb" turns into "a" and "b" with two blanks
        // between.
        const auto typedHere = multi ? typed.replace ("\r\n", "\n") : typed.replaceCharacters ("\r\n", "  ");
        const int a = shownRange.getStart(), b = shownRange.getEnd();
        const int textLength = wholeText.length() - (textAt (b) - textAt (a)) + typedHere.length();
        const int longest = maxWord (textLength);
        const auto mark = markFor (multi);

        // The words and blanks the edit joins onto, on either side.
        int word = runBefore (shownText, a, Kind::word, longest + 1);
        // Counting one past the limit is enough to tell that a run is too long. The runs are taken
        // from the shown text, so a mark already there ends a word.
        int blank = multi ? runBefore (shownText, a, Kind::blank, longestBlank + 1) : 0;
        const int wordAfter = runFrom (shownText, b, Kind::word, longest + 1);
        const int blankAfter = multi ? runFrom (shownText, b, Kind::blank, longestBlank + 1) : 0;

        Builder shown;
        for (auto p = typedHere.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            switch (kindOf (c))
            {
                case Kind::word:
                    if (word >= longest)
                    {
                        // Typing x after a word of 256 letters at the end of a short text gives
                        // back a mark and the x, and the new piece counts from 1.
                        shown.add (mark, true);
                        word = 0;
                    }
                    ++word;
                    blank = 0;
                    break;

                case Kind::blank:
                    if (multi && blank >= longestBlank)
                    {
                        shown.add (mark, true);
                        blank = 0;
                    }
                    ++blank;
                    word = 0;
                    break;

                case Kind::lineEnd:
                    word = blank = 0;
                    break;
            }
            shown.add (c, false);
        }

        // What now meets the text after the edit.
        if (word > 0 && word + wordAfter > longest)
            shown.add (mark, true);
        else if (multi && blank > 0 && blank + blankAfter > longestBlank)
            shown.add (mark, true);

        // Can hold a mark even when nothing was typed: deleting the blank between words of 200 and
        // 100 letters would join 300, so in a short text a mark comes back in its place. The
        // caller has to put exactly this part into the editor, or shownText no longer matches it.
        const auto part = shown.text();
        splice (shownRange, part, shown.marks, typedHere);
        return part;
    }

    void EditorText::follow (const juce::String& shownNow)
    {
        if (shownNow == shownText)
            return;

        // The first and last characters that differ: all between counts as typed.
        int head = 0;
        auto p = shownText.getCharPointer(), q = shownNow.getCharPointer();
        while (! p.isEmpty() && ! q.isEmpty() && *p == *q)
        {
            ++p;
            ++q;
            ++head;
        }

        const int oldLength = shownText.length(), newLength = shownNow.length();
        int tail = 0;
        auto pe = shownText.getCharPointer().findTerminatingNull(), qe = shownNow.getCharPointer().findTerminatingNull();
        // The tail may not reach into the head. From "aa" to "aaa" the head takes 2 characters,
        // leaving 0 for the tail, and one "a" counts as typed at the end.
        while (tail < oldLength - head && tail < newLength - head && *(pe - 1) == *(qe - 1))
        {
            --pe;
            --qe;
            ++tail;
        }

        const auto part = shownNow.substring (head, newLength - tail);
        splice ({ head, oldLength - tail }, part, std::vector<bool> ((size_t) part.length(), false), part);
    }

    juce::String EditorText::textOf (juce::Range<int> shownRange) const
    {
        return wholeText.substring (textAt (shownRange.getStart()), textAt (shownRange.getEnd()));
    }

    // Puts shownPart into the shown text and textPart into the whole text. isMark needs one entry
    // for each character of shownPart, and textPart one character for each entry that is false;
    // otherwise the map drifts away from the text.
    void EditorText::splice (juce::Range<int> shownRange, const juce::String& shownPart, const std::vector<bool>& isMark,
                             const juce::String& textPart)
    {
        const int a = shownRange.getStart(), b = shownRange.getEnd();
        // Read first, because both are places by the old map, which is replaced below.
        const int textStart = textAt (a), textEnd = textAt (b);
        const bool anyMark = std::find (isMark.begin(), isMark.end(), true) != isMark.end();

        if (after.empty() && ! anyMark)
        {
            wholeText = wholeText.substring (0, a) + shownPart + wholeText.substring (b);
            shownText = wholeText;
            return;
        }

        if (after.empty())
        {
            // The texts are about to part, so the map starts as one to one: 0, 1, 2, 3 for a text
            // of three characters.
            after.resize ((size_t) wholeText.length() + 1);
            for (size_t i = 0; i < after.size(); ++i)
                after[i] = (int) i;
            shownText = wholeText;
        }

        std::vector<int> places;
        places.reserve (after.size() + isMark.size());
        places.insert (places.end(), after.begin(), after.begin() + a + 1);
        // A typed character moves the place on by one, a mark repeats it. With the map 0, 1, 2,
        // putting a mark and a letter in at 1 keeps 0, 1, adds 1, 2 and shifts the last entry by
        // 1, giving 0, 1, 1, 2, 3.
        int place = textStart;
        for (const bool mark : isMark)
            places.push_back (mark ? place : ++place);
        const int shift = place - textEnd;
        for (size_t i = (size_t) b + 1; i < after.size(); ++i)
            places.push_back (after[i] + shift);
        // Never empty from here on, so isSame() stays false even if a later edit removes the last
        // mark.
        after = std::move (places);

        shownText = shownText.substring (0, a) + shownPart + shownText.substring (b);
        wholeText = wholeText.substring (0, textStart) + textPart + wholeText.substring (textEnd);
    }
}
