#include "show/JsonString.h"

#include <cstdio>

namespace GM
{
    namespace
    {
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

        void appendEscape (std::string& out, uint32_t u)
        {
            char buffer[8];
            std::snprintf (buffer, sizeof (buffer), "\\u%04x", (unsigned) u);
            out += buffer;
        }
    }

    void appendJsonString (std::string& out, const juce::String& text)
    {
        out += '"';
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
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
                    if (u < 0x20 || u == 0x7f)
                        appendEscape (out, u);          // other control characters
                    else if (u == 0x2028 || u == 0x2029)
                        appendEscape (out, u);          // line ends to a script
                    else if ((u >= 0xd800 && u <= 0xdfff) || u > 0x10ffff)
                        appendEscape (out, 0xfffd);     // no valid character: replace it
                    else
                        appendUtf8 (out, u);
            }
        }
        out += '"';
    }

    std::string jsonString (const juce::String& text)
    {
        std::string out;
        appendJsonString (out, text);
        return out;
    }
}
