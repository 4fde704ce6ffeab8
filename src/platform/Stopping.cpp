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
