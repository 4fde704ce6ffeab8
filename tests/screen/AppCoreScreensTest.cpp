#include "AppCoreProbe.h"

#include <gtest/gtest.h>

// The controller reads the screens when it is built. scripts/with-display
// gives two monitors: "LAPTOP" (the main one) and "TV" beside it.

namespace
{
    TEST (AppCoreScreens, ReadsTheScreensAndTakesTheSecondForTheTv)
    {
        GM::Test::AppCoreProbe core { false };
        const auto& screens = core.show.screens;
        ASSERT_EQ (screens.size(), 2u);

        EXPECT_EQ (screens[0].name, "LAPTOP");
        EXPECT_TRUE (screens[0].isMain);
        EXPECT_EQ (screens[0].width, 1920);
        EXPECT_EQ (screens[0].height, 1080);

        EXPECT_EQ (screens[1].name, "TV");
        EXPECT_FALSE (screens[1].isMain);
        EXPECT_EQ (screens[1].bounds, juce::Rectangle<int> (1920, 0, 1920, 1080));

        EXPECT_EQ (core.show.tvScreen, 1);
    }

    TEST (AppCoreScreens, KeepsAValidChoiceAndMendsAnInvalidOne)
    {
        GM::Test::AppCoreProbe core { false };

        core.show.tvScreen = 0;             // valid, even though it is the main screen
        core.screensChanged();
        EXPECT_EQ (core.show.tvScreen, 0);

        for (int invalid : { -1, 2, 7 })
        {
            core.show.tvScreen = invalid;
            core.screensChanged();
            EXPECT_EQ (core.show.tvScreen, 1) << invalid;
        }

        EXPECT_EQ (core.show.screens.size(), 2u) << "read again, not appended";
    }
}

namespace
{
    TEST (AppCoreScreens, ALiveTvFollowsItsScreenAndLeavesWithTheController)
    {
        auto core = std::make_unique<GM::Test::AppCoreProbe> (false);
        auto& show = core->show;
        ASSERT_EQ (show.screens.size(), 2u);

        core->putTvWindow (std::make_unique<GM::TvWindow> (show));
        core->tvWindow()->open (show.screens[1].bounds);
        show.live = true;

        // The operator picks the laptop's screen: the TV moves there.
        show.tvScreen = 0;
        core->screensChanged();
        EXPECT_EQ (core->tvWindow()->getBounds(), show.screens[0].bounds);
        EXPECT_TRUE (core->tvWindow()->isVisible());

        core->closeTv();
        EXPECT_EQ (core->tvWindow(), nullptr);
        EXPECT_FALSE (show.live);

        // Destroyed while live: the TV window goes with it.
        core->putTvWindow (std::make_unique<GM::TvWindow> (core->show));
        core->tvWindow()->open (core->show.screens[1].bounds);
        core->show.live = true;
        juce::Component::SafePointer<juce::Component> tv (core->tvWindow());
        core.reset();
        EXPECT_EQ (tv.getComponent(), nullptr);
    }
}
