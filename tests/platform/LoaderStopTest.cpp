#include "AppCoreProbe.h"
#include "platform/Platform.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

#include <atomic>

// Long loads give up when asked: every loader asks its stop check between its
// steps, and a load running on the controller's pool ends when the controller
// is destroyed, instead of holding the quit until the file is read.

namespace
{
    using GM::Platform::StopCheck;

    struct LoaderStop : ::testing::Test
    {
        bool make (const juce::String& command) { return GM::Test::runIn (temp.folder, command); }

        /** Something came out of the load. */
        static bool loaded (const juce::File& file, const StopCheck& stop)
        {
            const auto name = file.getFileName();
            if (name.endsWith (".mp4"))
                return GM::Platform::openVideo (file, stop).ok;
            if (name.startsWith ("moving"))
                return ! GM::Platform::loadFrames (file, stop).frames.empty();
            return ! GM::Platform::loadPictures (file, false, 0, stop).empty();
        }

        GM::Test::TempFolder temp;
    };

    TEST_F (LoaderStop, EveryLoaderAsksBetweenItsStepsAndGivesUpWhenTold)
    {
        ASSERT_TRUE (make ("convert -size 64x48 xc:red PNG24:base.png && convert base.png -negate PNG24:other.png"));

        struct Case { const char* name; const char* command; };
        const Case cases[] = {
            { "photo.jpg",       "convert base.png photo.jpg" },
            { "picture.png",     "convert base.png picture.png" },
            { "interlaced.png",  "convert base.png -interlace PNG interlaced.png" },
            { "scan.tif",        "convert base.png scan.tif" },
            { "moving.gif",      "MAGICK_THREAD_LIMIT=1 convert -delay 10 base.png other.png moving.gif" },
            { "moving.webp",     "img2webp -lossless base.png other.png -o moving.webp" },
            { "moving.png",      "ffmpeg -v error -y -framerate 25 -i base.png -i other.png "
                                 "-filter_complex concat=n=2:v=1 -plays 0 -f apng moving.png" },
            { "clip.mp4",        "ffmpeg -v error -y -f lavfi -i color=c=blue:s=160x120:d=1:r=25 "
                                 "-c:v libx264 -pix_fmt yuv420p clip.mp4" },
        };

        {
            // Small pages: each still comes at the size that covers 3840 x 2160.
            std::vector<GM::Test::PdfPage> pages (2);
            for (auto& p : pages)
            {
                p.mediaBox = "0 0 160 90";
                p.content = GM::Test::pdfFill ("1 0 0", 0, 0, 80, 90);
            }
            ASSERT_TRUE (GM::Test::writePdf (temp.file ("deck.pdf"), pages));
        }

        std::vector<juce::String> names { "deck.pdf" };
        for (const auto& c : cases)
        {
            ASSERT_TRUE (make (c.command)) << c.name;
            names.push_back (c.name);
        }

        for (const auto& name : names)
        {
            const auto file = temp.file (name);

            int asked = 0;
            EXPECT_TRUE (loaded (file, [&] { ++asked; return false; })) << name;
            EXPECT_GE (asked, 2) << name << ": asked between its steps";

            int stops = 0;
            EXPECT_FALSE (loaded (file, [&] { ++stops; return true; })) << name << " loads though told to stop";
            EXPECT_GE (stops, 1) << name;

            // Told part of the way through: nothing half-read comes back.
            int late = 0;
            EXPECT_FALSE (loaded (file, [&] { return ++late >= asked; })) << name;
        }
    }

    TEST_F (LoaderStop, APdfPageIsGivenUpWhileItIsDrawnByTheLoadOrItsHelpers)
    {
        // Pages of many small fills: a long drawing that poppler can break off
        // between its steps. One page is drawn on the load's own thread; four
        // are drawn side by side by helper threads.
        GM::Test::PdfPage page;
        for (int i = 0; i < 2000; ++i)
            page.content << GM::Test::pdfFill ("0 0 1", (i % 50) * 12, (i / 50) * 18, 10, 16);
        ASSERT_TRUE (GM::Test::writePdf (temp.file ("one.pdf"), { page }));
        ASSERT_TRUE (GM::Test::writePdf (temp.file ("four.pdf"), { page, page, page, page }));

        for (const auto* name : { "one.pdf", "four.pdf" })
        {
            SCOPED_TRACE (name);
            const auto file = temp.file (name);

            // Asked from whichever thread draws, many times a page (drawn small, to be quick).
            const auto load = [&] (const StopCheck& stop) { return GM::Platform::loadSmallPictures (file, { 640, 360 }, 0, stop); };
            std::atomic<int> asked { 0 };
            EXPECT_EQ (load ([&] { ++asked; return false; }).size(), juce::String (name) == "one.pdf" ? 1u : 4u);
            EXPECT_GE (asked.load(), 50) << "asked only between pages, not while drawing them";

            // Told to stop while the first page is drawn: nothing comes back.
            std::atomic<int> late { 0 };
            EXPECT_TRUE (load ([&] { return ++late >= 12; }).empty());
            EXPECT_LT (late.load(), asked.load()) << "the drawing went on after the stop";
        }
    }

    TEST_F (LoaderStop, DestroyingTheControllerEndsALongPdfLoad)
    {
        // Many pages, each rendered twice to keep its transparency.
        std::vector<GM::Test::PdfPage> pages (300);
        for (auto& p : pages)
            p.content = GM::Test::pdfFill ("0 0 1", 10, 10, 400, 300);
        ASSERT_TRUE (GM::Test::writePdf (temp.file ("long.pdf"), pages));

        std::atomic<int> pagesAsked { 0 };
        std::atomic<int> pagesLoaded { -1 };
        {
            GM::Test::AppCoreProbe core { false };
            core.pool().addJob ([&, file = temp.file ("long.pdf")]
            {
                // The controller's own check, counted.
                const auto got = GM::Platform::loadPictures (file, true, 0, [&]
                {
                    ++pagesAsked;
                    return GM::Test::AppCoreProbe::jobShouldStop();
                });
                pagesLoaded = (int) got.size();
            });

            while (pagesAsked < 5)
                juce::Thread::sleep (1);
        }

        EXPECT_EQ (pagesLoaded.load(), 0) << "the load ran to its end instead of stopping";
        EXPECT_LT (pagesAsked.load(), 600);
    }
}
