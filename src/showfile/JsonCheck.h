#pragma once

#include <juce_core/juce_core.h>

// The reader of show.json texts. juce::JSON::parse is not used for them: it
// recurses once per nesting level, takes more than JSON (single-quoted
// strings, a "-" that swallows the next character), decodes each \u escape on
// its own (a surrogate pair becomes two broken halves), fails on \u0000,
// wraps integers past 64 bits and exponents past 32, and looks each member
// name up in a list of all the names before it, so that the time grows with
// the square of their number. This reader walks the JSON grammar (RFC 8259)
// without recursion and counts every value, not only arrays and objects,
// against its limits before it keeps it.

namespace GM
{
    /** How a text stands against strict JSON and the limits. */
    enum class JsonCheck
    {
        fits,       // strict JSON within the limits
        notJson,    // anything strict JSON does not allow (checked up to a limit passed)
        tooDeep,    // arrays and objects nested deeper than the depth limit
        tooMany     // more values, arrays and objects, members or names than the limits allow
    };

    /** What one text may hold. */
    struct JsonLimits
    {
        int depth = 64;                 // arrays and objects nested in each other; a value read is
                                        // freed level by level, so this also bounds that recursion
        int containers = 500000;        // arrays and objects in all
        int values = 2000000;           // values of every kind, arrays and objects among them
        int members = 64;               // members of one object (a show's objects have at most 30)
        int names = 1000;               // different member names in the whole text
    };

    /** What the walk met before it ended. */
    struct JsonCounts
    {
        int deepest = 0;        // the deepest nesting of arrays and objects
        int containers = 0;     // how many arrays and objects were opened
        int values = 0;         // how many values of any kind were read
        int widest = 0;         // the most members one object had
        int names = 0;          // how many different member names were read
    };

    /** Walks the text by the JSON grammar (one value, strings in double quotes
        with JSON's escapes and no raw control characters, JSON's numbers and
        whitespace), stopping at the first fault or limit passed. */
    JsonCheck checkJson (const juce::String& text, const JsonLimits& limits, JsonCounts* counts = nullptr);

    /** The same with limits on nesting and on arrays and objects only. */
    JsonCheck checkJson (const juce::String& text, int depthLimit, int containerLimit, JsonCounts* counts = nullptr);

    /** Reads the text into result when it fits (else result is void).
        Strings read as the text they encode: an escaped surrogate pair is
        one character; a lone half, and U+0000, which juce::String cannot
        hold, read as U+FFFD. A member whose name is empty is left out (no
        key of a show is empty). Integers that fit 32 or 64 bits read as int
        or int64, other numbers as the nearest double, infinite when they are
        too large for one: out of every field's range, never wrapped into it.
        Of members with the same name, the last one counts. */
    JsonCheck parseJson (const juce::String& text, const JsonLimits& limits, juce::var& result, JsonCounts* counts = nullptr);

    /** The deepest nesting of arrays and objects in a JSON text. */
    int jsonDepth (const juce::String& text);

    /** How many arrays and objects a JSON text opens. */
    int jsonContainers (const juce::String& text);
}
