/*
 * Guards the fixed tables behind the editors: slide layouts, transitions, title fonts, title
 * templates and the word codes templates ask for. Some tests compare rows with literal copies,
 * others check rules that hold across a whole table, such as unique names, known codes and time
 * ranges. The template tests rest on ids running from 1 without gaps, so that id n stands at index
 * n - 1. A change to a table therefore usually needs a matching change here.
 */
#include "show/Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
    // juce::String expects plain ASCII from a bare char pointer, so names with bytes such as
    // \xc2\xb7, the middle dot, have to be marked as UTF-8.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Order matters as well as content: the rows are compared by position, so inserting or
    // swapping one fails even when every row is still there.
    TEST (Tables, LayoutsTransitionsAndFontsInOrder)
    {
        struct LayoutRow { const char* id; const char* label; int photos; bool title, subtitle, points; };
        const LayoutRow layouts[] = {
            { "photo", "PHOTO", 1, false, false, false },
            { "photoTitle", "PHOTO + TITLE", 1, true, true, false },
            { "photoCaption", "PHOTO + CAPTION", 1, true, false, false },
            { "title", "TITLE", 0, true, true, false },
            { "section", "SECTION", 0, true, true, false },
            { "two", "TWO PHOTOS", 2, false, false, false },
            { "three", "THREE PHOTOS", 3, false, false, false },
            { "bullets", "BULLETS", 0, true, false, true },
            { "quote", "QUOTE", 0, true, true, false },
            { "end", "THE END", 0, true, true, false },
        };
        // Stops the test on a different row count, because the loop indexes both tables with the
        // same number.
        ASSERT_EQ (GM::templates().size(), std::size (layouts));
        for (size_t i = 0; i < std::size (layouts); ++i)
        {
            auto& t = GM::templates()[i];
            SCOPED_TRACE (layouts[i].id);
            EXPECT_EQ (t.id, layouts[i].id);
            EXPECT_EQ (t.label, layouts[i].label);
            EXPECT_EQ (t.photos, layouts[i].photos);
            EXPECT_EQ (t.title, layouts[i].title);
            EXPECT_EQ (t.subtitle, layouts[i].subtitle);
            EXPECT_EQ (t.points, layouts[i].points);
        }

        const char* transitionIds[] = { "cut", "dissolve", "flash", "black", "whip", "zoom" };
        ASSERT_EQ (GM::transitions().size(), std::size (transitionIds));
        for (size_t i = 0; i < std::size (transitionIds); ++i)
        {
            EXPECT_EQ (GM::transitions()[i].id, transitionIds[i]);
            EXPECT_TRUE (GM::transitions()[i].label.isNotEmpty());
            EXPECT_TRUE (GM::transitions()[i].description.isNotEmpty());
        }
        // The loop only asks for non-empty texts; the wording itself is pinned for just these two
        // rows.
        EXPECT_EQ (GM::transitions()[1].label, "CROSS DISSOLVE");
        EXPECT_EQ (GM::transitions()[5].description, "Punch-in zoom into the next picture");

        const char* fontIds[] = { "sys", "avenir", "futura", "impact", "didot", "georgia",
                                  "type", "courier", "marker", "script", "copper", "chalk" };
        ASSERT_EQ (GM::titleFonts().size(), std::size (fontIds));
        for (size_t i = 0; i < std::size (fontIds); ++i)
            EXPECT_EQ (GM::titleFonts()[i].id, fontIds[i]);
        EXPECT_EQ (GM::titleFonts()[0].label, "CLASSIC");
        // The first font, sys, is the one a new look uses, and it names no family.
        EXPECT_TRUE (GM::titleFonts()[0].family.isEmpty());
        EXPECT_EQ (GM::titleFonts()[6].family, "American Typewriter");
        EXPECT_EQ (GM::titleFonts()[11].label, "CHALK");
    }

    // Views keep pointers to rows (tplById) for as long as they show them:
    // whatever else asks the tables, those rows stay where they are and as they were.
    TEST (Tables, RowsHandedOutStayPutAndUnchanged)
    {
        // Keeps the address of each row beside a copy of its contents, to tell a row that moved
        // from one that was rewritten in place.
        std::vector<std::pair<const GM::TplInfo*, GM::TplInfo>> kept;
        for (int id = 1; id <= 201; ++id)
            if (auto* row = GM::tplById (id))
                kept.push_back ({ row, *row });
        ASSERT_EQ (kept.size(), 201u);
        // The address of the first element changes if a table is ever rebuilt or grown into new
        // storage, so comparing it at the end covers the whole vector.
        const auto* layoutRows = GM::templates().data();
        // A copy, not a reference, since a reference would change along with the row it is meant
        // to check.
        const auto firstLayout = GM::templates().front();
        const auto* transitionRows = GM::transitions().data();
        const auto* fontRows = GM::titleFonts().data();

        // Three rounds of other lookups, so that a table filled on first use or a cache that grows
        // would have had the chance to disturb the rows. Templates without codes give no tokens
        // and add nothing here.
        for (int round = 0; round < 3; ++round)
            for (auto& t : GM::tplList())
                for (auto& code : juce::StringArray::fromTokens (t.codes, ",", ""))
                {
                    juce::StringPairArray words;
                    // Sample and label together are never empty for these codes, even for one
                    // without a sample such as F.
                    words.set (code, GM::tplDefault (code) + GM::tplLabel (code));
                    EXPECT_TRUE (GM::wordsJson (words).isNotEmpty());
                }

        for (auto& [row, copy] : kept)
        {
            SCOPED_TRACE (copy.id);
            EXPECT_EQ (GM::tplById (copy.id), row);
            // The lookup by id and the list have to give the same object, not two equal ones.
            EXPECT_EQ (row, &GM::tplList()[(size_t) copy.id - 1]);
            EXPECT_EQ (row->name, copy.name);
            EXPECT_EQ (row->codes, copy.codes);
            EXPECT_EQ (row->description, copy.description);
            EXPECT_EQ (row->length, copy.length);
            // Exact comparison of floats is right here, as the copy was taken from this very
            // value.
            EXPECT_EQ (row->stillAt, copy.stillAt);
        }
        EXPECT_EQ (GM::templates().data(), layoutRows);
        EXPECT_EQ (GM::templates().front().label, firstLayout.label);
        EXPECT_EQ (GM::transitions().data(), transitionRows);
        EXPECT_EQ (GM::titleFonts().data(), fontRows);
    }

    // The word codes of every template, as compact runs of ids: the table
    // must agree with this listing row by row.
    const char* codeListing =
        "1 \"A,S\"; 2 \"A,S,F\"; 3-5 \"A,S\"; 6 \"A,S,F\"; 7 \"A,S\"; 8 \"A,S,B\"; 9-11 \"A,S\"; 12 \"A,S,B\"; "
        "13 \"A,S\"; 14 \"S,C,L\"; 15-16 \"C\"; 17 \"S,C\"; 18 \"S,H\"; 19 \"C\"; 20 \"D,L\"; 21 \"A,S,D,L\"; "
        "22-24 \"A,S\"; 25 \"S,T\"; 26 \"A,S\"; 27 \"S\"; 28-29 \"A,S\"; 30 \"S\"; 31 \"S,Y\"; 32 \"A,S\"; "
        "33 \"A,K,D\"; 34 \"A,S,K,C,D,L\"; 35 \"S,K,C,L\"; 36 \"K\"; 37 \"A,K\"; 38 \"L\"; 39 \"N\"; 40 \"L,E\"; "
        "41 \"A,S,W\"; 42 \"A,W\"; 43 \"A,S\"; 44 \"A\"; 45-46 \"A,W\"; 47 \"A,S\"; 48 \"A,W\"; 49 \"A,L\"; "
        "50 \"F,W,D\"; 51 \"A,W,K\"; 52 \"A,W\"; 53-54 \"A,S\"; 55 \"A,W\"; 56 \"L\"; 57 \"A,W\"; 58 \"A,S\"; "
        "59 \"L\"; 60 \"L,H\"; 61 \"X\"; 62-64 \"S\"; 65 \"A,S,H\"; 66 \"A,F\"; 67 \"B\"; 68 \"S,B\"; 69 \"A,S\"; "
        "70 \"S\"; 71 none; 72 \"X\"; 73 \"S\"; 74 \"A,B\"; 75 \"A,S\"; 76 \"S\"; 77 \"H\"; 78-79 \"A,S\"; 80 none; "
        "81 \"A,S\"; 82 \"S\"; 83 \"A,S\"; 84-85 \"S\"; 86-88 \"A,S\"; 89 \"S\"; 90 \"A,X\"; 91-92 \"S,H\"; "
        "93 \"A,S,F\"; 94 \"A\"; 95 \"S\"; 96 none; 97 \"S,X\"; 98 \"H\"; 99 \"S\"; 100 \"H\"; 101 \"A,S\"; "
        "102 \"S\"; 103 \"S,Y\"; 104-105 \"S\"; 106 \"S,B\"; 107 \"A\"; 108 \"S\"; 109 \"A\"; 110 \"A,H\"; "
        "111 \"S\"; 112 none; 113 \"S,Y\"; 114 \"Y\"; 115 \"S\"; 116 \"A\"; 117 \"A,S\"; 118 \"A\"; "
        "119 \"A,S,B\"; 120 \"H\"; 121-122 \"S\"; 123-124 none; 125-127 \"S\"; 128 \"A,B\"; 129-130 \"S\"; "
        "131 none; 132 \"X\"; 133 \"S\"; 134 \"A,F\"; 135 \"X\"; 136-137 \"S\"; 138 \"A,S\"; 139 \"X,B\"; "
        "140 \"H\"; 141-142 \"S\"; 143 \"S,F\"; 144 \"A,S\"; 145 \"S,H\"; 146-147 \"S\"; 148-149 \"A,S\"; "
        "150 \"S,D\"; 151-153 \"S\"; 154 \"A,S\"; 155-156 \"S\"; 157 \"S,H\"; 158-159 \"S\"; 160 \"H\"; "
        "161-163 none; 164 \"S\"; 165 \"A,H\"; 166-167 \"S\"; 168 \"A,S\"; 169 none; 170-171 \"S\"; "
        "172 \"A,S\"; 173-174 none; 175 \"A,S\"; 176-177 \"A\"; 178 \"X\"; 179-180 \"S\"; 181 \"A,W\"; "
        "182 \"A,S\"; 183 \"A,W,K\"; 184 \"A\"; 185 \"A,L\"; 186 \"A,W\"; 187 \"A,W,K\"; 188 \"A\"; 189 \"W\"; "
        "190 \"A\"; 191 \"S\"; 192 \"A\"; 193 \"A,S\"; 194-195 \"A\"; 196 \"S\"; 197 \"A\"; 198-199 \"S\"; "
        "200 \"A,S\"; 201 \"S\"";

    // Expands the listing to one entry per id: 3-5 "A,S" becomes three entries holding A,S, and 71
    // none becomes an entry with an empty text. A forgotten id leaves fewer than 201 entries,
    // which the caller checks.
    std::map<int, juce::String> parseListing()
    {
        std::map<int, juce::String> codes;
        for (auto entry : juce::StringArray::fromTokens (codeListing, ";", "\""))
        {
            // Entries after a semicolon start with a space; left in place, the cut at the first
            // space would give an empty id.
            entry = entry.trim();
            auto ids = entry.upToFirstOccurrenceOf (" ", false, false);
            auto value = entry.fromFirstOccurrenceOf (" ", false, false);
            // The bare word none stands for no codes, so it must be told apart before the quotes
            // are taken off.
            auto text = value == "none" ? juce::String() : value.unquoted();
            // Without a dash the whole text is returned, so a single id is read by the same line
            // as the start of a run.
            int from = ids.upToFirstOccurrenceOf ("-", false, false).getIntValue();
            int to = ids.contains ("-") ? ids.fromFirstOccurrenceOf ("-", false, false).getIntValue() : from;
            for (int id = from; id <= to; ++id)
                codes[id] = text;
        }
        return codes;
    }

    // The expected group for a template id, with both ends of a range included. tk and ig own two
    // separate runs each, so 70 and 130 are both tk. An id outside 1 to 201 gives an empty text.
    juce::String groupOf (int id)
    {
        struct Range { int from, to; const char* group; };
        const Range ranges[] = {
            { 1, 13, "t" }, { 14, 20, "c" }, { 21, 32, "mt" }, { 33, 40, "mc" }, { 41, 60, "aw" },
            { 61, 80, "tk" }, { 121, 140, "tk" }, { 81, 100, "ig" }, { 141, 160, "ig" },
            { 101, 120, "sc" }, { 161, 180, "yt" }, { 181, 201, "gr" } };
        for (auto& r : ranges)
            if (id >= r.from && id <= r.to)
                return r.group;
        return {};
    }

    // Goes through the templates once, checking each row alone while collecting codes, names and
    // ids without words for the totals at the end.
    TEST (Tables, TemplateRowsIdsGroupsAndWordCodes)
    {
        auto& list = GM::tplList();
        ASSERT_EQ (list.size(), 201u);

        auto listing = parseListing();
        // Checked before the loop because operator[] on a map adds an empty entry for a missing
        // id, which would pass for a template without words.
        ASSERT_EQ (listing.size(), 201u);

        std::set<juce::String> allCodes;
        for (auto& row : GM::wordCodes())
            allCodes.insert (row.code);
        std::map<juce::String, int> codeCounts;
        std::set<int> withoutWords;
        std::set<juce::String> names;
        for (size_t k = 0; k < list.size(); ++k)
        {
            auto& t = list[k];
            SCOPED_TRACE (t.id);
            // The rule that lookups by position rest on: no gaps, no repeats, rising from 1.
            EXPECT_EQ (t.id, (int) k + 1);
            EXPECT_EQ (t.group, groupOf (t.id));
            EXPECT_EQ (t.codes, listing[t.id]);
            // Names are in capitals, except that the small s of 70s is allowed.
            EXPECT_TRUE (t.name.isNotEmpty()
                         && (t.name == t.name.toUpperCase() || t.name.startsWith ("70s")));
            // insert reports false in second when the name was already there, which is how a
            // repeat is found.
            EXPECT_TRUE (names.insert (t.name).second) << "a name twice";
            EXPECT_TRUE (t.description.isNotEmpty());
            EXPECT_FALSE (t.description.containsAnyOf ("\r\n"));

            auto codes = juce::StringArray::fromTokens (t.codes, ",", "");
            // Rows without codes are gathered by id, so the set below pins exactly which templates
            // take no words.
            if (t.codes.isEmpty())
                withoutWords.insert (t.id);
            else
            {
                EXPECT_GE (codes.size(), 1);
                EXPECT_LE (codes.size(), 6);
                for (auto& c : codes)
                {
                    EXPECT_EQ (c.length(), 1);
                    // A code no row of the word-code table knows would have neither a proper label
                    // nor a sample.
                    EXPECT_EQ (allCodes.count (c), 1u) << c;
                    ++codeCounts[c];
                }
            }
        }
        // The codes counted are all known ones, so equal sizes mean that none is left unused.
        EXPECT_EQ (codeCounts.size(), allCodes.size()) << "every word code is asked for by some template";
        EXPECT_EQ (withoutWords, (std::set<int> { 71, 80, 96, 112, 123, 124, 131, 161, 162, 163, 169, 173, 174 }));
        EXPECT_EQ (codeCounts["S"], 123);
        EXPECT_EQ (codeCounts["A"], 91);
        for (auto& [code, count] : codeCounts)
        {
            // S and A are the two most used codes; the rest have to stay below the 91 of A.
            if (code != "S" && code != "A")
            {
                EXPECT_LT (count, 91) << code;
            }
        }

        // Indexes here are one less than the id: list[35] is template 36.
        EXPECT_EQ (list[35].name, "CAST \"AS\"");
        EXPECT_EQ (list[37].name, utf8 ("IRIS OUT \xc2\xb7 THE END"));
        EXPECT_EQ (list[162].name, utf8 ("LIKE \xc2\xb7 SUBSCRIBE \xc2\xb7 BELL"));
        EXPECT_EQ (list[120].name, "ARROW: THIS PART");
        EXPECT_EQ (list[199].name, "70s LOWER THIRD");
    }

    // A sample of rows compared in full, among them one with the most codes (34), one with none
    // (71) and the last row (201). The other tests check only rules, which a wrong but plausible
    // time or text could still meet.
    TEST (Tables, TellingTemplateRowsStandAsGiven)
    {
        struct Row { int id; const char* name; const char* group; const char* codes; float length, stillAt; const char* description; };
        const Row rows[] = {
            { 1, "NEON SIGN", "t", "A,S", 6.2f, 5.43f, "Flickers on like a club sign. Night shoots, R&B, slow jams." },
            { 14, "CLASSIC ROLL", "c", "S,C,L", 9.6f, 9.09f, "Credits roll up the screen over the last shot." },
            { 15, "SPLIT SCREEN", "c", "C", 9.2f, 3.58f, "The video shrinks to the top, credits roll underneath." },
            { 16, "CARD BY CARD", "c", "C", 3.6f, 2.83f, "One role at a time, big and centered." },
            { 19, "CREDITS CRAWL", "c", "C", 12.5f, 12.0f, "A news-style crawl along the bottom while the dancing keeps going." },
            { 25, "EPIC TRAILER", "mt", "S,T", 7.2f, 6.69f, "Your TAGLINE first, then a huge metal title with a flare. Blockbuster trailer feel." },
            { 27, "TITLE WINDOW", "mt", "S", 6.6f, 3.55f, "The video plays INSIDE the letters, then the camera flies through them." },
            { 34, "POSTER BILLING BLOCK", "mc", "A,S,K,C,D,L", 6.5f, 6.0f, "The tall fine-print credit block from the bottom of a movie poster." },
            { 40, "DEDICATION", "mc", "L,E", 6.8f, 6.3f, "A quiet dedication line on black before the logo." },
            { 61, "AUTO CAPTIONS", "tk", "X", 4.88f, 4.37f, "Your LYRIC pops word by word, outlined white, with a yellow word." },
            { 71, "BEFORE / AFTER", "tk", "", 5.6f, 5.09f, "A line wipes from the plain shot to the finished look." },
            { 128, "BEAT STROBE", "tk", "A,B", 5.4f, 2.7f, "The colours flip on every beat, with the artist name. Uses your BPM." },
            { 201, "VIDEO SYNTH WARP", "gr", "S", 5.6f, 5.09f, "Wobbling neon letters over a jittery, saturated picture." },
        };
        for (auto& r : rows)
        {
            SCOPED_TRACE (r.id);
            auto* t = GM::tplById (r.id);
            // Ends the test on a missing id, as the next lines read through the pointer.
            ASSERT_NE (t, nullptr);
            EXPECT_EQ (t->id, r.id);
            EXPECT_EQ (t->name, r.name);
            EXPECT_EQ (t->group, r.group);
            EXPECT_EQ (t->codes, r.codes);
            EXPECT_FLOAT_EQ (t->length, r.length);
            EXPECT_FLOAT_EQ (t->stillAt, r.stillAt);
            EXPECT_EQ (t->description, r.description);
        }
    }

    // Bounds the two times of each template: the moment for the still lies after the start and no
    // later than the end. The extremes are pinned as exact values, so a new template outside them
    // has to be entered here too.
    TEST (Tables, TemplateTimesStayInTheirRanges)
    {
        auto& list = GM::tplList();
        // Starting values beyond the real extremes, so the first row replaces all four.
        float shortest = 100, longest = 0, earliest = 100, latest = 0;
        int usual = 0;
        for (auto& t : list)
        {
            SCOPED_TRACE (t.id);
            EXPECT_GT (t.stillAt, 0.0f);
            EXPECT_LE (t.stillAt, t.length);
            // A value with two decimals gives a whole number when multiplied by 100: 5.43 gives
            // 543, while 5.435 would give 543.5 and fail. The tolerance absorbs the rounding of
            // float.
            for (float v : { t.length, t.stillAt })
                EXPECT_NEAR (v * 100, std::round (v * 100), 1e-3) << "more than two decimals";
            shortest = std::min (shortest, t.length);
            longest = std::max (longest, t.length);
            earliest = std::min (earliest, t.stillAt);
            latest = std::max (latest, t.stillAt);
            // How long before the end the still is taken. Template 71 has 5.6 - 5.09 = 0.51 and
            // counts as usual; template 1 has 0.77 but runs 6.2 seconds, so it does not.
            auto before = t.length - t.stillAt;
            // The small margins keep values that lie on a limit inside it, since a float
            // difference can land just beside 0.77.
            if (t.length >= 5.4f - 1e-4f && t.length <= 6.0f + 1e-4f && before >= 0.5f - 1e-4f && before <= 0.77f + 1e-4f)
                ++usual;
        }
        EXPECT_FLOAT_EQ (shortest, 2.2f);
        // Template 19 sets both upper extremes, with a length of 12.5 and its still at 12.0.
        EXPECT_FLOAT_EQ (longest, 12.5f);
        EXPECT_FLOAT_EQ (earliest, 1.38f);
        EXPECT_FLOAT_EQ (latest, 12.0f);
        // 201 / 2 is 100 in whole numbers, so passing takes at least 101 templates, a true
        // majority.
        EXPECT_GT (usual, (int) list.size() / 2) << "most templates run 5.4 to 6 s and stand 0.5 to 0.77 s before the end";
    }

    // Covers both kinds of lookup and how they miss: tplById returns null for an id outside the
    // list, while tplLabel and tplDefault answer an unknown code with a text.
    TEST (Tables, TemplateLookups)
    {
        EXPECT_EQ (GM::tplById (0), nullptr);
        EXPECT_EQ (GM::tplById (202), nullptr);
        EXPECT_EQ (GM::tplById (-1), nullptr);
        ASSERT_NE (GM::tplById (201), nullptr);
        EXPECT_EQ (GM::tplById (201)->name, "VIDEO SYNTH WARP");
        EXPECT_EQ (GM::tplById (1)->name, "NEON SIGN");

        // Every row of the word-code table: one capital letter, found by both
        // lookups; no code twice, and a code in the wrong case is unknown.
        auto& rows = GM::wordCodes();
        ASSERT_EQ (rows.size(), 15u);
        std::set<juce::String> seen;
        for (auto& row : rows)
        {
            SCOPED_TRACE (row.code);
            EXPECT_EQ (row.code.length(), 1);
            EXPECT_TRUE (juce::CharacterFunctions::isUpperCase (row.code[0]));
            EXPECT_TRUE (seen.insert (row.code).second) << "a code twice";
            // A label may carry a hint in brackets that is not in capitals, so only the part
            // before it is tested: CAST (one per line: Name as Role) gives CAST. A label without
            // brackets is tested whole.
            const auto name = row.label.upToFirstOccurrenceOf (" (", false, false);
            EXPECT_TRUE (name.isNotEmpty() && name == name.toUpperCase()) << "labels start in capitals";
            EXPECT_EQ (GM::tplLabel (row.code), row.label);
            EXPECT_EQ (GM::tplDefault (row.code), row.sample);
            // A miss gives back the code as it was asked for, not the label of its capital form.
            EXPECT_EQ (GM::tplLabel (row.code.toLowerCase()), row.code.toLowerCase());
            EXPECT_TRUE (GM::tplDefault (row.code.toLowerCase()).isEmpty());
        }

        // Rows whose texts the editors and the template pages rely on: a label
        // with its typing rule, a sample that is not ASCII, one with a line
        // break and a word without a sample.
        EXPECT_EQ (GM::tplLabel ("K"), "CAST (one per line: Name as Role)");
        EXPECT_EQ (GM::tplDefault ("N"), utf8 ("The story continues \xc2\xb7 2027"));
        // The line break separates two credits inside one word, so a text that shows it must cope
        // with several lines.
        EXPECT_EQ (GM::tplDefault ("C"), "Directed by: Tazzel\nEdited by: QUARRYTONE");
        EXPECT_EQ (GM::tplLabel ("F"), "FEATURING");
        EXPECT_TRUE (GM::tplDefault ("F").isEmpty());

        // Unknown codes, and codes in the wrong case, are their own label and have no sample.
        for (const char* code : { "Q", "a", "", "AS" })
        {
            SCOPED_TRACE (code);
            // AS is two known letters but not a code: the whole text is matched, not its first
            // letter. The empty code comes back as an empty label.
            EXPECT_EQ (GM::tplLabel (code), code);
            EXPECT_TRUE (GM::tplDefault (code).isEmpty());
        }
    }
}
