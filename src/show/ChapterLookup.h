#pragma once

#include "show/Show.h"

namespace GM
{
    /** The chapter with this id, or null (negative ids name none). */
    Chapter* chapterById (Show& show, int chapterId);
    const Chapter* chapterById (const Show& show, int chapterId);
}
