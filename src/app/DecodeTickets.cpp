#include "app/DecodeTickets.h"
#include "show/UnicodeText.h"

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

        if (wanted && outcome == Outcome::noRoom && ! retried)
            return AfterDecode::retryIfRoom;

        return AfterDecode::finish;
    }

    juce::String decodeFailureLine (DecodedSong::Outcome outcome, const juce::String& songName)
    {
        using Outcome = DecodedSong::Outcome;
        const auto name = upperCase (songName);

        switch (outcome)
        {
            case Outcome::decoded:
            case Outcome::stopped:  return {};
            case Outcome::tooLong:  return name + " IS TOO LONG TO PLAY";
            case Outcome::noRoom:   return "NOT ENOUGH MEMORY TO PLAY " + name;
            case Outcome::unreadable:
            default:                return name + " COULD NOT BE PLAYED";
        }
    }
}
