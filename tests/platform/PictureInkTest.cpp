#include "platform/PictureInk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

// Where a page's picture holds ink, as the template layer repaints it: the
// bounds, and the runs of grid squares that hold any, cut to their ink, so
// that a sparse picture is not drawn over its whole breadth.

namespace
{
    struct InkCase
    {
        const char* name;
        std::vector<juce::Point<int>> dots;
        juce::Rectangle<int> bounds;
        std::vector<juce::Rectangle<int>> tiles;
    };

    TEST (PictureInk, BoundsAndTilesHoldEveryInkedPixelAndNoEmptySquare)
    {
        // 100 x 70 in squares of 32: the last column and row are cut short,
        // and every run of squares is cut to the ink it holds.
        const std::vector<InkCase> cases {
            { "nothing", {}, {}, {} },
            { "two far dots", { { 1, 1 }, { 90, 5 } }, { 1, 1, 90, 5 }, { { 1, 1, 1, 1 }, { 90, 5, 1, 1 } } },
            { "a line", { { 10, 40 }, { 40, 40 }, { 70, 40 } }, { 10, 40, 61, 1 }, { { 10, 40, 61, 1 } } },
            { "a corner", { { 99, 69 } }, { 99, 69, 1, 1 }, { { 99, 69, 1, 1 } } },
            { "a column", { { 33, 2 }, { 33, 35 }, { 33, 66 } }, { 33, 2, 1, 65 }, { { 33, 2, 1, 1 }, { 33, 35, 1, 1 }, { 33, 66, 1, 1 } } },
            { "a thin band across two rows of squares", { { 5, 30 }, { 60, 31 }, { 5, 32 }, { 60, 33 } }, { 5, 30, 56, 4 }, { { 5, 30, 56, 4 } } },
        };

        for (const auto& c : cases)
        {
            juce::Image image (juce::Image::ARGB, 100, 70, true, juce::SoftwareImageType());
            for (auto dot : c.dots)
                image.setPixelAt (dot.x, dot.y, juce::Colour (0x80ffffff));

            juce::Image::BitmapData bits (image, juce::Image::BitmapData::readOnly);
            EXPECT_EQ (GM::Platform::inkBounds (bits.data, bits.lineStride, 100, 70), c.bounds) << c.name;

            auto tiles = GM::Platform::inkTiles (bits.data, bits.lineStride, 100, 70, 32);
            std::vector<juce::Rectangle<int>> got (tiles.begin(), tiles.end());
            auto byPlace = [] (juce::Rectangle<int> a, juce::Rectangle<int> b)
            { return std::make_tuple (a.getY(), a.getX()) < std::make_tuple (b.getY(), b.getX()); };
            std::sort (got.begin(), got.end(), byPlace);
            EXPECT_EQ (got, c.tiles) << c.name;
        }
    }
}
