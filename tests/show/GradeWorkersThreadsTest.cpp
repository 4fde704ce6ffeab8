/*
 * Checks that a pool of helper threads runs each band exactly once, serves several callers at a
 * time and ends its threads when it is destroyed. Further tests grade pictures repeatedly and from
 * several threads, watching that no threads are added and that the pixels stay the same. Threads
 * are counted through /proc, so these tests depend on Linux.
 */
#include "show/GradeWorkers.h"
#include "show/Grading.h"
#include "GradingSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// The helper threads that grading and the TV's frames spread their bands over.

namespace
{
    int threadsOfThisProcess()
    {
        // Linux keeps one directory here for each live thread of the process, the calling one
        // included.
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    TEST (GradeWorkersThreads, RunsEveryBandOnceWhateverTheHelpers)
    {
        // With 0 helpers there is only the calling thread to do the bands.
        for (int helpers : { 0, 1, 3 })
        {
            GM::GradeWorkers workers (helpers);
            EXPECT_EQ (workers.helpers(), helpers);

            for (int count : { 0, 1, 2, 7, 100 })
            {
                // One counter for each band shows a band left out as 0 and one run twice as 2.
                // They are atomic because bands may run on different threads.
                std::vector<std::atomic<int>> calls ((size_t) count);
                workers.run (count, [&calls] (int i) { ++calls[(size_t) i]; });

                for (int i = 0; i < count; ++i)
                    EXPECT_EQ (calls[(size_t) i].load(), 1) << helpers << " helpers, band " << i << " of " << count;
            }
        }
    }

    TEST (GradeWorkersThreads, SeveralCallersAtOnceEachGetTheirBandsDone)
    {
        GM::GradeWorkers workers (3);
        std::vector<std::thread> callers;
        std::atomic<int> wrong { 0 };

        for (int c = 0; c < 4; ++c)
            callers.emplace_back ([&workers, &wrong, c]
            {
                for (int round = 0; round < 50; ++round)
                {
                    // The callers use different sizes, 5 to 8, so bands mixed up between them
                    // would show.
                    std::vector<int> seen ((size_t) (5 + c), 0);   // each band writes its own element
                    // Adding instead of assigning exposes a band that runs twice: element 2 would
                    // hold 6 and not 3. The plain ints are read right after run, which must
                    // therefore not return before the last band is done.
                    workers.run ((int) seen.size(), [&seen] (int i) { seen[(size_t) i] += i + 1; });

                    for (size_t i = 0; i < seen.size(); ++i)
                        if (seen[i] != (int) i + 1)
                            ++wrong;
                }
            });

        for (auto& caller : callers)
            caller.join();

        EXPECT_EQ (wrong.load(), 0);
    }

    /** The threads of this process that carry the helpers' name. */
    int helpersRunning()
    {
        int count = 0;
        // The file comm holds the thread's name and a line end, hence the trim. Linux keeps only
        // 15 characters of a name, so helperThreadName must not be longer. A thread that ends
        // during the listing reads as empty text and isn't counted.
        for (const auto& task : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                               juce::File::findDirectories))
            if (task.getFile().getChildFile ("comm").loadFileAsString().trim() == GM::GradeWorkers::helperThreadName)
                ++count;
        return count;
    }

    TEST (GradeWorkersThreads, HelpersEndWhenThePoolGoes)
    {
        // The program's shared pool, when a test made it, keeps its helpers.
        const auto before = helpersRunning();
        {
            GM::GradeWorkers workers (3);
            // A new thread may not carry its name yet when the constructor returns, so the count
            // is awaited.
            EXPECT_TRUE (GM::Test::pumpUntil ([&] { return helpersRunning() == before + 3; })) << helpersRunning();
            workers.run (10, [] (int) {});
        }
        // A joined thread can linger in the list for a moment.
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return helpersRunning() == before; })) << helpersRunning();
    }

    TEST (GradeWorkersThreads, GradingStartsNoThreadsOfItsOwn)
    {
        GM::Test::builtInLuts();
        GM::Grade grade;
        grade.look = "golden";
        const auto picture = GM::Test::randomPicture (64, 48, 3);
        (void) GM::gradeImage (picture, grade);   // the shared helpers exist from here on

        // Taken after the first grade, so that whatever the first use starts is already in the
        // number.
        const auto before = threadsOfThisProcess();
        std::atomic<bool> stop { false };
        // Only the counting thread writes this, so comparing and then storing needs no exchange;
        // it is read for the result after the join.
        std::atomic<int> most { before };

        std::thread counter ([&]
        {
            while (! stop)
            {
                const auto now = threadsOfThisProcess();
                if (now > most)
                    most = now;
                std::this_thread::yield();
            }
        });

        for (int i = 0; i < 30; ++i)
            (void) GM::gradeImage (picture, grade);

        stop = true;
        counter.join();
        EXPECT_LE (most.load(), before + 1);   // only the counting thread came
    }

    TEST (GradeWorkersThreads, PicturesGradedAtOnceOnSeveralThreadsGradeAsAlone)
    {
        GM::Test::builtInLuts();
        GM::Grade grade;
        grade.look = "vhs";
        grade.lut = 3;
        const auto picture = GM::Test::randomPicture (97, 61, 11, true);
        // Graded before the other threads start, as the result each of them must reach.
        const auto alone = GM::gradeImage (picture, grade);

        std::atomic<int> different { 0 };
        std::vector<std::thread> graders;

        for (int t = 0; t < 4; ++t)
            graders.emplace_back ([&]
            {
                for (int round = 0; round < 10; ++round)
                {
                    // The threads share the picture and the grade for reading only, and each keeps
                    // its own result.
                    const auto again = GM::gradeImage (picture, grade);
                    for (int y = 0; y < picture.getHeight(); ++y)
                        for (int x = 0; x < picture.getWidth(); ++x)
                            if (again.getPixelAt (x, y) != alone.getPixelAt (x, y))
                                ++different;
                }
            });

        for (auto& grader : graders)
            grader.join();

        EXPECT_EQ (different.load(), 0);
    }
}
