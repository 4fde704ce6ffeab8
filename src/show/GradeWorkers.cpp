/*
 * Spreads numbered bands of work over a fixed set of helper threads and the calling thread. run()
 * queues a Batch and wakes the helpers; both sides claim indexes through runOne() until none is
 * left, and the caller returns once the done count reaches the total. The mutex guards the queue
 * and the stop flag, while claiming is a single atomic step outside it. Several callers can have
 * batches queued at once, and helpers take the oldest with bands left.
 */
#include "show/GradeWorkers.h"
#include "show/Grading.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace GM
{
    /** One caller's bands: claimed one at a time, counted when done. */
    struct GradeWorkers::Batch
    {
        // Borrowed from the caller of run(), which waits until all bands are done. A helper that
        // arrives later still shares the Batch, but finds no index to claim and never touches
        // body.
        const std::function<void (int)>* body = nullptr;
        int count = 0;
        std::atomic<int> next { 0 };
        std::atomic<int> done { 0 };
        std::condition_variable finished;

        bool claimable() const { return next.load() < count; }
    };

    GradeWorkers::GradeWorkers (int helpers)
    {
        for (int i = 0; i < helpers; ++i)
        {
            try
            {
                threads.emplace_back ([this] { work(); });
            }
            catch (const std::system_error&)
            {
                break;   // fewer helpers: callers do more of the bands themselves
            }
        }
    }

    GradeWorkers::~GradeWorkers()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            // Set under the lock, so a helper about to sleep cannot miss both the flag and the
            // wake-up.
            stopping = true;
        }
        wake.notify_all();

        for (auto& thread : threads)
            thread.join();
    }

    GradeWorkers& GradeWorkers::shared()
    {
        // One fewer than the thread count because the caller works too: 4 threads means 3 helpers.
        static GradeWorkers workers (gradeThreadCount ((int) std::thread::hardware_concurrency()) - 1);
        return workers;
    }

    bool GradeWorkers::runOne (Batch& batch)
    {
        // Each index goes to exactly one thread. next may pass count: with 3 bands, later claims
        // get 3, 4 and so on, and are refused.
        const int i = batch.next.fetch_add (1);
        if (i >= batch.count)
            return false;

        (*batch.body) (i);
        return true;
    }

    void GradeWorkers::run (int count, const std::function<void (int)>& body)
    {
        if (count <= 0)
            return;

        if (threads.empty() || count == 1)
        {
            for (int i = 0; i < count; ++i)
                body (i);
            return;
        }

        auto batch = std::make_shared<Batch>();
        batch->body = &body;
        batch->count = count;
        {
            const std::lock_guard<std::mutex> hold (lock);
            batches.push_back (batch);
        }
        wake.notify_all();

        // The caller claims bands like any helper, then waits for those that
        // helpers are still running.
        int mine = 0;
        while (runOne (*batch))
            ++mine;

        std::unique_lock<std::mutex> hold (lock);
        // The caller's loop ended because every band was claimed, so helpers have nothing more to
        // find here.
        batches.erase (std::remove (batches.begin(), batches.end(), batch), batches.end());
        batch->done += mine;
        // The count is tested before sleeping, so helpers that finished first are not waited for.
        // With 8 bands, 3 run here, the wait ends when helpers have added 5.
        batch->finished.wait (hold, [&batch] { return batch->done.load() == batch->count; });
    }

    void GradeWorkers::work()
    {
        juce::Thread::setCurrentThreadName (helperThreadName);   // found by name in a thread list
        for (;;)
        {
            std::shared_ptr<Batch> batch;
            {
                std::unique_lock<std::mutex> hold (lock);
                wake.wait (hold, [this]
                {
                    return stopping || std::any_of (batches.begin(), batches.end(),
                                                    [] (const auto& b) { return b->claimable(); });
                });

                if (stopping)
                    return;

                for (const auto& b : batches)
                    if (b->claimable())
                    {
                        batch = b;
                        break;
                    }
            }

            // Bands are claimed outside the lock, so the batch that woke this
            // helper may have been taken whole in the meantime.
            if (batch == nullptr)
                continue;

            int ran = 0;
            while (runOne (*batch))
                ++ran;

            if (ran > 0)
            {
                const std::lock_guard<std::mutex> hold (lock);
                // Added once per turn, under the lock the caller tests the count with, so the last
                // notification cannot fall between its test and its sleep.
                batch->done += ran;
                if (batch->done.load() == batch->count)
                    batch->finished.notify_all();
            }
        }
    }
}
