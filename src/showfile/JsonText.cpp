/*
 * Writes a juce::var as indented JSON, and joins pieces of UTF-8 into one juce::String. jsonText
 * hands a single std::string down through append, which calls itself once per nesting level, so
 * the text grows in one buffer instead of being assembled from parts. joinedUtf8 stands apart and
 * copies bytes without looking at them.
 */
#include "showfile/JsonText.h"

#include "show/JsonString.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace GM
{
    namespace
    {
        void appendNumber (std::string& out, double d)
        {
            // JSON has no form for infinity or NaN, so they are written as 0.
            if (! std::isfinite (d))
                d = 0;

            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, at most 24 characters, so 32 are enough. A whole value gets no point: 1.0 is
            // written as "1", which parseJson reads back as an int.
            char buffer[32];
            const auto r = std::to_chars (buffer, buffer + sizeof (buffer), d);
            out.append (buffer, r.ptr);
        }

        void newLine (std::string& out, int depth)
        {
            out += '\n';
            // Two spaces per level, so items at depth 2 start after four.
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
                    appendJsonString (out, properties.getName (i).toString(), false);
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
                // The closing bracket lines up with the line that opened the array, one level out
                // from its elements.
                newLine (out, depth);
                out += ']';
            }
            else if (v.isString())
            {
                appendJsonString (out, v.toString(), false);
            }
            else if (v.isBool())
            {
                out += (bool) v ? "true" : "false";
            }
            else if (v.isInt() || v.isInt64())
            {
                // Going through int64 serves both integer kinds and keeps all 64 bits, which a
                // double could not.
                out += std::to_string ((juce::int64) v);
            }
            else if (v.isDouble())
            {
                appendNumber (out, (double) v);
            }
            else
            {
                // Void values end here, and so does any other kind not handled above.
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

    juce::String joinedUtf8 (std::initializer_list<std::pair<const char*, size_t>> pieces)
    {
        size_t bytes = 0;
        for (auto& piece : pieces)
            bytes += piece.second;
        if (bytes == 0)
            return {};

        // A new string owns its buffer alone, so it may be written in place.
        juce::String joined;
        // Has to come before the address is taken, because it may give the string a new buffer. It
        // also leaves room for the closing zero beyond `bytes`.
        joined.preallocateBytes (bytes);
        auto* out = joined.getCharPointer().getAddress();
        for (auto& piece : pieces)
        {
            // Sizes are byte counts, not characters, and the pieces need no terminator of their
            // own; the one written after the loop ends the whole.
            std::memcpy (out, piece.first, piece.second);
            out += piece.second;
        }
        *out = 0;
        return joined;
    }
}
