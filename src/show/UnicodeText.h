#pragma once

#include <juce_core/juce_core.h>

// Letter case and letter classes the Unicode way, whatever the C library's
// locale: under the C locale on Linux, JUCE's case functions and the wide
// character tests know ASCII only.

namespace GM
{
    /** The text in capitals, every letter upper-cased as Unicode does it
        ("été" gives "ÉTÉ", "straße" gives "STRASSE"). */
    juce::String upperCase (const juce::String& text);

    /** One character lower-cased with its accents taken off ("Ç" gives 'c',
        "ñ" gives 'n'); a letter or digit of any script otherwise stays itself.
        A combining accent on its own gives 0 (it belongs to the letter before
        it); anything else that is neither letter nor digit gives ' '. */
    juce::juce_wchar plainLetter (juce::juce_wchar c);
}
