/*
 * Builds JSON string literals by copying what needs no change and treating the rest one character
 * at a time. appendJsonString alternates between two steps: plainRun measures, through
 * plainLength, the stretch that can go out untouched, and the character that stopped it is then
 * decoded and escaped, replaced or re-encoded. Both steps must be given the same forScript,
 * because a character that plainLength refuses for a script has to meet its escape in the switch.
 */
#include "show/JsonString.h"

#include <cstdio>

namespace GM
{
    namespace
    {
        bool continues (const unsigned char* p, unsigned char lo = 0x80, unsigned char hi = 0xbf)
        {
            return *p >= lo && *p <= hi;
        }

        /** The length of the character the UTF-8 bytes start with when it is
            written as it is: well formed, no surrogate half, none that a
            script reads as a line end (U+2028, U+2029) when forScript; else 0. */
        int plainLength (const unsigned char* p, bool forScript)
        {
            const auto c = p[0];
            // The terminating zero is below 0x20 and so gives 0 as well, which keeps a run from
            // passing the end of the text.
            if (c < 0x80)
                return c >= 0x20 && c != '"' && c != '\\' && ! (c == 0x7f && forScript) ? 1 : 0;
            // Lead bytes 0xc0 and 0xc1 are left out: they could only spell characters below 0x80,
            // which have a one-byte form.
            if (c >= 0xc2 && c <= 0xdf)
                return continues (p + 1) ? 2 : 0;
            if (c >= 0xe0 && c <= 0xef)
            {
                // After 0xe0 the second byte starts at 0xa0, or the character would fit in two
                // bytes. After 0xed it ends at 0x9f, since ed a0 80 would be the surrogate U+D800.
                const bool second = c == 0xe0 ? continues (p + 1, 0xa0) : c == 0xed ? continues (p + 1, 0x80, 0x9f) : continues (p + 1);
                // The tests stop at the first failure, so a terminator in place of a continuation
                // byte is never read past.
                if (! second || ! continues (p + 2))
                    return 0;
                return forScript && c == 0xe2 && p[1] == 0x80 && (p[2] == 0xa8 || p[2] == 0xa9) ? 0 : 3;
            }
            if (c >= 0xf0 && c <= 0xf4)
            {
                // The same limits for four bytes: f0 90 80 80 is U+10000, the first character that
                // needs them, and f4 8f bf bf is U+10FFFF, the last one.
                const bool second = c == 0xf0 ? continues (p + 1, 0x90) : c == 0xf4 ? continues (p + 1, 0x80, 0x8f) : continues (p + 1);
                return second && continues (p + 2) && continues (p + 3) ? 4 : 0;
            }
            return 0;
        }

        /** Where the run of characters written as they are ends. */
        const char* plainRun (const char* text, bool forScript)
        {
            auto* p = reinterpret_cast<const unsigned char*> (text);
            while (const auto n = plainLength (p, forScript))
                p += n;
            return reinterpret_cast<const char*> (p);
        }

        // The calls here pass at most 0xfffd, so the four hex digits suffice and the text with its
        // terminator takes 7 of the 8 bytes.
        void appendEscape (std::string& out, uint32_t u)
        {
            char buffer[8];
            std::snprintf (buffer, sizeof (buffer), "\\u%04x", (unsigned) u);
            out += buffer;
        }
    }

    // Does not check u: surrogates and values above 0x10ffff must be sorted out before the call,
    // as appendJsonString does. For example 0x20ac falls in the three-byte branch and gives e2 82
    // ac.
    void appendUtf8 (std::string& out, uint32_t u)
    {
        if (u < 0x80)
        {
            out += (char) u;
        }
        else if (u < 0x800)
        {
            out += (char) (0xc0 | (u >> 6));
            out += (char) (0x80 | (u & 0x3f));
        }
        else if (u < 0x10000)
        {
            out += (char) (0xe0 | (u >> 12));
            out += (char) (0x80 | ((u >> 6) & 0x3f));
            out += (char) (0x80 | (u & 0x3f));
        }
        else
        {
            out += (char) (0xf0 | (u >> 18));
            out += (char) (0x80 | ((u >> 12) & 0x3f));
            out += (char) (0x80 | ((u >> 6) & 0x3f));
            out += (char) (0x80 | (u & 0x3f));
        }
    }

    void appendJsonString (std::string& out, const juce::String& text, bool forScript)
    {
        out += '"';
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            // The run of characters that go out as they are is copied whole:
            // a show's notes may be millions of characters long.
            const auto* run = p.getAddress();
            const auto* end = plainRun (run, forScript);
            out.append (run, (size_t) (end - run));
            p = juce::CharPointer_UTF8 (const_cast<char*> (end));
            if (p.isEmpty())
                break;

            // Decoding also moves p past the character that ended the run, so the loop advances on
            // malformed bytes too.
            const auto u = (uint32_t) p.getAndAdvance();
            switch (u)
            {
                case '"':  out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (u < 0x20 || (u == 0x7f && forScript))
                        appendEscape (out, u);          // other control characters
                    else if ((u == 0x2028 || u == 0x2029) && forScript)
                        appendEscape (out, u);          // line ends to a script
                    else if ((u >= 0xd800 && u <= 0xdfff) || u > 0x10ffff)
                        appendEscape (out, 0xfffd);     // no valid character: replace it
                    else
                        appendUtf8 (out, u);
            }
        }
        out += '"';
    }

    std::string jsonString (const juce::String& text, bool forScript)
    {
        std::string out;
        appendJsonString (out, text, forScript);
        return out;
    }
}
