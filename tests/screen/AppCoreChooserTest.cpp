/*
 * Runs the controller's commands against real dialogs, which are found by searching the top-level
 * windows. Dialogs open and close through the message loop, so the tests pump messages until the
 * expected state is reached. Resetting the controller's chooser takes its dialog away.
 */
#include "AppCoreProbe.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// Without the seam, the open, save and import commands show JUCE's own file dialog
// (no helper program), kept in the controller's chooser.

namespace
{
    // Returns the first dialog found, so with two open at once the answer depends on window order.
    juce::FileChooserDialogBox* openDialog()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return box;
        return nullptr;
    }

    /** Waits for the dialog of that title to open; whatever dialog is open
        when it did not (null when none is). */
    juce::FileChooserDialogBox* dialogOpening (const juce::String& title)
    {
        // The outcome of the wait is dropped on purpose: after a timeout the caller's name check
        // can still report which dialog was there instead.
        GM::Test::pumpUntil ([&] { auto* box = openDialog(); return box != nullptr && box->getName() == title; });
        return openDialog();
    }

    TEST (AppCoreChooser, OpenAndSaveShowJucesOwnDialog)
    {
        GM::Test::AppCoreProbe core { false };
        core.openShow();
        ASSERT_NE (core.chooser, nullptr);
        auto* box = dialogOpening ("Open a show");
        ASSERT_NE (box, nullptr) << "no dialog on the desktop";
        EXPECT_EQ (box->getName(), "Open a show");

        core.show.slides.push_back ({});
        core.saveShowAs();
        // The test has not closed the open dialog itself, so waiting for this title keeps it from
        // being taken for the save dialog.
        box = dialogOpening ("Save the show - type the show's name");
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Save the show - type the show's name");

        core.chooser.reset();
        EXPECT_TRUE (GM::Test::pumpUntil ([] { return openDialog() == nullptr; })) << "the chooser's dialog goes with it";
    }

    TEST (AppCoreChooser, ImportsShowJucesOwnDialogToo)
    {
        struct Case { const char* title; void (GM::AppCore::*command)(); };
        const Case cases[] = {
            { "Add pictures and videos", &GM::AppCore::addPictures },
            { "Add songs - pick many songs or a whole folder", &GM::AppCore::addSongs },
        };
        GM::Test::AppCoreProbe core { false };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.title);
            (core.*c.command)();
            // The chooser must exist as soon as the command returns, while the dialog may take
            // some pumping to appear.
            ASSERT_NE (core.chooser, nullptr);
            auto* box = dialogOpening (c.title);
            ASSERT_NE (box, nullptr) << "no dialog on the desktop";
            EXPECT_EQ (box->getName(), c.title);
            // Clearing it here means the next round's null check proves that its own command made
            // a chooser, and the wait below keeps an old dialog out of that round's search.
            core.chooser.reset();
            ASSERT_TRUE (GM::Test::pumpUntil ([] { return openDialog() == nullptr; }));
        }
    }
}
