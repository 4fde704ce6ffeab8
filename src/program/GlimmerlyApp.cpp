#include "program/GlimmerlyApp.h"

#include "app/MenuBar.h"

#include "platform/StandardErrorLine.h"
#include "platform/TemplateNotice.h"
#include "show/Fonts.h"
#include "show/LooseThreads.h"
#include "show/LutBank.h"
#include "show/Version.h"

#include <iostream>

namespace GM
{
    GlimmerlyApp::~GlimmerlyApp()
    {
        release();
    }

    const juce::String GlimmerlyApp::getApplicationName() { return GM::appName + " " + GM::appBrand; }
    const juce::String GlimmerlyApp::getApplicationVersion() { return GM::version; }

    juce::String GlimmerlyApp::titleFor (const juce::String& showName)
    {
        auto title = GM::appName + " " + GM::appBrand;

        if (showName.isNotEmpty())
            title << "  -  " << showName;

        return title;
    }

    juce::String GlimmerlyApp::withAbsolutePath (const juce::String& commandLine, const juce::File& folder)
    {
        const auto path = commandLine.trim().unquoted();

        if (path.isEmpty() || path.startsWithChar ('/') || path.startsWithChar ('~'))
            return commandLine;

        const auto file = folder.getChildFile (path);
        return file.existsAsFile() ? file.getFullPathName().quoted() : commandLine;
    }

    void GlimmerlyApp::initialise (const juce::String& typedCommandLine)
    {
        const auto commandLine = withAbsolutePath (typedCommandLine, juce::File::getCurrentWorkingDirectory());

        // A later launch hands its file to the running instance and stops.
        instance = std::make_unique<GM::SingleInstance>();

        if (instance->claim (commandLine) == GM::SingleInstance::Role::handedOver)
        {
            instance.reset();
            quit();
            return;
        }

        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::cerr << "GLIMMERLY CANNOT START: NO DISPLAY WAS FOUND (IS DISPLAY SET?)" << std::endl;
            setApplicationReturnValue (1);
            quit();
            return;
        }

        xQueueWatch = std::make_unique<GM::Platform::XQueueWatch>();
        GM::Fonts::get().load();

        // Without the bank no LUT applies; the program still runs and says so.
        const auto lutProblem = GM::LutBank::get().load();

        core = std::make_unique<GM::AppCore>();

        // Working folders of shows opened more than 30 days ago, on the pool: a
        // large one takes a while, and the windows need not wait for it.
        core->clearOldWorkingFolders (juce::Time::getCurrentTime());

        core->startTimer (33);

        controlWindow = std::make_unique<GM::ControlWindow> (core->currentShow(), *core);
        core->attachControlWindow (controlWindow.get());

        core->sayThrough ([this] (const juce::String& text)
        {
            // Also on the standard error, so a terminal keeps what was said.
            GM::Platform::sayOnStandardError (text);

            if (controlWindow != nullptr)
                controlWindow->say (text);
        });

        // The title layers say once when titles cannot show (the stage's layer
        // is made before the line has anywhere to go).
        GM::Platform::setTemplateNotice ([this] (const juce::String& text) { if (core != nullptr) core->say (text); });

        core->whenTitleChanges ([this]
        {
            if (mainWindow != nullptr && core != nullptr)
                mainWindow->setName (titleFor (core->currentShow().showName));
        });

        holder = std::make_unique<ScaledHolder> (*controlWindow);
        mainWindow = std::make_unique<MainWindow> (titleFor ({}), *holder);

        // The operator's quit asks first when the show would be lost.
        quitGuard = std::make_unique<GM::QuitGuard> (*core, [] { quit(); });
        mainWindow->onQuitRequested = [this]
        {
            if (quitGuard != nullptr)
                quitGuard->request();
        };

        controlWindow->changeListenerCallback (nullptr);
        mainWindow->setMenuBar (this);
        controlWindow->grabKeyboardFocus();

        if (lutProblem.isNotEmpty())
            core->say (lutProblem);

        instance->onHandOver = [this] (const juce::String& line) { anotherInstanceStarted (line); };

        // Ctrl-C, a logout or a kill quit without asking, and so does the X
        // server going away; none of them ends the program before a save
        // that is queued or running is written.
        outsideQuit = std::make_unique<GM::OutsideQuit> ([this]
        {
            if (core != nullptr)
                core->leaveFromOutside();
            systemRequestedQuit();
        },
        [controller = core.get()] { controller->stopAllButSaves(); },   // until the tear-down starts
        core->pendingSaves());

        openFromFinder (commandLine);
    }

    void GlimmerlyApp::shutdown()
    {
        release();
    }

    void GlimmerlyApp::release()
    {
        // Every job but a save stops; from here on the controller's own end
        // waits for the saves.
        if (outsideQuit != nullptr)
            outsideQuit->tearDownStarts();

        // No more hand-overs: nothing would be left to take them.
        instance.reset();
        GM::Platform::setTemplateNotice (nullptr);

        // The menus' actions reach what is torn down below.
        if (mainWindow != nullptr)
            mainWindow->setMenuBar (nullptr);

        quitGuard.reset();

        mainWindow.reset();
        holder.reset();

        // Destroying the controller closes the TV, and closing the TV touches the
        // control window: unhook the window before it goes.
        if (core != nullptr)
            core->attachControlWindow (nullptr);

        controlWindow.reset();
        core.reset();

        // Only now: a quit signal while the controller waits for a save must not end the process.
        outsideQuit.reset();

        xQueueWatch.reset();

        // No typeface may outlive JUCE's shutdown.
        // Helpers of closed views may still be ending their last job.
        GM::waitForLooseThreads (30000);
        juce::Typeface::clearTypefaceCache();
        GM::Fonts::get().release();
    }

    juce::StringArray GlimmerlyApp::getMenuBarNames()
    {
        return GM::MenuBar::names();
    }

    juce::PopupMenu GlimmerlyApp::getMenuForIndex (int, const juce::String& menuName)
    {
        GM::MenuBar::WindowActions window;

        window.showControlWindow = [this]
        {
            if (mainWindow != nullptr)
            {
                mainWindow->setVisible (true);
                mainWindow->toFront (true);
            }
        };

        window.goLive = [this]
        {
            if (core != nullptr)
                core->goLive();
        };

        window.quit = [this]
        {
            if (quitGuard != nullptr)
                quitGuard->request();
        };

        return GM::MenuBar::build (menuName, core.get(), controlWindow.get(), window);
    }

    void GlimmerlyApp::anotherInstanceStarted (const juce::String& commandLine)
    {
        if (mainWindow != nullptr)
        {
            mainWindow->setVisible (true);
            mainWindow->toFront (true);
        }

        openFromFinder (commandLine);
    }

    void GlimmerlyApp::systemRequestedQuit()
    {
        // A quit from outside asks nothing; a running save still ends first,
        // as the controller's tear-down waits for it.
        quit();
    }

    juce::File GlimmerlyApp::showFileIn (const juce::String& commandLine)
    {
        const auto path = commandLine.trim().unquoted();

        if (! (path.startsWithChar ('/') || path.startsWithChar ('~')))
            return {};

        const juce::File file (path);

        if (! file.existsAsFile() || ! file.hasFileExtension ("glimmerly"))
            return {};

        return file;
    }

    void GlimmerlyApp::openFromFinder (const juce::String& commandLine)
    {
        const auto file = showFileIn (commandLine);

        if (core == nullptr || file == juce::File())
            return;

        if (mainWindow != nullptr)
        {
            mainWindow->setVisible (true);
            mainWindow->toFront (true);
        }

        core->readShow (file);
    }
}
