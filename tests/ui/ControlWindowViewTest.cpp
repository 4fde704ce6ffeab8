/*
 * Calls go in through a ControlView reference and are read back from the window's views, so the
 * tests show that the window passes a request on to the right one. The show is empty at first;
 * tests that need slides fill it and then call changeListenerCallback themselves, which refreshes
 * the views without a message loop.
 */
#include "app/ControlView.h"
#include "show/SlideIndexes.h"
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "ui/RunningOrderSupport.h"

#include <gtest/gtest.h>

// What the controller asks of the control window through ControlView reaches
// the view it concerns: the stage's pictures and video times, the running
// order's scroll and the side panel's page.

namespace
{
    struct ControlWindowView : ::testing::Test
    {
        ControlWindowView()
        {
            window.setSize (GM::ControlWindow::designWidth, GM::ControlWindow::designHeight);
        }

        GM::Show show;
        GM::Test::FakeController controller { show };
        GM::ControlWindow window { show, controller };
        GM::ControlView& view = window;
    };

    TEST_F (ControlWindowView, TheStageTakesTheTvPictureAndBothVideosTimes)
    {
        const juce::Image picture (juce::Image::RGB, 52, 29, true);
        view.showOnAir (picture);
        // Image equality in JUCE compares the shared pixel data, not the colours, so this holds
        // only if the stage got this very image.
        EXPECT_EQ (window.stage.onAirImage(), picture);

        const juce::Image frame (juce::Image::RGB, 16, 9, true);
        view.tvVideoFrame (frame);
        view.tvVideoAt (3.5);
        EXPECT_EQ (window.stage.tvFrame(), frame);
        EXPECT_EQ (window.stage.tvVideoPos(), 3.5);

        view.tvVideoGone();
        EXPECT_FALSE (window.stage.tvFrame().isValid());
        // -1 marks that no video is on the TV, whereas the preview position falls back to 0 below.
        EXPECT_EQ (window.stage.tvVideoPos(), -1.0);

        view.previewVideoFrame (frame);
        view.previewVideoAt (1.25);
        view.setPreviewPlaying (true);
        view.previewVideoFrame ({});
        EXPECT_EQ (window.stage.previewFrame(), frame) << "a missing frame keeps the one before";
        EXPECT_EQ (view.previewVideoPosition(), 1.25);
        EXPECT_TRUE (view.previewPlaying());

        view.previewVideoGone();
        EXPECT_FALSE (window.stage.previewPlaying());
        EXPECT_FALSE (window.stage.previewFrame().isValid());
        EXPECT_EQ (window.stage.previewVideoPos(), 0.0);

    }

    TEST_F (ControlWindowView, TheStageKeepsItsSlideThroughAChangeOfTheOrder)
    {
        GM::Test::buildShow (show, 5, {});
        show.onAir = 1;
        // Tells the stage which slide is on air; the order change below then has a remembered
        // slide to carry along.
        window.changeListenerCallback (nullptr);
        ASSERT_EQ (window.stage.lastShownSlide(), 1);

        view.stageFollowsOrder (GM::OrderChange::moved (1, 3, 5));
        EXPECT_EQ (window.stage.lastShownSlide(), 3);
    }

    TEST_F (ControlWindowView, TheSidePanelOpensAndClosesItsPages)
    {
        int changes = 0;
        // The handler found here is kept and still called, so counting the changes doesn't cut off
        // a reaction that was already wired.
        const auto before = window.side.onPageChanged;
        window.side.onPageChanged = [&] { ++changes; if (before) before(); };

        view.openSidePage ("music");
        EXPECT_EQ (view.sidePage(), "music");
        EXPECT_EQ (window.side.page(), "music");
        EXPECT_EQ (changes, 1);

        view.openSidePage ({});
        EXPECT_TRUE (view.sidePage().isEmpty());
        EXPECT_EQ (changes, 2);
    }

    TEST_F (ControlWindowView, ScrollingToASlideMovesTheRunningOrder)
    {
        GM::Test::buildShow (show, 60, {});
        window.changeListenerCallback (nullptr);
        // Rules out a list that was already scrolled; slide 59 is the last of the 60, so reaching
        // it needs a scroll.
        ASSERT_EQ (window.pictureList.scrolled(), 0.0f);

        view.scrollToSlide (59);
        EXPECT_GT (window.pictureList.scrolled(), 0.0f);
    }
}
