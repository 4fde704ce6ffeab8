#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Another instance of the program, for the tests of what an instance removes
// on its own: tests/helpers/SecondInstance.cpp, built beside the tests, run
// as a process of its own with the test's environment. Its lines are read as
// it prints them; a line written to it lets it go on.

namespace GM::Test
{
    class SecondInstance
    {
    public:
        /** Starts it with these arguments ("save <show> <media>", "show <show>"). */
        explicit SecondInstance (const juce::StringArray& arguments)
        {
            const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                     .getSiblingFile ("glimmerly_second_instance");
            int in[2], out[2];
            if (! program.existsAsFile() || ::pipe2 (in, O_CLOEXEC) != 0)
                return;
            if (::pipe2 (out, O_CLOEXEC) != 0)
            {
                ::close (in[0]);
                ::close (in[1]);
                return;
            }

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, in[0], 0);
            posix_spawn_file_actions_adddup2 (&actions, out[1], 1);

            std::vector<std::string> texts { program.getFullPathName().toStdString() };
            for (const auto& a : arguments)
                texts.push_back (a.toStdString());
            std::vector<char*> argv;
            for (auto& t : texts)
                argv.push_back (t.data());
            argv.push_back (nullptr);

            if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
                pid = -1;
            posix_spawn_file_actions_destroy (&actions);

            ::close (in[0]);
            ::close (out[1]);
            toIt = in[1];
            fromIt = out[0];
        }

        ~SecondInstance()
        {
            kill();
            if (toIt >= 0)
                ::close (toIt);
            if (fromIt >= 0)
                ::close (fromIt);
        }

        SecondInstance (const SecondInstance&) = delete;
        SecondInstance& operator= (const SecondInstance&) = delete;

        bool started() const { return pid > 0; }

        /** Waits for a line that starts with prefix; false when none came in ms
            (or the process ended first). */
        bool waitForLine (const juce::String& prefix, int ms = 120000)
        {
            const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
            for (;;)
            {
                for (const auto& line : lines)
                    if (line.startsWith (prefix))
                        return true;

                const auto left = end - juce::Time::getMillisecondCounterHiRes();
                if (left <= 0 || fromIt < 0)
                    return false;

                pollfd p { fromIt, POLLIN, 0 };
                if (::poll (&p, 1, (int) juce::jmin (left, 1000.0)) <= 0)
                    continue;
                char buffer[4096];
                const auto n = ::read (fromIt, buffer, sizeof (buffer));
                if (n <= 0)
                {
                    ::close (fromIt);
                    fromIt = -1;
                    continue;
                }
                pending.append (buffer, (size_t) n);
                for (auto at = pending.find ('\n'); at != std::string::npos; at = pending.find ('\n'))
                {
                    lines.add (juce::String::fromUTF8 (pending.data(), (int) at));
                    pending.erase (0, at + 1);
                }
            }
        }

        /** Lets it go on from where it waits. */
        void goOn()
        {
            if (toIt < 0)
                return;

            // One that has ended already must not end the test with SIGPIPE.
            sigset_t pipeSignal, before;
            sigemptyset (&pipeSignal);
            sigaddset (&pipeSignal, SIGPIPE);
            ::pthread_sigmask (SIG_BLOCK, &pipeSignal, &before);
            if (::write (toIt, "\n", 1) < 0 && errno == EPIPE)
            {
                const timespec none {};
                ::sigtimedwait (&pipeSignal, nullptr, &none);
            }
            ::pthread_sigmask (SIG_SETMASK, &before, nullptr);
        }

        /** Ends it at once, as a crash or a kill would, and waits until it is gone. */
        void kill()
        {
            if (pid > 0)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
                pid = -1;
            }
        }

        juce::StringArray lines;    // every whole line it printed so far

    private:
        pid_t pid = -1;
        int toIt = -1, fromIt = -1;
        std::string pending;
    };
}
