#pragma once

#include "app/PendingSaves.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <functional>
#include <memory>
#include <thread>

namespace GM
{
    /** Quits asked for from outside the program: Ctrl-C (SIGINT), a logout or
        a plain kill (SIGHUP, SIGTERM), and the X server going away. None of
        them asks anything, and none ends the process before a save that is
        queued or running is on disk; every other job is asked to stop first,
        so that a save queued behind an import or an opening gets to run.

        A quit signal normally reaches the message thread, which says that the
        program ends once the save is written and quits; the tear-down then
        waits for the save. A watcher thread gives the message thread
        answerMs to begin that tear-down: when it is busy for longer, the
        watcher ends the process itself once the saves are written, saying the
        same lines on the standard error. When the X server goes away, Xlib
        ends the process as soon as its handler returns, on whichever thread
        found the connection gone: the handler waits for the saves first in
        the same way.

        The waits rest on the saves themselves (PendingSaves), never on the
        controller, which the tear-down destroys. One per program; made and
        destroyed on the message thread. */
    class OutsideQuit : private juce::Timer
    {
    public:
        /** quit: ends the program from the message thread, as a quit from
            outside does. stopAllButSaves: asks every job but a save to stop
            and waits for none; called from any thread until tearDownStarts().
            saves: what the process must not end before. */
        OutsideQuit (std::function<void()> quit, std::function<void()> stopAllButSaves, std::shared_ptr<PendingSaves> saves);

        /** Gives the signals and the X connection's loss back to whoever had
            them: destroy it only once no save can be running any more. */
        ~OutsideQuit() override;

        /** The message thread begins the program's tear-down, which waits
            for the saves itself: every job but a save is asked to stop now,
            and whatever stopAllButSaves reaches may go from here on. */
        void tearDownStarts();

        /** How long a quit signal waits for the message thread to begin the
            tear-down before the process is ended without it. */
        static constexpr int answerMs = 3000;

    private:
        void timerCallback() override;
        static void takeConnectionLoss();
        void watch();

        std::function<void()> quit;
        bool quitting = false;
        struct sigaction interruptBefore {}, termBefore {}, hangUpBefore {};
        std::thread watcher;

        JUCE_DECLARE_NON_COPYABLE (OutsideQuit)
    };
}
