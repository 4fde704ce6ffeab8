#include "app/SaveWatch.h"

#include <utility>

namespace GM
{
    std::shared_ptr<juce::WaitableEvent> SaveWatch::start (const juce::File& target)
    {
        writing = target;
        written = std::make_shared<juce::WaitableEvent> (true);
        return written;
    }

    void SaveWatch::waitForJob() const
    {
        if (written != nullptr)
            written->wait (-1);
    }

    void SaveWatch::ended (SaveEnd how)
    {
        if (auto done = std::exchange (waiter, nullptr))
            done (how);
    }
}
