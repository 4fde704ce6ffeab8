/*
 * Paints the window before and after a state change and compares single pixels, or reads button
 * texts once a change has reached the views. Drawing tests need no message loop, as the snapshot
 * shows the new state at once. Refresh tests either post a change on the show and deliver it, or
 * call changeListenerCallback directly. The recording controller shows what the window passed on,
 * and also what it didn't.
 */
#include "show/Palette.h"
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "TestSupport.h"
#include "ViewSupport.h"

#include <gtest/gtest.h>

// The control window's own drawing and its refresh of the views, against the
// recording controller.

namespace
{
    using namespace GM::Test;

    struct ControlWindowViewsTest : PaintedView
    {
        GM::Show show;
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
    };

    TEST_F (ControlWindowViewsTest, StatusBoxIsAWhitePillWithBlackTextAboveTheBottom)
    {
        // Taken before any message, to show later that the white at the same pixel comes from the
        // box.
        auto quiet = snapshot (window);

        window.say ("PICTURES ADDED");
        auto image = snapshot (window);
        const auto box = window.statusBox().toNearestInt();

        // Its left end (the rounded cap), the middle row, and just outside.
        EXPECT_TRUE (near (image.getPixelAt (box.getX() + 12, 854), GM::white));
        EXPECT_TRUE (near (image.getPixelAt (box.getRight() - 12, 854), GM::white));
        // Row 854 is the middle of a box that starts at 830 and is 48 high. The inset of 24 and 10
        // keeps the search inside the pill, so dark pixels around it don't count as text.
        EXPECT_TRUE (anyPixel (image, box.reduced (24, 10), GM::black)) << "the text";
        EXPECT_FALSE (near (image.getPixelAt (box.getX() + 12, 828), GM::white));
        EXPECT_FALSE (near (image.getPixelAt (box.getX() - 3, 854), GM::white));
        EXPECT_FALSE (near (quiet.getPixelAt (box.getX() + 12, 854), GM::white)) << "nothing without a message";

        window.say ({});
        auto cleared = snapshot (window);
        EXPECT_FALSE (near (cleared.getPixelAt (box.getX() + 12, 854), GM::white));
    }

    TEST_F (ControlWindowViewsTest, DropOutlineShowsOnlyWhileFilesAreOver)
    {
        const juce::StringArray files { "/tmp/a.jpg" };
        // The outline is 4 wide in a window of 1680 by 1050, so it fills columns 0 to 3 and rows
        // 1046 to 1049. The samples take its innermost pixels at the left and bottom and its
        // outermost at the right and top.
        auto edgePixels = [] (const juce::Image& image)
        {
            return std::vector<juce::Colour> { image.getPixelAt (0, 500), image.getPixelAt (3, 500),
                                               image.getPixelAt (1679, 500), image.getPixelAt (840, 1046),
                                               image.getPixelAt (840, 0) };
        };

        for (auto c : edgePixels (snapshot (window)))
            EXPECT_FALSE (near (c, GM::yellow));

        window.fileDragEnter (files, 100, 100);
        auto over = snapshot (window);
        for (auto c : edgePixels (over))
            EXPECT_TRUE (near (c, GM::yellow));
        EXPECT_FALSE (near (over.getPixelAt (4, 500), GM::yellow)) << "4 wide, inside the bounds";

        window.filesDropped (files, 600, 400);
        for (auto c : edgePixels (snapshot (window)))
            EXPECT_FALSE (near (c, GM::yellow));
        EXPECT_EQ (controller.calls, juce::StringArray ({ "addFiles /tmp/a.jpg" }));
    }

    TEST_F (ControlWindowViewsTest, ChangeMessageRefreshesTheBarsAndThePickerOnlyWhileShown)
    {
        show.live = true;
        show.loopMode = "off";
        show.screens = { GM::ScreenInfo { "Main", 1920, 1080, true, {} } };
        // Only posts the change; the views follow when deliverPosted runs the waiting messages.
        show.sendChangeMessage();
        GM::Test::deliverPosted();

        EXPECT_EQ (window.topBar.livePill.getButtonText(), "ON AIR");
        EXPECT_EQ (window.musicBar.loopPill.getButtonText(), "PLAY ONCE");
        EXPECT_EQ (window.screenPicker.confirmPill.getButtonText(), "") << "hidden: not refreshed";

        // A refresh skips the picker while it is hidden, so it needs a change that arrives after
        // it is shown.
        window.screenPicker.setVisible (true);
        show.sendChangeMessage();
        GM::Test::deliverPosted();
        EXPECT_EQ (window.screenPicker.confirmPill.getButtonText(), "PLAY ON SCREEN 2");

        // Several changes in one turn of the loop give one refresh, after the turn.
        show.live = false;
        show.sendChangeMessage();
        show.sendChangeMessage();
        // Still the old text although live is already false: the views are refreshed by the
        // message, not by the write to the show.
        EXPECT_EQ (window.topBar.livePill.getButtonText(), "ON AIR");
        GM::Test::deliverPosted();
        EXPECT_EQ (window.topBar.livePill.getButtonText(), "GO LIVE");
    }

    TEST_F (ControlWindowViewsTest, TemplatesPillIsLitWhileTheGalleryIsOpen)
    {
        window.side.setPage ("gallery");
        window.changeListenerCallback (&show);
        EXPECT_TRUE (window.topBar.templatesPill.on);

        window.side.setPage ("music");
        window.changeListenerCallback (&show);
        EXPECT_FALSE (window.topBar.templatesPill.on);
    }

    TEST_F (ControlWindowViewsTest, ViewsReportOnlyThroughTheirCallbacks)
    {
        // A click on the views calls no command itself: the music bar with no
        // song has nothing to seek, and the picker only says it is done, which
        // the window's wiring turns into the refresh after the picker.
        window.changeListenerCallback (&show);
        window.topBar.livePill.onClick = nullptr;
        window.musicBar.mouseDown (mouseAt (window.musicBar, { 900, 90 }));
        EXPECT_TRUE (controller.calls.isEmpty());
        window.screenPicker.mouseUp (mouseAt (window.screenPicker, { 10, 10 }));
        // The whole list is compared, so this also shows that the press on the music bar added
        // nothing.
        EXPECT_EQ (controller.calls, juce::StringArray ({ "screenPickerClosed" }));
    }
}
