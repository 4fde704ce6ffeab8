#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace GM
{
    /** Appends text as one quoted JSON string in UTF-8. Quotes, backslashes,
        control characters and DEL are escaped, and so are U+2028 and U+2029:
        JSON allows them raw but a page script reads them as line ends, and
        these strings are pasted into scripts. What is no character at all (a
        lone surrogate) becomes the replacement sign. Both the show file and
        the words given to the template pages are written with this. */
    void appendJsonString (std::string& out, const juce::String& text);

    /** The same, as a string of its own. */
    std::string jsonString (const juce::String& text);
}
