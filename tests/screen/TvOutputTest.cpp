#include "show/TvWindow.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

// The program's own TV window, opened as the controller opens it, on the
// second of scripts/with-display's monitors ("TV" at 1920,0, 1920 x 1080),
// seen through captures of the X server's screen.

namespace
{
    using GM::Test::capture;
    using GM::Test::colourAt;
    using GM::Test::ground;
    using GM::Test::waitForColour;

    using GM::Test::slide;
    using GM::Test::topLeft;
    using GM::Test::corner;

    double now()
    {
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }

    class TvOutput : public testing::Test
    {
    protected:
        void SetUp() override
        {
            screens = GM::Platform::listScreens();
            ASSERT_EQ (screens.size(), 2u) << "needs scripts/with-display's two monitors";
            ASSERT_TRUE (GM::Test::clearScreen());

            GM::Slide s;
            s.picture = GM::Test::markedPicture (1920, 1080);
            show.slides = { s };
            show.onAir = 0;
        }

        /** The whole TV screen shows the marked picture, corner to corner. */
        void expectSlideCoversTvScreen (const char* when)
        {
            auto tv = screens[1].bounds;
            ASSERT_TRUE (waitForColour (tv.getCentre(), slide)) << when << ": the slide never showed";
            auto shot = capture (tv);
            GM::Test::keep (screens[0].bounds.getUnion (tv), juce::String ("tv-output-") + when);

            GM::Test::expectMarkedPictureCovers (shot, when);
            EXPECT_EQ (shot.getPixelAt (corner - 3, corner - 3), topLeft) << when;   // the corner mark is whole

            // ...and the main screen stays as it was.
            EXPECT_EQ (colourAt (screens[0].bounds.getCentre()), ground) << when;
            EXPECT_EQ (colourAt ({ tv.getX() - 3, 2 }), ground) << when;
        }

        std::vector<GM::Platform::Screen> screens;
        GM::Show show;
    };

    TEST_F (TvOutput, OpensOnTheSecondScreenCoversItAndShowsTheSlide)
    {
        GM::TvWindow tv (show);
        tv.open (screens[1].bounds);
        tv.output.goTo (show.onAir, now());

        EXPECT_EQ (tv.getBounds(), screens[1].bounds);
        EXPECT_EQ (tv.output.getBounds(), juce::Rectangle<int> (1920, 1080));
        ASSERT_NE (tv.screen, nullptr);
        expectSlideCoversTvScreen ("opened");
    }

    TEST_F (TvOutput, ASlidePutOnBeforeTheWindowHasItsSizeFillsItOnceItOpens)
    {
        GM::TvWindow tv (show);
        tv.output.goTo (show.onAir, now());   // still 0 x 0: drawn at 1 x 1
        tv.open (screens[1].bounds);

        EXPECT_EQ (tv.output.heldSlide().picture.getBounds(), juce::Rectangle<int> (1920, 1080));
        expectSlideCoversTvScreen ("sized-late");
    }

    TEST_F (TvOutput, GoesBlackInBlackoutAndMovesWithItsScreen)
    {
        GM::TvWindow tv (show);
        tv.open (screens[1].bounds);
        tv.output.goTo (show.onAir, now());
        ASSERT_TRUE (waitForColour (screens[1].bounds.getCentre(), slide));

        show.blackout = true;
        tv.output.repaint();
        EXPECT_TRUE (waitForColour (screens[1].bounds.getCentre(), juce::Colours::black));
        EXPECT_TRUE (waitForColour ({ screens[1].bounds.getX() + 2, 2 }, juce::Colours::black));

        // Back from black, then the operator picks the other screen while live,
        // and the slide on air is put on again there.
        show.blackout = false;
        tv.output.repaint();
        EXPECT_TRUE (waitForColour (screens[1].bounds.getCentre(), slide));
        tv.moveTo (screens[0].bounds);
        tv.output.paintAt (now());
        tv.output.goTo (show.onAir, tv.output.paintedTime());
        EXPECT_EQ (tv.getBounds(), screens[0].bounds);
        EXPECT_TRUE (waitForColour (screens[0].bounds.getCentre(), slide));
        EXPECT_TRUE (waitForColour ({ 2, 2 }, topLeft));
        GM::Test::keep (screens[0].bounds.getUnion (screens[1].bounds), "tv-output-moved");
    }
}
