#include "platform/RenderScale.h"

#include <cmath>

namespace GM::Platform
{
    RenderScale::RenderScale (double budgetMs, bool startSmaller)
        : budget (budgetMs), first (startSmaller ? 1 : 0), moving (first)
    {
    }

    void RenderScale::title (const juce::String& key)
    {
        if (current.isNotEmpty())
            learned[current] = moving;
        current = key;
        auto known = learned.find (key);
        moving = known != learned.end() ? known->second : first;
        if (! standing)
            level = moving;
        cost = {};
        samples = 0;
    }

    void RenderScale::use (int newLevel)
    {
        level = moving = newLevel;
        samples = over = 0;
        if (current.isNotEmpty())
            learned[current] = moving;
    }

    bool RenderScale::stand()
    {
        standing = true;
        if (level == 0)
            return false;
        level = 0;
        samples = 0;
        return true;
    }

    bool RenderScale::move()
    {
        standing = false;
        if (level == moving)
            return false;
        level = moving;
        samples = 0;
        return true;
    }

    bool RenderScale::landed (double renderedAt, double milliseconds)
    {
        if (standing || std::abs (renderedAt - scale()) > 0.01)
            return false;

        auto& known = cost[(size_t) level];
        known = known > 0 ? 0.7 * known + 0.3 * milliseconds : milliseconds;
        ++samples;
        over = milliseconds > budget ? over + 1 : 0;

        // Too slow for the budget: a size smaller, after two slow pictures
        // in a row (one may be slow for a reason of its own).
        if (over >= 2 && known > budget && level + 1 < (int) sizes.size())
        {
            use (level + 1);
            return true;
        }

        // Well within it: a size larger, when what that size took for this
        // title (or, not yet tried, this size's cost for its pixels) fits
        // with room to spare; only after a few pictures, so that the two
        // sizes do not take turns. A title calms down as it plays: after a
        // couple of seconds what the larger size once took is forgotten.
        if (samples >= 8 && level > 0)
        {
            auto ratio = sizes[(size_t) level - 1] / sizes[(size_t) level];
            auto tried = cost[(size_t) level - 1] > 0 && samples < 60;
            auto larger = tried ? cost[(size_t) level - 1] : known * ratio * ratio;
            if (larger < 0.75 * budget)
            {
                use (level - 1);
                return true;
            }
        }
        return false;
    }
}
