#include "app/ScaledHolder.h"
#include "show/Show.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowJson.h"

#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/stat.h>

// The built program made to quit from outside while it saves a large show:
// SIGTERM and SIGHUP (a logout, a plain kill) end it as Ctrl-C does, after the
// save has written the whole show; the X server going away ends it too, but
// only once the save is on disk. Nothing of the save is left beside the show.

namespace
{
    using GM::Test::ProgramRun;
    using GM::Test::toolOutput;
    using GM::Test::within;

    juce::StringArray savesLeftIn (const juce::File& folder)
    {
        juce::StringArray found;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*_temp*", juce::File::findFiles))
            found.add (entry.getFile().getFileName());
        return found;
    }

    ino_t inodeOf (const juce::File& file)
    {
        struct stat st {};
        return ::stat (file.getFullPathName().toRawUTF8(), &st) == 0 ? st.st_ino : 0;
    }

    constexpr juce::int64 songBytes = 256 << 20;

    /** The main window's id once it is mapped (empty if it never is): the
        show may be open a moment before its window is up. */
    juce::String mappedMainWindow()
    {
        std::optional<juce::String> ids;
        const auto mapped = within (60000, [&]
        {
            ids = toolOutput ({ "xdotool", "search", "--onlyvisible", "--name", "^GLIMMERLY by ZOLT" });
            return ids.has_value() && ids->trim().isNotEmpty();
        });
        return mapped ? juce::StringArray::fromLines (ids->trim())[0].trim() : juce::String();
    }

    /** A show of a picture and a large song, in a data folder of its own; the
        program runs with it and its status lines go to a file. */
    struct BigShow
    {
        GM::Test::TempFolder runtime, data, media;
        std::optional<GM::Test::ScopedEnvironment> runtimeHome, dataHome;
        juce::File picture = media.file ("Red.png"), song = media.file ("Long song.wav");
        juce::File file = data.file ("Big show.glimmerly"), said = data.file ("said.txt");
        ino_t inodeBefore = 0;

        BigShow()
        {
            ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
            runtimeHome.emplace ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
            dataHome.emplace ("XDG_DATA_HOME", data.folder.getFullPathName().toRawUTF8());

            {
                juce::FileOutputStream out (picture);
                juce::PNGImageFormat().writeImageToStream (GM::Test::solidImage (64, 36, juce::Colours::red), out);
            }
            // The song makes the save long enough to be caught writing.
            EXPECT_TRUE (song.create().wasOk());
            EXPECT_EQ (::truncate (song.getFullPathName().toRawUTF8(), (off_t) songBytes), 0);

            GM::Show show;
            GM::Slide slide;
            slide.file = picture;
            show.slides = { slide };
            GM::Song s;
            s.file = song;
            s.name = "Long song";
            show.songs = { s };
            juce::Array<juce::File> files;
            EXPECT_TRUE (GM::writeShowArchive (file, files, GM::showJsonText (show, files, "Big show").toStdString()).ok);
            inodeBefore = inodeOf (file);
        }

        /** Waits until the program has opened the show, or found no display
            to start on; true for the first. */
        bool opened() const
        {
            within (60000, [&]
            {
                const auto all = said.loadFileAsString();
                return all.contains ("SHOW OPENED - BIG SHOW") || all.contains ("NO DISPLAY WAS FOUND");
            });
            return said.loadFileAsString().contains ("SHOW OPENED - BIG SHOW");
        }

        /** Presses Ctrl+S in the main window of the opened show and returns
            once the save has begun to write. */
        void saveAndCatchItWriting()
        {
            const auto window = mappedMainWindow();
            ASSERT_TRUE (window.isNotEmpty()) << "the main window is not up";

            // A busy machine's window may miss a key pressed as it settles:
            // pressed again until the save says it has begun.
            bool writing = false;
            const auto end = juce::Time::getMillisecondCounter() + 60000;
            while (! writing && juce::Time::getMillisecondCounter() < end)
            {
                if (! said.loadFileAsString().contains ("SAVING BIG SHOW"))
                {
                    ASSERT_TRUE (toolOutput ({ "xdotool", "windowfocus", "--sync", window }).has_value());
                    ASSERT_TRUE (toolOutput ({ "xdotool", "key", "ctrl+s" }).has_value());
                }
                for (int i = 0; i < 3000 && ! writing; ++i)
                {
                    writing = ! savesLeftIn (data.folder).isEmpty();
                    if (! writing)
                        juce::Thread::sleep (1);
                }
            }
            ASSERT_TRUE (writing) << "the save never wrote: " << said.loadFileAsString();
        }

        /** The show on disk is the new save, whole, and nothing else of it is left. */
        void expectSavedWhole() const
        {
            EXPECT_EQ (savesLeftIn (data.folder).joinIntoString ("|"), "") << "nothing of the save stays beside the show";
            EXPECT_NE (inodeOf (file), inodeBefore) << "the save was renamed over the show";

            const auto check = toolOutput ({ "python3", "-c", R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    print("|".join("%s=%d" % (i.filename, i.file_size) for i in z.infolist() if i.filename != "show.json"))
)PY", file.getFullPathName() });
            ASSERT_TRUE (check.has_value()) << "the saved show does not read back whole";
            EXPECT_EQ (check->trim(), "files/0_Red.png=" + juce::String (picture.getSize())
                                          + "|files/1_Long song.wav=" + juce::String (songBytes));
        }
    };

    /** Each test runs the program's binary and looks at its window with xdotool. */
    class OutsideQuit : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();
            ASSERT_TRUE (toolOutput ({ "xdotool", "version" }).has_value()) << "xdotool is missing";
        }

        const juce::File binary { GM_PROGRAM_PATH };
    };

    TEST_F (OutsideQuit, SigtermOrSighupDuringALargeSaveEndWellWithTheShowSavedWhole)
    {
        for (int signal : { SIGTERM, SIGHUP })
        {
            SCOPED_TRACE (signal == SIGTERM ? "SIGTERM" : "SIGHUP");
            BigShow show;
            ProgramRun program (binary, show.file, show.said);
            ASSERT_GT (program.pid, 0);
            ASSERT_TRUE (show.opened()) << show.said.loadFileAsString();
            show.saveAndCatchItWriting();
            if (HasFatalFailure())
                return;
            ASSERT_EQ (::kill (program.pid, signal), 0);

            ASSERT_TRUE (program.waitForEnd (60000)) << "the signal did not end the program";
            EXPECT_TRUE (program.endedWell()) << "it ended with status " << program.status << ": " << show.said.loadFileAsString();
            show.expectSavedWhole();
        }
    }

    /** An X server of the test's own, which it can take away. */
    struct OwnXServer
    {
        pid_t pid = -1;
        juce::String display;

        OwnXServer()
        {
            // Both ends close in the server as it starts, but for the copy
            // of the writing end it is given as its descriptor 3.
            int numbers[2];
            if (::pipe2 (numbers, O_CLOEXEC) != 0)
                return;
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, numbers[1], 3);
            posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
            char xvfb[] = "Xvfb", fd[] = "-displayfd", three[] = "3", screen[] = "-screen", zero[] = "0",
                 size[] = "1920x1080x24", noTcp[] = "-nolisten", tcp[] = "tcp", noReset[] = "-noreset",
                 noRepeat[] = "-r";
            char* argv[] = { xvfb, fd, three, screen, zero, size, noTcp, tcp, noReset, noRepeat, nullptr };
            if (posix_spawnp (&pid, "Xvfb", &actions, nullptr, argv, environ) != 0)
                pid = -1;
            posix_spawn_file_actions_destroy (&actions);
            ::close (numbers[1]);

            // Once it listens, the server writes its display number and then,
            // apart, a newline. A server that finds the pipe closed when it
            // writes the newline stops at once, so the pipe stays open until
            // the newline has come.
            juce::String text;
            const auto end = juce::Time::getMillisecondCounterHiRes() + 60000;
            while (pid > 0 && ! text.containsChar ('\n'))
            {
                pollfd wait { numbers[0], POLLIN, 0 };
                char chunk[32];
                const auto left = (int) (end - juce::Time::getMillisecondCounterHiRes());
                const auto got = left > 0 && ::poll (&wait, 1, left) == 1 ? ::read (numbers[0], chunk, sizeof (chunk)) : -1;
                if (got <= 0)
                    break;
                text += juce::String (chunk, (size_t) got);
            }
            if (text.containsChar ('\n'))
                display = ":" + text.trim();
            ::close (numbers[0]);
        }

        void takeAway()
        {
            if (pid > 0)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
                pid = -1;
            }
        }

        ~OwnXServer() { takeAway(); }
    };

    TEST_F (OutsideQuit, TheXServerGoingAwayDuringALargeSaveLeavesTheShowSavedWhole)
    {
        {
            OwnXServer x;
            ASSERT_TRUE (x.display.isNotEmpty()) << "Xvfb did not start";
            const GM::Test::ScopedEnvironment display ("DISPLAY", x.display.toRawUTF8());

            BigShow show;
            ProgramRun program (binary, show.file, show.said);
            ASSERT_GT (program.pid, 0);
            ASSERT_TRUE (show.opened()) << show.said.loadFileAsString();
            show.saveAndCatchItWriting();
            if (HasFatalFailure())
                return;
            x.takeAway();

            // The program cannot go on without its display; it ends once the save is on disk.
            ASSERT_TRUE (program.waitForEnd (60000)) << "the program kept running without its X server";
            show.expectSavedWhole();
            return;
        }
    }

    //==============================================================================
    // A quit from outside says what it waits for, and nothing ends the process
    // before the save is on disk: not the X server going away after the quit
    // began, not a save queued behind an import, not a message thread that
    // never gets back to the quit.

    const juce::String waitLine = "GLIMMERLY: QUITTING WHEN BIG SHOW IS SAVED...";
    const juce::String savedLine = "GLIMMERLY: SAVED BIG SHOW - EVERY PICTURE, VIDEO AND SONG IS INSIDE";

    const char* signalName (int signal)
    {
        return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    }

    /** The program said that it quits once the save is written, and then what the save did. */
    void expectQuitLines (const juce::String& said)
    {
        const int waiting = said.indexOf (waitLine), saved = said.indexOf (savedLine);
        EXPECT_GE (waiting, 0) << said;
        EXPECT_GT (saved, waiting) << said;
    }

    bool mainWindowShown()
    {
        const auto ids = toolOutput ({ "xdotool", "search", "--onlyvisible", "--name", "^GLIMMERLY by ZOLT" });
        return ids.has_value() && ids->trim().isNotEmpty();
    }

    /** The message thread of a running program held still, as a long layout
        or a frozen show would hold it: only that thread stops (ptrace stops
        one thread), and the program's other threads run on. */
    struct FrozenMessageThread
    {
        explicit FrozenMessageThread (ProgramRun& p) : program (p)
        {
            // The message thread is the process's first thread, whose id is the process's.
            int status = 0;
            frozen = ::ptrace (PTRACE_SEIZE, program.pid, nullptr, nullptr) == 0
                     && ::ptrace (PTRACE_INTERRUPT, program.pid, nullptr, nullptr) == 0
                     && ::waitpid (program.pid, &status, __WALL) == program.pid && WIFSTOPPED (status);
        }

        /** Waits for the program to end, while the thread stays held. */
        bool waitForEnd (int ms)
        {
            return within (ms, [this]
            {
                int status = 0;
                if (::waitpid (program.pid, &status, WNOHANG | __WALL) != program.pid || WIFSTOPPED (status))
                    return false;   // a signal for the held thread leaves it held
                program.ended = true;
                program.status = status;
                return true;
            });
        }

        ~FrozenMessageThread()
        {
            if (frozen && ! program.ended)
                ::ptrace (PTRACE_DETACH, program.pid, nullptr, nullptr);
        }

        ProgramRun& program;
        bool frozen = false;
    };

    TEST_F (OutsideQuit, AQuitSignalDuringASaveSaysTheProgramWaitsForItAndThenWhatItDid)
    {
        for (int signal : { SIGINT, SIGTERM, SIGHUP })
        {
            SCOPED_TRACE (signalName (signal));
            BigShow show;
            ProgramRun program (binary, show.file, show.said);
            ASSERT_GT (program.pid, 0);
            ASSERT_TRUE (show.opened()) << show.said.loadFileAsString();
            show.saveAndCatchItWriting();
            if (HasFatalFailure())
                return;
            ASSERT_EQ (::kill (program.pid, signal), 0);

            ASSERT_TRUE (program.waitForEnd (60000)) << "the signal did not end the program";
            EXPECT_TRUE (program.endedWell()) << "it ended with status " << program.status;
            expectQuitLines (show.said.loadFileAsString());
            show.expectSavedWhole();
        }
    }

    TEST_F (OutsideQuit, AQuitSignalWhileTheMessageThreadIsHeldEndsTheProgramOnceTheSaveIsWritten)
    {
        BigShow show;
        ProgramRun program (binary, show.file, show.said);
        ASSERT_GT (program.pid, 0);
        ASSERT_TRUE (show.opened()) << show.said.loadFileAsString();
        show.saveAndCatchItWriting();
        if (HasFatalFailure())
            return;

        FrozenMessageThread held (program);
        ASSERT_TRUE (held.frozen) << "the message thread could not be held: " << strerror (errno);
        ASSERT_EQ (::kill (program.pid, SIGTERM), 0);

        ASSERT_TRUE (held.waitForEnd (60000)) << "SIGTERM did not end a program whose message thread is busy";
        EXPECT_TRUE (program.endedWell()) << "it ended with status " << program.status;
        expectQuitLines (show.said.loadFileAsString());
        show.expectSavedWhole();
    }

    TEST_F (OutsideQuit, TheXServerGoingAwayAfterAQuitSignalLeavesTheShowSavedWhole)
    {
        // The order a logout gives: the quit first, then the display goes
        // while the program waits for its save.
        for (int signal : { SIGTERM, SIGINT })
        {
            SCOPED_TRACE (signalName (signal));

            {
                OwnXServer x;
                ASSERT_TRUE (x.display.isNotEmpty()) << "Xvfb did not start";
                const GM::Test::ScopedEnvironment display ("DISPLAY", x.display.toRawUTF8());

                BigShow show;
                ProgramRun program (binary, show.file, show.said);
                ASSERT_GT (program.pid, 0);
                ASSERT_TRUE (show.opened()) << show.said.loadFileAsString();
                show.saveAndCatchItWriting();
                if (HasFatalFailure())
                    return;
                ASSERT_EQ (::kill (program.pid, signal), 0);

                // The quit has been taken once the main window is gone; the save still writes.
                ASSERT_TRUE (within (60000, [] { return ! mainWindowShown(); })) << "the quit was not taken";
                ASSERT_FALSE (savesLeftIn (show.data.folder).isEmpty()) << "the save ended before the display went";
                x.takeAway();

                ASSERT_TRUE (program.waitForEnd (60000)) << "the program kept running without its X server";
                show.expectSavedWhole();
                expectQuitLines (show.said.loadFileAsString());
            }
        }
    }

    /** Makes the folder the working folder while it lives: the program
        started from it opens its file chooser there. */
    struct ScopedWorkingFolder
    {
        explicit ScopedWorkingFolder (const juce::File& folder) : before (juce::File::getCurrentWorkingDirectory())
        {
            folder.setAsCurrentWorkingDirectory();
        }
        ~ScopedWorkingFolder() { before.setAsCurrentWorkingDirectory(); }

        juce::File before;
    };

    /** Where a point of the control window's 1680 x 1050 design lies on the
        screen, in the main window of this id. */
    std::optional<juce::Point<int>> onScreen (const juce::String& window, float designX, float designY)
    {
        const auto geometry = toolOutput ({ "xdotool", "getwindowgeometry", "--shell", window });
        if (! geometry.has_value())
            return std::nullopt;

        juce::StringPairArray values;
        for (auto& line : juce::StringArray::fromLines (*geometry))
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

        const int menuBar = juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight();
        const auto fit = GM::ScaledHolder::fit ((float) values["WIDTH"].getIntValue(), (float) (values["HEIGHT"].getIntValue() - menuBar));
        const auto p = juce::Point<float> (designX, designY).transformedBy (fit);
        return juce::Point<int> (values["X"].getIntValue() + juce::roundToInt (p.x),
                                 values["Y"].getIntValue() + menuBar + juce::roundToInt (p.y));
    }

    TEST_F (OutsideQuit, TheXServerGoingAwayWhileASaveWaitsBehindAnImportEndsOnceTheSaveIsWritten)
    {
        // Pictures that take a while each to read (a PNG must be inflated
        // whole), so that the import still runs when the display goes.
        GM::Test::TempFolder pictures;
        {
            const auto first = pictures.file ("Large 000.png");
            {
                juce::FileOutputStream out (first);
                ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (GM::Test::solidImage (6000, 4000, juce::Colours::teal, juce::Image::RGB), out));
            }
            for (int i = 1; i < 400; ++i)
                ASSERT_TRUE (first.copyFileTo (pictures.file ("Large " + juce::String (i).paddedLeft ('0', 3) + ".png")));
        }
        const ScopedWorkingFolder there (pictures.folder);

        {
            OwnXServer x;
            ASSERT_TRUE (x.display.isNotEmpty()) << "Xvfb did not start";
            const GM::Test::ScopedEnvironment display ("DISPLAY", x.display.toRawUTF8());

            BigShow show;
            ProgramRun program (binary, show.file, show.said);
            ASSERT_GT (program.pid, 0);
            ASSERT_TRUE (show.opened()) << show.said.loadFileAsString();

            // ADD PICTURES, and the chooser's Open at once: it opens in the
            // working folder, which it takes whole.
            const auto window = mappedMainWindow();
            ASSERT_TRUE (window.isNotEmpty()) << "the main window is not up";
            const auto pill = onScreen (window, 438, 39);
            ASSERT_TRUE (pill.has_value());
            ASSERT_TRUE (toolOutput ({ "xdotool", "mousemove", juce::String (pill->x - 4), juce::String (pill->y - 4) }).has_value());
            ASSERT_TRUE (toolOutput ({ "xdotool", "mousemove", juce::String (pill->x), juce::String (pill->y) }).has_value());
            ASSERT_TRUE (toolOutput ({ "xdotool", "click", "1" }).has_value());

            juce::String chooser;
            ASSERT_TRUE (within (60000, [&]
            {
                const auto found = toolOutput ({ "xdotool", "search", "--onlyvisible", "--name", "^Add pictures" });
                chooser = found.has_value() ? juce::StringArray::fromLines (found->trim())[0].trim() : juce::String();
                return chooser.isNotEmpty();
            })) << "no chooser came up";
            ASSERT_TRUE (toolOutput ({ "xdotool", "windowfocus", "--sync", chooser }).has_value());
            ASSERT_TRUE (toolOutput ({ "xdotool", "key", "Return" }).has_value());
            ASSERT_TRUE (within (60000, [&] { return show.said.loadFileAsString().contains ("ADDING 400 FILES"); }))
                << "the import did not start: " << show.said.loadFileAsString();

            // Ctrl+S while it runs: the save waits behind the import.
            ASSERT_TRUE (toolOutput ({ "xdotool", "windowfocus", "--sync", window }).has_value());
            ASSERT_TRUE (toolOutput ({ "xdotool", "key", "ctrl+s" }).has_value());
            ASSERT_TRUE (within (60000, [&] { return show.said.loadFileAsString().contains ("SAVING BIG SHOW"); }))
                << "the save was not asked for: " << show.said.loadFileAsString();
            ASSERT_FALSE (show.said.loadFileAsString().contains ("PICTURES ADDED")) << "the import ended before the display went";
            x.takeAway();

            ASSERT_TRUE (program.waitForEnd (60000)) << "the program hung without its X server";

            // The show holds what was imported by the time of Ctrl+S, and its song whole.
            EXPECT_EQ (savesLeftIn (show.data.folder).joinIntoString ("|"), "") << "nothing of the save stays beside the show";
            EXPECT_NE (inodeOf (show.file), show.inodeBefore) << "the save was renamed over the show";
            const auto check = toolOutput ({ "python3", "-c", R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    print("|".join("%d" % i.file_size for i in z.infolist() if i.filename.endswith("_Long song.wav")))
)PY", show.file.getFullPathName() });
            ASSERT_TRUE (check.has_value()) << "the saved show does not read back whole";
            EXPECT_EQ (check->trim(), juce::String (songBytes));
        }
    }
}
