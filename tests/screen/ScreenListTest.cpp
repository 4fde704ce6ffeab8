#include "platform/Platform.h"

#include <gtest/gtest.h>

// scripts/with-display gives two monitors side by side: "LAPTOP" at 0,0, the
// main one, and "TV" at 1920,0, each 1920 x 1080.

namespace
{
    TEST (ScreenList, ListsTheMonitorsWithTheirNamesInOrder)
    {
        auto screens = GM::Platform::listScreens();
        ASSERT_EQ (screens.size(), 2u);

        EXPECT_EQ (screens[0].name, "LAPTOP");
        EXPECT_EQ (screens[0].bounds, juce::Rectangle<int> (0, 0, 1920, 1080));
        EXPECT_DOUBLE_EQ (screens[0].scale, 1.0);
        EXPECT_TRUE (screens[0].isMain);

        EXPECT_EQ (screens[1].name, "TV");
        EXPECT_EQ (screens[1].bounds, juce::Rectangle<int> (1920, 0, 1920, 1080));
        EXPECT_DOUBLE_EQ (screens[1].scale, 1.0);
        EXPECT_FALSE (screens[1].isMain);
    }
}
