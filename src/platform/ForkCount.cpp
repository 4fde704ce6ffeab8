/*
 * Counts forks with a pthread_atfork handler that runs in the parent and is registered once, by
 * the first query; later queries just read the atomic.
 */
#include "platform/ForkCount.h"

#include <atomic>
#include <mutex>
#include <pthread.h>

namespace GM::Platform
{
    namespace
    {
        std::atomic<std::uint64_t> forks { 0 };

        void countFork() { forks.fetch_add (1, std::memory_order_relaxed); }
    }

    std::uint64_t forksSoFar()
    {
        static std::once_flag registered;
        std::call_once (registered, [] { pthread_atfork (nullptr, countFork, nullptr); });
        return forks.load (std::memory_order_relaxed);
    }
}
