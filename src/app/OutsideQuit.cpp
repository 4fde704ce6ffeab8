#include "app/OutsideQuit.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <mutex>

namespace GM
{
    namespace
    {
        volatile std::sig_atomic_t quitAsked = 0;

        void takeQuitSignal (int)
        {
            quitAsked = 1;
        }

        // The X hook's state: set and cleared on the message thread, read by
        // whichever thread finds the connection gone.
        std::mutex hookLock;
        std::function<void()> waitForSaveHook;
        XIOErrorHandler handlerBefore = nullptr;

        int connectionLost (Display* display)
        {
            std::function<void()> wait;
            XIOErrorHandler before = nullptr;
            {
                const std::lock_guard<std::mutex> hold (hookLock);
                wait = waitForSaveHook;
                before = handlerBefore;
            }

            // Xlib ends the process once this returns, and so do the handlers
            // before ours: the save reaches the disk first.
            if (wait)
            {
                wait();

                // Then the process ends here: Xlib's exit() would run the
                // static destructors under threads still running.
                static const char said[] = "GLIMMERLY: THE DISPLAY WENT AWAY - GLIMMERLY ENDS\n";
                [[maybe_unused]] const auto written = ::write (2, said, sizeof (said) - 1);
                std::_Exit (1);
            }

            return before != nullptr ? before (display) : 0;
        }
    }

    OutsideQuit::OutsideQuit (std::function<void()> q, std::function<void()> waitForSave)
        : quit (std::move (q))
    {
        struct sigaction action {};
        action.sa_handler = takeQuitSignal;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction (SIGTERM, &action, &termBefore);
        ::sigaction (SIGHUP, &action, &hangUpBefore);

        {
            const std::lock_guard<std::mutex> hold (hookLock);
            waitForSaveHook = std::move (waitForSave);
        }
        takeConnectionLoss();
        startTimer (50);
    }

    OutsideQuit::~OutsideQuit()
    {
        stopTimer();
        XIOErrorHandler before = nullptr;
        {
            const std::lock_guard<std::mutex> hold (hookLock);
            waitForSaveHook = nullptr;
            before = handlerBefore;
        }
        XSetIOErrorHandler (before);
        ::sigaction (SIGTERM, &termBefore, nullptr);
        ::sigaction (SIGHUP, &hangUpBefore, nullptr);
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
        if (quitAsked == 0 || quitting)
            return;

        quitting = true;
        stopTimer();
        quit();
    }
}
