#pragma once

#include <juce_core/juce_core.h>

#include <thread>

namespace GM
{
    /** A scoped hold on a juce::SpinLock that spins a little, then yields
        between tries, as juce::SpinLock::enter does. Spelled out here so that
        the acquiring exchange is compiled with our own code, where
        ThreadSanitizer sees it (it does not instrument JUCE's sources in our
        builds). */
    class SpinHold
    {
    public:
        explicit SpinHold (const juce::SpinLock& l) noexcept : lock (l)
        {
            for (int tries = 0; ! lock.tryEnter(); ++tries)
                if (tries >= spinsBeforeYield)
                    std::this_thread::yield();
        }

        ~SpinHold() { lock.exit(); }

        SpinHold (const SpinHold&) = delete;
        SpinHold& operator= (const SpinHold&) = delete;

    private:
        static constexpr int spinsBeforeYield = 20;
        const juce::SpinLock& lock;
    };
}
