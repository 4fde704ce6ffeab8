/*
 * Computes card and slot rectangles from the panel width alone, and tests points against those
 * same rectangles, so drawing and clicking agree.
 */
#include "ui/side/LayoutGrid.h"

namespace GM
{
    namespace
    {
        constexpr int columns = 3;
        constexpr int cardGap = 12;
        constexpr int rowGap = 38;      // room for the label under each card
        constexpr int labelBand = 28;   // the part of that room a click still counts for
        constexpr int gridTop = 150;
        constexpr float slotGap = 10;
    }

    // Later members use earlier ones, so their declaration order matters. At w = 424 a card is 120
    // x 67; ten templates end in row 3, so stripTop = 105 * 3 + 67 + 230 = 612, 80 px below the
    // last card.
    LayoutGrid::LayoutGrid (int w)
        : cardWidth ((w - 64) / 3),
          cardHeight (cardWidth * 9 / 16),
          slotWidth ((float) (w - 60) / 3.0f),
          slotHeight (slotWidth * 9.0f / 16.0f),
          stripTop ((cardHeight + rowGap) * (((int) templates().size() - 1) / columns) + cardHeight + 230)
    {
    }

    juce::Rectangle<int> LayoutGrid::card (int i) const
    {
        return { 20 + (i % columns) * (cardWidth + cardGap), gridTop + (i / columns) * (cardHeight + rowGap),
                 cardWidth, cardHeight };
    }

    juce::Rectangle<float> LayoutGrid::slot (int j) const
    {
        return { 20 + (float) j * (slotWidth + slotGap), (float) stripTop, slotWidth, slotHeight };
    }

    int LayoutGrid::cardAt (juce::Point<int> p) const
    {
        for (int i = 0; i < (int) templates().size(); ++i)
        {
            const auto r = card (i);

            // Right and bottom edges are exclusive. The label band takes 28 of the 38 px between
            // rows, so the last 10 belong to no card.
            if (p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getY() + cardHeight + labelBand)
                return i;
        }

        return -1;
    }

    int LayoutGrid::slotAt (juce::Point<float> p, int count) const
    {
        for (int j = 0; j < count; ++j)
        {
            const auto r = slot (j);

            if (p.x >= r.getX() && p.x < r.getX() + slotWidth && p.y >= r.getY() && p.y < r.getY() + slotHeight)
                return j;
        }

        return -1;
    }

    // The table must hold at least one row, since the fallback takes its front.
    const Template& layoutRow (const juce::String& id)
    {
        for (const auto& row : templates())
            if (row.id == id)
                return row;

        return templates().front();
    }
}
