#include "app/Jobs.h"

namespace GM
{
    /** A job the controller's end waits for; it counts itself out of keptLeft
        when it goes, whether it ran or was dropped unrun. */
    class Jobs::KeptJob : public juce::ThreadPoolJob
    {
    public:
        KeptJob (Jobs& owner, std::function<void()> f) : juce::ThreadPoolJob ("kept"), jobs (owner), work (std::move (f))
        {
            ++jobs.keptLeft;
        }

        ~KeptJob() override
        {
            --jobs.keptLeft;
            jobs.keptGone.signal();
        }

        JobStatus runJob() override
        {
            work();
            work = nullptr;     // what it captured goes with the run
            return jobHasFinished;
        }

    private:
        Jobs& jobs;
        std::function<void()> work;
    };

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

    void Jobs::addKept (std::function<void()> job)
    {
        general.addJob (new KeptJob (*this, std::move (job)), true);
    }

    void Jobs::stopAllButKept (std::initializer_list<juce::ThreadPool*> others)
    {
        // A job that ignores the request for longer is left running: what
        // follows waits for the pools to empty in stop().
        removeAllButKept (8000, others);
    }

    void Jobs::askAllButKeptToStop (std::initializer_list<juce::ThreadPool*> others)
    {
        removeAllButKept (0, others);
    }

    void Jobs::removeAllButKept (int waitMs, std::initializer_list<juce::ThreadPool*> others)
    {
        struct AllButKept : juce::ThreadPool::JobSelector
        {
            bool isJobSuitable (juce::ThreadPoolJob* job) override { return dynamic_cast<KeptJob*> (job) == nullptr; }
        } notKept;
        general.removeAllJobs (true, waitMs, &notKept);
        liveShow.removeAllJobs (true, waitMs);
        for (auto* jobs : others)
            jobs->removeAllJobs (true, waitMs);
    }

    void Jobs::waitForKept()
    {
        while (keptLeft.load() > 0)
            keptGone.wait (100);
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
