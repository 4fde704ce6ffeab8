/*
 * Holds the rules of the colour cards: the LUT collections and their order, the grid the cards lie
 * in and the grade each card stands for. colourCellAt() searches the cells colourCell() gives, so
 * a change to the grid reaches both. The card grades are changed copies, and the show's own grade
 * stays as it is.
 */
#include "ui/side/ColourRules.h"

#include "show/Looks.h"

#include <cmath>

namespace GM
{
    const std::vector<LutCollection>& lutCollections()
    {
        static const std::vector<LutCollection> table {
            { "QU S6", "QUENDRA - SEASON 6" },
            { "MM", "MARLOWIN MOOD" },
            { "TD", "TESSALON DRIVE" },
            { "VC", "VORNICK CUT" },
            { "BR", "BRISTAVE" },
        };
        return table;
    }

    const std::vector<int>& lutCollectionOrder()
    {
        // Indexes into lutCollections(), first to last, so row 3 leads. A row added to or removed
        // from that table needs the same change here.
        static const std::vector<int> order { 3, 1, 4, 2, 0 };
        return order;
    }

    std::vector<int> lutsOfCollection (int collection)
    {
        std::vector<int> ids;
        const auto& luts = lutList();
        // The ids are positions in lutList(), so reordering that list changes them.
        for (int i = 0; i < (int) luts.size(); ++i)
            if (luts[(size_t) i].collection == collection)
                ids.push_back (i);
        return ids;
    }

    int percentOf (double fraction)
    {
        const double v = fraction * 100.0;
        // Rounding NaN or infinity to an integer has no defined result. As for halves, 0.125 gives
        // 13 and -0.125 gives -13.
        if (! std::isfinite (v))
            return 0;
        return (int) std::lround (v);   // halves away from zero
    }

    namespace
    {
        // The 70 is a margin of 20 on both sides and three gaps of 10. A panel 470 wide gives
        // cards of 100 by 56, the height rounded down.
        int cardWidth (int panelWidth) { return (panelWidth - 70) / 4; }
        int cardHeight (int panelWidth) { return cardWidth (panelWidth) * 9 / 16; }
    }

    juce::Rectangle<int> colourCell (int index, int panelWidth, bool luts)
    {
        const int e = cardWidth (panelWidth);
        const int h = cardHeight (panelWidth);
        const int top = luts ? 226 : 152;
        // In that panel, LUT card 5 is in column 1 of row 1, at x 130 and y 320.
        return { 20 + (index % 4) * (e + 10), top + (index / 4) * (h + 38), e, h };
    }

    int colourCellAt (juce::Point<int> p, int panelWidth, int count, bool luts)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto cell = colourCell (i, panelWidth, luts);
            // The label band under the picture belongs to the cell as well.
            if (cell.withHeight (cell.getHeight() + 30).contains (p))
                return i;
        }
        // Also the answer for the gaps, 10 pixels between columns and 8 beneath each label band.
        return -1;
    }

    Grade lookCardGrade (const Grade& showGrade, const juce::String& lookId)
    {
        auto g = showGrade;
        g.look = lookId;
        return g;
    }

    Grade lutCardGrade (const Grade& showGrade, int lut)
    {
        auto g = showGrade;
        g.lut = lut < 0 ? -1 : lut;
        // An amount of 0 is raised to 0.01, while 0.5 stays. Without a LUT the amount is left
        // alone.
        if (lut >= 0)
            g.lutAmount = std::max (showGrade.lutAmount, 0.01f);
        return g;
    }

    Grade resetGrade()
    {
        return Grade();
    }
}
