/*
 * Keeps decoded audio under a byte limit and chooses which cached clips to give up. Bytes are
 * reserved first, then handed to budgetedClip, which ties their return to the clip's last
 * reference. The eviction and trim functions only return ids; dropping those clips is up to the
 * caller.
 */
#include "app/ClipCache.h"

#include <algorithm>
#include <cmath>

namespace GM
{
    bool ClipBudget::reserve (juce::int64 bytes)
    {
        if (bytes < 0)
            return false;
        auto now = inUse.load();
        do
        {
            // Compares with the room left, as now + bytes could overflow. With limit 100 and 70
            // taken, 40 is refused because only 30 remain. A failed exchange reloads now, so this
            // check runs again on the fresh value.
            if (bytes > limit - now)
                return false;
        } while (! inUse.compare_exchange_weak (now, now + bytes));
        return true;
    }

    void ClipBudget::release (juce::int64 bytes)
    {
        // Nothing is checked here, so each successful reserve must be matched by one release of
        // the same size.
        inUse -= bytes;
    }

    std::shared_ptr<const Clip> budgetedClip (std::unique_ptr<Clip> clip, juce::int64 bytes,
                                              std::shared_ptr<ClipBudget> budget)
    {
        if (clip == nullptr)
        {
            // A failed decode still holds its reservation, which would otherwise stay taken.
            budget->release (bytes);
            return {};
        }
        // The deleter holds its own reference to the budget, so the budget outlives the clip. It
        // deletes before releasing, so the bytes count until the memory is gone.
        return std::shared_ptr<const Clip> (clip.release(), [bytes, budget = std::move (budget)] (const Clip* c) {
            delete c;
            budget->release (bytes);
        });
    }

    bool clipFitsRate (const Clip& clip, double outputRate)
    {
        return std::abs (clip.sampleRate - outputRate) < 0.5;
    }

    std::vector<int> clipsToEvict (std::vector<CachedClip> cached, juce::int64 used,
                                   juce::int64 limit, juce::int64 needed)
    {
        auto over = used + needed - limit;
        if (over <= 0)
            return {};

        cached.erase (std::remove_if (cached.begin(), cached.end(), [] (const CachedClip& c) { return c.inUse; }),
                      cached.end());
        // Stable, so clips with equal lastUse keep their given order.
        std::stable_sort (cached.begin(), cached.end(),
                          [] (const CachedClip& a, const CachedClip& b) { return a.lastUse < b.lastUse; });

        std::vector<int> ids;
        for (const auto& c : cached)
        {
            if (over <= 0)
                break;
            ids.push_back (c.id);
            // With used 90, needed 30 and limit 100, over is 20; idle clips of 15 and 10 bring it
            // to 5, then -5, so both go.
            over -= c.bytes;
        }
        if (over > 0)
            return {};
        return ids;
    }

    std::vector<int> clipsToTrim (const std::vector<CachedClip>& cached)
    {
        std::vector<int> ids;
        // Clips in use count towards the 4 but are not returned: 4 cached with 1 in use gives 3
        // ids.
        if (cached.size() < 4)
            return ids;
        for (const auto& c : cached)
            if (! c.inUse)
                ids.push_back (c.id);
        return ids;
    }
}
