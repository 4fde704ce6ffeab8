#include "showfile/ImportLoad.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Loading many files on several threads while handing them over one at a
// time, in order, with only a few loaded ahead; and the slide-time and
// thumbnail rules of the import.

namespace
{
    juce::Array<juce::File> numbered (int n)
    {
        juce::Array<juce::File> files;
        for (int i = 0; i < n; ++i)
            files.add (juce::File ("/import/" + juce::String (i) + ".jpg"));
        return files;
    }

    /** A load that names its slide after the file, slower for some files so that helpers finish out of order. */
    GM::ImportedFile fakeLoad (const juce::File& file)
    {
        const int n = file.getFileNameWithoutExtension().getIntValue();
        std::this_thread::sleep_for (std::chrono::milliseconds ((n * 7) % 5));
        GM::ImportedFile got;
        if (n % 10 != 3)   // every tenth file, from the fourth, fails
        {
            GM::Slide slide;
            slide.name = file.getFileNameWithoutExtension();
            got.slides.push_back (slide);
        }
        return got;
    }

    TEST (ImportLoadThreads, ResultsArriveInFileOrderWithFewLoadedAhead)
    {
        const auto files = numbered (60);
        std::atomic<int> loading { 0 }, mostLoading { 0 }, finished { 0 };
        std::atomic<int> delivered { 0 }, mostAhead { 0 };
        auto load = [&] (const juce::File& f)
        {
            const int now = ++loading;
            for (int seen = mostLoading.load(); now > seen && ! mostLoading.compare_exchange_weak (seen, now);) {}
            auto got = fakeLoad (f);
            --loading;
            const int ahead = ++finished - delivered.load();
            for (int seen = mostAhead.load(); ahead > seen && ! mostAhead.compare_exchange_weak (seen, ahead);) {}
            return got;
        };

        juce::StringArray order;
        int failed = 0;
        const auto caller = std::this_thread::get_id();
        bool onCaller = true;
        const bool whole = GM::loadInOrder (files, 3, 4, load, [&] (int index, GM::ImportedFile& got)
        {
            onCaller = onCaller && std::this_thread::get_id() == caller;
            ++delivered;
            if (got.slides.empty())
                ++failed;
            else
                order.add (juce::String (index) + "=" + got.slides[0].name);
            return true;
        }, {});

        EXPECT_TRUE (whole);
        EXPECT_TRUE (onCaller);
        EXPECT_EQ (failed, 6);
        ASSERT_EQ (order.size(), 54);
        for (int k = 0, i = 0; i < 60; ++i)
        {
            if (i % 10 == 3)
                continue;
            EXPECT_EQ (order[k++], juce::String (i) + "=" + juce::String (i));
        }
        EXPECT_LE (mostLoading.load(), 3);
        EXPECT_GE (mostLoading.load(), 2) << "the helpers never loaded side by side";
        // Loaded and not yet handed over: the four ahead plus the one being handed over.
        EXPECT_LE (mostAhead.load(), 5);
    }

    TEST (ImportLoadThreads, StopsWhenAskedOrWhenTheHandOverDeclines)
    {
        const auto files = numbered (200);
        std::atomic<int> loads { 0 };
        auto load = [&] (const juce::File& f) { ++loads; return fakeLoad (f); };

        int handed = 0;
        EXPECT_FALSE (GM::loadInOrder (files, 2, 2, load, [&] (int, GM::ImportedFile&) { return ++handed < 5; }, {}));
        EXPECT_EQ (handed, 5);
        EXPECT_LT (loads.load(), 12);

        loads = 0;
        std::atomic<bool> stop { false };
        handed = 0;
        EXPECT_FALSE (GM::loadInOrder (files, 2, 2, load, [&] (int, GM::ImportedFile&)
        {
            if (++handed == 3)
                stop = true;
            return true;
        }, [&] { return stop.load(); }));
        EXPECT_EQ (handed, 3);
        EXPECT_LT (loads.load(), 12);

        // Nothing to load: nothing is handed over, and that is a whole run.
        EXPECT_TRUE (GM::loadInOrder ({}, 4, 4, load, [] (int, GM::ImportedFile&) { return false; }, {}));
    }

    TEST (ImportLoadThreads, SlideTimesAndThumbnails)
    {
        EXPECT_EQ (GM::videoSeconds (0.3), 0.5);
        EXPECT_EQ (GM::videoSeconds (12), 12);
        EXPECT_EQ (GM::movingSeconds (5, 7.2), 8);
        EXPECT_EQ (GM::movingSeconds (5, 2), 5);
        EXPECT_EQ (GM::movingSeconds (5, 5.01), 6);

        struct Case { int w, h, thumbH; };
        const Case cases[] = { { 4000, 3000, 240 }, { 1000, 1, 1 }, { 100, 50, 160 }, { 640, 2, 1 }, { 640, 3, 2 } };
        for (const auto& c : cases)
        {
            const auto thumb = GM::thumbnailOf (GM::Test::solidImage (c.w, c.h, juce::Colours::red, juce::Image::RGB));
            EXPECT_EQ (thumb.getWidth(), 320) << c.w << "x" << c.h;
            EXPECT_EQ (thumb.getHeight(), c.thumbH) << c.w << "x" << c.h;
        }
        EXPECT_FALSE (GM::thumbnailOf ({}).isValid());
    }
}

#include <stdexcept>

namespace
{
    TEST (ImportLoadThreads, AFileWhoseLoadThrowsIsAFileThatCouldNotBeOpened)
    {
        // A decoder running out of memory on a huge picture throws on a helper
        // thread: that file fails, and every other file still arrives in order.
        const auto files = numbered (30);
        const auto load = [] (const juce::File& f)
        {
            const int n = f.getFileNameWithoutExtension().getIntValue();
            if (n % 7 == 2)
                throw std::bad_alloc();
            if (n % 7 == 5)
                throw std::runtime_error ("damaged");
            return fakeLoad (f);
        };

        std::vector<int> failures;
        juce::StringArray order;
        const bool whole = GM::loadInOrder (files, 3, 4, load, [&] (int index, GM::ImportedFile& got)
        {
            if (got.slides.empty())
                failures.push_back (index);
            else
                order.add (got.slides[0].name);
            return true;
        }, {});

        EXPECT_TRUE (whole);
        std::vector<int> expected;
        juce::StringArray loaded;
        for (int i = 0; i < 30; ++i)
        {
            if (i % 7 == 2 || i % 7 == 5 || i % 10 == 3)
                expected.push_back (i);
            else
                loaded.add (juce::String (i));
        }
        EXPECT_EQ (failures, expected);
        EXPECT_EQ (order, loaded);
    }
}
