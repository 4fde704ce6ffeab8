/*
 * Checks how the words of a text template are chosen and then written as JSON. GM::tplWords takes
 * the show, a slide index and a look and gives pairs of key and word; GM::wordsJson turns such
 * pairs into one line of text. The fixture builds a two-chapter show for the first step. The
 * second step is also tested on pairs made by hand, both against exact text and by parsing the
 * line back.
 */
#include "show/Show.h"
#include "show/Tables.h"

#include <gtest/gtest.h>

namespace
{
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    juce::StringPairArray pairs (std::initializer_list<std::pair<juce::String, juce::String>> items)
    {
        // True makes the keys ignore case, so a key repeated in another case would replace the
        // earlier word instead of adding a pair.
        juce::StringPairArray words (true);
        for (auto& [key, value] : items)
            words.set (key, value);
        return words;
    }

    // A show whose second chapter, "Finale", holds slide 0 in title mode 0.
    struct TemplateWordsFixture : ::testing::Test
    {
        TemplateWordsFixture()
        {
            for (int id : { 1, 2 })
            {
                GM::Chapter chapter;
                chapter.id = id;
                chapter.title.isTemplate = true;
                chapter.title.templateId = 1;   // "A,S"
                show.chapters.push_back (chapter);
            }
            show.chapters[1].name = "Finale";
            GM::Slide slide;
            slide.chapter = 2;
            show.slides.push_back (slide);
            // Slide 1 keeps its default chapter; its index is used with a look that belongs to no
            // chapter.
            show.slides.push_back (GM::Slide());
        }

        GM::Show show;
    };

    TEST_F (TemplateWordsFixture, ChapterTitleGetsLabelAndNameInCodeOrder)
    {
        auto& look = show.chapters[1].title;
        auto words = GM::tplWords (show, 0, look);
        EXPECT_EQ (words.getAllKeys(), (juce::StringArray { "A", "S" }));
        EXPECT_EQ (words["A"], "CHAPTER 2");
        EXPECT_EQ (words["s"], "Finale");   // keys ignore case
        EXPECT_EQ (GM::wordsJson (words), "{\"A\": \"CHAPTER 2\", \"S\": \"Finale\"}");

        // What the TV and the views hold is often a copy of the look: the
        // chapter's words must reach the template through it as well.
        GM::TextLook held = look;
        EXPECT_EQ (GM::wordsJson (GM::tplWords (show, 0, held)), "{\"A\": \"CHAPTER 2\", \"S\": \"Finale\"}");
    }

    TEST_F (TemplateWordsFixture, TypedWordsAndTemplatesWithoutWords)
    {
        GM::TextLook look;
        look.isTemplate = true;
        look.templateId = 1;
        look.words.set ("A", "Ann");
        // An empty word counts as not given: S is dropped and A is the one key left.
        look.words.set ("S", "");
        auto words = GM::tplWords (show, 1, look);
        EXPECT_EQ (words.getAllKeys(), (juce::StringArray { "A" }));
        EXPECT_EQ (words["A"], "Ann");

        look.templateId = 71;   // takes no words
        EXPECT_EQ (GM::tplWords (show, 1, look).size(), 0);
        look.templateId = 0;    // no such template
        EXPECT_EQ (GM::tplWords (show, 0, look).size(), 0);

        // Typed words win over the chapter's; lower-case keys are found.
        auto& chapterLook = show.chapters[1].title;
        // Typed under s although the template's key is S. Just that word is replaced; A still
        // comes from the chapter.
        chapterLook.words.set ("s", "Encore");
        words = GM::tplWords (show, 0, chapterLook);
        EXPECT_EQ (words["A"], "CHAPTER 2");
        EXPECT_EQ (words["S"], "Encore");
        // False asks for an exact-case match: the result must carry the template's S, not the s
        // the word was typed under.
        EXPECT_TRUE (words.getAllKeys().contains ("S", false));
    }

    TEST (WordsJson, OneLineWithWordsAsTheyAre)
    {
        struct Case { const char* what; juce::StringPairArray words; const char* want; };
        // The wanted texts are C++ literals holding JSON, so they are escaped twice: \\\\o/ here
        // is \\o/ in the JSON, which stands for \o/ in the word. Literals are split after \x01,
        // \x1f and \x7f because the d, e and f that follow are hex digits and would join the
        // escape.
        const Case cases[] = {
            { "no words", pairs ({}), "{}" },
            { "plain", pairs ({ { "A", "Artist" }, { "S", "Song" } }), "{\"A\": \"Artist\", \"S\": \"Song\"}" },
            { "line break", pairs ({ { "C", GM::tplDefault ("C") } }),
              "{\"C\": \"Directed by: Tazzel\\nEdited by: QUARRYTONE\"}" },
            { "beyond ASCII as UTF-8", pairs ({ { "S", utf8 ("Caf\xc3\xa9 \xc2\xb7 Ni\xc3\xb1o \xe2\x99\xaa \xf0\x9f\x8e\xb6") } }),
              "{\"S\": \"Caf\xc3\xa9 \xc2\xb7 Ni\xc3\xb1o \xe2\x99\xaa \xf0\x9f\x8e\xb6\"}" },
            { "quote and backslash", pairs ({ { "S", "say \"hi\" \\o/" } }), "{\"S\": \"say \\\"hi\\\" \\\\o/\"}" },
            { "control characters", pairs ({ { "X", juce::String ("a\tb\rc\x01" "d\x1f" "e\x7f" "f\bg\fh") } }),
              "{\"X\": \"a\\tb\\rc\\u0001d\\u001fe\\u007ff\\bg\\fh\"}" },
            { "script line ends", pairs ({ { "X", utf8 ("one\xe2\x80\xa8two\xe2\x80\xa9three") } }),
              "{\"X\": \"one\\u2028two\\u2029three\"}" },
            { "a key that needs escaping", pairs ({ { "a\"b", "v" } }), "{\"a\\\"b\": \"v\"}" },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            EXPECT_EQ (GM::wordsJson (c.words), utf8 (c.want));
        }
    }

    TEST (WordsJson, HostileWordsStayStrings)
    {
        const char* hostile[] = {
            "\"}); H.clear(); ({\"x\": \"",
            "\\\"); alert(1); //",
            "</script><script>alert(1)</script>",
            "line\nbreak\u2028\u2029end",
            "\x01\x02\x03\x1b[31m",
            "${alert(1)}`",
        };
        for (auto* text : hostile)
        {
            SCOPED_TRACE (text);
            auto word = utf8 (text);
            // The second pair shows whether S stays inside its quotes: a word that ended its
            // string early would spoil the parse, change A or add a property.
            auto json = GM::wordsJson (pairs ({ { "S", word }, { "A", "next" } }));

            // One line, no raw control characters or script line ends.
            for (auto p = json.getCharPointer(); ! p.isEmpty();)
            {
                // Steps by whole code points, so U+2028 is seen as one value and not as three
                // UTF-8 bytes.
                auto c = p.getAndAdvance();
                EXPECT_FALSE (c < 0x20 || c == 0x7f || c == 0x2028 || c == 0x2029) << (int) c;
            }

            // It reads back as an object of exactly the two words.
            juce::var parsed;
            ASSERT_TRUE (juce::JSON::parse (json, parsed).wasOk()) << json;
            auto* object = parsed.getDynamicObject();
            // Ends the test if the JSON is not an object, since the lines below use the pointer.
            ASSERT_NE (object, nullptr);
            EXPECT_EQ (object->getProperties().size(), 2);
            EXPECT_EQ (object->getProperty ("S").toString(), word);
            EXPECT_EQ (object->getProperty ("A").toString(), "next");
        }
    }
}
