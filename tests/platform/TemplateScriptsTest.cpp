/*
 * Fixes the exact text of the script calls for the title page and the reading of what comes back
 * from it. Numbers, motion words and words text are each brought into a strict form before they
 * become part of a call. In the other direction, readBox and readPick give an empty optional for
 * whatever they do not accept. One table of numbers is checked twice, the second time under a
 * locale that writes a decimal comma.
 */
#include "platform/TemplateScripts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <limits>

namespace
{
    namespace S = GM::Platform::TemplateScripts;

    TEST (TemplateScripts, EveryCallHasItsExactText)
    {
        // Whole floats lose their point, so 1.0f becomes 1, and the words text goes in without
        // quotes, as an object literal.
        EXPECT_EQ (S::play (12, "{}", 2.5f, 1.0f, 0.0f, 0.1f, "alive", 6.0f), "H.play(12,{},2.5,1,0,0.1,'alive',6)");
        EXPECT_EQ (S::play (-3, "{}", 1.0f, 0.5f, -0.25f, 0.0f, "still", 4.0f), "H.play(-3,{},1,0.5,-0.25,0,'still',4)");
        EXPECT_EQ (S::move (1.5f, 0.0f, -0.1f), "H.move(1.5,0,-0.1)");
        EXPECT_EQ (S::still (7, "{\"A\": \"Ann\"}", 2.0f, 1.0f, 0.0f, 0.0f), "H.still(7,{\"A\": \"Ann\"},2,1,0,0)");
        EXPECT_EQ (S::box(), "H.box()");
        EXPECT_EQ (S::fade(), "H.fade()");
        EXPECT_EQ (S::tv(), "H.tv()");
        EXPECT_EQ (S::clear(), "H.clear()");
        EXPECT_EQ (S::gallery ("{}"), "H.gallery({})");
        // The added 0 makes the script's value a plain number, whatever the call before it
        // returns.
        EXPECT_EQ (S::sent (S::fade()), "H.fade(); 0");
    }

    // The match is exact, capitals included, and everything else becomes "repeat". The word
    // between the quotes of a play call is therefore one of three, whatever was passed in.
    TEST (TemplateScripts, MotionIsAliveStillOrRepeat)
    {
        EXPECT_EQ (S::motionWord ("alive"), "alive");
        EXPECT_EQ (S::motionWord ("still"), "still");
        EXPECT_EQ (S::motionWord ("ALIVE"), "repeat");
        EXPECT_EQ (S::motionWord ("Still"), "repeat");
        EXPECT_EQ (S::motionWord (""), "repeat");
        EXPECT_EQ (S::motionWord ("alive'); evil('"), "repeat");
        EXPECT_EQ (S::play (1, "{}", 1, 1, 0, 0, "ALIVE", 2), "H.play(1,{},1,1,0,0,'repeat',2)");
    }

    struct NumberCase { double value; const char* text; };

    // Six significant digits turn 0.1f, which is 0.10000000149 as a double, back into 0.1. 100000
    // still fits while 1234567 needs an exponent, and likewise 0.0001 stays plain but 0.00001 does
    // not. NaN and the infinities become 0, as their printed forms are no JavaScript numbers.
    const NumberCase numberCases[] = {
        { 1.0, "1" }, { 0.5, "0.5" }, { (double) 0.1f, "0.1" }, { 2.123456, "2.12346" },
        { 1234567.0, "1.23457e+06" }, { 0.00001, "1e-05" }, { -0.75, "-0.75" }, { 100000.0, "100000" },
        { 0.0001, "0.0001" }, { 0.0, "0" },
        { std::numeric_limits<double>::quiet_NaN(), "0" },
        { std::numeric_limits<double>::infinity(), "0" },
        { -std::numeric_limits<double>::infinity(), "0" },
    };

    // Shared by two tests, so the plain and the comma locale are held to the same texts.
    void expectNumbers()
    {
        for (auto& c : numberCases)
            EXPECT_EQ (S::number (c.value), juce::String (c.text)) << c.text;
    }

    TEST (TemplateScripts, NumbersHaveSixDigitsAndAPoint)
    {
        expectNumbers();
    }

    /** Writes numbers with a comma, as German or French do. */
    struct CommaPoint : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    TEST (TemplateScripts, NumbersKeepThePointUnderACommaLocale)
    {
        // The process's C locale, where one with a comma is installed, and the
        // C++ global locale, which every new stream starts from.
        std::string oldC = std::setlocale (LC_ALL, nullptr);
        // setlocale returns null for a locale that is not installed, so this stops at the first
        // one present. With none of them the C locale stays as it was, and only the C++ one is put
        // to the test.
        for (auto* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR" })
            if (std::setlocale (LC_ALL, name) != nullptr)
                break;
        // The new locale takes ownership of the facet and deletes it with its last copy.
        auto oldGlobal = std::locale::global (std::locale (std::locale::classic(), new CommaPoint));

        std::ostringstream plain;
        plain << 0.5;
        EXPECT_EQ (plain.str(), "0,5");   // the locale is in force

        expectNumbers();
        EXPECT_EQ (S::move (0.5f, 1234567.0f, 0.00001f), "H.move(0.5,1.23457e+06,1e-05)");

        // The order matters: making a named C++ locale global also sets the C locale, so the C
        // locale is put back last. oldC is a copy because later setlocale calls may overwrite the
        // text the first one returned.
        std::locale::global (oldGlobal);
        std::setlocale (LC_ALL, oldC.c_str());
    }

    TEST (TemplateScripts, WordsPassAsDataOnly)
    {
        // The program's own words text passes unchanged.
        EXPECT_EQ (S::safeWords ("{}"), "{}");
        EXPECT_EQ (S::safeWords ("{\"A\": \"Artist\", \"S\": \"Song\"}"), "{\"A\": \"Artist\", \"S\": \"Song\"}");

        // Whatever else is handed in can only become strings of an object.
        EXPECT_EQ (S::safeWords ("{}); alert(1); ({"), "{}");
        // Valid JSON is not enough: it has to be an object.
        EXPECT_EQ (S::safeWords ("[1,2]"), "{}");
        EXPECT_EQ (S::safeWords (""), "{}");
        EXPECT_EQ (S::safeWords ("{'A': 'x'}"), "{}");
        // Values come out as strings whatever they were, so the number 5 becomes "5".
        EXPECT_EQ (S::safeWords ("{\"A\": 5}"), "{\"A\": \"5\"}");

        // Holds what could end a string literal or break its line: a quote, a backslash, a line
        // feed and a control character. U+2028 and U+2029 are legal inside JSON strings, but older
        // JavaScript counts them as line ends, hence their escapes.
        juce::String hostile = juce::String ("x\"});alert(1);//\\ \n") + juce::String::charToString (0x2028)
                             + juce::String::charToString (0x2029) + juce::String::charToString (1);
        juce::var object (new juce::DynamicObject());
        object.getDynamicObject()->setProperty ("A", hostile);
        auto words = S::safeWords (juce::JSON::toString (object, true));
        EXPECT_EQ (words, "{\"A\": \"x\\\"});alert(1);//\\\\ \\n\\u2028\\u2029\\u0001\"}");

        // And it reads back as the same word.
        juce::var back;
        ASSERT_TRUE (juce::JSON::parse (words, back));
        EXPECT_EQ (back.getProperty ("A", {}).toString(), hostile);

        // A letter outside ASCII goes through unescaped; fromUTF8 is needed because a plain
        // juce::String constructor expects ASCII.
        auto script = S::play (1, juce::String::fromUTF8 ("{\"A\": \"\xc3\xbc\"}"), 1, 1, 0, 0, "alive", 2);
        EXPECT_EQ (script, juce::String::fromUTF8 ("H.play(1,{\"A\": \"\xc3\xbc\"},1,1,0,0,'alive',2)"));
    }

    // box only counts when answers is true.
    struct BoxCase { const char* name; juce::var answer; bool answers; juce::Rectangle<float> box; };

    TEST (TemplateScripts, BoxAnswers)
    {
        juce::var objectValue (new juce::DynamicObject());
        objectValue.getDynamicObject()->setProperty ("x", 0.25);

        // The answer has to be JSON text holding an object; an object that is already parsed is
        // refused. A missing h reads as 0, and numbers written as text are converted.
        const BoxCase cases[] = {
            { "valid", "{\"x\":0.25,\"y\":0.3,\"w\":0.5,\"h\":0.4}", true, { 0.25f, 0.3f, 0.5f, 0.4f } },
            { "without h", "{\"x\":0.25,\"y\":0.3,\"w\":0.5}", true, { 0.25f, 0.3f, 0.5f, 0.0f } },
            { "numbers as text", "{\"x\":\"0.5\",\"y\":1,\"w\":2,\"h\":3}", true, { 0.5f, 1.0f, 2.0f, 3.0f } },
            { "object value", objectValue, false, {} },
            { "invalid JSON", "{x:", false, {} },
            { "array", "[0.25,0.3,0.5,0.4]", false, {} },
            { "number", 3.0, false, {} },
            { "void", juce::var(), false, {} },
        };

        for (auto& c : cases)
        {
            auto box = S::readBox (c.answer);
            ASSERT_EQ (box.has_value(), c.answers) << c.name;
            // The refused cases end here, as an empty optional must not be dereferenced.
            if (box)
            {
                EXPECT_EQ (*box, c.box) << c.name;
            }
        }
    }

    TEST (TemplateScripts, PickMessages)
    {
        // Picks arrive as parsed values, unlike box answers, which arrive as text.
        auto message = [] (const juce::String& json) { return juce::JSON::parse (json); };

        EXPECT_EQ (S::readPick (message ("{\"pick\":12}")), std::optional<int> (12));
        // Fractions are cut towards zero, so 12.9 gives 12 and -3.5 gives -3.
        EXPECT_EQ (S::readPick (message ("{\"pick\":12.9}")), std::optional<int> (12));
        EXPECT_EQ (S::readPick (message ("{\"pick\":-3.5}")), std::optional<int> (-3));
        // Text and booleans are refused even though juce::var would convert both to an int.
        EXPECT_EQ (S::readPick (message ("{\"pick\":\"12\"}")), std::nullopt);
        EXPECT_EQ (S::readPick (message ("{\"pick\":true}")), std::nullopt);
        EXPECT_EQ (S::readPick (message ("{\"other\":12}")), std::nullopt);
        // Far outside the range of int, where a plain conversion would be undefined.
        EXPECT_EQ (S::readPick (message ("{\"pick\":1e300}")), std::nullopt);
        EXPECT_EQ (S::readPick (message ("[12]")), std::nullopt);
        EXPECT_EQ (S::readPick (juce::var (12)), std::nullopt);
        EXPECT_EQ (S::readPick (juce::var()), std::nullopt);
    }
}
