/*
 * Works out where slide indexes go when the running order changes. A factory records one change as
 * an OrderChange, which then maps old indexes to new ones in two ways: placeAfter for a position
 * that must stay on some slide, slideAfter for a reference that ends with its slide.
 * followOrderChange applies them to the show's indexes, then to the caller's, and last calls the
 * show's hook for outside ones.
 */
#include "show/SlideIndexes.h"

#include <algorithm>

namespace GM
{
    OrderChange OrderChange::moved (int from, int to, int count)
    {
        OrderChange c;
        c.kind = Kind::move;
        c.from = from;
        c.to = to;
        c.countBefore = count;
        return c;
    }

    OrderChange OrderChange::inserted (int at, int howMany, int countBefore)
    {
        OrderChange c;
        c.kind = Kind::insert;
        c.at = at;
        c.howMany = howMany;
        c.countBefore = countBefore;
        return c;
    }

    OrderChange OrderChange::removed (std::vector<int> indexes, int countBefore)
    {
        OrderChange c;
        c.kind = Kind::remove;
        c.countBefore = countBefore;
        // The searches in placeAfter and slideAfter need this list sorted, and without repeats:
        // removing {3, 3} would otherwise move slide 4 down by two instead of one.
        indexes.erase (std::remove_if (indexes.begin(), indexes.end(), [countBefore] (int i) { return i < 0 || i >= countBefore; }),
                       indexes.end());
        std::sort (indexes.begin(), indexes.end());
        indexes.erase (std::unique (indexes.begin(), indexes.end()), indexes.end());
        c.removed_ = std::move (indexes);
        return c;
    }

    OrderChange OrderChange::reordered (std::vector<int> newIndex)
    {
        OrderChange c;
        c.kind = Kind::reorder;
        c.countBefore = (int) newIndex.size();
        c.newIndex = std::move (newIndex);
        return c;
    }

    int OrderChange::placeAfter (int i) const
    {
        switch (kind)
        {
            case Kind::move:
                if (i == from)
                    return to;
                // Moving 1 to 3 takes slides 2 and 3 to 1 and 2; moving 3 to 1 takes slides 1 and
                // 2 to 2 and 3.
                if (from < i && i <= to)
                    return i - 1;
                if (to <= i && i < from)
                    return i + 1;
                return i;

            case Kind::insert:
                if (countBefore <= 0)
                    return 0;
                return i >= at ? i + howMany : i;

            case Kind::remove:
            {
                // Removing {2, 3} of 6 sends place 3 to 3 - 1 = 2, where old slide 4 now is.
                // Removing the last, 5, clamps place 5 to 4; removing all gives 0.
                const auto below = (int) (std::lower_bound (removed_.begin(), removed_.end(), i) - removed_.begin());
                const auto count = countBefore - (int) removed_.size();
                return juce::jlimit (0, std::max (count - 1, 0), i - below);
            }

            case Kind::reorder:
                return i >= 0 && i < countBefore ? newIndex[(size_t) i] : i;
        }

        return i;
    }

    int OrderChange::slideAfter (int i) const
    {
        if (i < 0)
            return i;

        switch (kind)
        {
            case Kind::remove:
                if (std::binary_search (removed_.begin(), removed_.end(), i))
                    return -1;
                return i - (int) (std::lower_bound (removed_.begin(), removed_.end(), i) - removed_.begin());

            case Kind::insert:
                return countBefore > 0 && i >= at ? i + howMany : i;

            case Kind::move:
            case Kind::reorder:
                break;
        }

        return placeAfter (i);
    }

    void followOrderChange (Show& show, const OrderChange& change, const std::vector<int*>& others)
    {
        show.onAir = change.placeAfter (show.onAir);
        show.selected = change.placeAfter (show.selected);

        // Picks are not kept in range: one that named no slide stays as it was.
        std::vector<int> picks;
        // A result of -1 can mean a removed slide or a pick that was negative before, so p itself
        // is tested too.
        for (auto p : show.picked)
            if (const auto after = change.slideAfter (p); p < 0 || after >= 0)
                picks.push_back (after);
        show.picked = std::move (picks);

        for (auto* index : others)
            if (index != nullptr)
                *index = change.slideAfter (*index);

        if (show.moveOutsideIndexes)
            show.moveOutsideIndexes (change);
    }
}
