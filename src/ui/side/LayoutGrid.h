#pragma once

#include "show/Tables.h"

#include <juce_graphics/juce_graphics.h>

namespace GM
{
    /** Where the LAYOUT tab puts its ten layout cards and its picture slots in
        a panel of a given width, and which of them a click hits. */
    struct LayoutGrid
    {
        explicit LayoutGrid (int panelWidth);

        int cardWidth;      // (W - 64) / 3
        int cardHeight;     // 16:9 of the width, truncated
        float slotWidth;    // (W - 60) / 3, unrounded
        float slotHeight;
        int stripTop;       // top of the slot strip and of the first text editor

        /** Card i in table order, three to a row. */
        juce::Rectangle<int> card (int index) const;

        /** Slot j of the strip. */
        juce::Rectangle<float> slot (int index) const;

        /** The layout whose card or label band holds the point; -1 for none. */
        int cardAt (juce::Point<int> p) const;

        /** The slot among the first count that holds the point; -1 for none. */
        int slotAt (juce::Point<float> p, int count) const;
    };

    /** The layout row with this id, or the first row ("photo") for an unknown id. */
    const Template& layoutRow (const juce::String& id);
}
