#pragma once

#include "show/Show.h"

#include <vector>

// Slides are named by their index in many places: the show's slide on air,
// selected slide and picks, the players', the TV's and the stage's. Every
// change of the running order moves them all through followOrderChange.

namespace GM
{
    /** One change of the running order, as where each slide goes. */
    class OrderChange
    {
    public:
        /** Slide `from` moved to index `to` in a show of `count` slides. */
        static OrderChange moved (int from, int to, int count);

        /** `howMany` slides went in at `at`, in a show that had `countBefore`. */
        static OrderChange inserted (int at, int howMany, int countBefore);

        /** The slides at these indexes went (invalid and repeated ones are ignored). */
        static OrderChange removed (std::vector<int> indexes, int countBefore);

        /** The slides were put in another order: newIndex[i] is where slide i went. */
        static OrderChange reordered (std::vector<int> newIndex);

        /** Where the slide at i is now; -1 when it went. A negative index, and
            any index when the show had no slides, stays as it was. */
        int slideAfter (int i) const;

        /** Where a place in the order (the slide on air, the selected slide) is
            now: with its slide, and for a slide that went, the slide that came
            after it; the first slide of a show that had none. Removal clamps it
            into the slides that stay. */
        int placeAfter (int i) const;

        /** The indexes removed, ascending; empty for other changes. */
        const std::vector<int>& removedIndexes() const { return removed_; }

    private:
        enum class Kind { move, insert, remove, reorder };

        Kind kind = Kind::move;
        int from = 0, to = 0, at = 0, howMany = 0, countBefore = 0;
        std::vector<int> removed_;
        std::vector<int> newIndex;
    };

    /** Moves every slide index for the change: the show's slide on air and
        selected slide as places, its picks, its outside indexes and each of
        `others` with their slides (a pick of a slide that went is dropped,
        another index becomes -1). Null entries are skipped. */
    void followOrderChange (Show& show, const OrderChange& change, const std::vector<int*>& others);
}
