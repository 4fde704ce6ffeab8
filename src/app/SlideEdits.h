#pragma once

#include "app/Snapshot.h"

#include <vector>

// The pure side of the controller's slide edits: undo snapshots, and how the
// running order and its indexes change when slides move, go or come. None of
// these sends a change message or touches the TV; the controller does that.

namespace GM
{
    /** A copy of what undo brings back: the slides, the chapters, the id the
        next chapter gets, the selected and on-air indexes and the open chapter. */
    Snapshot snapshotOf (const Show& show);

    /** Whether making the snapshot current would change the picture on the TV:
        the slide on air and the snapshot's are compared by picture identity. */
    bool tvPictureChanges (const Show& show, const Snapshot& snapshot);

    /** Makes the snapshot the show's state: indexes clamped to the slides, an
        open chapter that no longer exists dropped, the picks cleared, and the
        running order normalised. */
    void applySnapshot (Show& show, const Snapshot& snapshot);

    /** An index clamped to 0..max(count - 1, 0). */
    int clampToSlides (int index, int count);

    /** Where the slide at index i lies after the slide at `from` moved to `to`. */
    int indexAfterMove (int i, int from, int to);

    /** Moves slide `from` to index `to`; on air, selected and the indexes in
        `others` follow their slides and the picks are cleared. False, changing
        nothing, for indexes out of range or equal. */
    bool moveSlideIn (Show& show, int from, int to, const std::vector<int*>& others = {});

    /** What a removal did. */
    struct Removal
    {
        int onAirBefore = 0;            // the on-air index before
        bool onAirRemoved = false;      // the slide on air was one of those removed
        std::vector<int> removed;       // the indexes removed, as they were, ascending
    };

    /** Takes the slides at indexes out of the show (each index once; out-of-range ones are
        skipped); on air and selected follow the slides that stay, then are
        clamped; the indexes in `others` follow their slides (-1 for one that
        went); the picks are cleared. The picture caches are left alone. */
    Removal removeSlidesFrom (Show& show, std::vector<int> indexes, const std::vector<int*>& others = {});

    /** The index a slide has after a removal, or -1 when it was removed. */
    int indexAfterRemoval (int i, const std::vector<int>& removedAscending);

    /** Whether the removal left a different slide on air than before (the
        slide on air went, or the on-air index no longer named a slide). */
    bool onAirChanged (const Show& show, const Removal& removal);

    /** The chapter pasted slides join: the open chapter, else the selected
        slide's, else the last chapter (-1 without chapters). */
    int pasteChapter (const Show& show);

    /** Where pasted slides for that chapter go in: after its block, or after
        the picked slides when they are in that chapter and none is open. */
    int pastePosition (const Show& show, int chapter);

    /** Inserts copies of the slides into that chapter at the paste position;
        on air, selected and the indexes in `others` keep their slides; then
        the new slides are the picks, the last of them is selected and no
        chapter is open. Returns the new indexes in order. */
    std::vector<int> insertSlides (Show& show, const std::vector<Slide>& slides, const std::vector<int*>& others = {});
}
