#include "ui/widgets/TimeText.h"

#include <cmath>
#include <limits>

namespace GM
{
    juce::String fmtTime (double seconds)
    {
        // Clamp before the cast: NaN, infinities and huge values would make
        // the conversion to an integer undefined.
        constexpr double largest = std::numeric_limits<int>::max();
        const double clamped = seconds > 0 ? std::min (seconds, largest) : 0.0;
        const auto n = static_cast<juce::int64> (clamped);

        return juce::String (n / 60) + ":" + juce::String (n % 60).paddedLeft ('0', 2);
    }
}
