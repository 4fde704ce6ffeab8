#pragma once

#include <juce_core/juce_core.h>

namespace GM
{
    /** Seconds as whole minutes, ":" and two-digit seconds ("2:05", "60:00").
        Negative times and NaN give "0:00"; times past a 32-bit count of
        seconds show that largest count. */
    juce::String fmtTime (double seconds);
}
