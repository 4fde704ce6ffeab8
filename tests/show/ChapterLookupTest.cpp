/*
 * Checks that both the mutable and const lookups return the show's own chapter, not a copy, or
 * null.
 */
#include "show/ChapterLookup.h"

#include <gtest/gtest.h>

namespace
{
    TEST (ChapterLookup, FindsAChapterByItsIdAndNegativeIdsNameNone)
    {
        GM::Show show;
        show.chapters.resize (2);
        // Id 0 sits at index 1, so a lookup by position would fail.
        show.chapters[0].id = 4;
        show.chapters[1].id = 0;

        EXPECT_EQ (GM::chapterById (show, 4), &show.chapters[0]);
        EXPECT_EQ (GM::chapterById (show, 0), &show.chapters[1]);
        EXPECT_EQ (GM::chapterById (show, 5), nullptr);
        EXPECT_EQ (GM::chapterById (show, -1), nullptr);

        const auto& same = show;
        EXPECT_EQ (GM::chapterById (same, 4), &show.chapters[0]);
        EXPECT_EQ (GM::chapterById (same, -1), nullptr);
    }
}
