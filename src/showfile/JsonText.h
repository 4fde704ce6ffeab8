#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace GM
{
    /** A JSON value as UTF-8 text, one member or element a line, keys in the
        objects' own order. Written here rather than by JUCE 7's writer, which
        escapes some control characters invalidly and writes non-finite
        numbers as no JSON at all: any reader must be able to read a show.
        No text is written in more bytes than the shortest JSON that reads as
        it (JsonString.h), so that a show opened within the reader's size
        limit is not written past it for its texts.
        Numbers that are not finite are written as 0; values that JSON cannot
        hold (methods, binary data) as null. */
    std::string jsonText (const juce::var& value);

    /** UTF-8 bytes that are known to be valid (what jsonText writes, or the
        bytes of juce::Strings), joined into one juce::String by copying them
        whole. JUCE's own conversions decode and encode every character, which
        for the text of a show with notes of millions of characters keeps the
        message thread busy for a tenth of a second each time. */
    juce::String joinedUtf8 (std::initializer_list<std::pair<const char*, size_t>> pieces);
}
