/*
 * Checks the JSON string writer in two directions. The expected literals pin its exact bytes, with
 * full escaping, with the second argument false, and when appending to a string that already holds
 * text. The last test instead parses the output with juce::JSON and compares the result with the
 * starting text. Two helpers build the input, one from UTF-8 literals and one from bare code
 * points, which can also hold values that no valid UTF-8 literal could.
 */
#include "show/JsonString.h"

#include <gtest/gtest.h>

// The one JSON string writer: what each kind of character becomes, and that
// JUCE's reader (which reads show files back) gets the text back exactly.

namespace
{
    // The plain const char* constructor of juce::String is meant for ASCII, so literals with bytes
    // above 0x7f have to come through CharPointer_UTF8.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // CharPointer_UTF32 reads up to a zero, which is why one is appended here; a zero among the
    // given characters would cut the text short there.
    juce::String utf32 (std::initializer_list<juce::juce_wchar> chars)
    {
        std::vector<juce::juce_wchar> text (chars);
        text.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (text.data()));
    }

    TEST (JsonString, EscapesEachKindOfCharacter)
    {
        struct Case { const char* what; juce::String text; const char* want; };
        const Case cases[] = {
            { "empty", {}, "\"\"" },
            { "plain ASCII and slash stay", "a/b c", "\"a/b c\"" },
            { "quote", "say \"hi\"", "\"say \\\"hi\\\"\"" },
            { "backslash", "a\\b", "\"a\\\\b\"" },
            { "short escapes", "\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\"" },
            { "other control characters", utf32 ({ 0x01, 0x1b, 0x1f }), "\"\\u0001\\u001b\\u001f\"" },
            { "DEL", utf32 ({ 'a', 0x7f, 'b' }), "\"a\\u007fb\"" },
            { "script line ends", utf32 ({ 0x2028, 0x2029 }), "\"\\u2028\\u2029\"" },
            { "two, three and four byte UTF-8 stay raw", utf8 ("\xc3\xa9\xe2\x99\xaa\xf0\x9f\x8e\xb6"),
              "\"\xc3\xa9\xe2\x99\xaa\xf0\x9f\x8e\xb6\"" },
            { "last characters before the escaped ones stay raw", utf32 ({ 0x7e, 0x80, 0x2027, 0x202a }),
              "\"~\xc2\x80\xe2\x80\xa7\xe2\x80\xaa\"" },
            { "a lone surrogate is replaced", utf32 ({ 'a', 0xd800, 'b' }), "\"a\\ufffdb\"" },
            { "the last of each UTF-8 length and those around the surrogates stay raw",
              utf32 ({ 0x7ff, 0x800, 0xd7ff, 0xdfff, 0xe000, 0xffff, 0x10000, 0x10ffff }),
              "\"\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\\ufffd\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"" },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            EXPECT_EQ (GM::jsonString (c.text), std::string (c.want));
        }
    }

    TEST (JsonString, AShowFileKeepsRawWhatJsonAllowsRaw)
    {
        // Escaped, each would take more bytes than the shortest JSON for it,
        // and a show read within the reader's size limit could be written past it.
        const auto text = utf32 ({ 'a', 0x7f, 0x2028, 0x2029, 0x01, '\n', 0xd800, 0x1f600 });
        // With false, DEL stays one byte instead of six and U+2028 three instead of six, while the
        // control characters and the lone surrogate are still escaped.
        EXPECT_EQ (GM::jsonString (text, false), std::string ("\"a\x7f\xe2\x80\xa8\xe2\x80\xa9\\u0001\\n\\ufffd\xf0\x9f\x98\x80\""));
        EXPECT_EQ (GM::jsonString (text), std::string ("\"a\\u007f\\u2028\\u2029\\u0001\\n\\ufffd\xf0\x9f\x98\x80\""));
    }

    TEST (JsonString, AppendsAfterWhatIsThere)
    {
        std::string out = "{";
        GM::appendJsonString (out, "k");
        out += ": ";
        GM::appendJsonString (out, "v");
        EXPECT_EQ (out, "{\"k\": \"v\"");
    }

    TEST (JsonString, ReadsBackExactly)
    {
        // No lone surrogate belongs in this list: the writer turns it into U+FFFD, so the text
        // could not come back equal.
        const juce::String texts[] = {
            utf8 ("q\"b\\s/ \xc3\xa9 \xf0\x9f\x8e\xb5"),
            utf32 ({ 0x01, 0x7f, 0x2028, 'x', 0x2029, '\n', '\t' }),
            utf8 ("\"}); alert(1); ({\""),
        };
        for (auto& text : texts)
        {
            const auto json = GM::jsonString (text);
            SCOPED_TRACE (json);
            juce::var parsed;
            // The string is wrapped in a one-element array so that the parser gets a container at
            // the top level; parsed[0] then takes it out again.
            const auto array = "[" + juce::String::fromUTF8 (json.data(), (int) json.size()) + "]";
            ASSERT_TRUE (juce::JSON::parse (array, parsed).wasOk());
            EXPECT_EQ (parsed[0].toString(), text);
        }
    }
}
