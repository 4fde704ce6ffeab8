#pragma once

#include <functional>

// Helper threads whose owner never waits for them: a view that closes during
// a long decode asks its thread to stop and lets it end by itself. The
// process's end still waits for them, so that none of them uses the fonts,
// the picture caches or JUCE's singletons while those are taken down.

namespace GM
{
    /** Runs work on a thread of its own that nobody joins. */
    void startLooseThread (std::function<void()> work);

    /** Waits until every thread that startLooseThread started has ended, at
        most timeoutMs; true when they all have. The program's end and the
        tests' end call it before JUCE shuts down; were it never called, the
        process's static destruction waits the same way. */
    bool waitForLooseThreads (int timeoutMs);
}
