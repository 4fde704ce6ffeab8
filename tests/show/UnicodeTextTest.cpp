/*
 * Checks GM::upperCase on accented Latin, Cyrillic, Greek and caseless text, running one table of
 * UTF-8 inputs and wanted outputs under two C locales, so that the result cannot depend on the
 * locale in force.
 */
#include "show/UnicodeText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    TEST (UnicodeText, UpperCaseTakesEveryLetterOfEveryScript)
    {
        struct Case { const char* text; const char* want; };
        // A hex escape takes in each hex digit that follows it, so some literals are split:
        // unsplit, \xb1 and the a of "and" would be read as one number.
        const Case cases[] = {
            { "Mon spectacle \xc3\xa9t\xc3\xa9 2024", "MON SPECTACLE \xc3\x89T\xc3\x89 2024" },
            { "vacances \xc3\xa9t\xc3\xa9", "VACANCES \xc3\x89T\xc3\x89" },
            { "can\xc3\xa7\xc3\xa3o \xc3\xb1" "and\xc3\xba", "CAN\xc3\x87\xc3\x83O \xc3\x91" "AND\xc3\x9a" },
            { "stra\xc3\x9f" "e", "STRASSE" },
            { "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "\xd0\x9f\xd0\xa0\xd0\x98\xd0\x92\xd0\x95\xd0\xa2" },
            { "\xce\xb1\xce\xb2\xce\xb3", "\xce\x91\xce\x92\xce\x93" },
            { "\xe6\x97\xa5\xe6\x9c\xac \xe2\x99\xaa 3", "\xe6\x97\xa5\xe6\x9c\xac \xe2\x99\xaa 3" },
            { "", "" },
        };

        // Copied into a string, because a later setlocale call may overwrite the text behind the
        // returned pointer.
        std::string previous = std::setlocale (LC_ALL, nullptr);
        for (auto* locale : { "C", "C.UTF-8" })
        {
            if (std::setlocale (LC_ALL, locale) == nullptr)
                continue;
            for (auto& c : cases)
            {
                SCOPED_TRACE (juce::String (locale) + ": " + c.text);
                EXPECT_EQ (GM::upperCase (utf8 (c.text)), utf8 (c.want));
            }
        }
        std::setlocale (LC_ALL, previous.c_str());
    }
}
