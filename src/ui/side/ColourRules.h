#pragma once

#include "show/Show.h"

// Tables and small decisions of the side panel's COLOUR tab that need no view.

namespace GM
{
    /** One collection of built-in LUTs: the short code on its chip and the
        title shown over its grid. */
    struct LutCollection
    {
        juce::String code;
        juce::String title;
    };

    /** The five LUT collections, by the collection number of lutList(). */
    const std::vector<LutCollection>& lutCollections();

    /** Indexes into lutCollections() in the order the colour tab lists them. */
    const std::vector<int>& lutCollectionOrder();

    /** The lutList() indexes of one collection, ascending. */
    std::vector<int> lutsOfCollection (int collection);

    /** A stored fraction as a whole percentage, rounded half away from zero. */
    int percentOf (double fraction);

    /** The picture area of card cell `index` of the looks grid (luts false) or of
        the LUT grid (luts true, cell 0 being NO LUT) on a panel this wide. */
    juce::Rectangle<int> colourCell (int index, int panelWidth, bool luts);

    /** The cell among `count` whose picture area or label band holds the point;
        -1 in the gaps and outside the grid. */
    int colourCellAt (juce::Point<int> p, int panelWidth, int count, bool luts);

    /** The show's grade with another look, for that look's card. */
    Grade lookCardGrade (const Grade& showGrade, const juce::String& lookId);

    /** The show's grade with another LUT (-1 for NO LUT) for that LUT's card;
        a LUT's card keeps at least 1 % of it, so it shows even at intensity 0. */
    Grade lutCardGrade (const Grade& showGrade, int lut);

    /** The grade of a RESET COLOUR: no look, no adjustment, no LUT at full amount. */
    Grade resetGrade();
}
