#include "app/Jobs.h"

namespace GM
{
    std::weak_ptr<int> Jobs::token() const
    {
        const SpinHold hold (aliveLock);
        return alive;
    }

    void Jobs::endLater()
    {
        const SpinHold hold (aliveLock);
        alive.reset();
    }

    void Jobs::stop (std::initializer_list<juce::ThreadPool*> others)
    {
        // Running jobs are asked to stop and get 8 s; the jobs poll
        // shouldStop(), so they end long before that. One that is stuck in a
        // call it cannot leave is still waited for: the pool would otherwise
        // kill its thread half-way, or let it run on while what it uses is
        // destroyed.
        const auto stopAll = [] (juce::ThreadPool& jobs)
        {
            if (! jobs.removeAllJobs (true, 8000))
                jobs.removeAllJobs (true, -1);
        };

        stopAll (general);
        stopAll (liveShow);
        for (auto* jobs : others)
            stopAll (*jobs);
    }

    bool Jobs::shouldStop()
    {
        if (auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob())
            return job->shouldExit();

        return juce::Thread::currentThreadShouldExit();
    }
}
