#include "platform/Platform.h"
#include "platform/VideoFeed.h"
#include "ScreenCapture.h"
#include "FakeVideoPlayers.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

// The TV window on the second of scripts/with-display's monitors ("TV" at
// 1920,0, 1920 x 1080), seen through a capture of the X server's screen.

namespace
{
    using GM::Test::capture;
    using GM::Test::ground;
    using GM::Test::keep;
    using GM::Test::waitForColour;

    using GM::Test::slide;

    /** Stands in for the TV window: like it, not opaque; a known picture with marked corners. */
    class MarkedWindow final : public juce::Component
    {
    public:
        MarkedWindow() { setOpaque (false); }

        void paint (juce::Graphics& g) override
        {
            g.drawImageAt (GM::Test::markedPicture (getWidth(), getHeight()), 0, 0);
        }
    };

    std::vector<Atom> atomsOf (GM::Platform::XConnection& x, Window window, const char* property)
    {
        std::vector<Atom> atoms;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        if (XGetWindowProperty (x.get(), window, x.atom (property), 0, 64, False, AnyPropertyType,
                                &type, &format, &count, &remaining, &data) == Success && data != nullptr)
        {
            if (format == 32)
                atoms.assign ((Atom*) data, (Atom*) data + count);

            XFree (data);
        }

        return atoms;
    }

    bool holds (const std::vector<Atom>& atoms, Atom atom)
    {
        return std::find (atoms.begin(), atoms.end(), atom) != atoms.end();
    }

    Window nativeWindow (juce::Component& window)
    {
        return (Window) (std::uintptr_t) window.getPeer()->getNativeHandle();
    }

    class TvWindow : public testing::Test
    {
    protected:
        void SetUp() override
        {
            screens = GM::Platform::listScreens();
            ASSERT_EQ (screens.size(), 2u) << "needs scripts/with-display's two monitors";

            ASSERT_TRUE (GM::Test::clearScreen());
        }

        /** On the desktop as the controller puts the TV there: frameless, not yet visible. */
        void putOnDesktop (juce::Rectangle<int> bounds)
        {
            window.setBounds (bounds);
            window.addToDesktop (0);
        }

        std::vector<GM::Platform::Screen> screens;
        MarkedWindow window;
    };

    TEST_F (TvWindow, OpensOnTheSecondScreenAndCoversIt)
    {
        auto tv = screens[1].bounds;
        putOnDesktop (tv);
        GM::Platform::makeTvWindow (window);
        window.setVisible (true);

        ASSERT_TRUE (waitForColour (tv.getCentre(), slide)) << "the TV window never showed";
        auto shot = capture (tv);
        keep (screens[0].bounds.getUnion (tv), "both-screens");

        // The marked corners sit in the screen's corners: the window covers it exactly.
        GM::Test::expectMarkedPictureCovers (shot);

        // ...and leaves the main screen alone.
        EXPECT_EQ (capture ({ screens[0].bounds.getCentreX(), screens[0].bounds.getCentreY(), 1, 1 }).getPixelAt (0, 0), ground);
        EXPECT_EQ (capture ({ tv.getX() - 3, 2, 1, 1 }).getPixelAt (0, 0), ground);
    }

    using GM::Test::FeedingPlayer;

    TEST_F (TvWindow, PlaysVideoFramesBehindThePictureAsTheyCome)
    {
        // The TV window while a video plays: the picture above leaves the area
        // clear except for a title band; the video's frames show below it.
        juce::Component tv;
        juce::Component picture;
        struct TitleBand final : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
        } title;

        tv.setOpaque (false);
        picture.setInterceptsMouseClicks (false, false);
        tv.addAndMakeVisible (picture);
        picture.addAndMakeVisible (title);
        tv.setBounds (screens[1].bounds);
        picture.setBounds (tv.getLocalBounds());
        title.setBounds (0, 900, 1920, 100);
        tv.addToDesktop (0);
        GM::Platform::makeTvWindow (tv);
        auto screen = GM::Platform::makeVideoScreen (tv);
        tv.setVisible (true);
        screen->follow();

        auto player = std::make_unique<FeedingPlayer>();
        screen->show (player.get(), false);
        const auto centre = screens[1].bounds.getCentre();
        ASSERT_TRUE (waitForColour (centre, juce::Colours::black)) << "no black while the first frame is due";

        player->frames->push (GM::Test::solidImage (1280, 720, juce::Colours::red, juce::Image::RGB));
        ASSERT_TRUE (waitForColour (centre, juce::Colours::red)) << "the first frame never showed";

        player->frames->push (GM::Test::solidImage (1280, 720, juce::Colour (0xff00c000), juce::Image::RGB));
        ASSERT_TRUE (waitForColour (centre, juce::Colour (0xff00c000))) << "the next frame never showed";

        auto shot = capture (screens[1].bounds);
        keep (screens[1].bounds, "tv-video");
        EXPECT_EQ (shot.getPixelAt (960, 950), juce::Colours::white);   // the title stays on top
        EXPECT_EQ (shot.getPixelAt (10, 10), juce::Colour (0xff00c000));

        player.reset();   // the player goes while shown
        EXPECT_TRUE (waitForColour (centre, juce::Colours::black));
        screen.reset();
    }

    TEST_F (TvWindow, TakesTheWholeScreenItMostlyLiesOn)
    {
        putOnDesktop ({ 1900, 100, 800, 600 });   // mostly on the TV screen, a little over the edge
        GM::Platform::makeTvWindow (window);
        EXPECT_EQ (window.getBounds(), screens[1].bounds);
    }

    TEST_F (TvWindow, StaysAboveAndOnEveryDesktopBeforeAndAfterItShows)
    {
        putOnDesktop (screens[1].bounds);
        GM::Platform::makeTvWindow (window);

        GM::Platform::XConnection x;
        ASSERT_NE (x.get(), nullptr);
        auto handle = nativeWindow (window);

        auto check = [&] (const char* when)
        {
            auto states = atomsOf (x, handle, "_NET_WM_STATE");
            EXPECT_TRUE (holds (states, x.atom ("_NET_WM_STATE_ABOVE"))) << when;
            EXPECT_TRUE (holds (states, x.atom ("_NET_WM_STATE_STICKY"))) << when;
            EXPECT_EQ (std::count (states.begin(), states.end(), x.atom ("_NET_WM_STATE_ABOVE")), 1) << when;

            auto desktop = atomsOf (x, handle, "_NET_WM_DESKTOP");
            ASSERT_EQ (desktop.size(), 1u) << when;
            EXPECT_EQ (desktop[0] & 0xFFFFFFFFul, 0xFFFFFFFFul) << when;   // Xlib widens 32-bit items to long, with their sign

            auto type = atomsOf (x, handle, "_NET_WM_WINDOW_TYPE");
            ASSERT_EQ (type.size(), 1u) << when;
            EXPECT_EQ (type[0], x.atom ("_NET_WM_WINDOW_TYPE_NORMAL")) << when;

            auto motif = atomsOf (x, handle, "_MOTIF_WM_HINTS");
            ASSERT_GE (motif.size(), 3u) << when;
            EXPECT_EQ (motif[0] & 2, 2u) << when;   // decorations given...
            EXPECT_EQ (motif[2], 0u) << when;       // ...and none of them
        };

        check ("before it shows");

        // Again once it shows (as after a move to another screen); with no
        // window manager to ask, the window keeps carrying the states itself.
        window.setVisible (true);
        ASSERT_TRUE (GM::Test::pumpUntil ([&]
        {
            XWindowAttributes attributes {};
            return XGetWindowAttributes (x.get(), handle, &attributes) != 0 && attributes.map_state == IsViewable;
        })) << "the window was never mapped";
        GM::Platform::makeTvWindow (window);
        check ("while it shows");
    }

    TEST_F (TvWindow, LooksAfterTheWindowOfAComponentInsideIt)
    {
        juce::Component inner;
        window.addAndMakeVisible (inner);
        putOnDesktop ({ 2000, 50, 400, 300 });
        GM::Platform::makeTvWindow (inner);

        EXPECT_EQ (window.getBounds(), screens[1].bounds);
        GM::Platform::XConnection x;
        EXPECT_TRUE (holds (atomsOf (x, nativeWindow (window), "_NET_WM_STATE"), x.atom ("_NET_WM_STATE_ABOVE")));
    }

    TEST_F (TvWindow, LeavesAComponentOffTheDesktopAlone)
    {
        window.setBounds (10, 20, 300, 200);
        GM::Platform::makeTvWindow (window);
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (10, 20, 300, 200));
        EXPECT_EQ (window.getPeer(), nullptr);
    }
}
