#pragma once

#include "app/Snapshot.h"

#include <optional>
#include <vector>

namespace GM
{
    /** Undo, redo and the clipboard: what the controller's edit commands keep
        besides the show. It only stores; the controller takes the snapshots
        and makes them current. Message thread only. */
    class History
    {
    public:
        /** The undo snapshots kept; the oldest goes beyond this. */
        static constexpr size_t depth = 60;

        /** Keeps `before` for undo and forgets the redo snapshots. */
        void remember (Snapshot before);

        /** The snapshot to go back to, with `now` kept for redo; none (keeping
            nothing) when there is nothing to undo. */
        std::optional<Snapshot> undo (Snapshot now);

        /** The snapshot undone last, with `now` kept for undo; none (keeping
            nothing) when there is nothing to redo. */
        std::optional<Snapshot> redo (Snapshot now);

        /** Empties undo and redo; the clipboard stays. */
        void forget();

        bool canUndo() const { return ! undoStack.empty(); }
        bool canRedo() const { return ! redoStack.empty(); }
        size_t undoCount() const { return undoStack.size(); }
        size_t redoCount() const { return redoStack.size(); }

        /** The copied slides, kept for pasting again. */
        const std::vector<Slide>& clipboard() const { return copied; }
        void copy (std::vector<Slide> slides) { copied = std::move (slides); }

    private:
        std::vector<Snapshot> undoStack;   // oldest first
        std::vector<Snapshot> redoStack;
        std::vector<Slide> copied;

        JUCE_LEAK_DETECTOR (History)
    };
}
