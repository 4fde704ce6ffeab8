#pragma once

#include "app/SongDecoder.h"

#include <map>
#include <optional>

namespace GM
{
    /** The song decodes on their way, one per song id: each has a token, and
        whether it already came back once for want of room. Starting another
        decode for a song supersedes the one before, whose result is then
        stale and dropped. Message thread. */
    class DecodeTickets
    {
    public:
        /** A ticket for a new decode of songId, replacing any; returns its token. */
        juce::uint64 issue (int songId, bool retried);

        /** Takes songId's ticket when token is its current one and says whether
            that decode was already a retry; none for a stale result. */
        std::optional<bool> redeem (int songId, juce::uint64 token);

    private:
        struct Ticket
        {
            juce::uint64 token = 0;
            bool retried = false;
        };

        std::map<int, Ticket> tickets;
        juce::uint64 lastToken = 0;

        JUCE_LEAK_DETECTOR (DecodeTickets)
    };

    /** What a current decode's result leads to. */
    enum class AfterDecode
    {
        decodeAgain,    // the output's rate changed meanwhile: the clip would play at the wrong pitch
        retryIfRoom,    // other songs held the budget: make room, and decode once more if it then fits
        finish          // hand the clip to the waiters, or say why there is none
    };

    /** wanted: the song is still in the playlist and someone waits for its
        clip; fitsRate: a decoded clip suits the output's current rate. */
    AfterDecode afterDecode (DecodedSong::Outcome outcome, bool wanted, bool fitsRate, bool retried);
}
