#pragma once

// What the title-layer benchmarks share: running the message loop until
// something is done, and the machine's load beside their figures.

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace GM::Bench
{
    /** Runs the message loop until done() or the time is up; done() at the end. */
    template <typename Done>
    bool waitFor (Done done, double milliseconds)
    {
        auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return done();
    }

    /** The one-minute load average; -1 when unknown. */
    inline double load()
    {
        double one = 0;
        return getloadavg (&one, 1) == 1 ? one : -1;
    }
}
