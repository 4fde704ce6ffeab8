/*
 * Drives undo and redo as two stacks that pass the current state across: a step that has something
 * to return stores the state being left on the other side and hands back the one stored last. The
 * clipboard sits beside them and outlives forget.
 */
#include "app/History.h"

#include <gtest/gtest.h>

// Undo, redo and the clipboard on their own: what is kept, in which order,
// and how far back.

namespace
{
    using GM::History;
    using GM::Snapshot;

    // The selected index serves as a label, so a returned snapshot can be told from the others.
    Snapshot marked (int mark)
    {
        Snapshot s;
        s.selected = mark;
        return s;
    }

    TEST (History, UndoAndRedoHandBackSnapshotsInOrder)
    {
        History h;
        h.remember (marked (1));
        h.remember (marked (2));

        // The current state 3 goes to redo while 2 comes back, leaving 1 to undo.
        const auto first = h.undo (marked (3));
        ASSERT_TRUE (first.has_value());
        EXPECT_EQ (first->selected, 2);
        EXPECT_EQ (h.undoCount(), 1u);
        EXPECT_EQ (h.redoCount(), 1u);

        const auto again = h.redo (marked (4));
        ASSERT_TRUE (again.has_value());
        EXPECT_EQ (again->selected, 3) << "redo brings back what undo left";
        EXPECT_EQ (h.undoCount(), 2u);
        EXPECT_FALSE (h.canRedo());
    }

    TEST (History, NothingToUndoOrRedoKeepsNothing)
    {
        History h;
        // An undo with nothing to return must not store the state passed in, or the redo below
        // would find it.
        EXPECT_FALSE (h.undo (marked (1)).has_value());
        EXPECT_FALSE (h.redo (marked (1)).has_value());
        EXPECT_FALSE (h.canUndo());
        EXPECT_FALSE (h.canRedo());
    }

    TEST (History, ANewEditForgetsRedoAndTheOldestGoesPastTheDepth)
    {
        History h;
        for (int i = 0; i < (int) History::depth + 5; ++i)
            h.remember (marked (i));

        EXPECT_EQ (h.undoCount(), History::depth);
        (void) h.undo (marked (-1));
        ASSERT_TRUE (h.canRedo());

        h.remember (marked (99));
        EXPECT_FALSE (h.canRedo());

        // Undo all the way down: the oldest kept is the sixth remembered.
        std::optional<Snapshot> last;
        // Marks 0 to depth + 4 went in and 0 to 4 fell out; the undo above took the newest and 99
        // filled its place, so 5 is at the bottom.
        while (h.canUndo())
            last = h.undo (marked (0));
        ASSERT_TRUE (last.has_value());
        EXPECT_EQ (last->selected, 5);
    }

    TEST (History, ForgetEmptiesUndoAndRedoButKeepsTheClipboard)
    {
        History h;
        h.remember (marked (1));
        h.remember (marked (2));
        (void) h.undo (marked (3));
        h.copy ({ GM::Slide() });

        h.forget();
        EXPECT_FALSE (h.canUndo());
        EXPECT_FALSE (h.canRedo());
        EXPECT_EQ (h.clipboard().size(), 1u);
    }
}
