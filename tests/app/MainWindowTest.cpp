#include "app/MainWindow.h"
#include "app/ScaledHolder.h"

#include <gtest/gtest.h>

namespace
{
    using GM::MainWindow;
    using GM::ScaledHolder;

    struct SizeCase
    {
        int freeWidth, freeHeight;
        int width, height;      // the window's, the menu bar's 24 included
    };

    TEST (MainWindow, OpensAsLargeAsTheDisplayAllowsUpToTheDesignBelowItsMenuBar)
    {
        const SizeCase cases[] = {
            { 1720, 1114, 1680, 1074 },     // exactly room for the design and the menu bar
            { 1720, 1090, 1642, 1050 },     // the design alone would fit, not with the bar: s = 1026 / 1050
            { 3840, 2160, 1680, 1074 },     // never larger than the design
            { 1440, 860, 1274, 820 },       // s = 796 / 1050
            { 1920, 1080, 1626, 1040 },     // height-bound: s = 1016 / 1050
            { 800, 500, 840, 549 },         // a very small display: half the design and the bar
            { 20, 10, 840, 549 },           // less than the margin
        };

        for (const auto& c : cases)
        {
            const auto size = MainWindow::sizeFor ({ 0, 0, c.freeWidth, c.freeHeight }, 24);
            EXPECT_EQ (size, juce::Point<int> (c.width, c.height)) << c.freeWidth << " x " << c.freeHeight;

            // Below the bar, the content keeps the design's shape, so the
            // control window fills it with no band at either side.
            const auto content = ScaledHolder::fit ((float) size.x, (float) size.y - 24);
            const auto corner = juce::Point<float> (1680, 1050).transformedBy (content);
            EXPECT_NEAR (corner.x, (float) size.x, 1.0f) << c.freeWidth << " x " << c.freeHeight;
            EXPECT_NEAR (corner.y, (float) size.y - 24, 1.0f) << c.freeWidth << " x " << c.freeHeight;
        }
    }

    TEST (MainWindow, FallsBackToTheDesignSizeWithoutAPrimaryDisplay)
    {
        EXPECT_EQ (MainWindow::firstBounds (nullptr, 24), juce::Rectangle<int> (0, 0, 1680, 1074));
    }

    TEST (MainWindow, IsCentredOnThePrimaryDisplay)
    {
        juce::Displays::Display display;
        display.userArea = { 100, 50, 1440, 860 };
        display.totalArea = display.userArea;

        const auto bounds = MainWindow::firstBounds (&display, 24);
        EXPECT_EQ (bounds.getWidth(), 1274);
        EXPECT_EQ (bounds.getHeight(), 820);
        EXPECT_EQ (bounds.getCentre(), display.userArea.getCentre());
    }

    TEST (ScaledHolder, ScalesUniformlyAndCentres)
    {
        // Wider than 16:10: black bands left and right.
        const auto wide = ScaledHolder::fit (2000, 800);
        const auto topLeft = juce::Point<float> (0, 0).transformedBy (wide);
        const auto bottomRight = juce::Point<float> (1680, 1050).transformedBy (wide);
        EXPECT_NEAR (topLeft.x, 360, 1e-3);
        EXPECT_NEAR (topLeft.y, 0, 1e-3);
        EXPECT_NEAR (bottomRight.x, 1640, 1e-3);
        EXPECT_NEAR (bottomRight.y, 800, 1e-3);

        // Taller: bands above and below.
        const auto tall = ScaledHolder::fit (840, 1000);
        const auto corner = juce::Point<float> (0, 0).transformedBy (tall);
        EXPECT_NEAR (corner.x, 0, 1e-3);
        EXPECT_NEAR (corner.y, (1000 - 525) / 2.0f, 1e-3);

        // Larger than the design: scaled up, not capped.
        const auto big = ScaledHolder::fit (3360, 2100);
        EXPECT_NEAR (juce::Point<float> (1680, 1050).transformedBy (big).x, 3360, 1e-3);
    }

    TEST (ScaledHolder, HoldsItsContentAtItsOwnSizeUnderATransform)
    {
        juce::Component content;
        content.setSize (1680, 1050);
        content.setVisible (false);

        ScaledHolder holder (content);
        EXPECT_TRUE (content.isVisible());
        EXPECT_EQ (content.getParentComponent(), &holder);
        EXPECT_TRUE (holder.isOpaque());

        holder.setSize (2000, 800);
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1680, 1050));

        // A point in the design reaches the holder scaled and shifted.
        const auto inHolder = holder.getLocalPoint (&content, juce::Point<int> (840, 525));
        EXPECT_EQ (inHolder, juce::Point<int> (1000, 400));
    }
}
