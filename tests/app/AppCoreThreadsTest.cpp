#include "AppCoreProbe.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// The controller's life without a display or sound: results handed back with
// later() run only while the controller exists, and its destruction stops the
// pool's jobs before anything they use goes away.

namespace
{
    using GM::Test::pumpMessages;

    TEST (AppCoreThreads, LaterRunsOnTheMessageThreadWhileAlive)
    {
        GM::Test::AppCoreProbe core { false };
        std::atomic<bool> ran { false };
        std::atomic<bool> onMessageThread { false };

        core.pool().addJob ([&]
        {
            core.later ([&]
            {
                onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                ran = true;
            });
        });

        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return ran.load(); }));
        EXPECT_TRUE (onMessageThread);
    }

    TEST (AppCoreThreads, ResultPostedBeforeDestructionNeverRunsAfterIt)
    {
        bool ran = false;
        auto freed = std::make_shared<int> (7);
        std::weak_ptr<int> watch = freed;

        {
            GM::Test::AppCoreProbe core { false };
            core.later ([&ran, data = std::move (freed)] { ran = *data == 7; });
        }

        pumpMessages (100);
        EXPECT_FALSE (ran);
        EXPECT_TRUE (watch.expired()) << "the dropped result keeps its data alive";
    }

    TEST (AppCoreThreads, JobFinishingAfterDestructionTouchesNothing)
    {
        std::atomic<bool> jobStarted { false };
        std::atomic<bool> jobSawStop { false };
        bool resultRan = false;

        auto core = std::make_unique<GM::Test::AppCoreProbe> (false);
        auto* raw = core.get();

        // A long job that polls for the request to stop, as reading or writing
        // a show does, and then still hands a result back.
        raw->pool().addJob ([&, raw]
        {
            jobStarted = true;

            while (! GM::Test::AppCoreProbe::jobShouldStop())
                std::this_thread::sleep_for (std::chrono::milliseconds (2));

            jobSawStop = true;
            raw->later ([&] { resultRan = true; });
        });

        while (! jobStarted)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        const auto before = std::chrono::steady_clock::now();
        core.reset();
        const auto took = std::chrono::steady_clock::now() - before;

        EXPECT_TRUE (jobSawStop) << "the job ran on past the controller";
        EXPECT_LT (took, std::chrono::seconds (8)) << "the polling job should end at once";

        pumpMessages (100);
        EXPECT_FALSE (resultRan);
    }

    TEST (AppCoreThreads, DecodeJobsStopToo)
    {
        std::atomic<bool> started { false };
        std::atomic<bool> stopped { false };
        bool resultRan = false;

        {
            GM::Test::AppCoreProbe core { false };
            auto* raw = &core;

            core.music.decodePool.addJob ([&, raw]
            {
                started = true;
                while (! GM::Test::AppCoreProbe::jobShouldStop())
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));

                stopped = true;
                raw->later ([&] { resultRan = true; });
            });

            while (! started)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        EXPECT_TRUE (stopped);
        pumpMessages (100);
        EXPECT_FALSE (resultRan);
    }

    TEST (AppCoreThreads, QueuedJobsAreDroppedAtDestruction)
    {
        std::atomic<int> started { 0 };
        std::atomic<bool> release { false };

        {
            GM::Test::AppCoreProbe core { false };

            core.pool().addJob ([&]
            {
                ++started;
                while (! release && ! GM::Test::AppCoreProbe::jobShouldStop())
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });

            for (int i = 0; i < 5; ++i)
                core.pool().addJob ([&] { ++started; });

            while (started == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        EXPECT_EQ (started, 1);
    }

    TEST (AppCoreThreads, LaterFromManyThreadsAtOnce)
    {
        // Threads copy the token at once; nothing runs until the messages are
        // delivered, and by then the controller is gone.
        std::atomic<int> ran { 0 };
        std::atomic<bool> go { false };
        std::vector<std::thread> posters;

        {
            GM::Test::AppCoreProbe core { false };

            for (int t = 0; t < 4; ++t)
                posters.emplace_back ([&]
                {
                    while (! go)
                        std::this_thread::yield();

                    for (int i = 0; i < 200; ++i)
                        core.later ([&] { ++ran; });
                });

            go = true;
            for (auto& p : posters)
                p.join();
        }

        pumpMessages (200);
        EXPECT_EQ (ran, 0);
    }

    TEST (AppCore, LeavingTheTvAndTheDestructionSayNothing)
    {
        juce::StringArray said;

        auto core = std::make_unique<GM::Test::AppCoreProbe> (false);
        core->onSay = [&] (const juce::String& text) { said.add (text); };
        core->show.live = true;

        core->closeTv();
        EXPECT_FALSE (core->show.live);

        core->show.live = true;
        core.reset();
        pumpMessages (50);
        EXPECT_TRUE (said.isEmpty()) << said.joinIntoString (", ");
    }

    TEST (AppCore, JobShouldStopIsFalseOutsideJobs)
    {
        EXPECT_FALSE (GM::Test::AppCoreProbe::jobShouldStop());
    }

    TEST (AppCore, ClockSeamAndStatusCallback)
    {
        GM::Test::AppCoreProbe core { false };

        const double before = core.now();
        EXPECT_GT (before, 0);

        core.setClock ([] { return 12.5; });
        EXPECT_EQ (core.now(), 12.5);

        core.say ("NOBODY LISTENS");    // no status callback: says nothing, harmlessly

        juce::StringArray said;
        core.onSay = [&] (const juce::String& text) { said.add (text); };
        core.say ("ONE");
        core.say ("TWO");
        EXPECT_EQ (said, juce::StringArray ({ "ONE", "TWO" }));
    }
}

namespace
{
    TEST (AppCoreThreads, PreGradingOnTheLiveWorkerWhileTheGradeChangesStopsWithTheController)
    {
        auto core = std::make_unique<GM::Test::AppCoreProbe> (false);

        for (int i = 0; i < 4; ++i)
        {
            GM::Slide slide;
            slide.picture = juce::Image (juce::Image::RGB, 800, 600, true);
            core->show.slides.push_back (slide);
        }

        // A slider drag: the grade changes on this thread while the worker grades.
        for (int step = 1; step <= 20; ++step)
        {
            core->show.grade.brightness = (float) step;
            core->warmNext();
            GM::Test::pumpMessages (2);
        }

        // The last grade asked for is the one the next slide ends up graded with.
        auto& show = core->show;
        EXPECT_TRUE (GM::Test::pumpUntil ([&]
        {
            std::lock_guard<std::mutex> hold (show.cacheLock);
            const auto found = show.gradedCache.find (show.slides[1].picture.getPixelData());
            return found != show.gradedCache.end() && found->second.grade.brightness == 20;
        }));

        // And once more, left half-way: the controller stops the worker as it goes.
        show.grade.brightness = 40;
        core->warmNext();
        core.reset();
    }
}

namespace
{
    /** Ends the test run loudly when a scope is not left within a generous
        bound: a tear-down that hangs would otherwise hang the whole suite. */
    class Deadline
    {
    public:
        explicit Deadline (const char* what) : watch ([this, what]
        {
            std::unique_lock<std::mutex> hold (lock);
            if (! left.wait_for (hold, std::chrono::seconds (60), [this] { return done; }))
            {
                std::fprintf (stderr, "%s did not return within 60 s\n", what);
                std::_Exit (1);
            }
        }) {}

        ~Deadline()
        {
            {
                const std::lock_guard<std::mutex> hold (lock);
                done = true;
            }
            left.notify_all();
            watch.join();
        }

    private:
        std::mutex lock;
        std::condition_variable left;
        bool done = false;
        std::thread watch;
    };

    TEST (AppCoreThreads, TearDownWithASaveQueuedBehindAnImportReturnsAndWritesTheSave)
    {
        // Sixteen large pictures: with the message loop not run, the import
        // hands a few over and then waits for them to be taken in, holding the
        // pool; the save is queued behind it when the controller goes.
        GM::Test::TempFolder folder;
        juce::StringArray paths;
        const auto picture = GM::Test::solidImage (1600, 1200, juce::Colours::orange, juce::Image::RGB);
        for (int i = 0; i < 16; ++i)
        {
            const auto file = folder.file ("picture " + juce::String (i + 1) + ".png");
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
            paths.add (file.getFullPathName());
        }
        const auto target = folder.file ("Quit.glimmerly");

        auto core = std::make_unique<GM::Test::AppCoreProbe> (false);
        core->addFiles (paths);
        for (int waited = 0; waited < 60000 && core->show.slides.empty(); ++waited)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        ASSERT_FALSE (core->show.slides.empty()) << "the import never began";
        core->writeShowAsync (target, false);
        ASSERT_EQ (core->pool().getNumJobs(), 2) << "the import still runs, the save waits behind it";

        {
            const Deadline deadline ("the controller's tear-down");
            core.reset();
        }

        EXPECT_TRUE (target.existsAsFile()) << "the save behind the stopped import was written";
    }
}
