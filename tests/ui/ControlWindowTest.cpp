/*
 * Drives a real control window through a controller probe and reads its state back instead of its
 * pixels. The fixture joins the two both ways: the window gets the core by reference, while the
 * core gets a pointer to the window and a callback that turns its messages into window.say. Status
 * tests follow the serial that goes with a message, which decides whether a due clear still
 * applies. Drop tests go through the drag callbacks and read what reached addFiles.
 */
#include "AppCoreProbe.h"
#include "show/Palette.h"
#include "ui/control/ControlWindow.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// The control window without a display: its layout, its status line and its
// file drops, driven through the real controller.

namespace
{
    using GM::Test::pumpMessages;

    /** The controller, with the drops it receives written down. */
    struct DropCore : GM::Test::AppCoreProbe
    {
        DropCore() : GM::Test::AppCoreProbe (false) {}
        // Joins the paths of one call into one entry, so a drop split over two calls would show up
        // as two entries.
        void addFiles (const juce::StringArray& paths) override { drops.add (paths.joinIntoString ("|")); }
        juce::StringArray drops;
    };

    class ControlWindowTest : public ::testing::Test
    {
    protected:
        // The window and the core refer to each other, so this link is set only once both members
        // exist, and the destructor takes the pointer back before the window dies.
        ControlWindowTest()
        {
            core.controlWindow = &window;
            core.onSay = [this] (const juce::String& text) { window.say (text); };
        }

        ~ControlWindowTest() override { core.controlWindow = nullptr; }

        /** Runs the message loop until the status line is empty (a busy
            machine's timer fires late); whether it cleared. */
        bool clears()
        {
            return GM::Test::pumpUntil ([this] { return window.message().isEmpty(); });
        }

        // Declared before the window, which refers to it and to its show, so the core is built
        // first and destroyed last.
        DropCore core;
        GM::ControlWindow window { core.show, core };
    };

    TEST_F (ControlWindowTest, LaysItsViewsOutOnTheDesign)
    {
        struct Place
        {
            juce::Component* view;
            juce::Rectangle<int> bounds;
        };

        // The views tile the design without gaps: 390 + 810 + 480 = 1680 across, and 78 + 822 +
        // 150 = 1050 down. Only the picker covers the whole window.
        const Place places[] = {
            { &window.topBar, { 0, 0, 1680, 78 } },
            { &window.pictureList, { 0, 78, 390, 822 } },
            { &window.stage, { 390, 78, 810, 822 } },
            { &window.side, { 1200, 78, 480, 822 } },
            { &window.musicBar, { 0, 900, 1680, 150 } },
            { &window.screenPicker, { 0, 0, 1680, 1050 } },
        };

        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (0, 0, 1680, 1050));

        for (const auto& p : places)
            EXPECT_EQ (p.view->getBounds(), p.bounds) << p.view->getName();

        EXPECT_FALSE (window.screenPicker.isVisible());
        EXPECT_TRUE (window.stage.isVisible());
        EXPECT_EQ (window.getIndexOfChildComponent (&window.screenPicker), window.getNumChildComponents() - 2)
            << "the picker must lie above every view";
        EXPECT_EQ (window.getIndexOfChildComponent (&window.statusLine()), window.getNumChildComponents() - 1)
            << "the status line lies above the picker";
        EXPECT_EQ (window.statusLine().getBounds(), window.getLocalBounds());
        // clicks starts as true, so the check below passes only if the call writes false.
        bool clicks = true, childClicks = true;
        window.statusLine().getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks) << "presses and drops go to the views beneath";
        window.screenPicker.toFront (false);
        EXPECT_EQ (window.getIndexOfChildComponent (&window.statusLine()), window.getNumChildComponents() - 1)
            << "a view brought to the front stays beneath the status line";
        EXPECT_TRUE (window.getWantsKeyboardFocus());
    }

    TEST_F (ControlWindowTest, StatusMessagesReplaceEachOtherAndClearWhenTheirTimeIsUp)
    {
        EXPECT_EQ (window.statusLine().showsFor(), 3500);

        core.say ("FIRST");
        EXPECT_EQ (window.message(), "FIRST");
        // Taken while FIRST is showing. SECOND gets a newer serial, so a clear that comes due with
        // this one must be ignored.
        const int first = window.statusLine().serial();

        core.say ("SECOND");
        EXPECT_EQ (window.message(), "SECOND");

        // The first's time is up: the newer message stays.
        window.statusDue (first);
        EXPECT_EQ (window.message(), "SECOND");

        // The second's own time.
        window.statusDue (window.statusLine().serial());
        EXPECT_TRUE (window.message().isEmpty());
    }

    TEST_F (ControlWindowTest, AStatusMessageClearsByItselfAfterItsTime)
    {
        // Set before the message, so its clear is due after 20 ms instead of the usual 3500.
        window.keepStatusFor (20);
        core.say ("GONE SOON");
        EXPECT_EQ (window.message(), "GONE SOON");
        EXPECT_TRUE (clears());
    }

    TEST_F (ControlWindowTest, TheDarkMenusAreTheWindowsOwnNotTheWholeProgramsLook)
    {
        auto& shared = juce::Desktop::getInstance().getDefaultLookAndFeel();
        EXPECT_NE (shared.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff161618));
        EXPECT_EQ (window.getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff161618));
        EXPECT_EQ (window.topBar.getLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId),
                   GM::yellow);
    }

    TEST_F (ControlWindowTest, AnEmptyMessageClearsAtOnceAndCancelsTheOlderClear)
    {
        window.say ("SOMETHING");
        const int serial = window.statusLine().serial();
        window.say ({});
        EXPECT_TRUE (window.message().isEmpty());
        // Clearing raises the serial as well, so a clear still pending for SOMETHING no longer
        // matches and can't wipe a later message.
        EXPECT_EQ (window.statusLine().serial(), serial + 1);
    }

    TEST_F (ControlWindowTest, TheStatusBoxIsCentredAboveTheBottom)
    {
        window.say ("PICTURES ADDED");
        const auto box = window.statusBox();
        // From 830 the box reaches down to 878, which leaves 22 to the top of the music bar at
        // 900.
        EXPECT_EQ (box.getY(), 830);
        EXPECT_EQ (box.getHeight(), 48);
        EXPECT_NEAR (box.getCentreX(), 840, 0.01);

        // Wider than the window: still text plus 48, centred, past both edges.
        window.say (juce::String::repeatedString ("VERY LONG MESSAGE ", 20));
        const auto wide = window.statusBox();
        EXPECT_LT (wide.getX(), 0);
        EXPECT_GT (wide.getRight(), 1680);
        EXPECT_NEAR (wide.getCentreX(), 840, 0.01);
    }

    // The wait of 3700 ms outlasts the default 3500, so the clear of the short-lived window comes
    // due while the test still runs.
    TEST_F (ControlWindowTest, StatusClearAfterTheWindowIsGoneDoesNothing)
    {
        {
            GM::ControlWindow shortLived (core.show, core);
            shortLived.say ("GONE SOON");
        }

        // The pending clear fires after the window is gone; under
        // AddressSanitizer a clear that reached the freed window fails here.
        pumpMessages (3700);

        // The fixture's window is untouched by it.
        window.say ("STILL HERE");
        EXPECT_EQ (window.message(), "STILL HERE");
    }

    TEST_F (ControlWindowTest, DroppedFilesGoToTheImportUnfiltered)
    {
        const juce::StringArray files { "/tmp/b.jpg", "/tmp/a folder", "/tmp/show.glimmerly" };

        window.fileDragEnter (files, 10, 10);
        EXPECT_TRUE (window.filesOver());
        window.fileDragExit (files);
        EXPECT_FALSE (window.filesOver());

        EXPECT_TRUE (window.isInterestedInFileDrag (files));
        window.fileDragEnter (files, 10, 10);
        window.filesDropped (files, 500, 500);

        EXPECT_FALSE (window.filesOver());
        // One entry means one addFiles call, with the paths in the order they were dropped and
        // neither the folder nor the show file left out.
        EXPECT_EQ (core.drops, juce::StringArray ({ "/tmp/b.jpg|/tmp/a folder|/tmp/show.glimmerly" }));
    }
}
