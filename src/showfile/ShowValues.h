#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Numbers read from a show file, brought into their meaningful range before
// use: a file may hold anything, and 1000 for a volume must not reach the
// speakers. Conversions are juce::var's own (a missing key reads 0, a boolean
// 0 or 1); what is no finite number takes the fallback.

namespace GM
{
    /** The largest chapter id a show file may use. */
    constexpr int maxChapterId = 1000000;

    inline double numberIn (const juce::var& v, double lo, double hi, double fallback)
    {
        const auto d = (double) v;
        if (! std::isfinite (d))
            return fallback;
        return juce::jlimit (lo, hi, d);
    }

    /** An integer, truncated toward zero; outside [lo, hi] it takes the fallback
        (narrowing an out-of-range number would give a different one). */
    inline int integerIn (const juce::var& v, int lo, int hi, int fallback)
    {
        const auto d = std::trunc ((double) v);
        if (! std::isfinite (d) || d < lo || d > hi)
            return fallback;
        return (int) d;
    }

    /** An index into a file list of size entries, or -1 when it names no
        file: out of range, or no number at all (an array, an object, a
        text, a boolean, null or a missing key), which must not read as the
        first file. */
    inline int fileIndexIn (const juce::var& v, int size)
    {
        if (! (v.isInt() || v.isInt64() || v.isDouble()))
            return -1;
        return integerIn (v, 0, size - 1, -1);
    }

    /** A key of an object, or the fallback when the key is missing. */
    inline bool has (const juce::var& object, const char* key)
    {
        auto* o = object.getDynamicObject();
        return o != nullptr && o->hasProperty (key);
    }
}
