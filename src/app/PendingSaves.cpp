/*
 * Keeps one entry per save under a single mutex, from queue() until the save's handle is gone and
 * its line, if it has one, has been handed out. ended() stores the line and the handle's
 * destructor clears running, while take() and takeUnsaid() hand the line out and set said.
 * Whichever side comes last erases the entry, so a line can outlive its save.
 */
#include "app/PendingSaves.h"

#include <chrono>
#include <iterator>
#include <utility>

namespace GM
{
    PendingSaves::Save::~Save()
    {
        saves->gone (number);
    }

    void PendingSaves::Save::ended (const juce::String& line)
    {
        saves->setLine (number, line);
    }

    std::shared_ptr<PendingSaves::Save> PendingSaves::queue (const juce::String& name)
    {
        int id = 0;
        {
            const std::lock_guard<std::mutex> hold (lock);
            id = ++nextId;
            entries[id].name = name;
        }
        // Needs this object to be owned by a shared_ptr already, or shared_from_this() throws. The
        // handle's share keeps the object alive until gone() has returned.
        return std::shared_ptr<Save> (new Save (shared_from_this(), id));
    }

    void PendingSaves::setLine (int id, const juce::String& line)
    {
        const std::lock_guard<std::mutex> hold (lock);
        // A later line replaces one not yet taken; once one was taken, further lines are dropped.
        if (auto found = entries.find (id); found != entries.end() && ! found->second.said)
            found->second.line = line;
    }

    void PendingSaves::gone (int id)
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            if (auto found = entries.find (id); found != entries.end())
            {
                found->second.running = false;
                // A save dropped unrun has nothing to say.
                if (found->second.said || found->second.line.isEmpty())
                    entries.erase (found);
            }
        }
        // Waiters test all entries again, so waking them while other saves run is harmless.
        changed.notify_all();
    }

    juce::String PendingSaves::underWay() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        for (const auto& [id, entry] : entries)
            if (entry.running || ! entry.said)
                return entry.name;
        return {};
    }

    bool PendingSaves::waitUntilNone (int ms) const
    {
        const auto none = [this]
        {
            for (const auto& [id, entry] : entries)
                if (entry.running)
                    return false;
            return true;
        };

        std::unique_lock<std::mutex> hold (lock);
        if (ms < 0)
        {
            changed.wait (hold, none);
            return true;
        }
        // With ms 0 this tests once and returns the answer without waiting.
        return changed.wait_for (hold, std::chrono::milliseconds (ms), none);
    }

    juce::String PendingSaves::take (int id)
    {
        const std::lock_guard<std::mutex> hold (lock);
        auto found = entries.find (id);
        if (found == entries.end() || found->second.said)
            return {};

        auto line = std::exchange (found->second.line, {});
        // said stays false here, so a line that arrives later can still be taken.
        if (line.isEmpty())
            return {};

        found->second.said = true;
        // A running entry must stay, or waitUntilNone() would return too early; gone() erases it
        // later.
        if (! found->second.running)
            entries.erase (found);
        return line;
    }

    juce::StringArray PendingSaves::takeUnsaid()
    {
        const std::lock_guard<std::mutex> hold (lock);
        juce::StringArray lines;
        for (auto entry = entries.begin(); entry != entries.end();)
        {
            if (entry->second.said || entry->second.line.isEmpty())
            {
                ++entry;
                continue;
            }
            lines.add (std::exchange (entry->second.line, {}));
            entry->second.said = true;
            entry = entry->second.running ? std::next (entry) : entries.erase (entry);
        }
        return lines;
    }
}
