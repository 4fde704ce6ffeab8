/*
 * Wording for the playlist's status line, each text built from the arguments alone.
 */
#include "app/SongMessages.h"
#include "show/UnicodeText.h"

namespace GM
{
    juce::String noSongsMessage()
    {
        return "NO SONGS IN THERE";
    }

    juce::String songsAddedMessage (int count)
    {
        return juce::String (count) + (count == 1 ? " SONG" : " SONGS") + " ADDED TO THE PLAYLIST";
    }

    juce::String loopModeMessage (const juce::String& mode)
    {
        // "off" and "song" are matched exactly; "list" and whatever else comes in get the last
        // text.
        if (mode == "off")
            return "PLAYS THE LIST ONCE";
        if (mode == "song")
            return "REPEATS THE SONG";
        return "REPEATS THE WHOLE LIST";
    }

    juce::String decodeFailureMessage (DecodedSong::Outcome outcome, const juce::String& songName)
    {
        using Outcome = DecodedSong::Outcome;
        const auto name = upperCase (songName);

        switch (outcome)
        {
            case Outcome::decoded:
            // An empty string means there is nothing to report, so a caller can tell these two
            // from the failures.
            case Outcome::stopped:  return {};
            case Outcome::tooLong:  return name + " IS TOO LONG TO PLAY";
            case Outcome::noRoom:   return "NOT ENOUGH MEMORY TO PLAY " + name;
            case Outcome::unreadable:
            // The default shares the unreadable text, so an outcome without a case of its own
            // still gives a message.
            default:                return name + " COULD NOT BE PLAYED";
        }
    }
}
