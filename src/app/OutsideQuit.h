#pragma once

#include <juce_events/juce_events.h>

#include <csignal>
#include <functional>

namespace GM
{
    /** Quits asked for from outside the program end it the way Ctrl-C does,
        which JUCE itself takes: SIGTERM and SIGHUP (a logout, a plain kill)
        call quit on the message thread, and the tear-down then waits for a
        running save. When the X server goes away, Xlib ends the process as
        soon as its handler returns; the handler first waits for a running
        save to reach the disk. One per program; message thread. */
    class OutsideQuit : private juce::Timer
    {
    public:
        /** quit: ends the message loop. waitForSave: returns once no save is
            running or queued (called on whatever thread lost the X server). */
        OutsideQuit (std::function<void()> quit, std::function<void()> waitForSave);

        /** Gives the signals and the X connection's loss back to whoever had
            them: destroy it only once no save can be running any more. */
        ~OutsideQuit() override;

    private:
        void timerCallback() override;
        static void takeConnectionLoss();

        std::function<void()> quit;
        bool quitting = false;
        struct sigaction termBefore {}, hangUpBefore {};

        JUCE_DECLARE_NON_COPYABLE (OutsideQuit)
    };
}
