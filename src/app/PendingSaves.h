#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace GM
{
    /** The show saves that are queued or running, kept apart from the
        controller that starts them: whoever must not end the process before
        a save is on disk (the controller's tear-down, a quit from outside, the
        X server going away) waits on it, from any thread, also once the
        controller is gone. It keeps the line each save ended with until
        somebody says it, so that a save's result reaches the operator even
        when the process ends before the message thread could say it.

        Any thread; shared by the controller and the quit from outside. */
    class PendingSaves : public std::enable_shared_from_this<PendingSaves>
    {
    public:
        /** One save, counted from its queueing until its last copy goes: the
            save's job holds it, so a job dropped unrun counts out as well. */
        class Save
        {
        public:
            ~Save();

            /** The status line the save ended with: kept until it is said. */
            void ended (const juce::String& line);

            /** Names the save when its line is taken (take()). */
            int id() const { return number; }

        private:
            friend class PendingSaves;
            Save (std::shared_ptr<PendingSaves> owner, int id) : saves (std::move (owner)), number (id) {}

            std::shared_ptr<PendingSaves> saves;
            int number;

            JUCE_DECLARE_NON_COPYABLE (Save)
        };

        /** A save of the show file named `name` (without its extension) is queued. */
        std::shared_ptr<Save> queue (const juce::String& name);

        /** The name of the oldest save that is queued or running, or that
            ended with its line not said yet; empty when there is none. */
        juce::String underWay() const;

        /** Blocks until no save is queued or running, at most ms when ms is
            not negative; true when none is. */
        bool waitUntilNone (int ms = -1) const;

        /** The line save `id` ended with, when nobody has said it yet: who
            takes it says it. Empty when it was taken, or the save has none yet. */
        juce::String take (int id);

        /** The lines of the ended saves that nobody has said, oldest first;
            each is handed out once. */
        juce::StringArray takeUnsaid();

    private:
        struct Entry
        {
            juce::String name, line;
            bool running = true, said = false;
        };

        void gone (int id);
        void setLine (int id, const juce::String& line);

        mutable std::mutex lock;
        mutable std::condition_variable changed;
        std::map<int, Entry> entries;   // by id, so oldest first
        int nextId = 0;
    };
}
