#include "app/Jobs.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

// The controller's pools at its end: every job but a kept one (a save) is
// stopped first, so that a kept job queued behind a job that could only end
// by the message thread still runs, and the wait for kept jobs ends whether
// they ran or were dropped.

namespace
{
    TEST (JobsThreads, AKeptJobQueuedBehindAStuckJobRunsOnceTheOthersAreStopped)
    {
        GM::Jobs jobs;
        std::atomic<bool> firstRunning { false }, keptRan { false }, laterRan { false };

        // Ends only when asked to stop, as an import waiting for hand-overs does.
        jobs.pool().addJob ([&]
        {
            firstRunning = true;
            while (! GM::Jobs::shouldStop())
                juce::Thread::sleep (1);
        });
        jobs.addKept ([&] { keptRan = true; });
        jobs.pool().addJob ([&] { laterRan = true; });
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return firstRunning.load(); }, 60000));

        jobs.stopAllButKept ({});
        jobs.waitForKept();

        EXPECT_TRUE (keptRan.load());
        jobs.stop ({});
        EXPECT_FALSE (laterRan.load()) << "a job queued behind the kept one is stopped too";
    }

    TEST (JobsThreads, TheWaitForKeptJobsEndsWhenTheyAreDroppedUnrun)
    {
        GM::Jobs jobs;
        std::atomic<bool> keptRan { false };
        GM::Test::BusyPoolJob busy (jobs.pool());
        ASSERT_TRUE (busy.started());
        jobs.addKept ([&] { keptRan = true; });

        busy.release();
        jobs.waitForKept();
        EXPECT_TRUE (keptRan.load());

        // Dropped from the queue before it ran: the wait ends all the same.
        keptRan = false;
        GM::Test::BusyPoolJob again (jobs.pool());
        ASSERT_TRUE (again.started());
        jobs.addKept ([&] { keptRan = true; });
        jobs.pool().removeAllJobs (false, 0);
        jobs.waitForKept();
        EXPECT_FALSE (keptRan.load());
    }
}
