#include "show/Show.h"
#include "GradingSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // Two job threads grade through the show's cache while a third, standing in
    // for the message thread, keeps changing the show's grade and hands each
    // new grade on as a copy: no thread reads the grade while another writes it.
    TEST (GradingThreads, TwoGradersAndAnEditorShareTheShow)
    {
        GM::Test::builtInLuts();
        GM::Show show;
        std::vector<juce::Image> pictures;
        for (int i = 0; i < 4; ++i)
            pictures.push_back (GM::Test::randomPicture (48, 32, i + 1));

        std::mutex handOver;
        GM::Grade latest = show.grade;
        std::atomic<bool> stop { false };
        std::atomic<int> mismatches { 0 };

        const auto grader = [&] (int seed)
        {
            juce::Random random (seed);
            for (int i = 0; i < 150; ++i)
            {
                GM::Grade grade;
                {
                    const std::lock_guard<std::mutex> lock (handOver);
                    grade = latest;
                }
                // Now and then a new picture, so that entries come and go.
                const auto picture = random.nextInt (5) == 0 ? GM::Test::randomPicture (40, 24, 100 + i)
                                                             : pictures[(size_t) random.nextInt ((int) pictures.size())];
                const auto graded = show.graded (picture, grade);
                if (graded.getBounds() != picture.getBounds()
                    || graded.getPixelAt (7, 5) != GM::gradeImage (picture, grade).getPixelAt (7, 5))
                    ++mismatches;
            }
        };

        std::thread editor ([&]
        {
            const char* looks[] { "film", "bw", "none", "golden", "vhs" };
            for (int i = 0; ! stop; ++i)
            {
                show.grade.look = looks[i % 5];
                show.grade.brightness = (float) (i % 40) - 20;
                show.grade.lut = i % 3 == 0 ? -1 : i % 57;
                show.grade.lutAmount = 0.25f * (float) (i % 5);
                const std::lock_guard<std::mutex> lock (handOver);
                latest = show.grade;
            }
        });
        std::thread first (grader, 1), second (grader, 2);
        first.join();
        second.join();
        stop = true;
        editor.join();

        EXPECT_EQ (mismatches.load(), 0);
        const std::lock_guard<std::mutex> lock (show.cacheLock);
        EXPECT_LE (show.gradedCache.size(), pictures.size() + 2);
    }
}
