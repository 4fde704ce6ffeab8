#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The playlist's index rules, kept apart from the controller so that they can
// be checked on their own: which song follows by the loop mode, which song
// "previous" goes back to, and where the playing and selected marks land after
// a song is removed or moved.

namespace GM
{
    /** The playing and the selected song, as indexes into the playlist (-1 for none). */
    struct SongMarks
    {
        int playing = -1;
        int selected = -1;

        bool operator== (const SongMarks& o) const { return playing == o.playing && selected == o.selected; }
    };

    /** The song that follows `playing` in a list of `count` songs by the loop mode
        ("off", "song" or "list"); -1 when nothing follows (the list ends, or there
        is no playing song). */
    int nextSongIndex (int playing, int count, const juce::String& loopMode);

    /** The song that "previous" plays: the one before `playing`, the last one before
        the first. With no playing song (or a stale index) it is the last song. -1
        for an empty list. */
    int previousSongIndex (int playing, int count);

    /** The loop mode that follows `mode`: off, song, list, off again. */
    juce::String nextLoopMode (const juce::String& mode);

    /** The marks after removing song `removed` from a list that now holds `newCount`
        songs: a song removed before the playing one keeps the same song playing, when the
        playing song itself goes, the mark stays on the song now at its index,
        and the selection only moves back when it fell off the end. */
    SongMarks marksAfterRemove (int removed, SongMarks before, int newCount);

    /** The marks after moving the song at `from` to `to` in a list of `count` songs:
        both follow their songs. A mark outside the list becomes -1. Assumes the move
        is valid (see songMoveIsValid). */
    SongMarks marksAfterMove (int from, int to, SongMarks before, int count);

    /** A move the playlist accepts: both ends inside the list and not the same. */
    bool songMoveIsValid (int from, int to, int count);

    /** Moves one item so that it ends at index `to`. Assumes a valid move. */
    template <typename T>
    void moveItem (std::vector<T>& items, int from, int to)
    {
        auto item = std::move (items[(size_t) from]);
        items.erase (items.begin() + from);
        items.insert (items.begin() + to, std::move (item));
    }
}
