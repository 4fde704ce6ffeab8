#include "AppCoreProbe.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// Without the seam, the open, save and import commands show JUCE's own file dialog
// (no helper program), kept in the controller's chooser.

namespace
{
    juce::FileChooserDialogBox* openDialog()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return box;
        return nullptr;
    }

    TEST (AppCoreChooser, OpenAndSaveShowJucesOwnDialog)
    {
        GM::Test::AppCoreProbe core { false };
        core.openShow();
        GM::Test::pumpMessages (300);
        ASSERT_NE (core.chooser, nullptr);
        auto* box = openDialog();
        ASSERT_NE (box, nullptr) << "no dialog on the desktop";
        EXPECT_EQ (box->getName(), "Open a show");

        core.show.slides.push_back ({});
        core.saveShowAs();
        GM::Test::pumpMessages (300);
        box = openDialog();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Save the show - type the show's name");

        core.chooser.reset();
        GM::Test::pumpMessages (100);
        EXPECT_EQ (openDialog(), nullptr) << "the chooser's dialog goes with it";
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
            GM::Test::pumpMessages (300);
            ASSERT_NE (core.chooser, nullptr);
            auto* box = openDialog();
            ASSERT_NE (box, nullptr) << "no dialog on the desktop";
            EXPECT_EQ (box->getName(), c.title);
            core.chooser.reset();
            GM::Test::pumpMessages (100);
        }
    }
}
