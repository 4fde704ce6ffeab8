#include "SideSupport.h"

#include <atomic>
#include <thread>

// A saving or grading job reads the slides on the job pool while the LAYOUT
// tab refreshes on the message thread: the tab's previews must never show
// such a reader anything but what the slide holds.

namespace
{
    using GM::Test::SideFixture;

    struct SideThreads : SideFixture {};

    TEST_F (SideThreads, LayoutPreviewsLeaveTheSlideAsAReaderSeesIt)
    {
        addPictures (1);
        show.slides[0].layout = "two";
        side.setTab ("template");

        std::atomic<bool> stop { false };
        std::atomic<int> seenChanged { 0 };
        std::atomic<int> reads { 0 };

        std::thread reader ([&]
        {
            const auto& slide = show.slides[0];

            while (! stop.load())
            {
                if (slide.layout != "two" || slide.title.isNotEmpty() || slide.subtitle.isNotEmpty()
                    || ! slide.points.isEmpty())
                    ++seenChanged;

                ++reads;
            }
        });

        for (int i = 0; i < 20; ++i)
            side.refresh();

        stop = true;
        reader.join();

        EXPECT_GT (reads.load(), 0);
        EXPECT_EQ (seenChanged.load(), 0);
        EXPECT_EQ (side.layoutTab().cards().size(), 10u);
    }
}
