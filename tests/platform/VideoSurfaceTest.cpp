/*
 * Checks how a video screen draws a player's frames into a window, and how a feed passes frames
 * between threads. The fixture builds a window with one view in it, has the screen add its
 * surface, then paints the whole window into an image whose pixels the tests read. Frames come
 * from a player's feed, or from a picture the player holds. Other tests destroy the window or the
 * player before the screen, and the last one reads a feed while another thread pushes to it.
 */
#include "platform/Platform.h"
#include "platform/VideoFeed.h"
#include "TestSupport.h"
#include "FakeVideoPlayers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The video surface inside the TV window, drawn the way the window would draw
// it; no display needed.

namespace
{
    const juce::Colour frameColour (0xffd02020);

    using GM::Test::FeedingPlayer;
    using GM::Test::StillPlayer;

    /** The TV window with an output view over its whole area that paints nothing, as while a video plays. */
    class VideoSurface : public testing::Test
    {
    protected:
        // The output view is added before the screen is made, so the surface reaches the back by
        // the screen's own doing and not by the order of adding.
        VideoSurface()
        {
            tv.setSize (320, 180);
            tv.addAndMakeVisible (output);
            output.setBounds (tv.getLocalBounds());
            output.setInterceptsMouseClicks (false, false);
            screen = GM::Platform::makeVideoScreen (tv);
        }

        /** The TV window as it would be on screen, on a transparent ground. */
        juce::Image shot()
        {
            // The image starts cleared, so a pixel with alpha 0 proves that nothing painted there,
            // while black bars have full alpha.
            juce::Image image (juce::Image::ARGB, tv.getWidth(), tv.getHeight(), true, juce::SoftwareImageType());
            juce::Graphics g (image);
            tv.paintEntireComponent (g, false);
            return image;
        }

        // Relies on the surface being the rearmost child. After another component is put at index
        // 0 this returns that one, until follow() has run.
        juce::Component* surface() const { return tv.getChildComponent (0); }

        juce::Component tv, output;
        std::unique_ptr<GM::Platform::VideoScreen> screen;
    };

    // 160 x 180 is narrower than the 16:9 window, so fitting shows bars left and right.
    juce::Image narrowFrame() { return GM::Test::solidImage (160, 180, frameColour, juce::Image::RGB); }

    TEST_F (VideoSurface, SitsBehindTheTvPictureAndShowsNothingAtFirst)
    {
        ASSERT_NE (screen, nullptr);
        ASSERT_EQ (tv.getNumChildComponents(), 2);
        EXPECT_NE (surface(), &output);
        EXPECT_EQ (tv.getChildComponent (1), &output);
        EXPECT_EQ (surface()->getBounds(), tv.getLocalBounds());
        // Both start as true, so a false can only come from the call.
        bool clicks = true, childClicks = true;
        surface()->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_TRUE (screen->ready());
        EXPECT_EQ (shot().getPixelAt (160, 90).getAlpha(), 0);   // clear, not black
    }

    TEST_F (VideoSurface, ShowsAFeedingPlayersNewestFrameFittedOrFilled)
    {
        FeedingPlayer player;
        screen->show (&player, false);
        EXPECT_FALSE (screen->ready());   // no frame yet
        EXPECT_EQ (shot().getPixelAt (160, 90), juce::Colours::black);

        player.frames->push (narrowFrame());
        EXPECT_TRUE (screen->ready());
        GM::Test::pumpMessages (50);

        // Fitted, the 160 x 180 frame keeps its size and covers x from 80 to 240, so 20 and 300
        // fall in the bars. Filled, it doubles to 320 x 360 and covers both.
        auto fitted = shot();
        EXPECT_EQ (fitted.getPixelAt (160, 90), frameColour);
        EXPECT_EQ (fitted.getPixelAt (20, 90), juce::Colours::black);
        EXPECT_EQ (fitted.getPixelAt (300, 90), juce::Colours::black);

        screen->show (&player, true);
        auto filled = shot();
        EXPECT_EQ (filled.getPixelAt (20, 90), frameColour);
        EXPECT_EQ (filled.getPixelAt (300, 10), frameColour);

        // No messages are pumped between this push and the shot, so painting itself has to fetch
        // the newest frame.
        player.frames->push (GM::Test::solidImage (320, 180, juce::Colours::green, juce::Image::RGB));
        EXPECT_EQ (shot().getPixelAt (160, 90), juce::Colours::green);   // the newest frame, not the first
    }

    TEST_F (VideoSurface, TurnsBlackWhenItsPlayerGoesAndClearWhenShowingNone)
    {
        auto player = std::make_unique<FeedingPlayer>();
        player->frames->push (narrowFrame());
        screen->show (player.get(), true);
        EXPECT_EQ (shot().getPixelAt (160, 90), frameColour);

        // The screen still has this player as its source, so painting must cope with it being
        // gone. The second shot, after pumping, shows that no late message brings the frame back.
        player.reset();
        EXPECT_EQ (shot().getPixelAt (160, 90), juce::Colours::black);
        EXPECT_TRUE (screen->ready());   // nothing left to wait for
        GM::Test::pumpMessages (50);
        EXPECT_EQ (shot().getPixelAt (160, 90), juce::Colours::black);

        screen->show (nullptr, false);
        EXPECT_EQ (shot().getPixelAt (160, 90).getAlpha(), 0);
        EXPECT_TRUE (screen->ready());
    }

    TEST_F (VideoSurface, ShowsThePictureOfAPlayerThatDoesNotFeed)
    {
        StillPlayer player;
        screen->show (&player, false);
        EXPECT_FALSE (screen->ready());

        player.current = narrowFrame();
        // The player has no feed to announce the new picture, so the test calls show() again after
        // setting it.
        screen->show (&player, false);
        EXPECT_TRUE (screen->ready());
        EXPECT_EQ (shot().getPixelAt (160, 90), frameColour);
        EXPECT_EQ (shot().getPixelAt (20, 90), juce::Colours::black);
    }

    TEST_F (VideoSurface, FollowsTheTvWindowAndStaysAtTheBack)
    {
        juce::Component added;
        tv.addAndMakeVisible (added, 0);   // something put behind it
        tv.setSize (640, 360);
        // Moves the surface from index 1 back to 0, which pushes the added component to 1 and the
        // output to 2.
        screen->follow();

        EXPECT_EQ (surface()->getBounds(), juce::Rectangle<int> (0, 0, 640, 360));
        EXPECT_EQ (tv.getIndexOfChildComponent (&added), 1);
        EXPECT_EQ (tv.getIndexOfChildComponent (&output), 2);
        tv.removeChildComponent (&added);
    }

    TEST (VideoSurfaceLife, LeavesTheTvWindowWhenDestroyedAndOutlivesIt)
    {
        juce::Component tv;
        tv.setSize (100, 100);
        auto screen = GM::Platform::makeVideoScreen (tv);
        EXPECT_EQ (tv.getNumChildComponents(), 1);
        screen.reset();
        EXPECT_EQ (tv.getNumChildComponents(), 0);

        auto gone = std::make_unique<juce::Component>();
        auto orphan = GM::Platform::makeVideoScreen (*gone);
        gone.reset();
        orphan->follow();   // no TV window any more: nothing to follow
        // Declared after the orphan, so it is destroyed first: the screen must also survive its
        // own destruction after its player's.
        FeedingPlayer player;
        orphan->show (&player, false);
        EXPECT_FALSE (orphan->ready());
    }

    TEST (VideoFeedThreads, HandsFramesFromADecodingThreadInOrder)
    {
        auto feed = std::make_shared<GM::Platform::VideoFeed>();
        constexpr int frames = 500;

        std::thread decoder ([feed]
        {
            for (int i = 1; i <= frames; ++i)
            {
                // A new image each round, because copies of a juce::Image share their pixels and
                // reusing one would alter frames already pushed.
                juce::Image frame (juce::Image::RGB, 4, 4, false, juce::SoftwareImageType());
                // The pixel carries the frame's number: 300 gives red 44 and green 1, read back as
                // 44 + 256 * 1. This matches the serial only if the feed counts its pushes from 1.
                frame.setPixelAt (0, 0, juce::Colour ((juce::uint8) (i % 256), (juce::uint8) (i / 256), 0));
                feed->push (frame);
            }

            feed->close();
        });

        std::uint64_t last = 0;
        bool inOrder = true, matches = true;

        for (;;)
        {
            auto latest = feed->latest();
            // The reader may meet a frame twice or miss some, so equal serials and gaps pass; only
            // a step backwards fails.
            inOrder = inOrder && latest.serial >= last;
            last = latest.serial;

            // There is no frame before the first push, nor once the feed is closed.
            if (latest.frame.isValid())
            {
                auto p = latest.frame.getPixelAt (0, 0);
                matches = matches && (std::uint64_t) (p.getRed() + 256 * p.getGreen()) == latest.serial;
            }

            if (latest.closed)
                break;
        }

        // The thread must be joined before it goes out of scope, or the program terminates. So
        // nothing above may leave the test early, and the loop gathers its results in flags.
        decoder.join();
        EXPECT_TRUE (inOrder);
        EXPECT_TRUE (matches);
        auto end = feed->latest();
        // Closing drops the frame but keeps the serial of the last push.
        EXPECT_EQ (end.serial, (std::uint64_t) frames);
        EXPECT_TRUE (end.closed);
        EXPECT_FALSE (end.frame.isValid());

        feed->push (narrowFrame());   // a late frame after closing is dropped
        EXPECT_FALSE (feed->latest().frame.isValid());
    }
}
