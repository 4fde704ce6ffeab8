#include "show/Show.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowJson.h"

#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

// The built program itself under a virtual X display: it starts, takes the
// show file named on its command line, takes the file of a second launch,
// which then stops at once, and quits cleanly on Ctrl-C; under a file-size
// limit it refuses a show that does not fit, and fails a save that does not
// fit, rather than being ended by it.

namespace
{
    using GM::Test::exists;
    using GM::Test::ProgramRun;
    using GM::Test::toolOutput;
    using GM::Test::within;

    juce::File program()
    {
        return juce::File (GM_PROGRAM_PATH);
    }

    TEST (Program, StartsTakesASecondLaunchsFileAndQuitsCleanly)
    {
        const auto binary = program();
        ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

        GM::Test::TempFolder runtime, data;
        ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
        const GM::Test::ScopedEnvironment runtimeHome ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
        const GM::Test::ScopedEnvironment dataHome ("XDG_DATA_HOME", data.folder.getFullPathName().toRawUTF8());

        auto first = data.file ("Opening night.glimmerly");
        auto second = data.file ("Second show.glimmerly");
        first.replaceWithText ("x");
        second.replaceWithText ("x");

        const auto firstErrors = data.file ("first.txt");
        ProgramRun running (binary, first, firstErrors);
        ASSERT_GT (running.pid, 0);

        ASSERT_TRUE (within (60000, [&] { return exists (runtime.file ("glimmerly.socket")); }))
            << "the program did not start listening";

        ProgramRun later (binary, second, data.file ("second.txt"));
        ASSERT_TRUE (later.waitForEnd (60000)) << "the second launch kept running";
        EXPECT_TRUE (later.endedWell());
        EXPECT_FALSE (running.waitForEnd (0)) << "the first instance ended";

        // The first has taken the second's file (its status lines go to
        // standard error) before it is asked to quit.
        EXPECT_TRUE (within (60000, [&] { return firstErrors.loadFileAsString().contains ("SECOND SHOW"); }));
        ::kill (running.pid, SIGINT);
        ASSERT_TRUE (running.waitForEnd (60000)) << "Ctrl-C did not end the program";
        EXPECT_TRUE (running.endedWell());

        const auto said = firstErrors.loadFileAsString();
        EXPECT_TRUE (said.contains ("OPENING NIGHT")) << said;
        EXPECT_TRUE (said.contains ("SECOND SHOW")) << said;
        EXPECT_FALSE (exists (runtime.file ("glimmerly.socket"))) << "the socket stays after quitting";
    }

    TEST (Program, UnderAFileSizeLimitAShowThatDoesNotFitIsRefusedAndTheProgramRuns)
    {
        const auto binary = program();
        ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

        GM::Test::TempFolder runtime, data, media;
        ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
        const GM::Test::ScopedEnvironment runtimeHome ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
        const GM::Test::ScopedEnvironment dataHome ("XDG_DATA_HOME", data.folder.getFullPathName().toRawUTF8());

        // A show whose song is 8 MB, opened by a program that may write files
        // of at most 2048 blocks (1 or 2 MB, as the shell counts them).
        const auto song = media.file ("long.wav");
        ASSERT_TRUE (song.create().wasOk());
        ASSERT_EQ (::truncate (song.getFullPathName().toRawUTF8(), 8 << 20), 0);
        GM::Show show;
        GM::Song s;
        s.file = song;
        show.songs = { s };
        const auto file = data.file ("Too big.glimmerly");
        juce::Array<juce::File> files;
        ASSERT_TRUE (GM::writeShowArchive (file, files, GM::showJsonText (show, files, "Too big").toStdString()).ok);

        const auto errors = data.file ("said.txt");
        ProgramRun running ({ "/bin/sh", "-c", "ulimit -f 2048 && exec \"$0\" \"$1\"", binary.getFullPathName(), file.getFullPathName() },
                            errors);
        ASSERT_GT (running.pid, 0);

        const juce::String refused = "THE SHOW DOES NOT FIT ON THIS COMPUTER'S DISK";
        EXPECT_TRUE (within (60000, [&] { return errors.loadFileAsString().contains (refused) || running.waitForEnd (0); }));
        EXPECT_FALSE (running.waitForEnd (0)) << "the program ended: " << (WIFSIGNALED (running.status) ? strsignal (WTERMSIG (running.status)) : "");
        EXPECT_TRUE (errors.loadFileAsString().contains (refused)) << errors.loadFileAsString();
        EXPECT_EQ (data.file ("GLIMMERLY/Shows").getNumberOfChildFiles (juce::File::findDirectories), 0)
            << "the half-unpacked show is removed";

        ::kill (running.pid, SIGINT);
        ASSERT_TRUE (running.waitForEnd (15000)) << "Ctrl-C did not end the program";
        EXPECT_TRUE (running.endedWell());
    }

    TEST (Program, UnderAFileSizeLimitASaveThatDoesNotFitFailsAndTheProgramRuns)
    {
        const auto binary = program();
        ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();
        ASSERT_TRUE (toolOutput ({ "xdotool", "version" }).has_value()) << "xdotool is missing";

        GM::Test::TempFolder runtime, data, media;
        ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
        const GM::Test::ScopedEnvironment runtimeHome ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
        const GM::Test::ScopedEnvironment dataHome ("XDG_DATA_HOME", data.folder.getFullPathName().toRawUTF8());

        // Three songs of 900 KB that do not compress: each fits under a
        // limit of 2048 blocks (1 or 2 MB, as the shell counts them), so the
        // show opens; the show file that holds them all does not fit.
        GM::Show show;
        juce::Random random (57);
        for (auto name : { "First", "Second", "Third" })
        {
            juce::MemoryBlock noise ((size_t) 900 << 10);
            random.fillBitsRandomly (noise.getData(), noise.getSize());
            GM::Song s;
            s.file = media.file (juce::String (name) + ".wav");
            ASSERT_TRUE (s.file.replaceWithData (noise.getData(), noise.getSize()));
            s.name = name;
            show.songs.push_back (s);
        }
        const auto file = data.file ("Three songs.glimmerly");
        juce::Array<juce::File> files;
        ASSERT_TRUE (GM::writeShowArchive (file, files, GM::showJsonText (show, files, "Three songs").toStdString()).ok);
        juce::MemoryBlock before, after;
        ASSERT_TRUE (file.loadFileAsData (before));

        const auto errors = data.file ("said.txt");
        ProgramRun running ({ "/bin/sh", "-c", "ulimit -f 2048 && exec \"$0\" \"$1\"", binary.getFullPathName(), file.getFullPathName() },
                            errors);
        ASSERT_GT (running.pid, 0);
        const auto said = [&] { return errors.loadFileAsString(); };
        ASSERT_TRUE (within (60000, [&] { return said().contains ("SHOW OPENED - THREE SONGS") || running.waitForEnd (0); })) << said();
        ASSERT_FALSE (running.waitForEnd (0)) << said();
        ASSERT_TRUE (said().contains ("SHOW OPENED - THREE SONGS")) << said();

        const auto ids = toolOutput ({ "xdotool", "search", "--onlyvisible", "--name", "^GLIMMERLY by ZOLT" });
        ASSERT_TRUE (ids.has_value() && ids->trim().isNotEmpty()) << "the main window is not up";
        const auto window = juce::StringArray::fromLines (ids->trim())[0].trim();

        // A busy machine's window may miss a key pressed as it settles:
        // pressed again until the save says it has begun. Ctrl+S that fails
        // offers the save chooser without a status line; the failure is
        // logged on standard error.
        const juce::String failed = "Three songs.glimmerly failed: ";
        const auto end = juce::Time::getMillisecondCounter() + 60000;
        while (! said().contains (failed) && ! running.waitForEnd (0) && juce::Time::getMillisecondCounter() < end)
        {
            if (! said().contains ("SAVING THREE SONGS"))
            {
                toolOutput ({ "xdotool", "windowfocus", "--sync", window });
                toolOutput ({ "xdotool", "key", "ctrl+s" });
            }
            within (3000, [&] { return said().contains (failed) || running.waitForEnd (0); });
        }
        EXPECT_FALSE (running.waitForEnd (0)) << "the program ended: " << (WIFSIGNALED (running.status) ? strsignal (WTERMSIG (running.status)) : "");
        EXPECT_TRUE (said().contains (failed)) << said();
        EXPECT_TRUE (file.loadFileAsData (after) && after == before) << "the show file is as it was";
        juce::StringArray beside;
        for (const auto& entry : juce::RangedDirectoryIterator (data.folder, false, "*", juce::File::findFiles))
            beside.add (entry.getFile().getFileName());
        beside.sort (false);
        EXPECT_EQ (beside.joinIntoString ("|"), "Three songs.glimmerly|said.txt") << "nothing of the save stays beside the show";

        ::kill (running.pid, SIGINT);
        ASSERT_TRUE (running.waitForEnd (15000)) << "Ctrl-C did not end the program";
        EXPECT_TRUE (running.endedWell());
    }
}
