/*
 * Checks how a running order is worked out from slide names alone. plainWords reduces a name to
 * plain lower-case text, showPlace sorts names into opening, body, ending and credits, showNumber
 * reads a number out of a name, and showOrder gives the resulting order as indexes into the input.
 * The calls are made on GM::Show itself, so no show is built. Many names are accented, because the
 * result must not depend on how letters are written or on the locale the program runs under.
 */
#include "show/Show.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
    // The bytes have to be marked as UTF-8, since juce::String's plain const char* constructor
    // expects ASCII and would not decode the accents.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    juce::StringArray utf8Names (std::initializer_list<const char*> names)
    {
        juce::StringArray result;
        for (auto* n : names)
            result.add (utf8 (n));
        return result;
    }

    TEST (ShowOrder, OpeningBodyInNumberOrderEndingCredits)
    {
        // want holds input positions in running order: its first entry is the index of the name
        // that comes first, not the new place of the first name.
        struct Case { const char* what; juce::StringArray names; std::vector<int> want; };
        // In the first case the body names stand as Part 2, Part 10, Behind the scenes, Part 1.
        // The unnumbered third one keeps its place and the numbered ones fill the other three in
        // order, giving 6, 1, 5, 3. Intro goes before them, and Ending and then Credits after.
        const Case cases[] = {
            { "numbered body names fill the numbered places",
              { "Credits", "Part 2", "Intro", "Part 10", "Ending", "Behind the scenes", "Part 1" },
              { 2, 6, 1, 5, 3, 4, 0 } },
            { "no names", {}, {} },
            { "equal numbers keep input order", { "Set 2 b", "Set 1", "Set 2 a" }, { 1, 0, 2 } },
            { "opening, ending and credits keep input order whatever their numbers",
              { "Finale 2", "Intro 3", "Credits 2", "Final 1", "Intro 1", "Credits 1" },
              { 1, 4, 0, 3, 2, 5 } },
            { "12 Finale stays in the ending list", { "12 Finale", "Day 2", "The End", "Day 1" }, { 3, 1, 0, 2 } },
            { "unnumbered names hold their places", { "B-roll", "Day 3", "Crowd", "Day 1", "Empty" },
              { 0, 3, 2, 1, 4 } },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            EXPECT_EQ (GM::Show::showOrder (c.names), c.want);
        }
    }

    TEST (ShowOrder, AccentedCapitalsSortLikeLowerCase)
    {
        // The literals are split after some escapes because a hex escape takes in every hex digit
        // that follows: without the break, the D of DITOS would become part of the byte before it.
        auto names = utf8Names ({ "CR\xc3\x89" "DITOS", "D\xc3\x8d" "A 3", "INTRODUCCI\xc3\x93N", "D\xc3\x8d" "A 1",
                                  "DESPEDIDA", "CAP\xc3\x8dTULO 2" });
        EXPECT_EQ (GM::Show::showOrder (names), (std::vector<int> { 2, 3, 5, 1, 4, 0 }));
    }

    TEST (ShowOrder, LettersBeyondSpanishStayInsideTheirWords)
    {
        auto names = utf8Names ({ "Sc\xc3\xa8ne 3", "Introdu\xc3\xa7\xc3\xa3o", "Sc\xc3\xa8ne 1", "Cr\xc3\xa9" "ditos",
                                  "SC\xc3\x88NE 2" });
        EXPECT_EQ (GM::Show::showOrder (names), (std::vector<int> { 1, 2, 4, 0, 3 }));
    }

    TEST (ShowOrder, PlaceOfAName)
    {
        // The places are 0 for opening, 1 for body, 2 for ending and 3 for credits.
        struct Case { const char* name; int want; };
        // Credits are looked for ahead of the ending, so Epilogue: Credits gives 3. Words must
        // match whole: Fin is an ending, while Finales and Endless are ordinary body names.
        const Case cases[] = {
            { "Thank You", 3 }, { "Cr\xc3\xa9" "ditos finales", 3 }, { "CR\xc3\x89" "DITOS", 3 },
            { "Epilogue: Credits", 3 }, { "Agradecimientos", 3 },
            { "The End", 2 }, { "Gran Final", 2 }, { "Welcome to the end", 2 }, { "12 Finale", 2 },
            { "DESPEDIDA", 2 }, { "Fin", 2 },
            { "Opening Night", 0 }, { "Bienvenidos", 0 }, { "Introductions", 0 }, { "(Intro)", 0 },
            { "INTRODUCCI\xc3\x93N", 0 }, { "PR\xc3\x93LOGO", 0 }, { "preshow", 0 },
            { "Behind the scenes", 1 }, { "", 1 }, { "Finales", 1 }, { "Intr", 1 }, { "Endless", 1 },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            EXPECT_EQ (GM::Show::showPlace (utf8 (c.name)), c.want);
        }
    }

    TEST (ShowOrder, NumberOfAName)
    {
        // -1 means that the name has no number, which is not the same as 0, the result for
        // (Intro).
        struct Case { const char* name; double want; };
        // The first number that counts wins, so Scene 4 part 2 gives 4. Digits run together with a
        // following letter do not count, as in Parte 2b, and neither do Roman numerals or numbers
        // written as words.
        const Case cases[] = {
            { "3", 3 }, { "03 Morning", 3 }, { "007", 7 }, { "Scene 4", 4 }, { "Scene4", 4 },
            { "Cap\xc3\xadtulo 7", 7 }, { "CAP\xc3\x8dTULO 7", 7 }, { "D\xc3\xad" "a 3", 3 }, { "D\xc3\x8d" "A 3", 3 },
            { "Track 12 - remix", 12 }, { "2024 Tour", 2024 }, { "Act IV", -1 }, { "Chapter two", -1 },
            { "Behind the scenes", -1 }, { "(Intro)", 0 }, { "Scene - 4", 0 }, { "", -1 },
            { "Canci\xc3\xb3n 5", 5 }, { "ESCENA12", 12 }, { "The big day 9", 9 },
            { "Sc\xc3\xa8ne 4", 4 }, { "SC\xc3\x88NE12", 12 }, { "Sce\xcc\x80ne 5", 5 },
            { "Scene 4 part 2", 4 }, { "Tour part2 set 5", 5 }, { "Parte 2b", -1 }, { "episode", -1 },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            EXPECT_EQ (GM::Show::showNumber (utf8 (c.name)), c.want);
        }
    }

    TEST (ShowOrder, PlainWords)
    {
        // Letters are lowered and lose their accents, and each symbol becomes one space without
        // joining its neighbours. A note sign followed by a space therefore gives two spaces, and
        // the text is not trimmed.
        struct Case { const char* text; const char* want; };
        const Case cases[] = {
            { "D\xc3\xad" "a-3!", "dia 3 " },
            { "CR\xc3\x89" "DITOS", "creditos" },
            { "\xc3\x91" "and\xc3\xba \xc3\x9c" "BER", "nandu uber" },
            { "a  b", "a  b" },
            { "\xc3\x87" "a va", "ca va" },
            { "Can\xc3\xa7\xc3\xa3o 3", "cancao 3" },
            { "Cafe\xcc\x81 Ola\xcc\x81", "cafe ola" },          // accents written as combining marks
            { "\xc3\x85" "ngstr\xc3\xb6m \xc3\x98re \xc3\x9f", "angstrom \xc3\xb8re \xc3\x9f" },
            { "\xe6\x97\xa5\xe6\x9c\xac 2", "\xe6\x97\xa5\xe6\x9c\xac 2" },   // letters of any script stay
            { "\xed\x95\x9c\xea\xb8\x80", "\xed\x95\x9c\xea\xb8\x80" },        // Hangul syllables stay whole
            { "\xd0\x93\xd0\x9b\xd0\x90\xd0\x92\xd0\x90 1", "\xd0\xb3\xd0\xbb\xd0\xb0\xd0\xb2\xd0\xb0 1" },
            { "\xe2\x99\xaa Song", "  song" },
            { "", "" },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            EXPECT_EQ (GM::Show::plainWords (utf8 (c.text)), c.want);
        }
    }

    // The program may run under any locale; the order must not change with it.
    TEST (ShowOrder, SameResultUnderAnyLocale)
    {
        auto names = utf8Names ({ "CR\xc3\x89" "DITOS", "\xc3\x87" "a va 2", "D\xc3\x8d" "A 3", "\xc3\x89" "PILOGO",
                                  "Se\xc3\xb1or 1", "INTRO" });
        // The reference results are taken before the first switch of locale; the later ones are
        // compared with them.
        auto inC = GM::Show::showOrder (names);
        juce::StringArray plainInC;
        for (auto& n : names)
            plainInC.add (GM::Show::plainWords (n));

        // Copied into a string because the text setlocale returns may be overwritten by the next
        // call.
        std::string previous = std::setlocale (LC_ALL, nullptr);
        int tried = 0;
        for (auto* locale : { "C.UTF-8", "C.utf8", "en_US.UTF-8", "es_ES.UTF-8" })
        {
            // A null result means that the locale is not installed and that the current one was
            // left as it was, so there is nothing to compare.
            if (std::setlocale (LC_ALL, locale) == nullptr)
                continue;
            ++tried;
            SCOPED_TRACE (locale);
            EXPECT_EQ (GM::Show::showOrder (names), inC);
            for (int i = 0; i < names.size(); ++i)
                EXPECT_EQ (GM::Show::plainWords (names[i]), plainInC[i]);
        }
        // The locale belongs to the whole process, so it is put back before later tests run. The
        // checks in the loop do not return on failure, so this line is still reached.
        std::setlocale (LC_ALL, previous.c_str());
        // Señor 1 stays behind Día 3, so a digit after a word does not always number the name.
        EXPECT_EQ (inC, (std::vector<int> { 5, 1, 2, 4, 3, 0 }));
        // Skipping comes last, so the fixed order above is checked even on a machine without any
        // of these locales.
        if (tried == 0)
            GTEST_SKIP() << "no UTF-8 locale to compare with";
    }
}
