#include "platform/Stopping.h"

namespace GM::Platform
{
    namespace
    {
        thread_local const StopCheck* current = nullptr;
    }

    bool stopping()
    {
        if (current != nullptr && *current)
            return (*current)();

        if (auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob())
            return job->shouldExit();

        return juce::Thread::currentThreadShouldExit();
    }

    StopCheck currentStopCheck()
    {
        if (current != nullptr && *current)
            return *current;

        // The load runs inside the job or thread, which outlives it.
        if (auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob())
            return [job] { return job->shouldExit(); };

        if (auto* thread = juce::Thread::getCurrentThread())
            return [thread] { return thread->threadShouldExit(); };

        return {};
    }

    StopScope::StopScope (const StopCheck& check) : previous (current)
    {
        // An empty check leaves the one an outer scope set: a helper that runs
        // loads for a view stops them through its own check, whatever the
        // loader's caller passed.
        if (check)
            current = &check;
    }

    StopScope::~StopScope()
    {
        current = previous;
    }
}
