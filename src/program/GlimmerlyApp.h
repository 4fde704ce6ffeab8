#pragma once

#include "app/AppCore.h"
#include "app/MainWindow.h"
#include "app/OutsideQuit.h"
#include "app/QuitGuard.h"
#include "app/ScaledHolder.h"
#include "app/SingleInstance.h"
#include "platform/XQueueWatch.h"
#include "ui/control/ControlWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace GM
{
    /** The program's root: starts everything in a fixed order, owns the
        controller, the control window, the holder that scales it and the main
        window for the whole run, takes show files handed over by later launches,
        and at the end takes everything down again, also in a set order. */
    class GlimmerlyApp : public juce::JUCEApplication,
                         public juce::MenuBarModel
    {
    public:
        GlimmerlyApp() = default;
        ~GlimmerlyApp() override;

        const juce::String getApplicationName() override;
        const juce::String getApplicationVersion() override;

        /** One instance runs per user; the program arranges it itself (SingleInstance),
            since JUCE cannot hand a file over on Linux. */
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise (const juce::String& commandLine) override;
        void shutdown() override;
        void anotherInstanceStarted (const juce::String& commandLine) override;
        void systemRequestedQuit() override;

        /** Opens a show named on a command line. Only a single absolute path to an
            existing .glimmerly file counts, with or without quotes; anything else is ignored. */
        void openFromFinder (const juce::String& commandLine);

        /** The file a command line names when it names a show file, else none. */
        static juce::File showFileIn (const juce::String& commandLine);

        /** A command line that names one existing file by a path relative to the
            folder it was typed in, with that path made absolute (the running
            instance that may receive it works elsewhere); any other line as it is. */
        static juce::String withAbsolutePath (const juce::String& commandLine, const juce::File& folder);

        // The menu bar inside the main window (MenuBar.cpp builds the menus).
        juce::StringArray getMenuBarNames() override;
        juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
        void menuItemSelected (int, int) override {}

        /** The main window's title for the show's name. */
        static juce::String titleFor (const juce::String& showName);

        std::unique_ptr<GM::AppCore> core;
        std::unique_ptr<GM::ControlWindow> controlWindow;
        std::unique_ptr<ScaledHolder> holder;
        std::unique_ptr<MainWindow> mainWindow;
        std::unique_ptr<GM::QuitGuard> quitGuard;

    private:
        void release();

        std::unique_ptr<GM::SingleInstance> instance;
        std::unique_ptr<GM::OutsideQuit> outsideQuit;
        std::unique_ptr<GM::Platform::XQueueWatch> xQueueWatch;   // keys and clicks never wait in Xlib's queue

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlimmerlyApp)
    };
}
