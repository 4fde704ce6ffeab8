#pragma once

#include "show/Records.h"

#include <atomic>
#include <memory>
#include <vector>

// The bounds on decoded songs. Decoded audio is large (an hour of 16-bit stereo
// at 48 kHz is about 0.7 GB), so every clip is counted against one byte budget
// from before its samples are allocated until its last reference goes; a song
// that would not fit is refused instead of exhausting memory.

namespace GM
{
    /** The bytes of decoded audio alive at once, shared by the decode job (which
        reserves before it allocates) and every clip (which gives its bytes back
        when its last reference goes). Any thread. */
    class ClipBudget
    {
    public:
        /** 2 GiB in all; one song at most half of it, so that a song and the next
            one fit together even when both are a full hour at 48 kHz. */
        static constexpr juce::int64 defaultLimit = (juce::int64) 2 << 30;

        explicit ClipBudget (juce::int64 limitBytes = defaultLimit) : limit (limitBytes) {}

        /** Takes `bytes` from the budget; false (taking nothing) when they do not fit. */
        bool reserve (juce::int64 bytes);
        void release (juce::int64 bytes);

        juce::int64 used() const { return inUse.load(); }
        juce::int64 free() const { return limit - inUse.load(); }
        /** The largest single song accepted at all. */
        juce::int64 maxClip() const { return limit / 2; }

        const juce::int64 limit;

    private:
        std::atomic<juce::int64> inUse { 0 };
    };

    /** Bytes of a two-channel clip of `frames` frames. */
    constexpr juce::int64 clipBytes (juce::int64 frames) { return frames * 2 * (juce::int64) sizeof (std::int16_t); }

    /** Shares a decoded clip whose `bytes` were reserved from the budget; they go
        back when the last reference to the clip does. */
    std::shared_ptr<const Clip> budgetedClip (std::unique_ptr<Clip> clip, juce::int64 bytes,
                                              std::shared_ptr<ClipBudget> budget);

    /** A cached clip can be played at the output's rate when it was decoded for a
        rate within half a hertz of it. */
    bool clipFitsRate (const Clip& clip, double outputRate);

    /** One entry of the cache, as the eviction choice sees it. */
    struct CachedClip
    {
        int id = -1;
        juce::int64 bytes = 0;
        juce::int64 lastUse = 0;    // larger is more recent
        bool inUse = false;         // on a deck, or waited for
    };

    /** The cached clips to drop so that `needed` more bytes fit under `limit` when
        `used` are taken: clips not in use, least recently used first, only as many
        as it takes. Empty when nothing is needed, or when even dropping every clip
        not in use would not make room (then nothing is worth dropping). */
    std::vector<int> clipsToEvict (std::vector<CachedClip> cached, juce::int64 used,
                                   juce::int64 limit, juce::int64 needed);

    /** The timer step's trim: once the cache holds 4 clips or more, every clip
        not in use goes. */
    std::vector<int> clipsToTrim (const std::vector<CachedClip>& cached);
}
