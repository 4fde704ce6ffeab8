#include "show/TvHelper.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

// The TV view's helper thread: a job that throws (memory running out in a
// decode, a grade or a drawing) ends that job only; the jobs after it still run.

namespace
{
    bool waitFor (const std::atomic<int>& value, int wanted)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (value.load() < wanted)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        return true;
    }

    TEST (TvHelperThreads, AJobThatThrowsLeavesTheHelperRunningTheJobsAfterIt)
    {
        GM::TvHelper helper;
        std::atomic<int> ran { 0 };
        helper.ask ("next", [&ran] (const GM::TvHelper::Gate&) { ++ran; throw std::bad_alloc(); });
        helper.ask ("frames", [&ran] (const GM::TvHelper::Gate&) { ++ran; throw std::runtime_error ("damaged"); });
        helper.ask ("on air", [&ran] (const GM::TvHelper::Gate& gate) { EXPECT_TRUE (gate.enter ([&ran] { ++ran; })); });
        ASSERT_TRUE (waitFor (ran, 3));

        helper.ask ("spare", [&ran] (const GM::TvHelper::Gate&) { ++ran; });
        ASSERT_TRUE (waitFor (ran, 4));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (! helper.idle() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        EXPECT_TRUE (helper.idle()) << "no job left marked as running";
    }
}
