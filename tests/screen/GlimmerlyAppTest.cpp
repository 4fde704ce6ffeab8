#include "AppCoreProbe.h"
#include "show/Version.h"
#include "program/GlimmerlyApp.h"
#include "show/Looks.h"
#include "show/LutBank.h"
#include "showfile/ArchiveWriter.h"
#include "ui/widgets/Pill.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

// The application object under a real (virtual) X display: start-up, the
// main window with the control window scaled into it, show files named on the
// command line or handed over by a second launch, and shutdown.

namespace
{
    using GM::GlimmerlyApp;

    using GM::Test::pumpMessages;

    juce::JUCEApplicationBase* makeApp() { return new GlimmerlyApp(); }

    class GlimmerlyAppTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Private folders: never the operator's real shows or socket.
            ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
            runtimeHome = std::make_unique<GM::Test::ScopedEnvironment> ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
            dataHome = std::make_unique<GM::Test::ScopedEnvironment> ("XDG_DATA_HOME", data.folder.getFullPathName().toRawUTF8());

            juce::JUCEApplicationBase::createInstance = &makeApp;
            app = std::make_unique<GlimmerlyApp>();

            showFile = data.file ("My gala show.glimmerly");
            // An empty show, so that opening it ends in a message with its name.
            ASSERT_TRUE (GM::writeShowArchive (showFile, {}, "{}").ok);
        }

        void TearDown() override
        {
            app->shutdown();
            app.reset();
            juce::JUCEApplicationBase::createInstance = nullptr;
            dataHome.reset();
            runtimeHome.reset();
        }

        /** Starts the program; every test needs its windows. */
        void start (const juce::String& commandLine)
        {
            app->initialise (commandLine);
            ASSERT_NE (app->mainWindow, nullptr) << "no display?";
        }

        /** Runs the message loop until the status line holds the text; the line it holds then. */
        juce::String statusSaying (const juce::String& text)
        {
            GM::Test::pumpUntil ([&] { return app->controlWindow->message().contains (text); });
            return app->controlWindow->message();
        }

        GM::Test::TempFolder runtime, data;
        std::unique_ptr<GM::Test::ScopedEnvironment> runtimeHome, dataHome;
        std::unique_ptr<GlimmerlyApp> app;
        juce::File showFile;
    };

    TEST_F (GlimmerlyAppTest, StartsWithTheControlWindowScaledIntoTheMainWindow)
    {
        // A working folder of a show opened long ago, and one of yesterday.
        auto shows = data.file ("GLIMMERLY/Shows");
        auto old = shows.getChildFile ("Old gala 0123abcd");
        auto fresh = shows.getChildFile ("New gala 4567cdef");
        old.createDirectory();
        fresh.createDirectory();
        old.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (40));
        fresh.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (1));

        ASSERT_NO_FATAL_FAILURE (start (showFile.getFullPathName().quoted()));

        ASSERT_NE (app->core, nullptr);
        ASSERT_NE (app->controlWindow, nullptr);
        ASSERT_NE (app->holder, nullptr);
        ASSERT_NE (app->mainWindow, nullptr);

        EXPECT_FALSE (old.exists());
        EXPECT_TRUE (fresh.isDirectory());
        EXPECT_EQ (GM::LutBank::get().count, (int) GM::lutList().size()) << "the LUT bank is decoded at start";

        EXPECT_EQ (GM::Test::AppCoreProbe::controlWindowOf (*app->core), app->controlWindow.get());
        EXPECT_TRUE (app->core->isTimerRunning());
        EXPECT_TRUE (app->mainWindow->isVisible());
        EXPECT_TRUE (app->mainWindow->isOnDesktop());
        EXPECT_EQ (app->mainWindow->getName(), "GLIMMERLY by ZOLT");
        EXPECT_EQ (app->mainWindow->getContentComponent(), app->holder.get());
        EXPECT_EQ (app->controlWindow->getParentComponent(), app->holder.get());
        EXPECT_EQ (app->controlWindow->getBounds(), juce::Rectangle<int> (0, 0, 1680, 1050));

        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return app->controlWindow->hasKeyboardFocus (false); }))
            << "the key table needs the focus";

        // The show named on the command line reached the controller's open entry.
        EXPECT_TRUE (statusSaying ("MY GALA SHOW").contains ("MY GALA SHOW"));

        // The main window fits the first monitor, up to the design size, and
        // the control window fills its content area as far as 16:10 allows,
        // once the window has its size on the display.
        const auto laidOut = [&]
        {
            const auto area = app->holder->getLocalBounds();
            const auto fitted = app->controlWindow->getBoundsInParent();
            return ! area.isEmpty() && (std::abs (fitted.getWidth() - area.getWidth()) <= 1
                                        || std::abs (fitted.getHeight() - area.getHeight()) <= 1);
        };
        EXPECT_TRUE (GM::Test::pumpUntil (laidOut));
        const auto content = app->holder->getLocalBounds();
        ASSERT_GT (content.getWidth(), 0);
        EXPECT_LE (app->mainWindow->getWidth(), 1680);

        const auto shown = app->controlWindow->getBoundsInParent();   // with its transform
        const float s = std::min (content.getWidth() / 1680.0f, content.getHeight() / 1050.0f);
        EXPECT_NEAR (shown.getWidth(), 1680 * s, 2);
        EXPECT_NEAR (shown.getHeight(), 1050 * s, 2);
        EXPECT_NEAR (shown.getCentreX(), content.getCentreX(), 2);
        EXPECT_NEAR (shown.getCentreY(), content.getCentreY(), 2);

        // The menu bar sits above the content area, and the window was sized
        // for both: the control window fills the area, no band at any side.
        auto* menuBar = app->mainWindow->getMenuBarComponent();
        ASSERT_NE (menuBar, nullptr);
        EXPECT_GT (menuBar->getHeight(), 0);
        const auto area = app->mainWindow->getLocalArea (app->holder.get(), content);
        EXPECT_EQ (area.getY(), menuBar->getBottom()) << "the content starts below the bar";
        EXPECT_NEAR (shown.getWidth(), content.getWidth(), 1);
        EXPECT_NEAR (shown.getHeight(), content.getHeight(), 1);
        EXPECT_NEAR (content.getHeight(), app->mainWindow->getHeight() - menuBar->getHeight(), 1);

        // A capture of what the window shows: black, with the white status box
        // centred 220 design units above the bottom.
        const auto capture = app->holder->createComponentSnapshot (content, true, 1.0f);
        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getSiblingFile ("captures").getChildFile ("main-window.png");
        out.getParentDirectory().createDirectory();
        out.deleteFile();
        {
            juce::FileOutputStream stream (out);
            juce::PNGImageFormat().writeImageToStream (capture, stream);
        }

        auto at = [&] (float designX, float designY)
        {
            const auto p = juce::Point<float> (designX, designY).transformedBy (app->controlWindow->getTransform());
            return capture.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
        };

        EXPECT_EQ (at (840, 854), juce::Colours::white) << "the status box";
        EXPECT_EQ (at (840, 700), juce::Colours::black);
        // Below the box: the music bar's black, under its hair line at 900.
        EXPECT_EQ (at (840, 906), juce::Colours::black) << "below the box";
        EXPECT_EQ (at (20, 854), juce::Colours::black) << "beside the box";
    }

    TEST_F (GlimmerlyAppTest, ASecondLaunchHandsItsFileToTheRunningInstance)
    {
        ASSERT_NO_FATAL_FAILURE (start ({}));
        pumpMessages (100);
        EXPECT_TRUE (app->controlWindow->message().isEmpty()) << "no file, nothing said";

        app->mainWindow->setVisible (false);

        // What a second launch with that file does before it stops.
        ASSERT_TRUE (GM::SingleInstance::handOver (runtime.folder, showFile.getFullPathName().quoted(), 3000));

        EXPECT_TRUE (statusSaying ("MY GALA SHOW").contains ("MY GALA SHOW"));
        EXPECT_TRUE (app->mainWindow->isVisible()) << "the window comes back to the front";
    }

    TEST_F (GlimmerlyAppTest, IgnoresHandedOverTextsThatNameNoShowFile)
    {
        auto picture = data.file ("picture.jpg");
        picture.replaceWithText ("x");

        ASSERT_NO_FATAL_FAILURE (start ({}));

        for (const auto& line : { juce::String ("My gala show.glimmerly"), picture.getFullPathName(),
                                  data.file ("missing.glimmerly").getFullPathName(), data.folder.getFullPathName() })
            ASSERT_TRUE (GM::SingleInstance::handOver (runtime.folder, line, 3000));

        pumpMessages (300);
        EXPECT_TRUE (app->controlWindow->message().isEmpty()) << app->controlWindow->message();
    }

    TEST_F (GlimmerlyAppTest, APressOutsideTextEditorsGivesTheFocusBackToTheWindow)
    {
        ASSERT_NO_FATAL_FAILURE (start ({}));
        auto& window = *app->controlWindow;

        juce::TextEditor notes;
        notes.setBounds (10, 10, 200, 30);
        window.side.addAndMakeVisible (notes);

        auto pressOn = [] (juce::Component& c)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5, 5 }, {}, 0, 0, 0, 0, 0,
                                     &c, &c, juce::Time::getCurrentTime(), { 5, 5 }, juce::Time::getCurrentTime(), 1, false);
        };

        notes.grabKeyboardFocus();
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return notes.hasKeyboardFocus (false); }));

        window.mouseDown (pressOn (notes));
        pumpMessages (50);
        EXPECT_TRUE (notes.hasKeyboardFocus (false)) << "the editor keeps the focus it took";

        window.mouseDown (pressOn (window.stage));
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return window.hasKeyboardFocus (false); }));
        EXPECT_FALSE (notes.hasKeyboardFocus (false));

        window.side.removeChildComponent (&notes);
    }

    TEST_F (GlimmerlyAppTest, ClickingAPillLeavesTheFocusWithTheWindow)
    {
        ASSERT_NO_FATAL_FAILURE (start ({}));
        auto& window = *app->controlWindow;
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return window.hasKeyboardFocus (false); }));

        GM::Pill pill ("BLACKOUT");
        pill.setBounds (100, 100, 160, 42);
        window.stage.addAndMakeVisible (pill);
        int clicks = 0;
        pill.onClick = [&] { ++clicks; };

        // A real click, through the window's peer as X delivers it.
        auto* peer = app->mainWindow->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = app->mainWindow->getLocalPoint (&pill, pill.getLocalBounds().getCentre()).toFloat();
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        const auto t = juce::Time::getMillisecondCounter();
        peer->handleMouseEvent (mouse, at, {}, 0, 0, t);
        peer->handleMouseEvent (mouse, at, juce::ModifierKeys::leftButtonModifier, 0.5f, 0, t + 1);
        peer->handleMouseEvent (mouse, at, {}, 0, 0, t + 60);
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return clicks > 0; }));
        GM::Test::deliverPosted();

        EXPECT_EQ (clicks, 1);
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return window.hasKeyboardFocus (false); })) << "Return would no longer reach the key table";
        EXPECT_FALSE (pill.hasKeyboardFocus (false));

        window.stage.removeChildComponent (&pill);
    }

    TEST_F (GlimmerlyAppTest, TheMainWindowComingBackGivesTheKeysToTheControlWindow)
    {
        ASSERT_NO_FATAL_FAILURE (start ({}));
        auto& window = *app->controlWindow;
        auto* peer = app->mainWindow->getPeer();
        ASSERT_NE (peer, nullptr);

        // Another window of ours (the TV) takes the keys, and the system only
        // then tells the main window that it lost them; then that window goes.
        {
            juce::Component tv;
            tv.setWantsKeyboardFocus (true);
            tv.setBounds (1920, 0, 200, 100);
            tv.addToDesktop (0);
            tv.setVisible (true);
            tv.grabKeyboardFocus();
            ASSERT_TRUE (GM::Test::pumpUntil ([&] { return tv.hasKeyboardFocus (false); }));
            peer->handleFocusLoss();
        }

        // The system gives the main window the focus again (a click, or the
        // window manager): the key table must be what receives the keys.
        peer->handleFocusGain();
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return window.hasKeyboardFocus (false); }))
            << "the keys would reach "
            << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                    ? juce::Component::getCurrentlyFocusedComponent()->getName() : juce::String ("nothing"));
    }

    TEST_F (GlimmerlyAppTest, TitleFollowsTheShowsName)
    {
        ASSERT_NO_FATAL_FAILURE (start ({}));
        EXPECT_EQ (app->mainWindow->getName(), GM::appName + " " + GM::appBrand);

        GM::Test::AppCoreProbe::showOf (*app->core).showName = "Spring gala";
        GM::Test::AppCoreProbe::titleChanged (*app->core);
        EXPECT_EQ (app->mainWindow->getName(), "GLIMMERLY by ZOLT  -  Spring gala");

        GM::Test::AppCoreProbe::showOf (*app->core).showName = {};
        GM::Test::AppCoreProbe::titleChanged (*app->core);
        EXPECT_EQ (app->mainWindow->getName(), "GLIMMERLY by ZOLT");
    }

    TEST_F (GlimmerlyAppTest, ClosingTheMainWindowQuits)
    {
        ASSERT_NO_FATAL_FAILURE (start ({}));
        EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

        // Nothing else could bring the window back, so closing it quits.
        app->mainWindow->closeButtonPressed();
        EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    }

    TEST_F (GlimmerlyAppTest, ShutsDownInOrderAndLeavesNothingBehind)
    {
        ASSERT_NO_FATAL_FAILURE (start ({}));
        GM::Test::AppCoreProbe::showOf (*app->core).live = true;

        app->shutdown();

        EXPECT_EQ (app->mainWindow, nullptr);
        EXPECT_EQ (app->holder, nullptr);
        EXPECT_EQ (app->controlWindow, nullptr);
        EXPECT_EQ (app->core, nullptr);

        // The socket is gone with the instance, so the next launch is the first.
        struct stat info {};
        EXPECT_NE (::lstat (runtime.file ("glimmerly.socket").getFullPathName().toRawUTF8(), &info), 0);
        GM::SingleInstance next (runtime.folder);
        EXPECT_EQ (next.claim ({}), GM::SingleInstance::Role::first);
    }
}
