/*
 * Keeps the callbacks that wait for clips and removes clips from the caller's map. Trimming and
 * making room work alike: take a snapshot of the cache, let the eviction rules name song ids, then
 * drop each id from the map and from the recency record together.
 */
#include "app/Playlist.h"

#include <algorithm>

namespace GM
{
    std::vector<Playlist::ClipUser> Playlist::takeWaiters (int songId)
    {
        std::vector<ClipUser> taken;
        if (auto found = waiting.find (songId); found != waiting.end())
        {
            taken = std::move (found->second);
            // The emptied list must go as well: waitedFor looks only for the key, so a leftover
            // entry would keep counting the clip as in use.
            waiting.erase (found);
        }
        return taken;
    }

    void Playlist::drop (Clips& clips, int songId)
    {
        clips.erase (songId);
        recency.forget (songId);
    }

    std::vector<CachedClip> Playlist::cached (const Clips& clips, const std::vector<int>& active) const
    {
        std::vector<CachedClip> result;
        for (const auto& [id, clip] : clips)
        {
            CachedClip c;
            c.id = id;
            // A null clip still gets an entry, with 0 bytes.
            c.bytes = clip != nullptr ? clipBytes (clip->frames()) : 0;
            c.lastUse = recency.of (id);
            c.inUse = std::find (active.begin(), active.end(), id) != active.end() || waitedFor (id);
            result.push_back (c);
        }
        return result;
    }

    void Playlist::makeRoom (Clips& clips, const std::vector<int>& active, juce::int64 bytes)
    {
        for (const int id : clipsToEvict (cached (clips, active), clipBudget->used(), clipBudget->limit, bytes))
            drop (clips, id);
    }

    void Playlist::trim (Clips& clips, const std::vector<int>& active)
    {
        for (const int id : clipsToTrim (cached (clips, active)))
            drop (clips, id);
    }
}
