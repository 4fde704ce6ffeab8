#pragma once

#include "app/SpinHold.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace GM
{
    /** The controller's background work: its two job pools, and the hand-back
        of results to the message thread that stops at the controller's end.

        The pool runs saves, opens, imports, song measuring and clean-ups, one
        at a time in order; the live pool runs only the live show's own
        preparation, so that it never waits behind a long save or import. */
    class Jobs
    {
    public:
        Jobs() = default;

        juce::ThreadPool& pool() { return general; }
        juce::ThreadPool& live() { return liveShow; }

        /** Posts f to the message thread, where it runs once, later, unless
            endLater() has been called by then. Any thread. */
        template <typename F>
        void later (F&& f)
        {
            const auto still = token();

            // callAsync wants a copyable function; the result may not be one.
            auto result = std::make_shared<std::decay_t<F>> (std::forward<F> (f));
            juce::MessageManager::callAsync ([still, result]
            {
                if (! still.expired())
                    (*result)();
            });
        }

        /** Expires once endLater() has been called: callbacks that outlive
            their owner check it. Any thread. */
        std::weak_ptr<int> token() const;

        /** From here on everything later() posts is dropped, and a job that
            calls later() copies an expired token. Message thread. */
        void endLater();

        /** Queues a job on the pool that the controller's end waits for
            instead of stopping it (a save: the edits it carries must reach the
            disk). It is never asked to stop. */
        void addKept (std::function<void()> job);

        /** The first step of the controller's end: every job of both pools and
            of `others` but the kept ones is asked to stop, those not started are
            dropped, and running ones get up to 8 s. A kept job queued behind
            an opening or an import then starts as soon as that job has seen
            the request, instead of waiting for hand-overs that will never run. */
        void stopAllButKept (std::initializer_list<juce::ThreadPool*> others);

        /** As stopAllButKept(), but waits for none of the running jobs to see
            the request: for a quit that cannot count on the message thread.
            Any thread, while the pools exist. */
        void askAllButKeptToStop (std::initializer_list<juce::ThreadPool*> others);

        /** Waits until every kept job has run or been dropped. */
        void waitForKept();

        /** Asks the jobs of both pools and of `others` to stop and waits until
            none runs any more. */
        void stop (std::initializer_list<juce::ThreadPool*> others);

        /** True inside a pool job that has been asked to stop: long jobs poll
            it between steps and give up early, so that shutdown is quick. */
        static bool shouldStop();

    private:
        class KeptJob;

        void removeAllButKept (int waitMs, std::initializer_list<juce::ThreadPool*> others);

        // Kept jobs not yet run to their end or dropped; `keptGone` is signalled
        // as each one goes. Declared before the pools, which delete their jobs.
        std::atomic<int> keptLeft { 0 };
        juce::WaitableEvent keptGone;

        juce::ThreadPool general { 1 };
        juce::ThreadPool liveShow { 1 };
        std::shared_ptr<int> alive = std::make_shared<int> (0);
        // later() copies the token from any thread while shutdown resets it: both hold this.
        juce::SpinLock aliveLock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Jobs)
    };
}
