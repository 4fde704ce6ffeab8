#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The built program itself under a virtual X display: it starts, takes the
// show file named on its command line, takes the file of a second launch,
// which then stops at once, and quits cleanly on Ctrl-C.

namespace
{
    juce::File program()
    {
        return juce::File (GM_PROGRAM_PATH);
    }

    bool exists (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0;
    }

    /** A run of the program with its standard error going to a file. */
    struct ProgramRun
    {
        ProgramRun (const juce::File& binary, const juce::File& argument, const juce::File& errors)
        {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 2, errors.getFullPathName().toRawUTF8(),
                                              O_WRONLY | O_CREAT | O_TRUNC, 0600);

            const std::string path = binary.getFullPathName().toStdString();
            const std::string arg = argument.getFullPathName().toStdString();
            char* argv[] = { const_cast<char*> (path.c_str()), const_cast<char*> (arg.c_str()), nullptr };

            if (posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, environ) != 0)
                pid = -1;

            posix_spawn_file_actions_destroy (&actions);
        }

        ~ProgramRun()
        {
            if (pid > 0 && ! ended)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        /** Waits for the program to end; false when it still runs after ms. */
        bool waitForEnd (int ms)
        {
            for (int waited = 0; waited <= ms; waited += 20)
            {
                if (::waitpid (pid, &status, WNOHANG) == pid)
                    return ended = true;

                juce::Thread::sleep (20);
            }

            return false;
        }

        bool endedWell() const { return ended && WIFEXITED (status) && WEXITSTATUS (status) == 0; }

        pid_t pid = -1;
        int status = 0;
        bool ended = false;
    };

    /** Waits for a condition, polling; false when it did not come in time. */
    template <typename Condition>
    bool within (int ms, Condition condition)
    {
        for (int waited = 0; waited < ms; waited += 50)
        {
            if (condition())
                return true;

            juce::Thread::sleep (50);
        }

        return condition();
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

        ASSERT_TRUE (within (15000, [&] { return exists (runtime.file ("glimmerly.socket")); }))
            << "the program did not start listening";

        ProgramRun later (binary, second, data.file ("second.txt"));
        ASSERT_TRUE (later.waitForEnd (15000)) << "the second launch kept running";
        EXPECT_TRUE (later.endedWell());
        EXPECT_FALSE (running.waitForEnd (0)) << "the first instance ended";

        // The first has taken the second's file (its status lines go to
        // standard error) before it is asked to quit.
        EXPECT_TRUE (within (15000, [&] { return firstErrors.loadFileAsString().contains ("SECOND SHOW"); }));
        ::kill (running.pid, SIGINT);
        ASSERT_TRUE (running.waitForEnd (15000)) << "Ctrl-C did not end the program";
        EXPECT_TRUE (running.endedWell());

        const auto said = firstErrors.loadFileAsString();
        EXPECT_TRUE (said.contains ("OPENING NIGHT")) << said;
        EXPECT_TRUE (said.contains ("SECOND SHOW")) << said;
        EXPECT_FALSE (exists (runtime.file ("glimmerly.socket"))) << "the socket stays after quitting";
    }
}
