#pragma once

#include <juce_graphics/juce_graphics.h>

// JUCE 7 draws a character its typeface lacks with that typeface's empty box.
// The typeface made here draws every character its own font has exactly as
// that font does, and takes each of the others from an installed system font
// that has it, found through fontconfig, as desktop programs do.

namespace GM
{
    /** A typeface that draws `face` and falls back on system fonts. `data` and
        `size` are the bytes `face` was made from; they must outlive the result
        (the embedded fonts do). `weight` is a CSS weight (400 regular, 700 bold),
        used to pick fallback fonts of a matching weight. */
    juce::Typeface::Ptr withFallback (juce::Typeface::Ptr face, const void* data, size_t size, int weight);

    /** The same for a typeface of an installed family in the style asked for
        (which the result carries), read from the file fontconfig names for
        them. A family fontconfig does not know comes back as it was. */
    juce::Typeface::Ptr withFallback (juce::Typeface::Ptr face, const juce::String& style, int weight);
}
