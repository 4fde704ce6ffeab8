#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace GM
{
    /** Keeps the program to one instance per user. The first launch holds a
        lock in the user's runtime folder and listens on a socket beside it; a
        later launch finds the lock taken, hands its command line to the first
        over the socket and stops. Only the user can reach the folder. */
    class SingleInstance
    {
    public:
        enum class Role
        {
            first,          // this is the running instance: others reach it
            handedOver,     // another instance runs and took the command line
            alone           // neither could be arranged: run without hand-over
        };

        /** folder: the private folder for the lock and the socket. */
        explicit SingleInstance (const juce::File& folder = defaultFolder());
        ~SingleInstance();

        /** Becomes the running instance, or hands the command line to it. */
        Role claim (const juce::String& commandLine);

        /** Each command line another launch hands over, on the message thread. */
        std::function<void (const juce::String&)> onHandOver;

        /** $XDG_RUNTIME_DIR, or a private folder of this user's under /tmp. */
        static juce::File defaultFolder();

        /** Sends a command line to the instance listening in the folder; false
            when none answers within the wait. */
        static bool handOver (const juce::File& folder, const juce::String& commandLine, int waitMs);

    private:
        class Listener;

        juce::File folder;
        int lockFd = -1;
        std::unique_ptr<Listener> listener;

        JUCE_DECLARE_NON_COPYABLE (SingleInstance)
    };
}
