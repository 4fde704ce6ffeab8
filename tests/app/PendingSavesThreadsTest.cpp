#include "app/PendingSaves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The record of saves under way that a quit waits on from any thread: the
// wait ends only when the job lets go of its save, a job dropped unrun counts
// out with nothing to say, and each save's line is said once, by whoever
// takes it first.

namespace
{
    TEST (PendingSavesThreads, AWaitOnAnotherThreadEndsOnlyWhenTheJobLetsGoOfItsSave)
    {
        auto saves = std::make_shared<GM::PendingSaves>();
        auto save = saves->queue ("Gig");
        std::atomic<bool> jobDone { false }, waitEnded { false }, endedAfterJob { false };

        std::thread waiter ([&]
        {
            saves->waitUntilNone();
            endedAfterJob = jobDone.load();
            waitEnded = true;
        });
        std::thread job ([&, save = std::move (save)]() mutable
        {
            EXPECT_FALSE (saves->waitUntilNone (50)) << "a queued save is under way";
            save->ended ("SAVED GIG");
            EXPECT_FALSE (saves->waitUntilNone (50)) << "the save has its line, but its job still holds it";
            jobDone = true;
            save.reset();
        });
        job.join();
        waiter.join();

        EXPECT_TRUE (waitEnded.load());
        EXPECT_TRUE (endedAfterJob.load()) << "the wait ended before the save was written";
        EXPECT_EQ (saves->underWay(), "Gig") << "its line is not said yet";
        EXPECT_EQ (saves->takeUnsaid().joinIntoString ("|"), "SAVED GIG");
        EXPECT_EQ (saves->underWay(), "");
    }

    TEST (PendingSavesThreads, ADroppedSaveCountsOutAndEveryLineIsSaidOnce)
    {
        auto saves = std::make_shared<GM::PendingSaves>();
        saves->queue ("Dropped");   // its job went unrun
        EXPECT_TRUE (saves->waitUntilNone (0));
        EXPECT_EQ (saves->underWay(), "");

        auto first = saves->queue ("First"), second = saves->queue ("Second");
        const int firstId = first->id(), secondId = second->id();
        first->ended ("SAVED FIRST");
        second->ended ("SAVED SECOND");

        // The hand-back of the first takes its line while its job still holds it.
        EXPECT_EQ (saves->take (firstId), "SAVED FIRST");
        first.reset();
        EXPECT_EQ (saves->take (firstId), "");

        // The second's is taken by a quit before its hand-back runs.
        second.reset();
        std::atomic<int> linesTaken { 0 };
        std::thread quit ([&] { linesTaken += saves->takeUnsaid().size(); });
        std::thread handBack ([&] { linesTaken += saves->take (secondId).isNotEmpty() ? 1 : 0; });
        quit.join();
        handBack.join();
        EXPECT_EQ (linesTaken.load(), 1);
        EXPECT_EQ (saves->underWay(), "");
    }
}
