#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace GM
{
    /** Appends text as one quoted JSON string in UTF-8. Quotes, backslashes
        and control characters are escaped. For a script (forScript), DEL is
        escaped too, and so are U+2028 and U+2029: JSON allows them raw but a
        page script reads them as line ends, and the words given to the
        template pages are pasted into scripts. A show file keeps these three
        raw, as JSON allows: escaped, each would take more bytes than the
        shortest JSON that reads as it, and a show read within the reader's
        size limit could then be written past it. What is no character at all
        (a lone surrogate) becomes the replacement sign. */
    void appendJsonString (std::string& out, const juce::String& text, bool forScript = true);

    /** Appends the code point u in UTF-8 (one to four bytes). */
    void appendUtf8 (std::string& out, uint32_t u);

    /** The same, as a string of its own. */
    std::string jsonString (const juce::String& text, bool forScript = true);
}
