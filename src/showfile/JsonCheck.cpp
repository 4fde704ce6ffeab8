#include "showfile/JsonCheck.h"

#include <climits>
#include <vector>

namespace GM
{
    namespace
    {
        bool isDigit (char c) { return c >= '0' && c <= '9'; }

        bool isHex (char c)
        {
            return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }

        /** The bytes of one JSON text, read forward. */
        struct Walk
        {
            const char* p;
            const char* end;

            bool atEnd() const { return p == end; }
            char peek() const { return p < end ? *p : '\0'; }

            void skipSpace()
            {
                while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
                    ++p;
            }

            bool take (char c)
            {
                if (peek() != c || atEnd())
                    return false;
                ++p;
                return true;
            }

            /** An object member's name and its colon, from the space before. */
            bool memberName()
            {
                skipSpace();
                if (! string())
                    return false;
                skipSpace();
                return take (':');
            }

            /** A string from its opening quote. */
            bool string()
            {
                if (! take ('"'))
                    return false;
                while (p < end)
                {
                    const auto c = (unsigned char) *p++;
                    if (c == '"')
                        return true;
                    if (c < 0x20)
                        return false;
                    if (c != '\\')
                        continue;
                    if (p == end)
                        return false;
                    switch (*p++)
                    {
                        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                            break;
                        case 'u':
                            for (int i = 0; i < 4; ++i)
                                if (p == end || ! isHex (*p++))
                                    return false;
                            break;
                        default:
                            return false;
                    }
                }
                return false;
            }

            bool digits()
            {
                if (! isDigit (peek()))
                    return false;
                while (isDigit (peek()))
                    ++p;
                return true;
            }

            bool number()
            {
                take ('-');
                if (peek() == '0')
                    ++p;
                else if (! digits())
                    return false;
                if (take ('.') && ! digits())
                    return false;
                if (peek() == 'e' || peek() == 'E')
                {
                    ++p;
                    if (peek() == '+' || peek() == '-')
                        ++p;
                    if (! digits())
                        return false;
                }
                return true;
            }

            bool word (const char* w)
            {
                for (; *w != 0; ++w)
                    if (! take (*w))
                        return false;
                return true;
            }
        };
    }

    JsonCheck checkJson (const juce::String& text, int depthLimit, int containerLimit, JsonCounts* counts)
    {
        const auto bytes = text.toRawUTF8();
        Walk walk { bytes, bytes + text.getNumBytesAsUTF8() };
        std::vector<char> open;         // the closing bracket of each array and object open
        JsonCounts seen;

        auto result = [&] (JsonCheck r)
        {
            if (counts != nullptr)
                *counts = seen;
            return r;
        };

        // Each turn reads one value; containers stay open on the stack, so
        // that the nesting costs no recursion here either.
        for (;;)
        {
            walk.skipSpace();
            const auto c = walk.peek();
            if (walk.atEnd())
                return result (JsonCheck::notJson);

            bool valueDone = true;
            if (c == '[' || c == '{')
            {
                ++walk.p;
                if (++seen.containers > containerLimit)
                    return result (JsonCheck::tooMany);
                open.push_back (c == '[' ? ']' : '}');
                seen.deepest = std::max (seen.deepest, (int) open.size());
                if ((int) open.size() > depthLimit)
                    return result (JsonCheck::tooDeep);

                walk.skipSpace();
                if (walk.take (open.back()))
                    open.pop_back();                    // empty: the value is done
                else if (c == '[')
                    valueDone = false;                  // its first element comes next turn
                else
                {
                    if (! walk.memberName())
                        return result (JsonCheck::notJson);
                    valueDone = false;
                }
            }
            else if (c == '"')
            {
                if (! walk.string())
                    return result (JsonCheck::notJson);
            }
            else if (c == '-' || isDigit (c))
            {
                if (! walk.number())
                    return result (JsonCheck::notJson);
            }
            else if (! (c == 't' ? walk.word ("true") : c == 'f' ? walk.word ("false")
                                                      : c == 'n' ? walk.word ("null") : false))
            {
                return result (JsonCheck::notJson);
            }

            // After a whole value: close what ends here, then the next element
            // or member, or the end of the text.
            while (valueDone)
            {
                walk.skipSpace();
                if (open.empty())
                    return result (walk.atEnd() ? JsonCheck::fits : JsonCheck::notJson);

                if (walk.take (open.back()))
                {
                    open.pop_back();
                    continue;
                }
                if (! walk.take (','))
                    return result (JsonCheck::notJson);
                if (open.back() == '}' && ! walk.memberName())
                    return result (JsonCheck::notJson);
                valueDone = false;
            }
        }
    }

    int jsonDepth (const juce::String& text)
    {
        JsonCounts counts;
        checkJson (text, INT_MAX, INT_MAX, &counts);
        return counts.deepest;
    }

    int jsonContainers (const juce::String& text)
    {
        JsonCounts counts;
        checkJson (text, INT_MAX, INT_MAX, &counts);
        return counts.containers;
    }
}
