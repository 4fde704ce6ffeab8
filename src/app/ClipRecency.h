#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace GM
{
    /** When each cached clip was last asked for, as a count of uses: the cache
        drops the least recently used clip first. Message thread. */
    class ClipRecency
    {
    public:
        /** The clip of this song id was just asked for. */
        void touch (int songId) { lastUse[songId] = ++uses; }

        void forget (int songId) { lastUse.erase (songId); }

        /** Larger is more recent; 0 for a clip never asked for. */
        juce::int64 of (int songId) const
        {
            const auto found = lastUse.find (songId);
            return found != lastUse.end() ? found->second : 0;
        }

    private:
        std::map<int, juce::int64> lastUse;
        juce::int64 uses = 0;
    };
}
