#include "app/VideoGrade.h"
#include "platform/GstVideoPlayer.h"
#include "VideoPlayerSupport.h"

#include <gtest/gtest.h>

#include <glib.h>

// The player's streaming threads against the message thread: grades swapped
// while frames are graded, surfaces that outlive their players, and threads
// that end with the players that started them.

namespace
{
    using GM::Test::TestVideos;
    using GM::Test::framesSoFar;
    using GM::Test::openPlayer;
    using GM::Test::pumpUntil;

    int threadsOfThisProcess()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    /** Threads left once idle pooled threads are let go. */
    int settledThreads()
    {
        int count = 0;
        for (int i = 0; i < 50; ++i)   // GStreamer's pooled threads end a moment after their tasks
        {
            g_thread_pool_stop_unused_threads();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            const int now = threadsOfThisProcess();
            if (i > 0 && now == count)
                break;
            count = now;
        }
        return count;
    }

    TEST (VideoPlayerThreads, PlayersMadeAndDestroyedLeaveNoThreads)
    {
        const auto& videos = TestVideos::get();
        ASSERT_EQ (videos.problem, juce::String());

        const auto playOnce = [&]
        {
            auto player = openPlayer (videos.h264);
            ASSERT_NE (player, nullptr);
            player->setGrade (GM::videoGradeFor ([] { GM::Grade g; g.look = "super8"; return g; }()));
            player->play();
            ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > 1; }, 60000));   // slow under sanitizers
        };

        playOnce();   // GStreamer's own lasting threads start with the first player
        const int before = settledThreads();

        for (int i = 0; i < 10; ++i)
            playOnce();

        // Under load the threads end slowly: a leaked one never does.
        int after = settledThreads();
        for (int i = 0; i < 100 && after > before; ++i)
            after = settledThreads();
        EXPECT_LE (after, before);
    }

    TEST (VideoPlayerThreads, ANewGradeReplacesTheOldBetweenFrames)
    {
        const auto& videos = TestVideos::get();
        ASSERT_EQ (videos.problem, juce::String());
        auto player = openPlayer (videos.halves);
        ASSERT_NE (player, nullptr);

        GM::Grade grey;
        grey.saturation = -100;
        const auto greyGrade = GM::videoGradeFor (grey);
        GM::Grade warm;
        warm.look = "retro";
        const auto warmGrade = GM::videoGradeFor (warm);

        // Each frame is graded whole by one grade: its left (red) half and its
        // right (blue) half are grey together or coloured together.
        std::uint64_t checked = 0, seen = 0;
        int mixed = 0;
        player->setLoop (true);
        player->play();
        // Under ThreadSanitizer most frames come late and are dropped: fewer are seen, never none.
        const auto end = juce::Time::getMillisecondCounter() + 60000;
        for (int round = 0; checked < 12 && juce::Time::getMillisecondCounter() < end; ++round)
        {
            player->setGrade (round % 3 == 0 ? GM::Platform::VideoGrade {} : round % 3 == 1 ? greyGrade : warmGrade);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (15);
            const auto latest = player->feed()->latest();
            if (! latest.frame.isValid() || latest.serial == seen)
                continue;
            seen = latest.serial;
            ++checked;
            const auto isGrey = [] (juce::Colour c) { return std::abs (c.getRed() - c.getBlue()) <= 3; };
            if (isGrey (latest.frame.getPixelAt (40, 40)) != isGrey (latest.frame.getPixelAt (280, 140)))
                ++mixed;
        }
        EXPECT_GE (checked, 2u);
        EXPECT_EQ (mixed, 0);
    }
}
