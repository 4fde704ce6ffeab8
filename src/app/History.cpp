/*
 * Moves snapshots between two stacks whose newest entry is at the back: undo and redo are one swap
 * with the stacks exchanged.
 */
#include "app/History.h"

namespace GM
{
    void History::remember (Snapshot before)
    {
        undoStack.push_back (std::move (before));

        // Trimming here is enough: undo and redo only move entries across, so both stacks together
        // never exceed depth.
        if (undoStack.size() > depth)
            undoStack.erase (undoStack.begin());

        redoStack.clear();
    }

    namespace
    {
        std::optional<Snapshot> swapTop (std::vector<Snapshot>& from, std::vector<Snapshot>& to, Snapshot now)
        {
            // Checked before `now` is stored, so a refused step changes neither stack.
            if (from.empty())
                return std::nullopt;

            to.push_back (std::move (now));
            auto top = std::move (from.back());
            from.pop_back();
            return top;
        }
    }

    std::optional<Snapshot> History::undo (Snapshot now) { return swapTop (undoStack, redoStack, std::move (now)); }

    std::optional<Snapshot> History::redo (Snapshot now) { return swapTop (redoStack, undoStack, std::move (now)); }

    void History::forget()
    {
        undoStack.clear();
        redoStack.clear();
    }
}
