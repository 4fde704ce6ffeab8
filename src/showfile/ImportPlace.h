#pragma once

#include "show/Show.h"
#include "showfile/ImportFiles.h"

#include <utility>
#include <vector>

// Where imported slides go in the show: the chapter loose files join, the
// chapters made from folders, the place of each arriving slide, and the
// indexes that must keep naming the same slides once it is in. Message thread.

namespace GM
{
    /** Files to load, in order, with the id of the chapter they go into (-1 for none). */
    using ImportJobs = std::vector<std::pair<int, juce::Array<juce::File>>>;

    /** Where a slide of chapter `chapterId` goes: after every slide whose chapter
        comes no later in the chapter list (chapterless slides and slides of
        unknown chapters counting as before the first); the end of the list when
        the show has no chapters. */
    int insertionIndex (const Show& show, int chapterId);

    /** Inserts a slide at `at` (clamped to the list). The slide on air, the
        selected slide, the picked slides and the indexes in `others` keep
        naming their slides; in a show that had no slides the first two become 0. */
    void insertSlide (Show& show, Slide slide, int at, const std::vector<int*>& others = {});

    /** The chapter loose files join: the open chapter when it exists, else the
        selected slide's chapter, else the last chapter, else none (-1). */
    int chapterForLoose (const Show& show);

    /** Turns what was dropped into chapters and a job list: the loose files
        (natural order) first, into chapterForLoose; then one new chapter per
        folder group, named after its folder, appended to the chapters,
        the folders sorted by their names in show order. */
    ImportJobs planImport (Show& show, const Dropped& dropped);
}
