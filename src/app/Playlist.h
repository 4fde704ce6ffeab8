#pragma once

#include "app/ClipCache.h"
#include "app/ClipRecency.h"
#include "app/DecodeTickets.h"
#include "app/SongDecoder.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace GM
{
    /** The controller's bookkeeping of the songs' decoded clips: who waits for
        a clip, the decodes on their way, the byte budget the clips share, which
        clip was used last, and which request to play or prepare a song is the
        latest. The clips themselves are the music player's; this part says
        which of them go. Message thread. */
    class Playlist
    {
    public:
        using Clips = std::map<int, std::shared_ptr<const Clip>>;
        using ClipUser = std::function<void (std::shared_ptr<const Clip>)>;

        Playlist() = default;

        //==============================================================================
        // Who waits for each song's clip, by song id, in the order they asked.
        const std::map<int, std::vector<ClipUser>>& waiters() const { return waiting; }
        void waitFor (int songId, ClipUser then) { waiting[songId].push_back (std::move (then)); }
        bool waitedFor (int songId) const { return waiting.count (songId) > 0; }

        /** Those who wait for songId's clip, who then no longer wait. */
        std::vector<ClipUser> takeWaiters (int songId);

        /** Nobody waits for songId's clip any more: it will not come. */
        void forgetWaiters (int songId) { waiting.erase (songId); }

        //==============================================================================
        // Requests: a request answered after a newer one does nothing.

        /** A request to play a song: older requests to play or to prepare the
            next song are no longer wanted. Its token. */
        juce::uint64 playAsked() { ++nextRequest; return ++playRequest; }
        bool playIsLatest (juce::uint64 token) const { return token == playRequest; }

        /** A request to prepare the next song. Its token. */
        juce::uint64 nextAsked() { return ++nextRequest; }
        bool nextIsLatest (juce::uint64 token) const { return token == nextRequest; }

        /** The next song is chosen again: a preparation still on its way prepares nothing. */
        void nextDropped() { ++nextRequest; }

        //==============================================================================
        // Decodes (DecodeTickets.h).
        juce::uint64 decodeStarts (int songId, bool retried) { return tickets.issue (songId, retried); }
        std::optional<bool> decodeEnds (int songId, juce::uint64 token) { return tickets.redeem (songId, token); }

        //==============================================================================
        // The clips.

        /** The bytes of decoded audio alive at once, shared with the decodes. */
        const std::shared_ptr<ClipBudget>& budget() const { return clipBudget; }
        void setBudget (std::shared_ptr<ClipBudget> b) { clipBudget = std::move (b); }

        /** songId's clip was just used. */
        void used (int songId) { recency.touch (songId); }

        /** Drops songId's clip from clips. */
        void drop (Clips& clips, int songId);

        /** The cached clips as the eviction rules see them; active: the song ids on a deck. */
        std::vector<CachedClip> cached (const Clips& clips, const std::vector<int>& active) const;

        /** Drops the least recently used clips not in use until bytes more fit the budget. */
        void makeRoom (Clips& clips, const std::vector<int>& active, juce::int64 bytes);

        /** The timer step's trim of idle clips (ClipCache.h). */
        void trim (Clips& clips, const std::vector<int>& active);

    private:
        std::map<int, std::vector<ClipUser>> waiting;
        DecodeTickets tickets;
        std::shared_ptr<ClipBudget> clipBudget = std::make_shared<ClipBudget>();
        ClipRecency recency;
        /** Raised by every request to play a song: an older request's clip that
            arrives later plays nothing. */
        juce::uint64 playRequest = 0;
        /** Raised whenever the next song is asked for again or the prepared one is
            dropped: an older preparation that arrives later prepares nothing. */
        juce::uint64 nextRequest = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Playlist)
    };
}
