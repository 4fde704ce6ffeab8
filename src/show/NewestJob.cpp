#include "show/NewestJob.h"
#include "show/LooseThreads.h"
#include "platform/Stopping.h"

#include <atomic>
#include <utility>

namespace GM
{
    struct NewestJob::Gate::State
    {
        std::mutex useLock;                     // held while a job uses what the view's owner keeps
        bool shut = false;                      // guarded by useLock

        std::mutex lock;                        // guards what follows
        std::condition_variable wake;
        std::condition_variable idle;           // the running job has finished
        Job waiting;
        std::uint64_t waitingTicket = 0;
        std::uint64_t runningTicket = 0;        // 0 while idle
        Pictures ready;
        std::uint64_t readyTicket = 0;          // 0 without a result
        juce::AsyncUpdater* owner = nullptr;    // null once the view has gone

        std::atomic<bool> stopAsked { false };  // read by the loads through Platform::stopping
    };

    bool NewestJob::Gate::enter (const std::function<void()>& use) const
    {
        const std::lock_guard<std::mutex> hold (state->useLock);
        if (state->shut)
            return false;
        use();
        return true;
    }

    NewestJob::NewestJob (std::function<void (Pictures, std::uint64_t)> onDone)
        : done (std::move (onDone)), state (std::make_shared<Gate::State>())
    {
        state->owner = this;
    }

    NewestJob::~NewestJob()
    {
        Job dropped;   // let go outside the lock
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            state->owner = nullptr;
            dropped = std::move (state->waiting);
            state->waiting = nullptr;
        }
        state->stopAsked = true;
        state->wake.notify_all();

        {
            const std::lock_guard<std::mutex> hold (state->useLock);
            state->shut = true;
        }

        // The thread holds the state itself: it ends once its job returns.
        cancelPendingUpdate();
    }

    std::uint64_t NewestJob::ask (std::function<Pictures()> job, bool here)
    {
        return ask (Job ([j = std::move (job)] (const Gate&) { return j(); }), here);
    }

    std::uint64_t NewestJob::ask (Job job, bool here)
    {
        if (here)
            return runHere (std::move (job));

        Job replaced;   // let go outside the lock
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            replaced = std::exchange (state->waiting, std::move (job));
            state->waitingTicket = ++asked;
        }

        // Started on first use, so that views that never ask cost no thread.
        if (! started)
        {
            startLooseThread ([s = state] { loop (s); });
            started = true;
        }

        state->wake.notify_one();
        return asked;
    }

    std::uint64_t NewestJob::runHere (Job job)
    {
        // The job may use what the helper's jobs use (their caches): it waits
        // for the running one, and the waiting one, older, is dropped.
        std::uint64_t ticket = 0;
        Job dropped;
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            dropped = std::move (state->waiting);
            state->waiting = nullptr;
            state->waitingTicket = 0;
        }
        dropped = nullptr;  // before the wait: the running job may wait for it to go
        {
            std::unique_lock<std::mutex> hold (state->lock);
            state->idle.wait (hold, [this] { return state->runningTicket == 0; });
            ticket = state->runningTicket = ++asked;
        }

        auto result = job (Gate (state));

        {
            const std::lock_guard<std::mutex> hold (state->lock);
            state->ready = std::move (result);
            state->readyTicket = ticket;
            state->runningTicket = 0;
        }
        triggerAsyncUpdate();
        return ticket;
    }

    void NewestJob::supersede()
    {
        Job replaced;
        Pictures old;
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            replaced = std::move (state->waiting);
            state->waiting = nullptr;
            state->waitingTicket = 0;
            old = std::move (state->ready);
            state->ready.clear();
            state->readyTicket = 0;
        }
        shown = asked;
    }

    bool NewestJob::busy() const
    {
        const std::lock_guard<std::mutex> hold (state->lock);
        return state->waitingTicket > shown || state->runningTicket > shown || state->readyTicket > shown;
    }

    void NewestJob::loop (std::shared_ptr<Gate::State> s)
    {
        const Platform::StopCheck check = [s] { return s->stopAsked.load(); };
        const Platform::StopScope scope (check);
        const Gate gate (s);

        for (;;)
        {
            Job job;
            {
                std::unique_lock<std::mutex> hold (s->lock);
                s->wake.wait (hold, [&] { return s->owner == nullptr || s->waiting != nullptr; });
                if (s->owner == nullptr)
                    return;
                job = std::move (s->waiting);
                s->waiting = nullptr;
                s->runningTicket = s->waitingTicket;
                s->waitingTicket = 0;
            }

            auto result = job (gate);
            job = nullptr;  // what it captured goes here, not on the message thread

            {
                const std::lock_guard<std::mutex> hold (s->lock);
                if (s->owner == nullptr)
                    return;     // the view has gone: the result goes with this thread

                // Jobs run in the order asked, so this one is newer than any ready result.
                s->ready = std::move (result);
                s->readyTicket = s->runningTicket;
                s->runningTicket = 0;

                // Under the lock, so that the view cannot go meanwhile.
                s->owner->triggerAsyncUpdate();
            }
            s->idle.notify_all();
        }
    }

    void NewestJob::handleAsyncUpdate()
    {
        Pictures result;
        std::uint64_t ticket = 0;
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            if (state->readyTicket <= shown)
                return;
            result = std::move (state->ready);
            state->ready.clear();
            shown = ticket = state->readyTicket;
            state->readyTicket = 0;
        }

        ++landed;
        done (std::move (result), ticket);
    }
}
