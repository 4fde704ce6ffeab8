#include "show/TvHelper.h"
#include "show/LooseThreads.h"
#include "platform/Stopping.h"

#include <thread>
#include <utility>

namespace GM
{
    struct TvHelper::Gate::State
    {
        std::mutex showLock;                    // held while a job uses the show
        bool shut = false;                      // guarded by showLock

        mutable std::mutex lock;                // guards what follows
        std::condition_variable wake;
        std::deque<std::pair<juce::String, Job>> jobs;
        bool running = false;
        bool stopped = false;
        std::atomic<bool> stopAsked { false };  // read by the loads through Platform::stopping
    };

    bool TvHelper::Gate::enter (const std::function<void()>& use) const
    {
        const std::lock_guard<std::mutex> hold (state->showLock);
        if (state->shut)
            return false;
        use();
        return true;
    }

    bool TvHelper::Gate::closed() const
    {
        return state->stopAsked.load();
    }

    TvHelper::TvHelper() : state (std::make_shared<Gate::State>())
    {
        // The thread holds the state itself, so it may outlive this object.
        startLooseThread ([s = state]
        {
            const Platform::StopCheck check = [s] { return s->stopAsked.load(); };
            const Platform::StopScope scope (check);
            const Gate gate (s);

            for (;;)
            {
                Job job;
                {
                    std::unique_lock<std::mutex> hold (s->lock);
                    s->running = false;
                    s->wake.wait (hold, [&] { return s->stopped || ! s->jobs.empty(); });
                    if (s->stopped)
                        return;
                    job = std::move (s->jobs.front().second);
                    s->jobs.pop_front();
                    s->running = true;
                }
                // A job that throws (memory running out in a grade or a drawing)
                // ends there; the helper goes on with the jobs after it.
                try
                {
                    job (gate);
                }
                catch (...)
                {
                }
            }
        });
    }

    TvHelper::~TvHelper()
    {
        stop();
    }

    void TvHelper::ask (const juce::String& key, Job job)
    {
        std::function<void (const Gate&)> replaced;   // let go outside the lock
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            if (state->stopped)
                return;
            for (auto& waiting : state->jobs)
                if (waiting.first == key)
                {
                    replaced = std::exchange (waiting.second, std::move (job));
                    return;
                }
            state->jobs.emplace_back (key, std::move (job));
        }
        state->wake.notify_one();
    }

    void TvHelper::stop()
    {
        std::deque<std::pair<juce::String, Job>> dropped;   // let go outside the lock
        {
            const std::lock_guard<std::mutex> hold (state->lock);
            state->stopped = true;
            dropped.swap (state->jobs);
        }
        state->stopAsked = true;
        state->wake.notify_all();

        const std::lock_guard<std::mutex> hold (state->showLock);
        state->shut = true;
    }

    int TvHelper::waiting() const
    {
        const std::lock_guard<std::mutex> hold (state->lock);
        return (int) state->jobs.size();
    }

    bool TvHelper::idle() const
    {
        const std::lock_guard<std::mutex> hold (state->lock);
        return state->jobs.empty() && ! state->running;
    }
}
