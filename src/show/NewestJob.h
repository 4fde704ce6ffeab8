#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace GM
{
    /** Picture work done on a thread of its own for a view that only ever wants
        its newest pictures, such as cards regraded on every step of a slider.

        At most one job runs at a time, and at most one waits: asking again
        replaces the waiting job, so a quick series of requests costs the one
        running and the last one asked. Each result is handed to the view on the
        message thread, unless a newer result has been handed over already or
        the view has since said that it holds something newer (supersede): an
        older picture never lands after a newer one, and the last one asked for
        is always the one that ends up delivered.

        Message thread only, but for the jobs themselves, which run on the
        helper thread and must touch nothing the message thread writes. The
        view may go while a job decodes: the job then finds its gate shut and
        its loads asked to stop, and the thread ends by itself. */
    class NewestJob : private juce::AsyncUpdater
    {
    public:
        using Pictures = std::vector<juce::Image>;

        /** What a job is handed: its way to what the view's owner may take
            down once the view has gone (the show and its caches). A job takes
            it for every use of those and never for a decode. */
        class Gate
        {
        public:
            /** Runs use unless the view has gone; false when it has, and the
                job should return. The view's going waits only for a use in
                progress, so a use must be short (a grade, a drawing). */
            bool enter (const std::function<void()>& use) const;

        private:
            friend class NewestJob;
            struct State;
            explicit Gate (std::shared_ptr<State> s) : state (std::move (s)) {}
            std::shared_ptr<State> state;
        };

        /** done receives each result that lands, on the message thread, with the
            number ask gave its job. */
        explicit NewestJob (std::function<void (Pictures, std::uint64_t)> done);

        /** Drops the waiting job, asks the running one to stop (the picture
            loads give up through Platform::stopping) and closes the gate,
            waiting only for a use in progress, never for a decode: the helper
            thread ends by itself once its job returns. Nothing lands after. */
        ~NewestJob() override;

        NewestJob (const NewestJob&) = delete;
        NewestJob& operator= (const NewestJob&) = delete;

        /** Queues the job in place of the one waiting, if any; its number, which
            grows with every request. A job that must stay on the message thread
            (here: anything that draws text, as the font engine is not safe on
            two threads) runs at once, after the helper's running job, and lands
            as the helper's results do. */
        std::uint64_t ask (std::function<Pictures (const Gate&)> job, bool here = false);

        /** The same for a job that uses only what it holds itself, which may
            outlive the view. */
        std::uint64_t ask (std::function<Pictures()> job, bool here = false);

        /** The view now shows something newer than every job asked so far: the
            waiting job goes and no result of those jobs lands any more. */
        void supersede();

        /** Whether a job asked for has not landed yet (waiting, running, or its
            result on its way to the message thread). */
        bool busy() const;

        /** Results handed to the view so far. */
        int landed = 0;

    private:
        using Job = std::function<Pictures (const Gate&)>;

        void handleAsyncUpdate() override;
        static void loop (std::shared_ptr<Gate::State> state);
        std::uint64_t runHere (Job job);

        std::function<void (Pictures, std::uint64_t)> done;

        // Shared with the helper thread, which may outlive this object.
        std::shared_ptr<Gate::State> state;

        std::uint64_t asked = 0;                // message thread
        std::uint64_t shown = 0;                // message thread: the newest ticket landed or superseded
        bool started = false;                   // message thread: the helper thread runs
    };
}
