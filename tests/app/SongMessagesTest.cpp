/*
 * Pins the exact wording, all in capitals, of the lines shown for a loop mode, for songs added and
 * for a failed decode, so a changed text has to be changed here too.
 */
#include "app/SongMessages.h"

#include <gtest/gtest.h>

// The playlist's status lines.

namespace
{
    using Outcome = GM::DecodedSong::Outcome;

    TEST (SongMessages, LoopModesSayWhatTheyPlay)
    {
        EXPECT_EQ (GM::loopModeMessage ("off"), "PLAYS THE LIST ONCE");
        EXPECT_EQ (GM::loopModeMessage ("song"), "REPEATS THE SONG");
        EXPECT_EQ (GM::loopModeMessage ("list"), "REPEATS THE WHOLE LIST");
    }

    TEST (SongMessages, SongsAddedAreCounted)
    {
        EXPECT_EQ (GM::songsAddedMessage (1), "1 SONG ADDED TO THE PLAYLIST");
        EXPECT_EQ (GM::songsAddedMessage (3), "3 SONGS ADDED TO THE PLAYLIST");
        EXPECT_EQ (GM::noSongsMessage(), "NO SONGS IN THERE");
    }

    TEST (SongMessages, ADecodeFailureNamesTheSongInCapitals)
    {
        // The title is put in capitals by the function itself, and the outcome decides whether it
        // opens or closes the sentence.
        EXPECT_EQ (GM::decodeFailureMessage (Outcome::tooLong, "Slow dance"), "SLOW DANCE IS TOO LONG TO PLAY");
        EXPECT_EQ (GM::decodeFailureMessage (Outcome::noRoom, "Slow dance"), "NOT ENOUGH MEMORY TO PLAY SLOW DANCE");
        EXPECT_EQ (GM::decodeFailureMessage (Outcome::unreadable, "Slow dance"), "SLOW DANCE COULD NOT BE PLAYED");
        // Stopping a decode or finishing it is no failure, so both give an empty text.
        EXPECT_TRUE (GM::decodeFailureMessage (Outcome::stopped, "Slow dance").isEmpty());
        EXPECT_TRUE (GM::decodeFailureMessage (Outcome::decoded, "Slow dance").isEmpty());
    }
}
