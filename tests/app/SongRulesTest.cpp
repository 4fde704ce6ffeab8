#include "app/ClipCache.h"
#include "app/SongRules.h"

#include <gtest/gtest.h>

// The playlist's index rules and the clip cache's choices, as tables.

using namespace GM;

TEST (SongRules, NextSongByLoopMode)
{
    struct Case { const char* mode; int playing, count, next; };
    const Case cases[] = {
        { "off",  0, 3,  1 },   // not last: the one after
        { "song", 0, 3,  0 },
        { "list", 0, 3,  1 },
        { "off",  2, 3, -1 },   // last: the list ends
        { "song", 2, 3,  2 },
        { "list", 2, 3,  0 },   // last: back to the first
        { "list", 0, 1,  0 },
        { "off",  0, 1, -1 },
        { "list", -1, 3, -1 },  // nothing playing: nothing follows
        { "list", 0, 0, -1 },
        { "anything else", 2, 3, -1 },   // an unknown mode plays the list once
        { "song", 5, 3, -1 },   // a stale index
    };
    for (const auto& c : cases)
        EXPECT_EQ (nextSongIndex (c.playing, c.count, c.mode), c.next)
            << c.mode << " playing " << c.playing << " of " << c.count;
}

TEST (SongRules, PreviousSongWrapsToTheLast)
{
    struct Case { int playing, count, previous; };
    const Case cases[] = { { 1, 3, 0 }, { 0, 3, 2 }, { 2, 3, 1 }, { 0, 1, 0 }, { -1, 3, 2 }, { -1, 1, 0 }, { 7, 3, 2 }, { 0, 0, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (previousSongIndex (c.playing, c.count), c.previous) << c.playing << " of " << c.count;
}

TEST (SongRules, LoopModeCycles)
{
    EXPECT_EQ (nextLoopMode ("off"), "song");
    EXPECT_EQ (nextLoopMode ("song"), "list");
    EXPECT_EQ (nextLoopMode ("list"), "off");
    EXPECT_EQ (nextLoopMode ("odd"), "off");
}

TEST (SongRules, MarksAfterRemove)
{
    struct Case { int removed; SongMarks before; int newCount; SongMarks after; };
    const Case cases[] = {
        { 0, { 2, 2 }, 3, { 1, 2 } },   // an earlier song: same song plays; the selection index stays
        { 2, { 2, 1 }, 3, { 2, 1 } },   // the playing song: the mark stays on the one that moved up
        { 3, { 3, 3 }, 3, { 2, 2 } },   // the last song, playing and selected: both step back
        { 3, { 1, 0 }, 3, { 1, 0 } },   // a later song: nothing moves
        { 0, { 0, 0 }, 0, { -1, -1 } }, // the only song
        { 1, { -1, -1 }, 2, { -1, -1 } },
        { 0, { 0, 4 }, 3, { 0, 2 } },   // a stale selection falls back to the end
    };
    for (const auto& c : cases)
    {
        const auto got = marksAfterRemove (c.removed, c.before, c.newCount);
        EXPECT_EQ (got.playing, c.after.playing) << "removed " << c.removed << " playing " << c.before.playing;
        EXPECT_EQ (got.selected, c.after.selected) << "removed " << c.removed << " selected " << c.before.selected;
    }
}

TEST (SongRules, MarksFollowTheirSongsWhenMoved)
{
    struct Case { int from, to; SongMarks before; SongMarks after; };
    const Case cases[] = {
        { 0, 3, { 0, 1 }, { 3, 0 } },   // the playing song moves down; the selected one moves up past it
        { 3, 0, { 0, 3 }, { 1, 0 } },
        { 1, 2, { 0, 3 }, { 0, 3 } },   // marks outside the move stay
        { 2, 1, { 1, 2 }, { 2, 1 } },   // a swap of neighbours
        { 0, 1, { -1, 5 }, { -1, -1 } },// marks outside the list become -1
    };
    for (const auto& c : cases)
        EXPECT_EQ (marksAfterMove (c.from, c.to, c.before, 4), c.after) << c.from << " to " << c.to;

    EXPECT_TRUE (songMoveIsValid (0, 3, 4));
    for (auto [from, to] : { std::pair { 1, 1 }, { -1, 0 }, { 0, 4 }, { 4, 0 }, { 0, -1 } })
        EXPECT_FALSE (songMoveIsValid (from, to, 4)) << from << " to " << to;

    std::vector<int> items { 10, 11, 12, 13 };
    moveItem (items, 0, 2);
    EXPECT_EQ (items, (std::vector<int> { 11, 12, 10, 13 }));
    moveItem (items, 3, 0);
    EXPECT_EQ (items, (std::vector<int> { 13, 11, 12, 10 }));
}

TEST (ClipCache, EvictsTheLeastRecentlyUsedClipsNotInUseUntilThereIsRoom)
{
    const std::vector<CachedClip> cached {
        { 1, 300, 5, false },
        { 2, 300, 1, true },     // oldest, but playing
        { 3, 300, 2, false },
        { 4, 300, 9, false },
    };

    EXPECT_TRUE (clipsToEvict (cached, 1200, 2000, 800).empty()) << "room already";
    EXPECT_EQ (clipsToEvict (cached, 1200, 2000, 900), (std::vector<int> { 3 }));
    EXPECT_EQ (clipsToEvict (cached, 1200, 2000, 1400), (std::vector<int> { 3, 1 }));
    EXPECT_EQ (clipsToEvict (cached, 1200, 2000, 1700), (std::vector<int> { 3, 1, 4 }));
    EXPECT_TRUE (clipsToEvict (cached, 1200, 2000, 1800).empty()) << "only the clip in use would make room";
}

TEST (ClipCache, TrimKeepsOnlyClipsInUseOnceFourAreCached)
{
    std::vector<CachedClip> cached { { 1, 1, 0, true }, { 2, 1, 0, false }, { 3, 1, 0, false } };
    EXPECT_TRUE (clipsToTrim (cached).empty());
    cached.push_back ({ 4, 1, 0, true });
    EXPECT_EQ (clipsToTrim (cached), (std::vector<int> { 2, 3 }));
}

TEST (ClipCache, BudgetCountsEveryClipUntilItsLastReferenceGoes)
{
    auto budget = std::make_shared<ClipBudget> (1000);
    EXPECT_EQ (budget->maxClip(), 500);
    EXPECT_TRUE (budget->reserve (600));
    EXPECT_FALSE (budget->reserve (401));
    EXPECT_EQ (budget->used(), 600);

    auto clip = budgetedClip (std::make_unique<Clip>(), 600, budget);
    auto copy = clip;
    clip.reset();
    EXPECT_EQ (budget->used(), 600) << "a reference is left";
    copy.reset();
    EXPECT_EQ (budget->used(), 0);

    // A clip that outlives the owner of the budget still gives its bytes back safely.
    std::weak_ptr<ClipBudget> watch = budget;
    ASSERT_TRUE (budget->reserve (100));
    auto survivor = budgetedClip (std::make_unique<Clip>(), 100, std::move (budget));
    EXPECT_FALSE (watch.expired());
    survivor.reset();
    EXPECT_TRUE (watch.expired());

    Clip at48;
    at48.sampleRate = 48000.0;
    EXPECT_TRUE (clipFitsRate (at48, 48000.4));
    EXPECT_FALSE (clipFitsRate (at48, 48000.5));
    EXPECT_FALSE (clipFitsRate (at48, 44100.0));
}
