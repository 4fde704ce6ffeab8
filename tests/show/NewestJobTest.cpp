#include "show/NewestJob.h"
#include "show/HeldDecode.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Work for the newest request only: the jobs that run, the results that land
// on the message thread, and that an older result never lands after a newer.

namespace
{
    /** A NewestJob whose jobs return a 1 x 1 picture with their number in its
        red channel and note that they ran; job 1 waits for the gate, job 9 for a gate of its own. */
    struct Rig
    {
        Rig()
            : job ([this] (GM::NewestJob::Pictures p, std::uint64_t) { landed.push_back (p.front().getPixelAt (0, 0).getRed()); })
        {
        }

        void ask (int n, bool here = false)
        {
            // Notes when the job goes, whether it ran or was dropped.
            auto note = std::shared_ptr<int> (new int (n), [this] (int* k) { gone |= 1 << *k; delete k; });
            job.ask ([this, n, note]
            {
                if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                    ranHere.push_back (n);
                if (n == 1)
                    started = true;
                if (n == 9)
                    startedNine = true;
                if (n == 1)
                    while (! open.load())
                        std::this_thread::yield();
                if (n == 9)
                    while (! openNine.load())
                        std::this_thread::yield();
                {
                    const std::lock_guard<std::mutex> hold (lock);
                    ran.push_back (n);
                }
                juce::Image picture (juce::Image::RGB, 1, 1, false);
                picture.setPixelAt (0, 0, juce::Colour ((juce::uint8) n, 0, 0));
                return GM::NewestJob::Pictures { picture };
            }, here);
        }

        std::vector<int> hasRun()
        {
            const std::lock_guard<std::mutex> hold (lock);
            return ran;
        }

        /** Asks for job 1 and waits until the helper runs it. */
        void askFirst()
        {
            ask (1);
            while (! started.load())
                std::this_thread::yield();
        }

        /** Whether job n has gone (run to its end or dropped). */
        bool hasGone (int n) const { return (gone.load() & (1 << n)) != 0; }

        std::atomic<bool> started { false };
        std::atomic<bool> open { false };
        std::atomic<bool> startedNine { false };    // job 9 waits for a gate of its own
        std::atomic<bool> openNine { false };
        std::atomic<int> gone { 0 };                // a bit for every job gone
        std::mutex lock;
        std::vector<int> ran;       // guarded by lock
        std::vector<int> landed;
        std::vector<int> ranHere;   // jobs run on the message thread
        GM::NewestJob job;          // last: stops before what its jobs touch goes
    };

    TEST (NewestJobThreads, QuickRequestsRunTheOneRunningAndTheLast)
    {
        Rig rig;
        rig.askFirst();
        for (int n = 2; n <= 6; ++n)
            rig.ask (n);
        EXPECT_TRUE (rig.job.busy());

        rig.open = true;
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return ! rig.job.busy(); }));
        EXPECT_EQ (rig.hasRun(), (std::vector<int> { 1, 6 })) << "the requests in between were replaced";
        ASSERT_FALSE (rig.landed.empty());
        EXPECT_EQ (rig.landed.back(), 6);
        EXPECT_TRUE (std::is_sorted (rig.landed.begin(), rig.landed.end()));
    }

    TEST (NewestJobThreads, AResultNotYetLandedMakesWayForANewerOne)
    {
        Rig rig;
        rig.open = true;

        // Both run before the message loop hands anything over: the older may
        // land first or not at all, never after the newer.
        rig.ask (1);
        while (rig.hasRun().size() < 1)
            std::this_thread::yield();
        rig.ask (2);
        while (rig.hasRun().size() < 2)
            std::this_thread::yield();

        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return ! rig.job.busy(); }));
        ASSERT_FALSE (rig.landed.empty());
        EXPECT_EQ (rig.landed.back(), 2);
        EXPECT_TRUE (std::is_sorted (rig.landed.begin(), rig.landed.end()));
    }

    TEST (NewestJobThreads, NothingAskedBeforeASupersedeLands)
    {
        Rig rig;
        rig.askFirst();
        rig.ask (2);
        rig.job.supersede();
        EXPECT_FALSE (rig.job.busy());

        // Job 9 starts once job 1's result is on its way to the message
        // thread; a message sent after that arrives after it.
        rig.open = true;
        rig.ask (9);
        while (! rig.startedNine.load())
            std::this_thread::yield();
        bool after = false;
        juce::MessageManager::callAsync ([&after] { after = true; });
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return after; }));
        EXPECT_EQ (rig.hasRun(), (std::vector<int> { 1 })) << "the waiting job was dropped";
        EXPECT_TRUE (rig.landed.empty());

        // A request after it lands as usual.
        rig.openNine = true;
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return ! rig.job.busy(); }));
        EXPECT_EQ (rig.hasRun(), (std::vector<int> { 1, 9 }));
        EXPECT_EQ (rig.landed, (std::vector<int> { 9 }));
    }

    TEST (NewestJobThreads, AJobAskedHereRunsOnThisThreadAfterTheRunningOneAndLandsLast)
    {
        Rig rig;
        rig.askFirst();
        rig.ask (2);

        // Job 1 still runs on the helper: the job asked here waits for it, as
        // both may use the same caches. The gate opens from a third thread
        // once the job asked here has dropped the waiting one.
        std::thread opener ([&] {
            while (! rig.hasGone (2))
                std::this_thread::yield();
            rig.open = true;
        });
        rig.ask (3, true);
        opener.join();

        EXPECT_EQ (rig.hasRun(), (std::vector<int> { 1, 3 })) << "the waiting job was dropped";
        EXPECT_EQ (rig.ranHere, (std::vector<int> { 3 }));
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return ! rig.job.busy(); }));
        EXPECT_EQ (rig.landed, (std::vector<int> { 3 })) << "the older result never lands after it";

        // The helper takes the next request as before.
        rig.ask (4);
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return ! rig.job.busy(); }));
        EXPECT_EQ (rig.landed.back(), 4);
        EXPECT_EQ (rig.ranHere, (std::vector<int> { 3 }));
    }

    TEST (NewestJobThreads, TheViewGoingDuringALongDecodeWaitsForNeitherItNorItsGateAndNothingLands)
    {
        // The job decodes through a cache whose decode looks at no stop request
        // (as some picture libraries do) until the test lets it go, and then
        // uses the view's owner through the gate.
        GM::Test::TempFolder folder;
        const auto file = folder.file ("long.pdf");
        ASSERT_TRUE (file.replaceWithText ("stand-in"));
        GM::Test::HeldDecode decode (GM::Test::solidImage (40, 30, juce::Colours::red));
        const auto source = decode.cache->sourceFor (file);

        auto landed = std::make_shared<std::atomic<int>> (0);
        auto gate = std::make_shared<std::atomic<int>> (0);     // 1: it went through, 2: it was shut
        auto job = std::make_unique<GM::NewestJob> ([landed] (GM::NewestJob::Pictures, std::uint64_t) { ++*landed; });
        job->ask ([source, gate] (const GM::NewestJob::Gate& way)
        {
            auto picture = source->picture();
            *gate = way.enter ([] {}) ? 1 : 2;
            return GM::NewestJob::Pictures { picture };
        });
        ASSERT_TRUE (decode.started());

        job.reset();    // the view goes
        EXPECT_EQ (decode.decodesReturned(), 0) << "gone without waiting for the decode";
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return decode.stopSeen(); })) << "the decode was asked to stop";

        decode.release();
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return gate->load() != 0; }));
        EXPECT_EQ (gate->load(), 2) << "nothing the view's owner keeps is used once the view has gone";
        GM::Test::deliverPosted();
        EXPECT_EQ (landed->load(), 0);
    }
}
