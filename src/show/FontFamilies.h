#pragma once

#include <juce_graphics/juce_graphics.h>

// The title fonts name the families of the system they were chosen on. Here
// each is given a free family of the same character from Debian's font
// packages (installed by scripts/install-deps), found by name through JUCE.

namespace GM
{
    /** The family installed here for a title font's family name: its stand-in
        when it has one, else the name itself. */
    juce::String localFamily (const juce::String& family);

    /** Whether JUCE knows a family of that name (scanned once, then remembered). */
    bool familyInstalled (const juce::String& family);
}
