/*
 * Works out playlist indexes from indexes and a count alone; no playlist is read or changed here,
 * so the caller applies the results. -1 stands for "no song" both going in and coming out.
 */
#include "app/SongRules.h"

#include <algorithm>
#include <numeric>

namespace GM
{
    int nextSongIndex (int playing, int count, const juce::String& loopMode)
    {
        if (count <= 0 || playing < 0)
            return -1;
        if (loopMode == "song")
            return playing < count ? playing : -1;

        // In "list" mode an index past the end also wraps: 7 in a list of 5 gives 0.
        const int next = playing + 1;
        if (next < count)
            return next;
        return loopMode == "list" ? 0 : -1;
    }

    int previousSongIndex (int playing, int count)
    {
        if (count <= 0)
            return -1;
        if (playing < 0 || playing >= count)
            return count - 1;
        // Adding count first keeps the remainder from going negative: 0 of 5 gives 4.
        return (playing + count - 1) % count;
    }

    juce::String nextLoopMode (const juce::String& mode)
    {
        if (mode == "off")
            return "song";
        if (mode == "song")
            return "list";
        return "off";
    }

    SongMarks marksAfterRemove (int removed, SongMarks before, int newCount)
    {
        SongMarks after = before;
        // Playing 3 with 1 removed gives 2; playing 4, itself removed from 5 songs, falls off the
        // end and gives 3.
        if (before.playing > removed || before.playing >= newCount)
            after.playing = newCount > 0 ? std::max (before.playing - 1, 0) : -1;
        if (before.selected >= newCount)
            after.selected = newCount - 1;
        return after;
    }

    bool songMoveIsValid (int from, int to, int count)
    {
        return from >= 0 && from < count && to >= 0 && to < count && from != to;
    }

    SongMarks marksAfterMove (int from, int to, SongMarks before, int count)
    {
        // Follow each mark as the move carries its song along.
        std::vector<int> order ((size_t) count);
        // order[place] holds a song's old index. Moving 0 to 2 among four songs gives 1, 2, 0, 3,
        // so a mark on 0 lands on 2.
        std::iota (order.begin(), order.end(), 0);
        moveItem (order, from, to);

        const auto placeOf = [&] (int index) {
            if (index < 0 || index >= count)
                return -1;
            return (int) (std::find (order.begin(), order.end(), index) - order.begin());
        };
        return { placeOf (before.playing), placeOf (before.selected) };
    }
}
