#include "app/ScaledHolder.h"
#include "show/Show.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"

#include "ScreenCapture.h"   // Xlib last

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The built program as an operator runs it, under the two-monitor X server:
// real clicks and key presses (xdotool, through the XTest extension) and
// captures of both monitors. It opens a show of three solid-colour slides,
// goes live on the TV monitor, steps, blacks out, deletes and brings back a
// slide, moves one, leaves the TV, saves, quits with Ctrl+Q, and opens the saved show
// again; there it deletes a slide while live and closes the window, answers
// the question Cancel, then Quit Without Saving.

namespace
{
    // The monitors of scripts/with-display.
    const juce::Rectangle<int> laptop (0, 0, 1920, 1080), tv (1920, 0, 1920, 1080);

    // The slides' colours: apart from each other, from black and from the bare screen.
    const juce::Colour red (200, 40, 40), green (40, 170, 60), blue (50, 70, 210);
    const juce::Colour black (0, 0, 0);

    bool near (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 8 && std::abs (a.getGreen() - b.getGreen()) <= 8
               && std::abs (a.getBlue() - b.getBlue()) <= 8;
    }

    juce::String describe (juce::Colour c)
    {
        return "rgb(" + juce::String (c.getRed()) + "," + juce::String (c.getGreen()) + "," + juce::String (c.getBlue()) + ")";
    }

    /** Polls a condition until it holds, at most ms; never a fixed wait alone. */
    template <typename Condition>
    bool within (int ms, Condition condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
        {
            if (condition())
                return true;

            juce::Thread::sleep (40);
        }

        return condition();
    }

    /** Runs a tool to its end, at most ms; its standard output, or nothing when it failed. */
    std::optional<juce::String> runTool (const juce::StringArray& args, int ms = 15000)
    {
        GM::Test::TempFolder folder;
        const auto out = folder.file ("out.txt");

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, out.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        std::vector<std::string> strings;
        for (auto& a : args)
            strings.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : strings)
            argv.push_back (const_cast<char*> (s.c_str()));
        argv.push_back (nullptr);

        pid_t pid = -1;
        const auto started = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy (&actions);

        if (! started)
            return std::nullopt;

        int status = 0;
        const bool ended = within (ms, [&] { return ::waitpid (pid, &status, WNOHANG) == pid; });

        if (! ended)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
            return std::nullopt;
        }

        if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return std::nullopt;

        return out.loadFileAsString();
    }

    bool xdotool (const juce::StringArray& args)
    {
        juce::StringArray all ("xdotool");
        all.addArray (args);
        return runTool (all).has_value();
    }

    bool press (const juce::String& keys) { return xdotool ({ "key", keys }); }

    /** Gives a window the keyboard and presses keys there. */
    bool pressIn (const juce::String& window, const juce::String& keys)
    {
        return xdotool ({ "windowfocus", "--sync", window }) && press (keys);
    }

    bool clickAt (juce::Point<int> p)
    {
        // A hand's pointer always moves onto what it clicks. A pointer left at
        // the same spot by an earlier run of the program would otherwise give
        // the new window a press with no motion or entry before it.
        return xdotool ({ "mousemove", juce::String (p.x - 4), juce::String (p.y - 4) })
               && xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) })
               && xdotool ({ "click", "1" });
    }

    /** A run of the program with its standard error (where it also says its
        status lines) going to a file that the test reads. */
    struct Program
    {
        Program (const juce::File& showFile, const juce::File& errors) : log (errors)
        {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 2, errors.getFullPathName().toRawUTF8(),
                                              O_WRONLY | O_CREAT | O_TRUNC, 0600);

            const std::string path = GM_PROGRAM_PATH;
            const std::string arg = showFile.getFullPathName().toStdString();
            char* argv[] = { const_cast<char*> (path.c_str()), const_cast<char*> (arg.c_str()), nullptr };

            if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, environ) != 0)
                pid = -1;

            posix_spawn_file_actions_destroy (&actions);
        }

        ~Program()
        {
            if (pid > 0 && ! ended)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        bool running()
        {
            if (! ended && ::waitpid (pid, &status, WNOHANG) == pid)
                ended = true;

            return ! ended;
        }

        bool waitForEnd (int ms) { return within (ms, [&] { return ! running(); }); }

        bool endedWell() const { return ended && WIFEXITED (status) && WEXITSTATUS (status) == 0; }

        /** Waits until the program says a line holding the text, after what it said
            before; the next wait starts after that line. */
        bool says (const juce::String& text, int ms = 60000)
        {
            return within (ms, [&]
            {
                const auto all = log.loadFileAsString();
                const auto at = all.indexOf (seen, text);

                if (at < 0)
                    return false;

                seen = at + text.length();
                return true;
            });
        }

        juce::String said() const { return log.loadFileAsString(); }

        juce::File log;
        int seen = 0;
        pid_t pid = -1;
        int status = 0;
        bool ended = false;
    };

    /** The main window on the screen and where a point of the 1680 x 1050
        design of the control window lies inside it. */
    struct MainWindowPlace
    {
        juce::String id;
        juce::Rectangle<int> bounds;

        /** The main window as the X server has it; empty when it is not there. */
        static MainWindowPlace find()
        {
            MainWindowPlace place;
            const auto ids = runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^GLIMMERLY by ZOLT" }, 5000);

            if (! ids.has_value() || ids->trim().isEmpty())
                return place;

            place.id = juce::StringArray::fromLines (ids->trim())[0].trim();
            const auto geometry = runTool ({ "xdotool", "getwindowgeometry", "--shell", place.id }, 5000);

            if (! geometry.has_value())
                return {};

            juce::StringPairArray values;
            for (auto& line : juce::StringArray::fromLines (*geometry))
                values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

            place.bounds = { values["X"].getIntValue(), values["Y"].getIntValue(),
                             values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
            return place;
        }

        /** The menu bar on top, then the holder that scales the design into the rest. */
        juce::Point<int> at (float designX, float designY) const
        {
            const int menuBar = juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight();
            const auto fit = GM::ScaledHolder::fit ((float) bounds.getWidth(), (float) (bounds.getHeight() - menuBar));
            const auto p = juce::Point<float> (designX, designY).transformedBy (fit);
            return { bounds.getX() + juce::roundToInt (p.x), bounds.getY() + menuBar + juce::roundToInt (p.y) };
        }
    };

    // Places in the design: the top bar's GO LIVE pill and a spot of its own
    // (the program's name) that a click only gives the keyboard focus to; the
    // middle of the stage's picture (the slide on air) and of its UP NEXT card.
    constexpr float goLiveX = 1580, goLiveY = 39;
    constexpr float quietX = 120, quietY = 30;
    constexpr float stageX = 795, stageY = 356;
    constexpr float nextX = 534, nextY = 798;
    constexpr float pillX = 1645, pillY = 39;   // inside the GO LIVE pill, clear of its words

    /** Points of the TV monitor: its middle and near its four corners. */
    std::vector<juce::Point<int>> tvPoints()
    {
        return { tv.getCentre(), tv.getTopLeft() + juce::Point<int> (6, 6), tv.getTopRight() + juce::Point<int> (-7, 6),
                 tv.getBottomLeft() + juce::Point<int> (6, -7), tv.getBottomRight() + juce::Point<int> (-7, -7) };
    }

    class OperatorRun : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
            runtimeHome = std::make_unique<GM::Test::ScopedEnvironment> ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
            dataHome = std::make_unique<GM::Test::ScopedEnvironment> ("XDG_DATA_HOME", data.folder.getFullPathName().toRawUTF8());
            ASSERT_TRUE (GM::Test::clearScreen()) << "no X display";

            // The window manager's protocol names. JUCE looks them up, without
            // making them, when it starts; on a desktop the window manager has
            // made them long before, and without them the program would not
            // know the close request it is sent below.
            GM::Platform::XConnection x;
            for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW" })
                x.atom (name);
            ASSERT_TRUE (x.sync());
        }

        /** Three slides of one colour each, saved by the show-file code. */
        juce::File writeShow()
        {
            GM::Show show;
            show.autoPlay = false;              // the slides stay until a key moves them
            show.transitionSeconds = 0.3;

            const std::pair<const char*, juce::Colour> slides[] = { { "Red", red }, { "Green", green }, { "Blue", blue } };

            for (auto& [name, colour] : slides)
            {
                auto file = media.file (juce::String (name) + ".png");
                auto picture = GM::Test::solidImage (320, 180, colour, juce::Image::RGB);
                {
                    juce::FileOutputStream out (file);
                    juce::PNGImageFormat().writeImageToStream (picture, out);
                }

                GM::Slide slide;
                slide.name = name;
                slide.file = file;
                slide.picture = picture;
                slide.seconds = 600;
                show.slides.push_back (slide);
            }

            auto target = data.file ("E2E show.glimmerly");
            juce::Array<juce::File> files;
            const auto text = GM::showJsonText (show, files, "E2E show").toStdString();
            EXPECT_TRUE (GM::writeShowArchive (target, files, text).ok);
            return target;
        }

        /** A show of one red slide and a logo, whose logo entry then has a
            byte of its data flipped (the entry's CRC no longer matches). */
        juce::File writeShowWithADamagedLogo()
        {
            auto picture = media.file ("Red.png");
            auto logo = media.file ("Logo.png");
            for (auto& [file, colour] : { std::pair { picture, red }, std::pair { logo, blue } })
            {
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (GM::Test::solidImage (320, 180, colour, juce::Image::RGB), out);
            }

            GM::Show show;
            GM::Slide slide;
            slide.name = "Red";
            slide.file = picture;
            show.slides.push_back (slide);
            show.logo.file = logo;
            show.logo.anim = GM::stillAnim (GM::Test::solidImage (32, 32, blue));

            auto target = data.file ("Logo show.glimmerly");
            juce::Array<juce::File> files;
            const auto text = GM::showJsonText (show, files, "Logo show").toStdString();
            EXPECT_TRUE (GM::writeShowArchive (target, files, text).ok);

            // Media are stored as they are: the logo's bytes lie in the archive whole.
            juce::MemoryBlock archive, logoBytes;
            EXPECT_TRUE (target.loadFileAsData (archive) && logo.loadFileAsData (logoBytes));
            const auto* begin = static_cast<const char*> (archive.getData());
            const auto* end = begin + archive.getSize();
            const auto* found = std::search (begin, end, static_cast<const char*> (logoBytes.getData()),
                                             static_cast<const char*> (logoBytes.getData()) + logoBytes.getSize());
            EXPECT_NE (found, end);
            if (found != end)
                static_cast<char*> (archive.getData())[(found - begin) + (std::ptrdiff_t) logoBytes.getSize() / 2] ^= 0x5a;
            EXPECT_TRUE (target.replaceWithData (archive.getData(), archive.getSize()));
            return target;
        }

        /** The save chooser as the X server has it; empty when it is not up. */
        static juce::String saveChooser()
        {
            const auto ids = runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^Save the show" }, 5000);
            return ids.has_value() ? juce::StringArray::fromLines (ids->trim())[0].trim() : juce::String();
        }

        /** What one place of the screen should show. */
        struct Sight
        {
            juce::String place;
            std::vector<juce::Point<int>> points;
            juce::Colour colour;
        };

        Sight onTv (juce::Colour c) const             { return { "TV monitor", tvPoints(), c }; }
        Sight tvBare() const                          { return { "TV monitor", { tv.getCentre() }, GM::Test::ground }; }
        Sight onStage (juce::Colour c) const          { return { "stage picture", { place.at (stageX, stageY) }, c }; }
        Sight upNext (juce::Colour c) const           { return { "up next card", { place.at (nextX, nextY) }, c }; }
        /** The laptop monitor's edge beside the TV: bare, as the TV window covers its own monitor only. */
        Sight laptopEdge() const                      { return { "laptop monitor's edge", { { 1912, 6 }, { 1912, 540 }, { 1912, 1073 } }, GM::Test::ground }; }
        Sight onAirPill() const                       { return { "lit ON AIR pill", { place.at (pillX, pillY) }, juce::Colours::white }; }

        /** Waits until every place shows its colour; keeps captures of both
            monitors (when GM_SCREEN_CAPTURES names a folder) under the step's
            number and name. The message names the step, the place and what
            was there instead. */
        ::testing::AssertionResult sees (const juce::String& step, const std::vector<Sight>& sights, int ms = 60000)
        {
            auto holds = [] (const Sight& sight)
            {
                for (auto p : sight.points)
                    if (! near (GM::Test::colourAt (p), sight.colour))
                        return false;

                return true;
            };

            const bool ok = within (ms, [&] { return std::all_of (sights.begin(), sights.end(), holds); });

            const auto name = juce::String (++steps).paddedLeft ('0', 2) + "-"
                              + step.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 +").replaceCharacter (' ', '-');
            GM::Test::keep (laptop, name + "-laptop");
            GM::Test::keep (tv, name + "-tv");

            if (ok)
                return ::testing::AssertionSuccess();

            auto failure = ::testing::AssertionFailure() << "after " << step << ":";
            for (auto& sight : sights)
                if (! holds (sight))
                {
                    failure << " the " << sight.place << " should show " << describe (sight.colour) << " but shows";
                    for (auto p : sight.points)
                        failure << " " << describe (GM::Test::colourAt (p)) << " at " << p.toString();
                    failure << ";";
                }
            return failure;
        }

        /** Waits for the main window and learns where it lies. */
        ::testing::AssertionResult mainWindowUp (const juce::String& step)
        {
            if (! within (60000, [&] { place = MainWindowPlace::find(); return ! place.bounds.isEmpty(); }))
                return ::testing::AssertionFailure() << step << ": the main window did not appear";

            if (! laptop.contains (place.bounds))
                return ::testing::AssertionFailure() << step << ": the main window lies at " << place.bounds.toString()
                                                     << ", not on the laptop monitor";
            return ::testing::AssertionSuccess();
        }

        /** Asks the program to close its main window, as a window manager's close button does. */
        bool closeMainWindow()
        {
            GM::Platform::XConnection x;
            const auto window = (Window) place.id.getLargeIntValue();

            if (x.get() == nullptr || window == 0)
                return false;

            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = x.atom ("WM_PROTOCOLS");
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long) x.atom ("WM_DELETE_WINDOW");
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent (x.get(), window, False, NoEventMask, &event);
            return x.sync();
        }

        /** The question asked before quitting, as the X server has it; empty when it is not up. */
        static juce::String quitQuestion()
        {
            const auto ids = runTool ({ "xdotool", "search", "--onlyvisible", "--name", "^Quit GLIMMERLY" }, 5000);
            return ids.has_value() ? juce::StringArray::fromLines (ids->trim())[0].trim() : juce::String();
        }

        static bool quitQuestionUp() { return quitQuestion().isNotEmpty(); }

        /** Waits for the question, gives it the keyboard and presses the keys of an answer. */
        bool answerQuitQuestion (const juce::String& keys)
        {
            juce::String id;
            if (! within (60000, [&] { id = quitQuestion(); return id.isNotEmpty(); }))
                return false;
            GM::Test::keep (laptop, juce::String (++steps).paddedLeft ('0', 2) + "-quit-question");
            return pressIn (id, keys);
        }

        GM::Test::TempFolder runtime, data, media, showsFolder;
        std::unique_ptr<GM::Test::ScopedEnvironment> runtimeHome, dataHome;
        MainWindowPlace place;
        int steps = 0;
    };

    TEST_F (OperatorRun, RunsAShowOnTheTvMonitorSavesItAndOpensItAgain)
    {
        ASSERT_TRUE (juce::File (GM_PROGRAM_PATH).existsAsFile()) << GM_PROGRAM_PATH;
        ASSERT_TRUE (runTool ({ "xdotool", "version" }).has_value()) << "xdotool is missing";

        const auto showFile = writeShow();
        ASSERT_TRUE (showFile.existsAsFile());

        {
            Program program (showFile, data.file ("first run.txt"));
            ASSERT_GT (program.pid, 0);
            ASSERT_TRUE (program.says ("SHOW OPENED - E2E SHOW", 30000)) << "opening the show: " << program.said();
            ASSERT_TRUE (mainWindowUp ("first start"));

            // Before going live the TV monitor is bare and the stage shows the first slide.
            ASSERT_TRUE (sees ("opened", { tvBare(), onStage (red), upNext (green) }));

            // The window system hands the new window the keyboard (as a window
            // manager does): the first keys reach the key table, no click needed.
            ASSERT_TRUE (xdotool ({ "windowfocus", "--sync", place.id })) << "the main window did not take the keyboard";
            ASSERT_TRUE (press ("Right"));
            ASSERT_TRUE (sees ("Right arrow before going live", { tvBare(), onStage (green), upNext (blue) }));
            ASSERT_TRUE (press ("Left"));
            ASSERT_TRUE (sees ("Left arrow before going live", { tvBare(), onStage (red), upNext (green) }));

            ASSERT_TRUE (clickAt (place.at (goLiveX, goLiveY)));
            ASSERT_TRUE (sees ("GO LIVE clicked", { onTv (red), onStage (red), upNext (green), onAirPill(), laptopEdge() }));

            ASSERT_TRUE (press ("Right"));
            ASSERT_TRUE (sees ("Right arrow", { onTv (green), onStage (green), upNext (blue) }));

            ASSERT_TRUE (press ("Left"));
            ASSERT_TRUE (sees ("Left arrow", { onTv (red), onStage (red), upNext (green) }));

            ASSERT_TRUE (press ("b"));
            ASSERT_TRUE (sees ("B blackout", { onTv (black) }));
            ASSERT_TRUE (press ("b"));
            ASSERT_TRUE (sees ("B again", { onTv (red) }));

            // Delete removes the slide on air; Ctrl+Z brings it back.
            ASSERT_TRUE (press ("Delete"));
            ASSERT_TRUE (program.says ("1 SLIDE REMOVED - CTRL Z BRINGS IT BACK")) << program.said();
            ASSERT_TRUE (sees ("Delete", { onTv (green), onStage (green), upNext (blue) }));
            ASSERT_TRUE (press ("ctrl+z"));
            ASSERT_TRUE (program.says ("UNDO")) << program.said();
            ASSERT_TRUE (sees ("Ctrl+Z", { onTv (red), onStage (red), upNext (green) }));

            // Ctrl+Down moves the selected (red) picture one place down; it stays on air.
            ASSERT_TRUE (press ("ctrl+Down"));
            ASSERT_TRUE (sees ("Ctrl+Down", { onTv (red), onStage (red), upNext (blue) }));

            ASSERT_TRUE (press ("Right"));
            ASSERT_TRUE (sees ("Right arrow after the move", { onTv (blue), onStage (blue), upNext (green) }));

            // The ON AIR pill leaves the TV.
            ASSERT_TRUE (clickAt (place.at (goLiveX, goLiveY)));
            ASSERT_TRUE (sees ("ON AIR clicked", { tvBare(), onStage (blue), upNext (green) }));

            // Back in the control window: Ctrl+S saves over the opened file.
            ASSERT_TRUE (clickAt (place.at (quietX, quietY)));
            ASSERT_TRUE (press ("ctrl+s"));
            ASSERT_TRUE (program.says ("SAVED E2E SHOW - EVERY PICTURE, VIDEO AND SONG IS INSIDE", 30000)) << program.said();

            // Saved and off the TV: Ctrl+Q quits without a question.
            ASSERT_TRUE (press ("ctrl+q"));
            ASSERT_TRUE (program.waitForEnd (60000)) << "Ctrl+Q did not end the program";
            EXPECT_FALSE (quitQuestionUp());
            EXPECT_TRUE (program.endedWell()) << "exit status " << program.status << ", it said: " << program.said();
            EXPECT_TRUE (sees ("quit", { { "laptop monitor", { laptop.getCentre() }, GM::Test::ground }, tvBare() }));
        }

        // The saved file, read by the show-file code: the moved order.
        {
            const auto read = GM::readShowFile (showFile, showsFolder.folder);
            ASSERT_EQ (read.status, GM::ReadStatus::ok);
            const auto& slides = read.opened->slides;
            ASSERT_EQ (slides.size(), 3u);

            const juce::Colour expected[] = { green, red, blue };
            for (size_t i = 0; i < 3; ++i)
            {
                const auto picture = GM::fullPicture (slides[i]);
                ASSERT_TRUE (picture.isValid()) << "slide " << i;
                EXPECT_TRUE (near (picture.getPixelAt (160, 90), expected[i]))
                    << "slide " << i << ": " << describe (picture.getPixelAt (160, 90));
            }
            EXPECT_EQ (slides[0].name, "Green");
            EXPECT_EQ (slides[1].name, "Red");
        }

        // The saved show opens again, and goes live on its new first slide.
        {
            Program program (showFile, data.file ("second run.txt"));
            ASSERT_GT (program.pid, 0);
            ASSERT_TRUE (program.says ("SHOW OPENED - E2E SHOW", 30000)) << "reopening: " << program.said();
            ASSERT_TRUE (mainWindowUp ("second start"));
            ASSERT_TRUE (sees ("reopened", { tvBare(), onStage (green), upNext (red) }));

            ASSERT_TRUE (clickAt (place.at (goLiveX, goLiveY)));
            ASSERT_TRUE (sees ("reopened and GO LIVE clicked", { onTv (green), onStage (green), upNext (red), onAirPill() }));

            // A change that is not saved: the slide on air goes.
            ASSERT_TRUE (pressIn (place.id, "Delete"));
            ASSERT_TRUE (program.says ("1 SLIDE REMOVED")) << program.said();
            ASSERT_TRUE (sees ("Delete before quitting", { onTv (red), onStage (red) }));

            // Closing the window of a live, changed show asks first; Cancel keeps it running.
            ASSERT_TRUE (closeMainWindow());
            ASSERT_TRUE (answerQuitQuestion ("Escape")) << "no question before quitting: " << program.said();
            EXPECT_TRUE (within (60000, [&] { return ! quitQuestionUp(); })) << "Cancel did not close the question";
            EXPECT_TRUE (program.running()) << "Cancel quit the program";
            ASSERT_TRUE (sees ("quit cancelled", { onTv (red), onStage (red) }));

            // Asked again, Quit Without Saving ends the program; the TV goes with it.
            ASSERT_TRUE (closeMainWindow());
            ASSERT_TRUE (answerQuitQuestion ("ctrl+d")) << "no question the second time: " << program.said();
            ASSERT_TRUE (program.waitForEnd (60000)) << "Quit Without Saving did not end the program";
            EXPECT_TRUE (program.endedWell()) << "exit status " << program.status << ", it said: " << program.said();
            EXPECT_TRUE (sees ("quit while live", { tvBare() }));
        }

        // Quit Without Saving left the file as it was: all three slides.
        {
            const auto read = GM::readShowFile (showFile, showsFolder.folder);
            ASSERT_EQ (read.status, GM::ReadStatus::ok);
            EXPECT_EQ (read.opened->slides.size(), 3u);
        }
    }

    TEST_F (OperatorRun, CtrlSOnAShowWithADamagedLogoLeavesTheFileAsItWas)
    {
        ASSERT_TRUE (juce::File (GM_PROGRAM_PATH).existsAsFile()) << GM_PROGRAM_PATH;
        ASSERT_TRUE (runTool ({ "xdotool", "version" }).has_value()) << "xdotool is missing";

        const auto showFile = writeShowWithADamagedLogo();
        juce::MemoryBlock before;
        ASSERT_TRUE (showFile.loadFileAsData (before));

        Program program (showFile, data.file ("logo run.txt"));
        ASSERT_GT (program.pid, 0);
        ASSERT_TRUE (program.says ("SHOW OPENED - LOGO SHOW - 1 FILE WAS DAMAGED: LOGO.PNG", 30000)) << program.said();
        ASSERT_TRUE (mainWindowUp ("opened with a damaged logo"));
        ASSERT_TRUE (sees ("opened with a damaged logo", { tvBare(), onStage (red) }));

        ASSERT_TRUE (xdotool ({ "windowfocus", "--sync", place.id }));
        ASSERT_TRUE (clickAt (place.at (quietX, quietY)));
        ASSERT_TRUE (press ("ctrl+s"));
        ASSERT_TRUE (program.says ("NOT SAVED OVER LOGO SHOW - 1 FILE IT HOLDS IS MISSING NOW. SAVE IT UNDER A NEW NAME", 30000))
            << program.said();
        EXPECT_FALSE (program.said().contains ("SAVED LOGO SHOW")) << program.said();

        // The save chooser comes up at a new name; Escape cancels it.
        juce::String chooser;
        ASSERT_TRUE (within (20000, [&] { chooser = saveChooser(); return chooser.isNotEmpty(); })) << "no save chooser";
        GM::Test::keep (laptop, juce::String (++steps).paddedLeft ('0', 2) + "-save-chooser");
        ASSERT_TRUE (pressIn (chooser, "Escape"));
        ASSERT_TRUE (within (60000, [] { return saveChooser().isEmpty(); })) << "Escape did not close the chooser";

        juce::MemoryBlock after;
        ASSERT_TRUE (showFile.loadFileAsData (after));
        EXPECT_TRUE (after == before) << "the show file changed";
        for (const auto& entry : juce::RangedDirectoryIterator (data.folder, false, "*_temp*"))
            ADD_FAILURE() << "a temporary file was left: " << entry.getFile().getFileName();

        // Nothing changed since the opening: Ctrl+Q quits without a question.
        ASSERT_TRUE (xdotool ({ "windowfocus", "--sync", place.id }));
        ASSERT_TRUE (press ("ctrl+q"));
        ASSERT_TRUE (program.waitForEnd (20000)) << "Ctrl+Q did not end the program: " << program.said();
        EXPECT_TRUE (program.endedWell()) << "exit status " << program.status << ", it said: " << program.said();
        juce::MemoryBlock atTheEnd;
        ASSERT_TRUE (showFile.loadFileAsData (atTheEnd));
        EXPECT_TRUE (atTheEnd == before) << "the show file changed; the program said: " << program.said();
    }
}
