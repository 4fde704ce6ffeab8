#include "show/Tables.h"
#include "show/Show.h"

// The words of a template title and the JSON text the template layers get.
// JUCE's own JSON writer writes non-ASCII as \uXXXX and some control
// characters invalidly, and these words end up inside page scripts, so the
// text is written here: every word stays one JSON string whatever it holds.

namespace GM
{
    namespace
    {
        void appendUtf8 (std::string& out, juce::juce_wchar c)
        {
            auto u = (uint32_t) c;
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

        void appendQuoted (std::string& out, const juce::String& text)
        {
            out += '"';
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                auto u = (uint32_t) p.getAndAdvance();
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
                            appendUtf8 (out, (juce::juce_wchar) u);
                }
            }
            out += '"';
        }
    }

    juce::StringPairArray tplWords (const Show& show, int slide, const TextLook& look)
    {
        juce::StringPairArray words (true);
        auto* info = tplById (look.templateId);
        if (info == nullptr)
            return words;

        juce::StringArray codes;
        codes.addTokens (info->codes, ",", "");
        for (auto& code : codes)
        {
            if (code.isEmpty())
                continue;
            auto word = show.titleText (slide, look, code);
            if (word.isNotEmpty())
                words.set (code, word);
        }
        return words;
    }

    juce::String wordsJson (const juce::StringPairArray& words)
    {
        auto& keys = words.getAllKeys();
        auto& values = words.getAllValues();
        if (keys.isEmpty())
            return "{}";

        std::string out = "{";
        for (int i = 0; i < keys.size(); ++i)
        {
            if (i > 0)
                out += ", ";
            appendQuoted (out, keys[i]);
            out += ": ";
            appendQuoted (out, values[i]);
        }
        out += '}';
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }
}
