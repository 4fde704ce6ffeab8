#pragma once

#include "app/SongDecoder.h"

// The status lines about the playlist: songs added, the loop mode, and songs
// that could not be decoded.

namespace GM
{
    /** A song folder or drop that held no song. */
    juce::String noSongsMessage();

    /** How many songs went into the playlist. */
    juce::String songsAddedMessage (int count);

    /** What the status line says for a loop mode. */
    juce::String loopModeMessage (const juce::String& mode);

    /** The status line for a decode that gave no clip, naming the song as
        written (upper-cased here); empty for a decoded song or a stopped decode. */
    juce::String decodeFailureMessage (DecodedSong::Outcome outcome, const juce::String& songName);
}
