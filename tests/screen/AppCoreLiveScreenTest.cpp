#include "AppCoreProbe.h"
#include "ui/control/ControlWindow.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

#undef KeyPress   // Xlib's event name, which hides juce::KeyPress

// The controller going live on the second of scripts/with-display's monitors
// ("TV" at 1920,0, 1920 x 1080), stepping, blacking out and leaving, with its
// timer running as in the program; checked by captures of the X server's screen.

namespace
{
    using GM::Test::capture;
    using GM::Test::colourAt;
    using GM::Test::ground;
    using GM::Test::keep;
    using GM::Test::pumpMessages;
    using GM::Test::pumpUntil;
    using GM::Test::waitForColour;

    const juce::Colour second (0xffc04020), third (0xff30a050);

    /** A control window whose key table writes keys down; Q leaves the TV, as
        a key that ends the show would. */
    class KeyWindow final : public GM::ControlWindow
    {
    public:
        using GM::ControlWindow::ControlWindow;

        bool keyPressed (const juce::KeyPress& key) override
        {
            keys.add (key.getTextDescription());

            if (key.getKeyCode() == 'Q' || key.getKeyCode() == 'q')
            {
                theController().goLive();
                return true;
            }

            return false;
        }

        juce::StringArray keys;
    };

    class AppCoreLiveScreen : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (GM::Test::clearScreen());
            ASSERT_EQ (core.show.screens.size(), 2u) << "needs scripts/with-display's two monitors";
            tv = core.show.screens[1].bounds;
            laptop = core.show.screens[0].bounds;

            GM::Slide a, b, c;
            a.picture = GM::Test::markedPicture (1920, 1080);
            b.picture = GM::Test::solidImage (1920, 1080, second, juce::Image::RGB);
            c.picture = GM::Test::solidImage (1920, 1080, third, juce::Image::RGB);
            core.show.slides = { a, b, c };
            core.onSay = [this] (const juce::String& text) { said.add (text); };
            core.controlWindow = &window;
            core.startTimer (33);
        }

        void TearDown() override
        {
            core.stopTimer();
            core.controlWindow = nullptr;
        }

        /** The TV screen shows this colour in its middle, after the timer has painted. */
        bool tvShows (juce::Colour colour) { return waitForColour (tv.getCentre(), colour); }

        /** Every corner of the TV screen and the middle of the laptop's, as they are now. */
        void expectTvCoveredAndLaptopFree (juce::Colour inner, const char* when)
        {
            const auto shot = capture (tv);
            EXPECT_EQ (shot.getPixelAt (2, 2), inner == GM::Test::slide ? GM::Test::topLeft : inner) << when;
            EXPECT_EQ (shot.getPixelAt (tv.getWidth() - 3, tv.getHeight() - 3),
                       inner == GM::Test::slide ? GM::Test::bottomRight : inner) << when;
            EXPECT_EQ (shot.getPixelAt (tv.getWidth() / 2, tv.getHeight() - 3), inner) << when;
            EXPECT_EQ (colourAt (laptop.getCentre()), ground) << when;
            EXPECT_EQ (colourAt ({ tv.getX() - 3, 2 }), ground) << when;
        }

        GM::Test::AppCoreProbe core { false };
        KeyWindow window { core.show, core };
        juce::Rectangle<int> tv, laptop;
        juce::StringArray said;
    };

    TEST_F (AppCoreLiveScreen, GoesLiveOnTheSecondMonitorStepsBlacksOutAndLeaves)
    {
        core.goLive();
        ASSERT_NE (core.tvWindow(), nullptr);
        EXPECT_TRUE (core.show.live);
        EXPECT_EQ (core.show.tvScreen, 1);
        EXPECT_EQ (core.tvWindow()->getBounds(), tv);
        ASSERT_TRUE (tvShows (GM::Test::slide)) << "the first slide never showed";
        expectTvCoveredAndLaptopFree (GM::Test::slide, "live");
        EXPECT_EQ (window.stage.onAirImage().getPixelAt (260, 146), GM::Test::slide) << "the stage's copy";
        keep (laptop.getUnion (tv), "live-opened");

        // Forward: the dissolve runs on the timer and ends on the second slide.
        core.next();
        EXPECT_EQ (core.show.onAir, 1);
        ASSERT_TRUE (tvShows (second));
        expectTvCoveredAndLaptopFree (second, "next");
        keep (laptop.getUnion (tv), "live-next");

        core.toggleBlackout();
        ASSERT_TRUE (tvShows (juce::Colours::black));
        expectTvCoveredAndLaptopFree (juce::Colours::black, "blackout");
        keep (laptop.getUnion (tv), "live-blackout");

        core.toggleBlackout();
        ASSERT_TRUE (tvShows (second));

        // Back from the first slide wraps to the last (the loop is on).
        core.back();
        ASSERT_TRUE (tvShows (GM::Test::slide));
        core.back();
        EXPECT_EQ (core.show.onAir, 2);
        ASSERT_TRUE (tvShows (third));

        // The show moves on by itself once the slide's time is up.
        core.show.slides[0].seconds = 3;   // counted from the start of the change
        core.next();
        ASSERT_TRUE (tvShows (GM::Test::slide));

        pumpUntil ([&] { return core.show.onAir != 0; });
        EXPECT_EQ (core.show.onAir, 1) << "auto-advance did not move on";
        EXPECT_TRUE (tvShows (second));

        // Going live again leaves the TV.
        core.goLive();
        EXPECT_EQ (core.tvWindow(), nullptr);
        EXPECT_FALSE (core.show.live);
        EXPECT_TRUE (tvShows (ground)) << "the TV window stayed on the screen";
        keep (laptop.getUnion (tv), "live-left");
        EXPECT_TRUE (said.isEmpty()) << said.joinIntoString (", ");
    }

    TEST_F (AppCoreLiveScreen, EscapeOnTheTvLeavesOnceItsKeyHandlerHasReturned)
    {
        core.goLive();
        ASSERT_NE (core.tvWindow(), nullptr);
        ASSERT_TRUE (tvShows (GM::Test::slide));
        auto* window = core.tvWindow();

        EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (core.tvWindow(), window) << "closed from inside its own key handler";
        EXPECT_TRUE (core.show.live);

        EXPECT_TRUE (pumpUntil ([&] { return core.tvWindow() == nullptr; }));
        EXPECT_FALSE (core.show.live);
        EXPECT_TRUE (tvShows (ground));
    }

    TEST_F (AppCoreLiveScreen, OtherKeysOnTheTvGoToTheControlWindowAndMayLeaveSafely)
    {
        core.goLive();
        ASSERT_NE (core.tvWindow(), nullptr);
        auto* tvWindow = core.tvWindow();

        // Escape with shift is the control window's.
        const juce::KeyPress shiftEscape (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0);
        EXPECT_FALSE (tvWindow->keyPressed (shiftEscape));
        EXPECT_EQ (window.keys.size(), 1);
        pumpMessages (50);
        EXPECT_EQ (core.tvWindow(), tvWindow);

        // A key whose command leaves the TV: the window outlives its handler.
        EXPECT_TRUE (tvWindow->keyPressed (juce::KeyPress ('q')));
        EXPECT_EQ (core.tvWindow(), tvWindow);
        EXPECT_FALSE (core.handlingTvKey());
        EXPECT_TRUE (pumpUntil ([&] { return core.tvWindow() == nullptr; }));
        EXPECT_FALSE (core.show.live);

        // Outside a TV key the same command leaves at once.
        core.goLive();
        ASSERT_NE (core.tvWindow(), nullptr);
        core.goLive();
        EXPECT_EQ (core.tvWindow(), nullptr);
    }

    TEST_F (AppCoreLiveScreen, ALiveTvMovesToTheScreenChosen)
    {
        core.goLive();
        ASSERT_TRUE (tvShows (GM::Test::slide));

        core.show.tvScreen = 0;
        core.screensChanged();
        EXPECT_EQ (core.tvWindow()->getBounds(), laptop);
        EXPECT_TRUE (waitForColour (laptop.getCentre(), GM::Test::slide));
        EXPECT_TRUE (waitForColour ({ 2, 2 }, GM::Test::topLeft));
        keep (laptop.getUnion (tv), "live-moved");

        core.goLive();
        EXPECT_TRUE (waitForColour (laptop.getCentre(), ground));
    }
}
