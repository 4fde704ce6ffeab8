/*
 * Reads JSON in one forward pass that checks grammar and limits and, when a result is wanted,
 * builds the juce::var on the way. The public functions all end in walk, which makes a Walk for a
 * single run. Inside it, run reads one value per turn, and string, number and memberName move the
 * shared position p forward. Arrays and objects not yet closed wait on the stack `open`, where
 * keep puts finished values into the innermost one. The counts are handed out on failure too, and
 * describe the text up to where the walk stopped.
 */
#include "showfile/JsonCheck.h"

#include "show/JsonString.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace GM
{
    namespace
    {
        bool isDigit (char c) { return c >= '0' && c <= '9'; }

        int hexValue (char c)
        {
            if (isDigit (c)) return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        }

        constexpr uint32_t replacement = 0xfffd;

        /** True when a number that does not fit a double is too large for
            one rather than too small: the place of its first significant
            digit, with the exponent, is above the decimal point. */
        bool tooLarge (const char* p, const char* end)
        {
            if (*p == '-')
                ++p;
            // The power of ten of the first significant digit: "250" gives 2 and "0.004" gives -3.
            // Adding the exponent tells the size without computing the value, so "0.004e5" comes
            // to 2, above the decimal point.
            long long place = 0;
            if (*p == '0')
            {
                ++p;
                place = -1;
                if (p < end && *p == '.')
                    for (++p; p < end && *p == '0'; ++p)
                        --place;
            }
            else
            {
                for (; p < end && isDigit (*p); ++p)
                    ++place;
                --place;
            }
            while (p < end && *p != 'e' && *p != 'E')
                ++p;
            long long exponent = 0;
            if (p < end)
            {
                ++p;
                const bool negative = p < end && *p == '-';
                if (p < end && (*p == '-' || *p == '+'))
                    ++p;
                // The cap keeps a very long exponent from overflowing the sum, and still outweighs
                // the place of a number with fewer than 2^40 digits.
                for (; p < end && isDigit (*p); ++p)
                    exponent = std::min (exponent * 10 + (*p - '0'), (long long) 1 << 40);
                if (negative)
                    exponent = -exponent;
            }
            return place + exponent >= 0;
        }

        /** A number's value from its text, which the grammar has checked. */
        juce::var numberValue (const char* start, const char* end, bool integral)
        {
            // Whole numbers outside 64 bits fail here and go on to the double below:
            // 9223372036854775808 is read as a double, while 3000000000 passes as int64 because it
            // exceeds INT_MAX.
            if (integral)
            {
                long long i = 0;
                const auto r = std::from_chars (start, end, i);
                if (r.ec == std::errc() && r.ptr == end)
                    return i >= INT_MIN && i <= INT_MAX ? juce::var ((int) i) : juce::var ((juce::int64) i);
            }

            double d = 0;
            const auto r = std::from_chars (start, end, d);
            // from_chars reports overflow and underflow with the same error and leaves d as it
            // was, so the value is chosen here: 1e400 becomes infinity, -1e400 negative infinity
            // and 1e-400 zero.
            if (r.ec == std::errc::result_out_of_range)
            {
                d = tooLarge (start, end) ? HUGE_VAL : 0.0;
                if (*start == '-')
                    d = -d;
            }
            return d;
        }

        /** One walk over a text: checks it, and builds its value when asked. */
        class Walk
        {
        public:
            // Holds pointers into the source's own UTF-8 bytes and a reference to the limits, so
            // both must outlive the walk.
            Walk (const juce::String& source, const JsonLimits& l, bool buildValue)
                : p (source.toRawUTF8()), end (p + source.getNumBytesAsUTF8()), limits (l), build (buildValue)
            {
            }

            JsonCheck run (juce::var* result);

            JsonCounts seen;

        private:
            // An array or object whose closing bracket has not been read yet. For an object,
            // memberName sets `name` before the member's value is read, and keep uses it once that
            // value is finished, however deeply nested the value was.
            struct Open
            {
                char close;             // ']' or '}'
                juce::var value;        // when building
                juce::Identifier name;  // the member being read; null for a name that is left out
                int members = 0;
            };

            const char* p;
            const char* end;
            const JsonLimits& limits;
            const bool build;
            // Innermost last; its size is the current nesting depth.
            std::vector<Open> open;
            // Overwritten by the next string, so a caller has to take what it needs before reading
            // on.
            std::string text;                                       // the string being read
            // Filled in a walk that builds nothing as well, with null identifiers, because its
            // size is the count of different names.
            std::unordered_map<std::string, juce::Identifier> names;
            // memberName returns false for bad grammar and for a limit passed alike; this tells
            // run which of the two it was.
            JsonCheck limitPassed = JsonCheck::fits;

            bool atEnd() const { return p == end; }
            // At the end this gives '\0', which is no digit, sign, point or exponent letter, so
            // number can test it without asking for the end first.
            char peek() const { return p < end ? *p : '\0'; }

            void skipSpace()
            {
                while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
                    ++p;
            }

            bool take (char c)
            {
                if (atEnd() || *p != c)
                    return false;
                ++p;
                return true;
            }

            // A mismatch leaves p partway through the word. That does no harm because run then
            // ends with notJson and reads nothing more.
            bool word (const char* w)
            {
                for (; *w != 0; ++w)
                    if (! take (*w))
                        return false;
                return true;
            }

            /** Four hex digits after "\u"; -1 when they are not. */
            int escapedUnit()
            {
                // Checked up front so that the loop cannot read past the end; p moves on only when
                // all four digits are good.
                if (end - p < 4)
                    return -1;
                int unit = 0;
                for (int i = 0; i < 4; ++i)
                {
                    const auto h = hexValue (p[i]);
                    if (h < 0)
                        return -1;
                    unit = unit * 16 + h;
                }
                p += 4;
                return unit;
            }

            bool string (bool decode);
            bool memberName();
            bool number (juce::var& value);
            void keep (juce::var&& value);
        };

        /** A string from its opening quote, decoded into `text` when asked. */
        bool Walk::string (bool decode)
        {
            if (! take ('"'))
                return false;
            text.clear();
            for (;;)
            {
                // The bytes up to the next quote, backslash or control character go as they are.
                const auto* from = p;
                // The cast matters where char is signed: bytes of 0x80 and above, found in all
                // UTF-8 text beyond ASCII, would be negative and pass for control characters.
                while (p < end && *p != '"' && *p != '\\' && (unsigned char) *p >= 0x20)
                    ++p;
                if (decode)
                    text.append (from, (size_t) (p - from));
                if (atEnd() || (unsigned char) *p < 0x20)
                    return false;
                if (*p++ == '"')
                    return true;

                if (atEnd())
                    return false;
                const auto c = *p++;
                uint32_t u = 0;
                switch (c)
                {
                    case '"':  u = '"'; break;
                    case '\\': u = '\\'; break;
                    case '/':  u = '/'; break;
                    case 'b':  u = '\b'; break;
                    case 'f':  u = '\f'; break;
                    case 'n':  u = '\n'; break;
                    case 'r':  u = '\r'; break;
                    case 't':  u = '\t'; break;
                    case 'u':
                    {
                        const auto unit = escapedUnit();
                        if (unit < 0)
                            return false;
                        u = (uint32_t) unit;
                        if (u >= 0xd800 && u <= 0xdbff)
                        {
                            // A high half takes the low half escaped right after it.
                            const auto* back = p;
                            const auto low = end - p >= 2 && p[0] == '\\' && p[1] == 'u' ? (p += 2, escapedUnit()) : -1;
                            if (low >= 0xdc00 && low <= 0xdfff)
                            {
                                u = 0x10000 + ((u - 0xd800) << 10) + ((uint32_t) low - 0xdc00);
                            }
                            else
                            {
                                p = back;       // read again on its own
                                u = replacement;
                            }
                        }
                        else if ((u >= 0xdc00 && u <= 0xdfff) || u == 0)
                        {
                            u = replacement;
                        }
                        break;
                    }
                    default:
                        return false;
                }
                if (decode)
                    appendUtf8 (text, u);
            }
        }

        /** An object member's name and its colon, from the space before. */
        bool Walk::memberName()
        {
            // Expects the object on top of the stack. On success p stands just after the colon and
            // the object's `name` says where the coming value belongs.
            skipSpace();
            if (! string (true))            // names are counted, so read even when nothing is built
                return false;
            skipSpace();
            if (! take (':'))
                return false;

            auto& object = open.back();
            // Counted before the test, so a refused object shows one more than the limit: with 64
            // allowed, the 65th name leaves `widest` at 65. Repeated names count here each time,
            // but once in `names`.
            seen.widest = std::max (seen.widest, ++object.members);
            if (object.members > limits.members)
            {
                limitPassed = JsonCheck::tooMany;
                return false;
            }

            auto found = names.find (text);
            if (found == names.end())
            {
                // Tested before the name is added, so `names` does not grow past the limit, and a
                // name already known is still accepted when the table is full.
                if ((int) names.size() >= limits.names)
                {
                    limitPassed = JsonCheck::tooMany;
                    return false;
                }
                // Each name is put in JUCE's pool of names once, not once per member.
                found = names.emplace (text, build && ! text.empty() ? juce::Identifier (juce::String::fromUTF8 (text.data(), (int) text.size()))
                                                                      : juce::Identifier()).first;
                seen.names = (int) names.size();
            }
            // The empty name was stored as a null identifier, which makes keep drop the member's
            // value after it has been read and checked.
            object.name = found->second;
            return true;
        }

        bool Walk::number (juce::var& value)
        {
            // Stops at the first character that cannot continue the number and leaves judging it
            // to run: "01" is read as 0, and the 1 then fails where a comma, a closing bracket or
            // the end is due.
            const auto* start = p;
            take ('-');
            if (peek() == '0')
                ++p;                // no digit may follow a leading zero
            else if (! isDigit (peek()))
                return false;
            else
                while (isDigit (peek()))
                    ++p;

            // A fraction or an exponent makes the value a double even when it is whole, so 1e2
            // reads as 100.0 and not as an int.
            bool integral = true;
            if (take ('.'))
            {
                integral = false;
                if (! isDigit (peek()))
                    return false;
                while (isDigit (peek()))
                    ++p;
            }
            if (peek() == 'e' || peek() == 'E')
            {
                integral = false;
                ++p;
                if (peek() == '+' || peek() == '-')
                    ++p;
                if (! isDigit (peek()))
                    return false;
                while (isDigit (peek()))
                    ++p;
            }
            // A check alone skips the conversion; the size of a number is never a fault, so the
            // outcome is the same.
            if (build)
                value = numberValue (start, p, integral);
            return true;
        }

        /** Puts a finished value into the array or object open around it. */
        void Walk::keep (juce::var&& value)
        {
            // Needs an open container and a walk that builds, since `value` holds an array or
            // object only then. Setting a property that already exists replaces it, which is how
            // the last of several equal names wins.
            auto& around = open.back();
            if (around.close == ']')
                around.value.getArray()->add (std::move (value));
            else if (! around.name.isNull())
                around.value.getDynamicObject()->setProperty (around.name, value);
        }

        JsonCheck Walk::run (juce::var* result)
        {
            // Each turn reads one value; arrays and objects stay open on the
            // stack, so that the nesting costs no recursion.
            for (;;)
            {
                skipSpace();
                if (atEnd())
                    return JsonCheck::notJson;
                // Counted at the value's first character, before anything is built for it, so the
                // value that breaks the limit costs no memory.
                if (++seen.values > limits.values)
                    return JsonCheck::tooMany;

                // A null in the text leaves this void.
                juce::var value;
                bool valueDone = true;
                const auto c = *p;
                if (c == '[' || c == '{')
                {
                    ++p;
                    if (++seen.containers > limits.containers)
                        return JsonCheck::tooMany;
                    Open o;
                    o.close = c == '[' ? ']' : '}';
                    if (build)
                        o.value = c == '[' ? juce::var (juce::Array<juce::var>()) : juce::var (new juce::DynamicObject());
                    // Pushed before the depth is tested, so a text refused as too deep reports the
                    // limit plus one in `deepest`.
                    open.push_back (std::move (o));
                    seen.deepest = std::max (seen.deepest, (int) open.size());
                    if ((int) open.size() > limits.depth)
                        return JsonCheck::tooDeep;

                    skipSpace();
                    // An empty container can close only here. After a comma the walk demands
                    // another element or name, which is why "[1,]" is refused.
                    if (take (open.back().close))
                    {
                        value = std::move (open.back().value);      // empty: the value is done
                        open.pop_back();
                    }
                    else if (c == '[')
                    {
                        valueDone = false;                          // its first element comes next turn
                    }
                    else
                    {
                        // The first name is read here and later ones after their commas, so a turn
                        // of the outer loop always starts at a value.
                        if (! memberName())
                            return limitPassed != JsonCheck::fits ? limitPassed : JsonCheck::notJson;
                        valueDone = false;
                    }
                }
                else if (c == '"')
                {
                    // In a check alone the text is not decoded, but its escapes are still
                    // examined.
                    if (! string (build))
                        return JsonCheck::notJson;
                    if (build)
                        value = text.empty() ? juce::String() : juce::String::fromUTF8 (text.data(), (int) text.size());
                }
                else if (c == '-' || isDigit (c))
                {
                    if (! number (value))
                        return JsonCheck::notJson;
                }
                else if (c == 't' && word ("true"))
                {
                    value = true;
                }
                else if (c == 'f' && word ("false"))
                {
                    value = false;
                }
                else if (! (c == 'n' && word ("null")))
                {
                    return JsonCheck::notJson;
                }

                // After a whole value: into what is open around it, closing
                // what ends here; then the next element or member, or the end
                // of the text.
                while (valueDone)
                {
                    // For {"a":[1]} the 1 goes into the array, "]" makes the array the finished
                    // value, the next turn stores it under "a", and "}" makes the object the
                    // value. The stack is then empty, and the end of the text completes the walk.
                    skipSpace();
                    if (open.empty())
                    {
                        // One text holds one value, so "1 2" is refused at the 2.
                        if (! atEnd())
                            return JsonCheck::notJson;
                        if (result != nullptr)
                            *result = std::move (value);
                        return JsonCheck::fits;
                    }

                    if (build)
                        keep (std::move (value));
                    if (take (open.back().close))
                    {
                        // Moved out before the pop, which destroys the stack entry.
                        value = std::move (open.back().value);
                        open.pop_back();
                        continue;
                    }
                    if (! take (','))
                        return JsonCheck::notJson;
                    if (open.back().close == '}' && ! memberName())
                        return limitPassed != JsonCheck::fits ? limitPassed : JsonCheck::notJson;
                    // Leaves the inner loop so that the outer one reads the element or member
                    // value due after the comma.
                    valueDone = false;
                }
            }
        }

        JsonCheck walk (const juce::String& text, const JsonLimits& limits, juce::var* result, JsonCounts* counts)
        {
            // A null result makes this a check that builds no values.
            Walk w (text, limits, result != nullptr);
            const auto r = w.run (result);
            if (counts != nullptr)
                *counts = w.seen;
            // run writes the result on success alone, so without this a failed read would leave
            // the caller's earlier value in place.
            if (r != JsonCheck::fits && result != nullptr)
                *result = juce::var();
            return r;
        }

        JsonLimits containersOnly (int depthLimit, int containerLimit)
        {
            return { depthLimit, containerLimit, INT_MAX, INT_MAX, INT_MAX };
        }
    }

    JsonCheck checkJson (const juce::String& text, const JsonLimits& limits, JsonCounts* counts)
    {
        return walk (text, limits, nullptr, counts);
    }

    JsonCheck checkJson (const juce::String& text, int depthLimit, int containerLimit, JsonCounts* counts)
    {
        return checkJson (text, containersOnly (depthLimit, containerLimit), counts);
    }

    JsonCheck parseJson (const juce::String& text, const JsonLimits& limits, juce::var& result, JsonCounts* counts)
    {
        return walk (text, limits, &result, counts);
    }

    // The outcome of the check is ignored, so a broken text gives the depth reached before the
    // fault: "[[1" gives 2.
    int jsonDepth (const juce::String& text)
    {
        JsonCounts counts;
        checkJson (text, INT_MAX, INT_MAX, &counts);
        return counts.deepest;
    }

    // Counts up to the first fault in the same way; "[[],{}]" gives 3.
    int jsonContainers (const juce::String& text)
    {
        JsonCounts counts;
        checkJson (text, INT_MAX, INT_MAX, &counts);
        return counts.containers;
    }
}
