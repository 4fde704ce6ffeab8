/*
 * Feeds hand-built JUCE displays and named pixel areas to screensFrom and checks the name, bounds,
 * scale and main flag that come out. Display areas are in points while the named areas are in
 * pixels, so a match has to go through each display's scale and physical corner. The tests at the
 * end use the real X connection instead, and need a DISPLAY that is unset, empty or answered by no
 * server.
 */
#include "platform/ScreenList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Xlib's macros come after every other header.
#include "platform/XConnection.h"

namespace
{
    // Fields not set here stay zero or false. That includes isMain, so the main flag the tests
    // expect on the first screen cannot come from the display itself.
    juce::Displays::Display display (juce::Rectangle<int> points, juce::Point<int> topLeftPixels, double scale)
    {
        juce::Displays::Display d {};
        d.totalArea = d.userArea = points;
        d.topLeftPhysical = topLeftPixels;
        d.scale = scale;
        d.dpi = 96 * scale;
        return d;
    }

    juce::Array<juce::Displays::Display> laptopAndTv()
    {
        return { display ({ 0, 0, 1920, 1080 }, { 0, 0 }, 1), display ({ 1920, 0, 1920, 1080 }, { 1920, 0 }, 1) };
    }

    TEST (ScreenNames, EachDisplayTakesTheNameOfItsArea)
    {
        // The names are listed in the opposite order to the displays, so pairing them by position
        // would swap them and fail.
        auto screens = GM::Platform::screensFrom (laptopAndTv(), { { "HDMI-1", { 1920, 0, 1920, 1080 } },
                                                                   { "eDP-1", { 0, 0, 1920, 1080 } } });
        ASSERT_EQ (screens.size(), 2u);
        EXPECT_EQ (screens[0].name, "eDP-1");
        EXPECT_EQ (screens[1].name, "HDMI-1");
        EXPECT_EQ (screens[0].bounds, juce::Rectangle<int> (0, 0, 1920, 1080));
        EXPECT_EQ (screens[1].bounds, juce::Rectangle<int> (1920, 0, 1920, 1080));
        EXPECT_TRUE (screens[0].isMain);
        EXPECT_FALSE (screens[1].isMain);
    }

    TEST (ScreenNames, ADisplayWithoutAUsableNameIsCalledScreen)
    {
        // The second display covers pixel columns 1920 to 3840. An area starting at 3200 shares
        // 640 of its 1920 columns, a third, and is refused; one starting at 2000 shares 1840,
        // about 96 percent, and gives its name. The limit lies somewhere between, and these cases
        // do not fix it more closely.
        struct Case { const char* what; std::vector<GM::Platform::NamedArea> names; const char* second; };
        const Case cases[] = {
            { "no names at all",            {},                                              "Screen" },
            { "an empty name",              { { "", { 1920, 0, 1920, 1080 } } },             "Screen" },
            { "a name of spaces",           { { "  ", { 1920, 0, 1920, 1080 } } },           "Screen" },
            { "an area elsewhere",          { { "DP-2", { 0, 1080, 1920, 1080 } } },         "Screen" },
            { "an area over a third of it", { { "DP-2", { 3200, 0, 1920, 1080 } } },         "Screen" },
            { "an area over most of it",    { { "DP-2", { 2000, 0, 1920, 1080 } } },         "DP-2" },
            { "a name with spaces round",   { { " TV ", { 1920, 0, 1920, 1080 } } },         "TV" },
        };

        for (auto& c : cases)
        {
            auto screens = GM::Platform::screensFrom (laptopAndTv(), c.names);
            ASSERT_EQ (screens.size(), 2u) << c.what;
            EXPECT_EQ (screens[1].name, c.second) << c.what;
        }
    }

    // Overlap alone is a tie here, since both candidates cover a display completely. The wide area
    // is twice a display's size and comes first in the list, so taking the first full cover would
    // call both displays "screen".
    TEST (ScreenNames, TheTighterOfTwoCoveringAreasNamesTheDisplay)
    {
        // A whole-screen area covers both displays; each display's own area fits it better.
        auto screens = GM::Platform::screensFrom (laptopAndTv(), { { "screen", { 0, 0, 3840, 1080 } },
                                                                   { "LAPTOP", { 0, 0, 1920, 1080 } },
                                                                   { "TV", { 1920, 0, 1920, 1080 } } });
        ASSERT_EQ (screens.size(), 2u);
        EXPECT_EQ (screens[0].name, "LAPTOP");
        EXPECT_EQ (screens[1].name, "TV");
    }

    TEST (ScreenNames, ScaledDisplaysAreMatchedInPixelsAndGivenInPoints)
    {
        // A 2x laptop of 2880 x 1800 pixels (1440 x 900 points) left of a 1x TV at pixel 2880.
        juce::Array<juce::Displays::Display> displays { display ({ 0, 0, 1440, 900 }, { 0, 0 }, 2),
                                                        display ({ 1440, 0, 1920, 1080 }, { 2880, 0 }, 1) };
        // The TV starts at point 1440 but at pixel 2880. Comparing its points with the pixel areas
        // would leave only 480 shared columns, from 2880 to 3360, so its name would be lost.
        auto screens = GM::Platform::screensFrom (displays, { { "eDP-1", { 0, 0, 2880, 1800 } },
                                                              { "HDMI-1", { 2880, 0, 1920, 1080 } } });
        ASSERT_EQ (screens.size(), 2u);
        EXPECT_EQ (screens[0].name, "eDP-1");
        EXPECT_EQ (screens[0].bounds, juce::Rectangle<int> (0, 0, 1440, 900));
        EXPECT_DOUBLE_EQ (screens[0].scale, 2.0);
        EXPECT_EQ (screens[1].name, "HDMI-1");
        EXPECT_EQ (screens[1].bounds, juce::Rectangle<int> (1440, 0, 1920, 1080));
        EXPECT_DOUBLE_EQ (screens[1].scale, 1.0);
    }

    TEST (ScreenNames, ALoneScaledDisplayIsFoundInPixels)
    {
        // JUCE leaves a lone display's pixel position unset: its points are its pixels over its scale.
        juce::Array<juce::Displays::Display> displays { display ({ 0, 0, 1280, 720 }, { 0, 0 }, 1.5) };
        // 1280 x 1.5 is 1920 and 720 x 1.5 is 1080, exactly the named area.
        auto screens = GM::Platform::screensFrom (displays, { { "DP-1", { 0, 0, 1920, 1080 } } });
        ASSERT_EQ (screens.size(), 1u);
        EXPECT_EQ (screens[0].name, "DP-1");
        EXPECT_DOUBLE_EQ (screens[0].scale, 1.5);
        EXPECT_TRUE (screens[0].isMain);
    }

    TEST (ScreenNames, NoDisplaysNoScreens)
    {
        EXPECT_TRUE (GM::Platform::screensFrom ({}, { { "DP-1", { 0, 0, 1920, 1080 } } }).empty());
    }

    // The test program names a display that no server answers when DISPLAY is
    // missing; ctest also runs this test on its own with DISPLAY unset
    // (tests/CMakeLists.txt), where a skip counts as a failure.
    TEST (ScreenNames, NoXServerNoScreens)
    {
        // The connection lives only as long as this if statement, so it is closed again before
        // listScreens runs.
        if (const GM::Platform::XConnection server; server.get() != nullptr)
            GTEST_SKIP() << "an X server answers on " << std::getenv ("DISPLAY");

        EXPECT_TRUE (GM::Platform::listScreens().empty());
    }
}

namespace
{
    TEST (XConnectionLife, WithoutADisplayNamedNoServerIsReached)
    {
        // The cast gives both entries one type; a plain nullptr beside a string literal would not
        // compile as a list to loop over.
        for (const char* name : { (const char*) nullptr, "" })
        {
            // Declared before the connection, so DISPLAY already has this round's value when the
            // connection is made.
            const GM::Test::ScopedEnvironment none ("DISPLAY", name);
            const GM::Platform::XConnection connection;
            EXPECT_EQ (connection.get(), nullptr) << "DISPLAY " << (name == nullptr ? "unset" : "empty");
        }
    }
}
