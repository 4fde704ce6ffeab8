#include "showfile/JsonText.h"

#include <charconv>
#include <cmath>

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

        void appendString (std::string& out, const juce::String& text)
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
                        if (u < 0x20)
                        {
                            char buffer[8];
                            std::snprintf (buffer, sizeof (buffer), "\\u%04x", (unsigned) u);
                            out += buffer;
                        }
                        else if ((u >= 0xd800 && u <= 0xdfff) || u > 0x10ffff)
                        {
                            appendUtf8 (out, 0xfffd);   // not a character: the replacement sign
                        }
                        else
                        {
                            appendUtf8 (out, u);
                        }
                }
            }
            out += '"';
        }

        void appendNumber (std::string& out, double d)
        {
            if (! std::isfinite (d))
                d = 0;

            char buffer[32];
            const auto r = std::to_chars (buffer, buffer + sizeof (buffer), d);
            out.append (buffer, r.ptr);
        }

        void newLine (std::string& out, int depth)
        {
            out += '\n';
            out.append ((size_t) depth * 2, ' ');
        }

        void append (std::string& out, const juce::var& v, int depth)
        {
            if (auto* object = v.getDynamicObject())
            {
                const auto& properties = object->getProperties();
                if (properties.isEmpty())
                {
                    out += "{}";
                    return;
                }

                out += '{';
                for (int i = 0; i < properties.size(); ++i)
                {
                    newLine (out, depth + 1);
                    appendString (out, properties.getName (i).toString());
                    out += ": ";
                    append (out, properties.getValueAt (i), depth + 1);
                    if (i + 1 < properties.size())
                        out += ',';
                }
                newLine (out, depth);
                out += '}';
            }
            else if (auto* array = v.getArray())
            {
                if (array->isEmpty())
                {
                    out += "[]";
                    return;
                }

                out += '[';
                for (int i = 0; i < array->size(); ++i)
                {
                    newLine (out, depth + 1);
                    append (out, array->getReference (i), depth + 1);
                    if (i + 1 < array->size())
                        out += ',';
                }
                newLine (out, depth);
                out += ']';
            }
            else if (v.isString())
            {
                appendString (out, v.toString());
            }
            else if (v.isBool())
            {
                out += (bool) v ? "true" : "false";
            }
            else if (v.isInt() || v.isInt64())
            {
                out += std::to_string ((juce::int64) v);
            }
            else if (v.isDouble())
            {
                appendNumber (out, (double) v);
            }
            else
            {
                out += "null";
            }
        }
    }

    std::string jsonText (const juce::var& value)
    {
        std::string out;
        append (out, value, 0);
        return out;
    }
}
