#pragma once

#include "show/Show.h"

#include <vector>

namespace GM
{
    /** One undo or redo state: the slides, the chapters and the indexes. */
    struct Snapshot
    {
        std::vector<Slide> slides;
        std::vector<Chapter> chapters;
        int nextChapterId = 1;
        int selected = 0;
        int onAir = 0;
        int openChapter = -1;
    };
}
