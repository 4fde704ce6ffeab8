#include "app/OutsideQuit.h"
#include "app/ShowFileMessages.h"
#include "platform/StandardErrorLine.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace GM
{
    namespace
    {
        // Set by the signal handler, which may run on any thread.
        static_assert (std::atomic<int>::is_always_lock_free);
        std::atomic<int> quitAsked { 0 };

        // The watcher's wake-up: the handler writes 'q' for a quit signal,
        // the tear-down 't', the end 'x'.
        int wakeRead = -1;
        std::atomic<int> wakeWrite { -1 };

        void wake (char why)
        {
            if (const int fd = wakeWrite.load(); fd >= 0)
            {
                [[maybe_unused]] const auto written = ::write (fd, &why, 1);
            }
        }

        void takeQuitSignal (int)
        {
            const int errorBefore = errno;
            quitAsked.store (1);
            wake ('q');
            errno = errorBefore;
        }

        // The first to take a quit says that it waits for the save; the
        // others (the message thread, the watcher, the lost display) do not.
        std::atomic<bool> quitTaken { false };

        bool takeQuit()
        {
            return ! quitTaken.exchange (true);
        }

        // Set and cleared on the message thread, used by whichever thread
        // ends the process without it.
        std::mutex hookLock;
        std::function<void()> stopOthers;
        std::shared_ptr<PendingSaves> savesToWaitFor;
        XIOErrorHandler handlerBefore = nullptr;

        /** Ends the process from a thread that cannot count on the message
            thread: every job but a save is asked to stop, the saves reach
            the disk, their lines are said, and the process ends with status.
            tookQuit: this is the first to take the quit, so it says that the
            program waits for the save. */
        [[noreturn]] void endOnceSaved (bool tookQuit, int status, const juce::String& lastLine)
        {
            // Two threads may get here at once (the lost display and the
            // watcher): the first ends the process, the others wait for it.
            static std::atomic<bool> ending { false };
            if (ending.exchange (true))
                for (;;)
                    ::pause();

            std::shared_ptr<PendingSaves> saves;
            {
                // The tear-down takes the lock to clear stopOthers before the
                // jobs' owner goes; asking takes no time.
                const std::lock_guard<std::mutex> hold (hookLock);
                if (stopOthers)
                    stopOthers();
                saves = savesToWaitFor;
            }

            if (saves != nullptr)
            {
                if (const auto name = saves->underWay(); tookQuit && name.isNotEmpty())
                    Platform::sayOnStandardError (quitAfterSaveMessage (name));

                saves->waitUntilNone();

                for (const auto& line : saves->takeUnsaid())
                    Platform::sayOnStandardError (line);
            }

            if (lastLine.isNotEmpty())
                Platform::sayOnStandardError (lastLine);

            // Not exit(): the static destructors would run under threads
            // still running, the message thread among them.
            std::_Exit (status);
        }

        int connectionLost (Display* display)
        {
            bool ours = false;
            XIOErrorHandler before = nullptr;
            {
                const std::lock_guard<std::mutex> hold (hookLock);
                ours = savesToWaitFor != nullptr;
                before = handlerBefore;
            }

            // Xlib ends the process once this returns, and so do the handlers
            // before ours: the saves reach the disk first.
            if (ours)
                endOnceSaved (takeQuit(), 1, "THE DISPLAY WENT AWAY - GLIMMERLY ENDS");

            return before != nullptr ? before (display) : 0;
        }
    }

    OutsideQuit::OutsideQuit (std::function<void()> q, std::function<void()> stopAllButSaves, std::shared_ptr<PendingSaves> saves)
        : quit (std::move (q))
    {
        quitAsked.store (0);
        quitTaken.store (false);
        {
            const std::lock_guard<std::mutex> hold (hookLock);
            stopOthers = std::move (stopAllButSaves);
            savesToWaitFor = std::move (saves);
        }

        int ends[2];
        if (::pipe2 (ends, O_CLOEXEC) == 0)
        {
            ::fcntl (ends[1], F_SETFL, O_NONBLOCK);   // the handler never waits
            wakeRead = ends[0];
            wakeWrite.store (ends[1]);
            watcher = std::thread ([this] { watch(); });
        }

        // Ctrl-C too: JUCE's own handler leaves it to the message loop, which
        // a busy message thread never gets back to.
        struct sigaction action {};
        action.sa_handler = takeQuitSignal;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction (SIGINT, &action, &interruptBefore);
        ::sigaction (SIGTERM, &action, &termBefore);
        ::sigaction (SIGHUP, &action, &hangUpBefore);

        takeConnectionLoss();
        startTimer (50);
    }

    OutsideQuit::~OutsideQuit()
    {
        stopTimer();
        ::sigaction (SIGINT, &interruptBefore, nullptr);
        ::sigaction (SIGTERM, &termBefore, nullptr);
        ::sigaction (SIGHUP, &hangUpBefore, nullptr);

        XIOErrorHandler before = nullptr;
        {
            const std::lock_guard<std::mutex> hold (hookLock);
            stopOthers = nullptr;
            savesToWaitFor = nullptr;
            before = handlerBefore;
        }
        XSetIOErrorHandler (before);

        if (watcher.joinable())
        {
            wake ('x');
            watcher.join();
        }

        // The pipe stays open: a handler that began on another thread before
        // the signals were given back may still write to it, and a closed
        // end would let that write land in whatever file takes its number
        // (or raise SIGPIPE). One pipe per program, so nothing piles up.
        wakeWrite.store (-1);
        wakeRead = -1;
    }

    void OutsideQuit::tearDownStarts()
    {
        {
            // The jobs stop now rather than when the controller goes: the
            // display may go while the windows are taken down, and a save
            // queued behind an import must not wait for hand-overs then.
            const std::lock_guard<std::mutex> hold (hookLock);
            if (stopOthers)
                stopOthers();
            stopOthers = nullptr;
        }
        wake ('t');
    }

    void OutsideQuit::watch()
    {
        using Clock = std::chrono::steady_clock;
        bool asked = false;
        auto deadline = Clock::now();

        for (;;)
        {
            int timeout = -1;
            if (asked)
                timeout = (int) std::max<long long> (0, std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count());

            pollfd wait { wakeRead, POLLIN, 0 };
            const int ready = ::poll (&wait, 1, timeout);

            if (ready > 0)
            {
                char got[16];
                const auto count = ::read (wakeRead, got, sizeof (got));
                for (ssize_t i = 0; i < count; ++i)
                {
                    // The tear-down has begun (the message thread answered), or the program ends.
                    if (got[i] == 't' || got[i] == 'x')
                        return;
                    if (got[i] == 'q' && ! asked)
                    {
                        asked = true;
                        deadline = Clock::now() + std::chrono::milliseconds (answerMs);
                    }
                }
            }
            else if (ready == 0 && asked)
            {
                // The message thread did not get to the quit in time: a
                // frozen show, a long layout. The process ends from here.
                endOnceSaved (takeQuit(), 0, {});
            }
        }
    }

    void OutsideQuit::takeConnectionLoss()
    {
        // Only the handler installed last is called: the web engine's toolkit,
        // started when it is first needed, installs its own; ours goes on top
        // again and calls it after the save.
        const auto before = XSetIOErrorHandler (connectionLost);
        if (before != connectionLost)
        {
            const std::lock_guard<std::mutex> hold (hookLock);
            handlerBefore = before;
        }
    }

    void OutsideQuit::timerCallback()
    {
        takeConnectionLoss();
        if (quitAsked.load() == 0 || quitting)
            return;

        // When the watcher or the lost display took the quit first, they end
        // the process: nothing more to do here.
        quitting = true;
        if (takeQuit())
            quit();
    }
}
