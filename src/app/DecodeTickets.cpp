/*
 * Pairs each song's decode with a token, so that a result overtaken by a newer decode is told
 * apart and dropped; afterDecode() then picks the next step for a current one.
 */
#include "app/DecodeTickets.h"

namespace GM
{
    juce::uint64 DecodeTickets::issue (int songId, bool retried)
    {
        tickets[songId] = { ++lastToken, retried };
        return lastToken;
    }

    std::optional<bool> DecodeTickets::redeem (int songId, juce::uint64 token)
    {
        const auto ticket = tickets.find (songId);

        if (ticket == tickets.end() || ticket->second.token != token)
            return std::nullopt;

        const bool retried = ticket->second.retried;
        tickets.erase (ticket);
        return retried;
    }

    AfterDecode afterDecode (DecodedSong::Outcome outcome, bool wanted, bool fitsRate, bool retried)
    {
        using Outcome = DecodedSong::Outcome;

        if (wanted && outcome == Outcome::decoded && ! fitsRate)
            return AfterDecode::decodeAgain;

        // A retry that again finds no room falls through to finish, so it cannot loop.
        if (wanted && outcome == Outcome::noRoom && ! retried)
            return AfterDecode::retryIfRoom;

        return AfterDecode::finish;
    }
}
