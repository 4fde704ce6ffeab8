#include "show/OutputView.h"
#include "show/SlideDrawing.h"
#include "show/DrawingSupport.h"
#include "show/GradingSupport.h"
#include "platform/MediaTools.h"
#include "platform/Stopping.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The TV's helper thread against the message thread: slide changes that never
// decode here, leaving the TV while a decode runs, and a grade dragged while
// the helper is busy.

namespace
{
    namespace T = GM::Test;
    constexpr int W = 192, H = 108;

    const juce::Colour colours[] = { juce::Colours::red, juce::Colour (0xff00ff00), juce::Colours::blue };

    /** Pictures decoded from stand-in files named after their colour, each decode
        noting whether it ran on the message thread. Decodes may be held until the
        test lets them go, and then give up like the real loaders when their
        thread was asked to stop, or ignore that as some libraries do. */
    struct RecordingDecoder
    {
        T::TempFolder folder;
        std::mutex lock;
        std::condition_variable changed;
        bool holding = false;                   // decodes wait for release
        int held = 0;                           // decodes waiting now
        bool ignoreStop = false;
        std::atomic<int> decodings { 0 };
        std::atomic<int> onMessageThread { 0 };
        std::atomic<int> finished { 0 };

        std::shared_ptr<GM::PictureCache> cache = std::make_shared<GM::PictureCache> (
            std::int64_t (256) << 20,
            [this] (const GM::PictureSource& s, juce::Point<int>) { return decode (s); },
            [this] (const GM::PictureSource& s, juce::Point<int>)
            {
                const auto first = decode (s);
                auto anim = std::make_shared<GM::Anim>();
                anim->frames = { first, T::solidImage (160, 90, juce::Colours::yellow, juce::Image::RGB) };
                anim->ends = { 0.5, 1.0 };
                anim->total = 1.0;
                return first.isValid() ? std::shared_ptr<const GM::Anim> (std::move (anim)) : nullptr;
            });

        juce::Image decode (const GM::PictureSource& s)
        {
            ++decodings;
            if (juce::MessageManager::existsAndIsCurrentThread())
                ++onMessageThread;
            {
                std::unique_lock<std::mutex> hold (lock);
                ++held;
                changed.notify_all();
                changed.wait_for (hold, std::chrono::seconds (60), [this] { return ! holding; });
                --held;
            }
            const auto stopped = ! ignoreStop && GM::Platform::stopping();
            ++finished;
            if (stopped)
                return {};
            const auto n = s.file.getFileNameWithoutExtension().getIntValue();
            return T::solidImage (160, 90, colours[n % 3], juce::Image::RGB);
        }

        void hold()
        {
            const std::lock_guard<std::mutex> g (lock);
            holding = true;
        }

        void release()
        {
            const std::lock_guard<std::mutex> g (lock);
            holding = false;
            changed.notify_all();
        }

        bool waitHeld()
        {
            std::unique_lock<std::mutex> g (lock);
            return changed.wait_for (g, std::chrono::seconds (60), [this] { return held > 0; });
        }

        GM::PictureSourcePtr source (int n, bool moving = false)
        {
            const auto file = folder.file (juce::String (n) + (moving ? ".gif" : ".jpg"));
            EXPECT_TRUE (file.existsAsFile() || file.replaceWithText ("stand-in"));
            return moving ? cache->framesSourceFor (file) : cache->sourceFor (file);
        }

        /** A slide of the layout whose pictures come from files 0, 1, 2 (a thumbnail each). */
        GM::Slide slide (const juce::String& layout, int pictures, bool moving = false)
        {
            GM::Slide s;
            s.layout = layout;
            s.source = source (0);
            s.file = s.source->file;
            s.thumb = T::solidImage (16, 9, colours[0], juce::Image::RGB);
            for (int i = 1; i < pictures; ++i)
            {
                s.morePictures.push_back ({});
                s.moreSources.push_back (source (i));
                s.moreThumbs.push_back (T::solidImage (16, 9, colours[i], juce::Image::RGB));
            }
            if (moving)
            {
                GM::Anim times;
                times.ends = { 0.5, 1.0 };
                times.total = 1.0;
                s.anim = GM::timesOf (times, source (0, true));
            }
            return s;
        }
    };

    /** Where the slide's picture i lies on a 192 x 108 TV. */
    juce::Point<int> placeOf (const juce::String& layout, int i)
    {
        if (layout == "two")
            return { i == 0 ? W / 4 : W * 3 / 4, H / 2 };
        if (layout == "three")
            return i == 0 ? juce::Point<int> (W / 3, H / 2) : juce::Point<int> (W * 9 / 10, i == 1 ? H / 4 : H * 3 / 4);
        return { W / 2, H / 2 };
    }

    struct ChangeCase
    {
        const char* layout;
        int pictures;
        bool moving;
    };

    struct OutputViewThreads : T::WithFonts, ::testing::WithParamInterface<ChangeCase>
    {
        OutputViewThreads()
        {
            T::builtInLuts();
            // A grade that changes every pixel alike, so that a cell's colour tells the grade.
            show.grade.brightness = 25;
            show.grade.warmth = 30;
            show.transition = "cut";
            view.setSize (W, H);
        }

        RecordingDecoder d;
        GM::Show show;
        GM::OutputView view { show };
    };

    TEST_P (OutputViewThreads, ASlideChangeNeverDecodesOnTheMessageThread)
    {
        const auto c = GetParam();
        GM::Slide first;
        first.picture = T::solidImage (160, 90, juce::Colours::white, juce::Image::RGB);
        show.slides = { first, d.slide (c.layout, c.pictures, c.moving), d.slide (c.layout, c.pictures, c.moving) };
        // Slide 2 has files of its own, so that its pictures are not slide 1's.
        show.slides[2].source = d.source (3);
        for (int i = 1; i < c.pictures; ++i)
            show.slides[2].moreSources[(size_t) i - 1] = d.source (3 + i);
        view.goTo (0, 1);

        // Not made ahead: the change draws the thumbnails, the background the rest.
        view.goTo (1, 2);
        EXPECT_EQ (d.onMessageThread.load(), 0) << c.layout;
        EXPECT_FALSE (view.heldWhole());
        for (int i = 0; i < c.pictures; ++i)
        {
            const auto at = placeOf (c.layout, i);
            EXPECT_NE (T::colourAt (view.heldSlide().picture, at.x, at.y), "black") << c.layout << " stand-in " << i;
        }
        ASSERT_TRUE (T::pumpUntil ([&] { return view.heldWhole(); }, 60000)) << c.layout;
        const auto graded = [&] (int i) { return show.graded (T::solidImage (160, 90, colours[i], juce::Image::RGB)); };
        for (int i = 0; i < c.pictures; ++i)
        {
            const auto at = placeOf (c.layout, i);
            const auto want = graded (i).getPixelAt (10, 10);
            const auto got = view.heldSlide().picture.getPixelAt (at.x, at.y);
            EXPECT_NEAR (got.getRed(), want.getRed(), 3) << c.layout << " picture " << i;
            EXPECT_NEAR (got.getGreen(), want.getGreen(), 3) << c.layout << " picture " << i;
            EXPECT_NEAR (got.getBlue(), want.getBlue(), 3) << c.layout << " picture " << i;
        }

        // Made ahead: the change finds it drawn whole, or for a slide with words
        // its pictures decoded and graded.
        view.prepare (2);
        const auto madeAhead = [&]
        {
            if (GM::drawsNoText (show.slides[2]))
                return view.prepared();
            const auto picture = d.cache->heldPicture (*show.slides[2].source);
            return picture.isValid() && show.gradedIfReady (picture).isValid();
        };
        ASSERT_TRUE (T::pumpUntil (madeAhead, 60000)) << c.layout;
        view.goTo (2, 3);
        EXPECT_TRUE (view.heldWhole()) << c.layout;
        for (double t : { 3.1, 3.7 })
        {
            juce::Image screen (juce::Image::ARGB, W, H, true);
            juce::Graphics g (screen);
            view.paintAt (t);
            view.paint (g);
        }
        EXPECT_EQ (d.onMessageThread.load(), 0) << c.layout;
        if (c.moving)
            EXPECT_TRUE (T::pumpUntil ([&] { return view.heldSlide().frames != nullptr; }, 60000));
        EXPECT_EQ (d.onMessageThread.load(), 0) << c.layout;
    }

    INSTANTIATE_TEST_SUITE_P (Layouts, OutputViewThreads, ::testing::Values (
        ChangeCase { "two", 2, false }, ChangeCase { "three", 3, false },
        ChangeCase { "photo", 1, true }, ChangeCase { "photoCaption", 1, false }));

    TEST (OutputViewLeaving, LeavingTheTvDuringADecodeReturnsAndLeavesNoFailure)
    {
        for (const bool ignoreStop : { true, false })
        {
            RecordingDecoder d;
            d.ignoreStop = ignoreStop;
            std::vector<juce::String> told;
            const int id = d.cache->listen ([&told] (const juce::File& f) { told.push_back (f.getFileName()); });
            {
                GM::Show show;
                show.slides = { d.slide ("photo", 1), d.slide ("two", 2) };
                {
                    auto view = std::make_unique<GM::OutputView> (show);
                    view->setSize (W, H);
                    d.hold();
                    view->goTo (0, 1);
                    view->prepare (1);
                    ASSERT_TRUE (d.waitHeld());

                    // The TV is left while its helper sits in the decode: this
                    // returns at once, the decode still held.
                    view.reset();
                    EXPECT_GT (d.decodings.load(), d.finished.load()) << "left while the decode ran";
                }
                // The show goes too: nothing of the helper may touch it any more.
            }
            d.release();
            ASSERT_TRUE (T::pumpUntil ([&] { return d.finished.load() == d.decodings.load(); }, 60000));
            T::pumpMessages (50);
            EXPECT_TRUE (told.empty()) << "no COULD NOT BE OPENED for a decode that was stopped";

            // The program lives on: the picture decodes well when next asked for.
            EXPECT_TRUE (d.source (0)->picture().isValid());
            EXPECT_TRUE (told.empty());
            d.cache->stopListening (id);
        }
    }

    TEST (OutputViewLeaving, AGradeDragLeavesAtMostOneWaitingJob)
    {
        T::WithFonts::SetUpTestSuite();
        T::builtInLuts();
        RecordingDecoder d;
        GM::Show show;
        GM::Slide first;
        first.picture = T::solidImage (160, 90, juce::Colours::white, juce::Image::RGB);
        show.slides = { first, d.slide ("two", 2), d.slide ("photoTitle", 1) };
        show.slides[2].title = "Words";
        show.slides[2].source = d.source (5);
        show.grade.look = "golden";
        GM::OutputView view (show);
        view.setSize (W, H);
        view.goTo (0, 1);

        for (const int next : { 1, 2 })
        {
            // The helper is busy with the next slide's decode...
            d.hold();
            view.prepare (next);
            ASSERT_TRUE (d.waitHeld());

            // ...while the operator drags the brightness.
            for (int step = 1; step <= 40; ++step)
            {
                show.grade.brightness = (float) step;
                view.prepare (next);
                EXPECT_LE (view.waitingJobs(), 1) << next << " step " << step;
            }
            d.release();

            // The job that stayed graded with the grade of the last step.
            const auto picture = show.slides[(size_t) next].source->picture();
            ASSERT_TRUE (T::pumpUntil ([&]
            {
                const std::lock_guard<std::mutex> hold (show.cacheLock);
                const auto found = show.gradedCache.find (picture.getPixelData());
                return found != show.gradedCache.end() && found->second.grade.brightness == 40;
            }, 60000)) << next;
            show.grade.brightness = 0;
        }
    }
}
