#include "platform/PictureInk.h"

#include <cstdint>

namespace GM::Platform
{
    juce::Rectangle<int> inkBounds (const juce::uint8* pixels, int lineStride, int width, int height)
    {
        // Premultiplied: a pixel without alpha is all zero.
        int left = width, right = -1, top = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
        {
            auto* row = reinterpret_cast<const std::uint32_t*> (pixels + (size_t) y * (size_t) lineStride);
            // Most rows are empty: one pass the compiler can widen tells them.
            std::uint32_t any = 0;
            for (int x = 0; x < width; ++x)
                any |= row[x];
            if (any == 0)
                continue;

            int first = 0;
            while (row[first] == 0)
                ++first;

            int last = width - 1;
            while (row[last] == 0)
                --last;
            left = juce::jmin (left, first);
            right = juce::jmax (right, last);
            if (top < 0)
                top = y;
            bottom = y;
        }
        if (top < 0)
            return {};
        return { left, top, right - left + 1, bottom - top + 1 };
    }
}
