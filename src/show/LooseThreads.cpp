/*
 * Counts detached threads so that the process can wait for them without joining any. Starting one
 * raises a shared count; its end lowers the count and wakes whoever waits for 0.
 */
#include "show/LooseThreads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace GM
{
    namespace
    {
        struct Running
        {
            std::mutex lock;
            std::condition_variable ended;
            int threads = 0;                    // guarded by lock
        };

        // Never destroyed: a thread still running when the wait below gives
        // up counts itself out here.
        Running& running()
        {
            static auto* r = new Running();
            return *r;
        }

        /** Made after JUCE's own statics, so taken down before them. */
        struct WaitAtExit
        {
            ~WaitAtExit() { waitForLooseThreads (30000); }
        };
    }

    void startLooseThread (std::function<void()> work)
    {
        auto& r = running();
        static WaitAtExit waitAtExit;
        {
            // Counted before the thread exists, so that a wait beginning right after this call
            // cannot miss it.
            const std::lock_guard<std::mutex> hold (r.lock);
            ++r.threads;
        }
        try
        {
            std::thread ([&r, work = std::move (work)]
            {
                work();
                const std::lock_guard<std::mutex> hold (r.lock);
                --r.threads;
                r.ended.notify_all();
            }).detach();
        }
        catch (...)
        {
            // No thread came to be, so its count is taken back here; otherwise later waits would
            // run to their timeout.
            const std::lock_guard<std::mutex> hold (r.lock);
            --r.threads;
            throw;
        }
    }

    bool waitForLooseThreads (int timeoutMs)
    {
        auto& r = running();
        std::unique_lock<std::mutex> hold (r.lock);
        // The count is tested before sleeping, so with no threads this returns true at once.
        return r.ended.wait_for (hold, std::chrono::milliseconds (timeoutMs), [&r] { return r.threads == 0; });
    }
}
