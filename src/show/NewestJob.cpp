#include "show/NewestJob.h"

namespace GM
{
    NewestJob::NewestJob (std::function<void (Pictures, std::uint64_t)> onDone) : done (std::move (onDone)) {}

    NewestJob::~NewestJob()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            stopping = true;
            waiting = nullptr;
        }
        wake.notify_all();

        if (thread.joinable())
            thread.join();

        cancelPendingUpdate();
    }

    std::uint64_t NewestJob::ask (std::function<Pictures()> job, bool here)
    {
        if (here)
            return runHere (std::move (job));

        {
            const std::lock_guard<std::mutex> hold (lock);
            waiting = std::move (job);
            waitingTicket = ++asked;
        }

        // Started on first use, so that views that never ask cost no thread.
        if (! thread.joinable())
            thread = std::thread ([this] { loop(); });

        wake.notify_one();
        return asked;
    }

    std::uint64_t NewestJob::runHere (std::function<Pictures()> job)
    {
        // The job may use what the helper's jobs use (their caches): it waits
        // for the running one, and the waiting one, older, is dropped.
        std::uint64_t ticket = 0;
        {
            std::unique_lock<std::mutex> hold (lock);
            waiting = nullptr;
            waitingTicket = 0;
            idle.wait (hold, [this] { return runningTicket == 0; });
            ticket = runningTicket = ++asked;
        }

        auto result = job();

        {
            const std::lock_guard<std::mutex> hold (lock);
            ready = std::move (result);
            readyTicket = ticket;
            runningTicket = 0;
        }
        triggerAsyncUpdate();
        return ticket;
    }

    void NewestJob::supersede()
    {
        const std::lock_guard<std::mutex> hold (lock);
        waiting = nullptr;
        waitingTicket = 0;
        ready.clear();
        readyTicket = 0;
        shown = asked;
    }

    bool NewestJob::busy() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return waitingTicket > shown || runningTicket > shown || readyTicket > shown;
    }

    void NewestJob::loop()
    {
        for (;;)
        {
            std::function<Pictures()> job;
            {
                std::unique_lock<std::mutex> hold (lock);
                wake.wait (hold, [this] { return stopping || waiting != nullptr; });
                if (stopping)
                    return;
                job = std::move (waiting);
                waiting = nullptr;
                runningTicket = waitingTicket;
                waitingTicket = 0;
            }

            auto result = job();
            job = nullptr;  // what it captured goes here, not on the message thread

            {
                const std::lock_guard<std::mutex> hold (lock);
                // Jobs run in the order asked, so this one is newer than any ready result.
                ready = std::move (result);
                readyTicket = runningTicket;
                runningTicket = 0;
            }
            idle.notify_all();
            triggerAsyncUpdate();
        }
    }

    void NewestJob::handleAsyncUpdate()
    {
        Pictures result;
        std::uint64_t ticket = 0;
        {
            const std::lock_guard<std::mutex> hold (lock);
            if (readyTicket <= shown)
                return;
            result = std::move (ready);
            ready.clear();
            shown = ticket = readyTicket;
            readyTicket = 0;
        }

        ++landed;
        done (std::move (result), ticket);
    }
}
