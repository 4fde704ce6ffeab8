#pragma once

#include "showfile/MediaLoss.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace GM
{
    /** How a save that someone waits for ended. */
    enum class SaveEnd { saved, failed, cancelled };

    /** What the controller keeps about saving besides its saving flag: the
        file the running save writes, who waits for the save to end, and what
        the show was like when it was last opened or saved. Message thread. */
    class SaveWatch
    {
    public:
        /** A save of target starts. */
        void start (const juce::File& target) { writing = target; }

        /** The file the running (or last) save writes. */
        const juce::File& target() const { return writing; }

        /** Called once when the next save ends; empty to wait no longer. */
        void whenEnds (std::function<void (SaveEnd)> f) { waiter = std::move (f); }

        /** Hands the end of the save to whoever waits for it, once. */
        void ended (SaveEnd how);

        /** The show's shape (ShowShape.h) as the last opening or save left it on disk. */
        void onDisk (juce::String shape) { shapeOnDisk = std::move (shape); }
        bool differsFrom (const juce::String& shapeNow) const { return shapeNow != shapeOnDisk; }

        /** What the show's own file holds, as the last opening or save left it (MediaLoss.h). */
        void holds (HeldEntries entries) { heldOnDisk = std::move (entries); }
        const HeldEntries& held() const { return heldOnDisk; }

    private:
        juce::File writing;
        std::function<void (SaveEnd)> waiter;
        juce::String shapeOnDisk;
        HeldEntries heldOnDisk;

        JUCE_LEAK_DETECTOR (SaveWatch)
    };
}
