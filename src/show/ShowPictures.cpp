#include "show/Grading.h"
#include "show/Show.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GM
{
    namespace
    {
        /** The key of a picture in the caches: its shared pixel data. */
        const void* keyOf (const juce::Image& picture)
        {
            return picture.getPixelData();
        }

        /** Drops the entries of pictures that nothing outside the caches holds any
            more, so that the caches keep only pictures still in use however long the
            show runs. A picture counts as unheld when every reference to it belongs to
            the caches' bookkeeping: an entry's source, or a result that is its own
            source (a grade that changes nothing). A proxy stays held by its proxy
            entry, so its graded copy lives as long as the picture it was made from;
            dropping that picture's entry releases the proxy, which is why this repeats
            until nothing more goes. The caller holds cacheLock. */
        void dropUnheld (std::map<const void*, Show::Cached>& graded, std::map<const void*, Show::Proxy>& proxies)
        {
            std::map<const void*, int> ownReferences;
            const auto count = [&ownReferences] (const juce::Image& image, int delta)
            {
                if (const void* key = keyOf (image))
                    ownReferences[key] += delta;
            };
            for (const auto& entry : graded)
            {
                count (entry.second.source, 1);
                count (entry.second.graded, 1);
            }
            for (const auto& entry : proxies)
                count (entry.second.source, 1);
            const auto unheld = [&ownReferences] (const juce::Image& source)
            {
                return source.isNull() || source.getReferenceCount() <= ownReferences[keyOf (source)];
            };

            for (bool dropped = true; dropped;)
            {
                dropped = false;
                for (auto it = proxies.begin(); it != proxies.end();)
                {
                    if (! unheld (it->second.source))
                    {
                        ++it;
                        continue;
                    }
                    count (it->second.source, -1);
                    it = proxies.erase (it);
                    dropped = true;
                }
                for (auto it = graded.begin(); it != graded.end();)
                {
                    if (! unheld (it->second.source))
                    {
                        ++it;
                        continue;
                    }
                    count (it->second.source, -1);
                    count (it->second.graded, -1);
                    it = graded.erase (it);
                    dropped = true;
                }
            }
        }
    }

    namespace
    {
        std::int64_t bytesOf (const juce::Image& picture)
        {
            if (! picture.isValid())
                return 0;
            const int stride = picture.getFormat() == juce::Image::RGB ? 3 : picture.getFormat() == juce::Image::ARGB ? 4 : 1;
            return (std::int64_t) picture.getWidth() * picture.getHeight() * stride;
        }

        /** Drops the graded copies used longest ago, other than keep's, while the
            copies of their own take more than the budget. A grade that changes
            nothing gives back its source: such an entry costs nothing. The caller
            holds cacheLock. */
        void keepWithinBudget (std::map<const void*, Show::Cached>& graded, const void* keep, std::int64_t budget)
        {
            std::int64_t total = 0;
            std::vector<std::pair<std::uint64_t, const void*>> byAge;
            for (const auto& [key, entry] : graded)
            {
                if (keyOf (entry.graded) == keyOf (entry.source))
                    continue;
                total += bytesOf (entry.graded);
                if (key != keep)
                    byAge.emplace_back (entry.used, key);
            }
            if (total <= budget)
                return;
            std::sort (byAge.begin(), byAge.end());
            for (const auto& [used, key] : byAge)
            {
                if (total <= budget)
                    break;
                const auto it = graded.find (key);
                total -= bytesOf (it->second.graded);
                graded.erase (it);
            }
        }
    }

    juce::Image Show::graded (const juce::Image& picture) const
    {
        return graded (picture, Grade (grade));
    }

    juce::Image Show::graded (const juce::Image& picture, const Grade& gradeToUse) const
    {
        if (picture.isNull())
            return {};

        const void* key = keyOf (picture);
        {
            const std::lock_guard<std::mutex> lock (cacheLock);
            const auto it = gradedCache.find (key);
            if (it != gradedCache.end() && it->second.graded.isValid()
                && sameGrade (it->second.grade, gradeToUse) && keyOf (it->second.source) == key)
            {
                it->second.used = ++cacheClock;
                return it->second.graded;
            }
        }

        // Graded outside the lock, so that a long grade on the job pool never holds up
        // the message thread's hits. Two threads missing at once both grade; the later
        // write stands.
        const juce::Image result = gradeImage (picture, gradeToUse);

        const std::lock_guard<std::mutex> lock (cacheLock);
        dropUnheld (gradedCache, proxyCache);
        auto& entry = gradedCache[key];
        entry.graded = result;
        entry.source = picture;
        entry.grade = gradeToUse;
        entry.used = ++cacheClock;
        keepWithinBudget (gradedCache, key, gradedBudgetBytes);
        return result;
    }

    juce::Image Show::gradedIfReady (const juce::Image& picture) const
    {
        if (picture.isNull() || grade.isOriginal())
            return picture;

        const void* key = keyOf (picture);
        const std::lock_guard<std::mutex> lock (cacheLock);
        const auto it = gradedCache.find (key);
        if (it != gradedCache.end() && it->second.graded.isValid()
            && sameGrade (it->second.grade, grade) && keyOf (it->second.source) == key)
        {
            it->second.used = ++cacheClock;
            return it->second.graded;
        }
        return {};
    }

    namespace
    {
        constexpr int proxyWidth = 1280;
    }

    juce::Image Show::proxyIfReady (const juce::Image& picture) const
    {
        if (picture.isNull() || picture.getWidth() <= proxyWidth)
            return picture;

        // The lock is for the job pool's grading, which may drop proxies too.
        const void* key = keyOf (picture);
        const std::lock_guard<std::mutex> lock (cacheLock);
        const auto it = proxyCache.find (key);
        if (it != proxyCache.end() && it->second.copy.isValid() && keyOf (it->second.source) == key)
            return it->second.copy;
        return {};
    }

    juce::Image Show::proxyOf (const juce::Image& picture) const
    {
        // Narrow pictures, and those whose copy is kept, need no scaling.
        if (auto ready = proxyIfReady (picture); ready.isValid() || picture.isNull())
            return ready;
        const void* key = keyOf (picture);

        const int height = std::max (1, (int) std::round ((double) picture.getHeight() * proxyWidth / picture.getWidth()));
        const juce::Image copy = picture.rescaled (proxyWidth, height, juce::Graphics::highResamplingQuality);

        const std::lock_guard<std::mutex> lock (cacheLock);
        dropUnheld (gradedCache, proxyCache);
        auto& entry = proxyCache[key];
        entry.copy = copy;
        entry.source = picture;
        return copy;
    }
}
