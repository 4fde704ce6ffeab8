#include "show/Clip.h"

#include <algorithm>

namespace GM
{
    namespace
    {
        /** Round to nearest, held within the 16-bit range (a NaN is silence).
            Written as selects and a truncation of a positive value so that
            compilers vectorise the loop with baseline SSE2. */
        inline std::int16_t toSample (float v)
        {
            constexpr float low = -Clip::unit, high = Clip::unit - 1.0f;
            float s = v * Clip::unit;
            s = s > low ? s : (s == s ? low : 0.0f);
            s = s < high ? s : high;
            return (std::int16_t) ((int) (s + (Clip::unit + 0.5f)) - (int) Clip::unit);
        }
    }

    void Clip::store (juce::int64 at, const float* l, const float* r, int n)
    {
        auto* out = samples.data() + (size_t) at * 2;
        for (int i = 0; i < n; ++i)
        {
            out[2 * i] = toSample (l[i]);
            out[2 * i + 1] = toSample (r[i]);
        }
    }

    juce::AudioBuffer<float> Clip::toFloat (juce::int64 from, int n) const
    {
        juce::AudioBuffer<float> buffer (2, std::max (n, 0));
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, left (from + i));
            buffer.setSample (1, i, right (from + i));
        }
        return buffer;
    }
}
