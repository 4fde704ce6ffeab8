#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <optional>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs of real programs (the built program, the desktop's openers) from the
// screen tests, with their standard error going to a file.

namespace GM::Test
{
    inline bool exists (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0;
    }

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

    /** A program started with these arguments (the first names it, found on
        the PATH when it has no slash), killed if it still runs at the end. */
    struct ProgramRun
    {
        ProgramRun (const juce::StringArray& arguments, const juce::File& errors)
        {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 2, errors.getFullPathName().toRawUTF8(),
                                              O_WRONLY | O_CREAT | O_TRUNC, 0600);

            std::vector<std::string> texts;
            for (const auto& a : arguments)
                texts.push_back (a.toStdString());

            std::vector<char*> argv;
            for (auto& t : texts)
                argv.push_back (t.data());
            argv.push_back (nullptr);

            if (argv.size() < 2 || posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
                pid = -1;

            posix_spawn_file_actions_destroy (&actions);
        }

        ProgramRun (const juce::File& binary, const juce::File& argument, const juce::File& errors)
            : ProgramRun (juce::StringArray { binary.getFullPathName(), argument.getFullPathName() }, errors)
        {
        }

        ~ProgramRun()
        {
            if (pid > 0 && ! ended)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        ProgramRun (const ProgramRun&) = delete;
        ProgramRun& operator= (const ProgramRun&) = delete;

        /** Waits for the program to end; false when it still runs after ms. */
        bool waitForEnd (int ms)
        {
            return within (ms, [this] { return ended || (ended = ::waitpid (pid, &status, WNOHANG) == pid); });
        }

        bool endedWell() const { return ended && WIFEXITED (status) && WEXITSTATUS (status) == 0; }

        pid_t pid = -1;
        int status = 0;
        bool ended = false;
    };

    /** A tool's standard output, or nothing when it failed. */
    inline std::optional<juce::String> toolOutput (const juce::StringArray& command)
    {
        juce::ChildProcess tool;
        if (! tool.start (command, juce::ChildProcess::wantStdOut))
            return std::nullopt;
        auto out = tool.readAllProcessOutput();
        if (! tool.waitForProcessToFinish (30000) || tool.getExitCode() != 0)
            return std::nullopt;
        return out;
    }
}
