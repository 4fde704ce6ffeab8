#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace GM
{
    /** The built-in LUTs as colour cubes of 33 x 33 x 33 points, read from the
        LUT image once at start-up and only read afterwards (without a lock). */
    class LutBank
    {
    public:
        static constexpr int gridSize = 33;
        static constexpr int valuesPerLut = gridSize * gridSize * gridSize * 3;   // 107811

        /** The program's one bank; empty until load() has filled it. */
        static LutBank& get();

        /** Fills the bank from the built-in LUT image. Returns an empty string when
            the bank is filled, else an upper-case status line that says why it stays
            empty (then no LUT ever applies). */
        juce::String load();

        /** The same from encoded image data (PNG and the other formats JUCE reads). */
        juce::String load (const void* data, size_t size);

        /** The same from a decoded picture: a strip 33 pixels high per LUT, one 33 x 33
            tile per blue index side by side, red grows to the right in a tile, green downwards.
            The picture must be 1089 pixels wide and hold one strip per row of lutList(). */
        juce::String load (const juce::Image& image);

        /** The first of LUT i's values: point (r, g, b) has its red, green and blue at
            ((b * 33 + g) * 33 + r) * 3 + 0, 1, 2. */
        const float* lut (int index) const { return data.data() + (size_t) index * valuesPerLut; }

        int count = 0;              // LUTs held: 0 until filled
        std::vector<float> data;    // count x valuesPerLut values, each 0..1
    };
}
