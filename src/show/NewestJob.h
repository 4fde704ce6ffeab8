#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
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
        helper thread and must touch nothing the message thread writes. */
    class NewestJob : private juce::AsyncUpdater
    {
    public:
        using Pictures = std::vector<juce::Image>;

        /** done receives each result that lands, on the message thread, with the
            number ask gave its job. */
        explicit NewestJob (std::function<void (Pictures, std::uint64_t)> done);

        /** Drops the waiting job and waits for the running one; nothing lands after. */
        ~NewestJob() override;

        NewestJob (const NewestJob&) = delete;
        NewestJob& operator= (const NewestJob&) = delete;

        /** Queues the job in place of the one waiting, if any; its number, which
            grows with every request. A job that must stay on the message thread
            (here: anything that draws text, as the font engine is not safe on
            two threads) runs at once, after the helper's running job, and lands
            as the helper's results do. */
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
        void handleAsyncUpdate() override;
        void loop();
        std::uint64_t runHere (std::function<Pictures()> job);

        std::function<void (Pictures, std::uint64_t)> done;

        mutable std::mutex lock;
        std::condition_variable wake;
        std::condition_variable idle;           // the running job has finished
        std::function<Pictures()> waiting;      // guarded by lock
        std::uint64_t waitingTicket = 0;        // guarded by lock
        std::uint64_t runningTicket = 0;        // guarded by lock; 0 while idle
        Pictures ready;                         // guarded by lock
        std::uint64_t readyTicket = 0;          // guarded by lock; 0 without a result
        bool stopping = false;                  // guarded by lock

        std::uint64_t asked = 0;                // message thread
        std::uint64_t shown = 0;                // message thread: the newest ticket landed or superseded
        std::thread thread;
    };
}
