#include "platform/PictureHandover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <map>
#include <thread>

// Pictures made on the web thread and shown on the message thread: only the
// newest is taken, in the order made, and a canvas still held by the shower
// is never drawn over. The second suite runs under ThreadSanitizer too.

namespace
{
    using GM::Platform::PagePicture;
    using GM::Platform::PictureHandover;

    juce::Colour colourFor (int k) { return juce::Colour ((juce::uint32) (0xff000000u | (juce::uint32) k)); }

    bool allPixelsAre (const juce::Image& image, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != colour)
                    return false;
        return true;
    }

    TEST (PictureHandover, TheNewestWaitingPictureIsTakenAndTheShowerToldOnce)
    {
        PictureHandover handover;
        auto put = [&] (int k)
        {
            auto canvas = handover.canvas (8, 4);
            return handover.put ({ canvas.image, (double) k, { k, 0, 1, 1 } });
        };

        EXPECT_TRUE (put (1));     // nothing was waiting: the shower is told
        EXPECT_FALSE (put (2));    // it has been told already
        EXPECT_EQ (handover.unseen(), 2);
        auto taken = handover.take();
        ASSERT_TRUE (taken.has_value());
        EXPECT_EQ (taken->posedAt, 2.0);
        EXPECT_EQ (taken->ink, juce::Rectangle<int> (2, 0, 1, 1));
        EXPECT_FALSE (handover.take().has_value());
        EXPECT_TRUE (put (3));
        EXPECT_TRUE (handover.seen());
        EXPECT_EQ (handover.unseen(), 0);
        EXPECT_FALSE (handover.seen());
    }

    TEST (PictureHandover, ACanvasKnowsTheInkOfItsLastPictureAndAHeldOneIsNotGivenOut)
    {
        PictureHandover handover;
        auto first = handover.canvas (8, 4);
        const auto* firstPixels = first.image.getPixelData();
        EXPECT_TRUE (first.inked.isEmpty());
        handover.put ({ first.image, 1, { 1, 1, 2, 2 } });
        auto held = handover.take();
        first = {};

        // The taken picture is still held: the next canvas is another one.
        auto second = handover.canvas (8, 4);
        EXPECT_FALSE (second.image == held->image);
        handover.put ({ second.image, 2, { 3, 0, 1, 1 } });
        second = {};
        handover.take();

        held.reset();
        auto again = handover.canvas (8, 4);
        EXPECT_EQ (again.inked, again.image.getPixelData() == firstPixels ? juce::Rectangle<int> (1, 1, 2, 2)
                                                                          : juce::Rectangle<int> (3, 0, 1, 1));

        // Another size starts from a clear canvas.
        auto larger = handover.canvas (16, 4);
        EXPECT_EQ (larger.image.getWidth(), 16);
        EXPECT_TRUE (larger.inked.isEmpty());
    }

    TEST (PictureHandoverThreads, PicturesArriveInOrderAndHeldOnesStayAsTheyWere)
    {
        constexpr int count = 1500;
        PictureHandover handover;
        std::atomic<bool> wrongInk { false };

        std::thread maker ([&]
        {
            std::map<const void*, juce::Rectangle<int>> lastInk;
            for (int k = 1; k <= count; ++k)
            {
                auto canvas = handover.canvas (16, 8);
                const void* key = canvas.image.getPixelData();
                if (canvas.inked != lastInk[key])
                    wrongInk = true;
                canvas.image.clear (canvas.image.getBounds(), colourFor (k));
                juce::Rectangle<int> ink (k % 16, 0, 1, 1);
                lastInk[key] = ink;
                handover.put ({ canvas.image, (double) k, ink });
            }
        });

        // The shower keeps the last few pictures, as a screen still painting does.
        std::deque<PagePicture> held;
        double last = 0;
        int taken = 0;
        bool ordered = true, intact = true;
        while (last < count)
        {
            auto picture = handover.take();
            if (! picture)
            {
                std::this_thread::yield();
                continue;
            }
            ++taken;
            ordered = ordered && picture->posedAt > last;
            last = picture->posedAt;
            held.push_back (std::move (*picture));
            if (held.size() > 3)
                held.pop_front();
            for (auto& h : held)
                intact = intact && allPixelsAre (h.image, colourFor ((int) h.posedAt));
            if (taken % 4 == 0)
                handover.seen();
        }
        maker.join();

        EXPECT_TRUE (ordered);
        EXPECT_TRUE (intact) << "a canvas still held was drawn over";
        EXPECT_FALSE (wrongInk) << "a canvas gave the wrong ink for its last picture";
        EXPECT_EQ (last, (double) count);   // the newest always arrives
    }
}
