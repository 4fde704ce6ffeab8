#pragma once

#include <juce_core/juce_core.h>

// A check of a show.json text before juce::JSON::parse sees it. The parser
// recurses once per nesting level and keeps every array and object it meets,
// and it takes more than JSON (single-quoted strings, a "-" that swallows the
// next character): a count that skipped only double-quoted strings could be
// led past brackets that the parser then enters. So the text must be strict
// JSON, walked by its own grammar, within the limits, or it is not parsed.

namespace GM
{
    /** How a text stands against strict JSON and the limits. */
    enum class JsonCheck
    {
        fits,       // strict JSON within the limits
        notJson,    // anything strict JSON does not allow (checked up to a limit passed)
        tooDeep,    // arrays and objects nested deeper than the depth limit
        tooMany     // more arrays and objects than the container limit
    };

    /** What the walk met before it ended. */
    struct JsonCounts
    {
        int deepest = 0;        // the deepest nesting of arrays and objects
        int containers = 0;     // how many arrays and objects were opened
    };

    /** Walks the text by the JSON grammar (RFC 8259: one value, strings in
        double quotes with JSON's escapes and no raw control characters, JSON's
        numbers and whitespace), stopping at the first fault or limit passed. */
    JsonCheck checkJson (const juce::String& text, int depthLimit, int containerLimit, JsonCounts* counts = nullptr);

    /** The deepest nesting of arrays and objects in a JSON text. */
    int jsonDepth (const juce::String& text);

    /** How many arrays and objects a JSON text opens. */
    int jsonContainers (const juce::String& text);
}
