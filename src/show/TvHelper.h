#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The TV view's one background thread. A view goes when the TV is left, while
// its helper may sit in a decode that never looks at a stop request (some
// picture libraries and PDF pages do not) or wait behind another thread's
// decode of the same picture: leaving the TV must neither wait for that nor
// kill the thread. So the view never joins its helper: it drops the waiting
// jobs, asks the running one to stop and closes the gate through which jobs
// reach the show; the thread ends by itself once its job returns.

namespace GM
{
    class TvHelper
    {
    public:
        /** What a job is handed: the way to the show, which it must take for
            every read or write of the show (its picture caches) and never for
            a decode. */
        class Gate
        {
        public:
            /** Runs use while the helper has not been stopped; false when it has,
                in which case the job should return. A stop waits only for a use
                in progress, so a use must be short (a grade, a drawing). */
            bool enter (const std::function<void()>& use) const;

            /** True once the helper has been stopped. */
            bool closed() const;

        private:
            friend class TvHelper;
            struct State;
            explicit Gate (std::shared_ptr<State> s) : state (std::move (s)) {}
            std::shared_ptr<State> state;
        };

        using Job = std::function<void (const Gate&)>;

        TvHelper();

        /** Stops, as stop() does, and lets the thread end on its own. */
        ~TvHelper();

        TvHelper (const TvHelper&) = delete;
        TvHelper& operator= (const TvHelper&) = delete;

        /** Queues job under key. A job still waiting under the same key is
            replaced and keeps its place in line: a series of asks for one thing
            (the next slide while a grade is dragged) costs the running job and
            the last one asked. Jobs run in line, one at a time. */
        void ask (const juce::String& key, Job job);

        /** Drops the waiting jobs, asks the running one to stop (loads give up
            through Platform::stopping) and closes the gate, waiting only for a
            use of the show in progress. Nothing touches the show afterwards. */
        void stop();

        /** Jobs waiting to run (not the one running). */
        int waiting() const;

        /** True while no job waits or runs. */
        bool idle() const;

    private:
        std::shared_ptr<Gate::State> state;
    };
}
