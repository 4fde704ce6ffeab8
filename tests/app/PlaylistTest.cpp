/*
 * Checks the bookkeeping a playlist does around clips: callbacks queued per song, tickets that
 * tell whether a request is still current, and eviction by recency under a byte budget. The clip
 * map lives outside the playlist and is passed to makeRoom and trim, which erase from it, while
 * recency and budget stay inside. A clip is therefore reserved, stored and marked used before
 * either call.
 */
#include "app/Playlist.h"

#include <gtest/gtest.h>

// The playlist's clip bookkeeping, reached without a controller.

namespace
{
    /** Clips of 1000 frames (4000 bytes) each, counted against the playlist's budget. */
    struct PlaylistClips : ::testing::Test
    {
        void add (int id)
        {
            auto clip = std::make_unique<GM::Clip>();
            clip->setFrames (1000);
            // The amount reserved must match the one given to budgetedClip below. A failed
            // assertion returns from add() alone, leaving the clip unstored.
            ASSERT_TRUE (playlist.budget()->reserve (4000));
            clips[id] = GM::budgetedClip (std::move (clip), 4000, playlist.budget());
            playlist.used (id);
        }

        std::vector<int> ids() const
        {
            std::vector<int> result;
            for (const auto& entry : clips)
                result.push_back (entry.first);
            return result;
        }

        GM::Playlist playlist;
        GM::Playlist::Clips clips;
    };

    TEST (PlaylistWaiters, TheWaitersOfASongAreTakenOnceInTheOrderTheyAsked)
    {
        GM::Playlist playlist;
        std::vector<int> called;
        playlist.waitFor (5, [&] (auto) { called.push_back (1); });
        playlist.waitFor (5, [&] (auto) { called.push_back (2); });
        playlist.waitFor (6, [&] (auto) { called.push_back (3); });
        EXPECT_TRUE (playlist.waitedFor (5));

        for (auto& waiter : playlist.takeWaiters (5))
            waiter (nullptr);
        EXPECT_EQ (called, (std::vector<int> { 1, 2 }));
        EXPECT_FALSE (playlist.waitedFor (5));
        EXPECT_TRUE (playlist.takeWaiters (5).empty()) << "taken once";
        EXPECT_TRUE (playlist.takeWaiters (7).empty()) << "nobody waited";

        playlist.forgetWaiters (6);
        EXPECT_TRUE (playlist.waiters().empty());
        EXPECT_EQ (called.size(), 2u) << "forgotten waiters are never called";
    }

    TEST (PlaylistRequests, OnlyTheLatestRequestCounts)
    {
        GM::Playlist playlist;
        const auto play = playlist.playAsked();
        // Asked after the play, since asking to play makes an earlier next ticket stale, as the
        // end of this test shows.
        const auto next = playlist.nextAsked();
        EXPECT_TRUE (playlist.playIsLatest (play));
        EXPECT_TRUE (playlist.nextIsLatest (next));

        playlist.nextDropped();
        EXPECT_FALSE (playlist.nextIsLatest (next)) << "the next song is chosen again";
        EXPECT_TRUE (playlist.playIsLatest (play));

        const auto next2 = playlist.nextAsked();
        const auto play2 = playlist.playAsked();
        EXPECT_FALSE (playlist.playIsLatest (play));
        EXPECT_TRUE (playlist.playIsLatest (play2));
        EXPECT_FALSE (playlist.nextIsLatest (next2)) << "playing a song drops the next one prepared for the old";
    }

    TEST_F (PlaylistClips, RoomIsMadeFromTheLeastRecentlyUsedClipsNobodyNeeds)
    {
        // Set before any add(), which reserves from the current budget; four clips of 4000 fill it
        // exactly.
        playlist.setBudget (std::make_shared<GM::ClipBudget> (16000));
        for (int id = 1; id <= 4; ++id)
            add (id);
        playlist.used (1);                       // 2 is now the least recent
        playlist.waitFor (3, {});                // someone waits for 3

        // Recency now runs 2, 3, 4, 1. Freeing 8000 of the full 16000 takes two clips, and
        // skipping 2 and 3 leaves 4 and 1.
        playlist.makeRoom (clips, { 2 }, 8000);  // 2 is on a deck
        EXPECT_EQ (ids(), (std::vector<int> { 2, 3 })) << "4 then 1 go; the deck's and the awaited stay";
        EXPECT_EQ (playlist.budget()->used(), 8000);
    }

    TEST_F (PlaylistClips, TheTrimKeepsAFewIdleClipsAndDropsTheRestPastFour)
    {
        for (int id = 1; id <= 3; ++id)
            add (id);
        playlist.trim (clips, {});
        EXPECT_EQ (ids(), (std::vector<int> { 1, 2, 3 }));

        add (4);
        // The fourth clip tips the trim, and all three idle ones go, not just the oldest.
        playlist.trim (clips, { 4 });
        EXPECT_EQ (ids(), (std::vector<int> { 4 }));
        // Clip 4 was marked by the fourth used() call, so its stamp is 4; trimming does not
        // renumber it.
        EXPECT_EQ (playlist.cached (clips, {}).front().lastUse, 4) << "the recency of the kept clip stays";
    }
}
