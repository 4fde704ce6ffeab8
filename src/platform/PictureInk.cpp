#include "platform/PictureInk.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

    juce::RectangleList<int> inkTiles (const juce::uint8* pixels, int lineStride, int width, int height, int tile)
    {
        juce::RectangleList<int> tiles;
        if (tile <= 0 || width <= 0 || height <= 0)
            return tiles;

        const int columns = (width + tile - 1) / tile;
        std::vector<std::uint32_t> any ((size_t) columns);
        for (int top = 0; top < height; top += tile)
        {
            const int bottom = juce::jmin (height, top + tile);
            std::fill (any.begin(), any.end(), 0u);
            for (int y = top; y < bottom; ++y)
            {
                auto* row = reinterpret_cast<const std::uint32_t*> (pixels + (size_t) y * (size_t) lineStride);
                for (int c = 0; c < columns; ++c)
                {
                    std::uint32_t bits = 0;
                    for (int x = c * tile, end = juce::jmin (width, x + tile); x < end; ++x)
                        bits |= row[x];
                    any[(size_t) c] |= bits;
                }
            }

            // Runs of inked squares along the row, one rectangle each.
            for (int c = 0; c < columns;)
            {
                if (any[(size_t) c] == 0)
                {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < columns && any[(size_t) end] != 0)
                    ++end;
                // Cut to the ink inside the run: a thin band or a small piece
                // is drawn at its own size, not at the squares' size.
                juce::Rectangle<int> run { c * tile, top, juce::jmin (width, end * tile) - c * tile, bottom - top };
                auto* corner = pixels + (size_t) run.getY() * (size_t) lineStride + (size_t) run.getX() * 4;
                tiles.addWithoutMerging (inkBounds (corner, lineStride, run.getWidth(), run.getHeight()) + run.getPosition());
                c = end;
            }
        }
        tiles.consolidate();
        return tiles;
    }
}
