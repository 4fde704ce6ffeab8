/*
 * Finds where a 32-bit picture has ink by testing whole pixels as words against zero. inkBounds
 * gives one rectangle for the picture; inkTiles works through a grid, noting the inked rows of
 * each square, then joins neighbouring squares into runs and trims them. Both only read the
 * pixels, with lines lineStride bytes apart, and keep nothing between calls.
 */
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
            // Neither this search nor the one from the right needs a bound: the row is known to
            // hold a pixel that is not zero.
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
        // Both ends are inclusive, hence the added one: ink in columns 3 to 7 is 5 wide.
        return { left, top, right - left + 1, bottom - top + 1 };
    }

    juce::RectangleList<int> inkTiles (const juce::uint8* pixels, int lineStride, int width, int height, int tile)
    {
        juce::RectangleList<int> tiles;
        if (tile <= 0 || width <= 0 || height <= 0)
            return tiles;

        auto rowAt = [=] (int y) { return reinterpret_cast<const std::uint32_t*> (pixels + (size_t) y * (size_t) lineStride); };
        // Rounded up so that a partial square at the right edge counts: width 100 with tile 32
        // gives 4 columns, the last 4 pixels wide.
        const int columns = (width + tile - 1) / tile;
        std::vector<int> first ((size_t) columns), last ((size_t) columns);   // the inked rows of each square
        for (int top = 0; top < height; top += tile)
        {
            const int bottom = juce::jmin (height, top + tile);
            // Only first is reset: last is read just for squares whose first is set, and both are
            // written together.
            std::fill (first.begin(), first.end(), -1);
            for (int y = top; y < bottom; ++y)
            {
                auto* row = rowAt (y);
                for (int c = 0; c < columns; ++c)
                {
                    std::uint32_t bits = 0;
                    for (int x = c * tile, end = juce::jmin (width, x + tile); x < end; ++x)
                        bits |= row[x];
                    if (bits == 0)
                        continue;
                    if (first[(size_t) c] < 0)
                        first[(size_t) c] = y;
                    last[(size_t) c] = y;
                }
            }

            // Runs of inked squares along the row, one rectangle each, cut
            // to their ink: a thin band or a small piece is drawn at its own
            // size, not at the squares'. Only the run's end squares are
            // looked at again, for the first and last inked columns.
            for (int c = 0; c < columns;)
            {
                if (first[(size_t) c] < 0)
                {
                    ++c;
                    continue;
                }
                int end = c, runTop = bottom, runBottom = top;
                for (; end < columns && first[(size_t) end] >= 0; ++end)
                {
                    runTop = juce::jmin (runTop, first[(size_t) end]);
                    runBottom = juce::jmax (runBottom, last[(size_t) end] + 1);
                }
                // Both start at their worst value and only improve. With tile 32 and a run of
                // squares 1 and 2, left starts at 64 and right at 63, so the searches cover
                // columns 32 to 63 and 64 to 95. Each later row looks only beyond the best found
                // so far.
                int left = juce::jmin (width, (c + 1) * tile), right = (end - 1) * tile - 1;
                for (int y = runTop; y < runBottom; ++y)
                {
                    auto* row = rowAt (y);
                    for (int x = c * tile; x < left; ++x)
                        if (row[x] != 0)
                        {
                            left = x;
                            break;
                        }
                    for (int x = juce::jmin (width, end * tile) - 1; x > right; --x)
                        if (row[x] != 0)
                        {
                            right = x;
                            break;
                        }
                }
                tiles.addWithoutMerging (juce::Rectangle<int>::leftTopRightBottom (left, runTop, right + 1, runBottom));
                c = end;
            }
        }
        tiles.consolidate();
        return tiles;
    }
}
