/*
 * Checks that a clip's use stamp grows with each touch, so the clip used longest ago has the
 * smallest, and that 0 means never used or forgotten.
 */
#include "app/ClipRecency.h"

#include <gtest/gtest.h>

namespace
{
    TEST (ClipRecency, TheLatestUseIsTheLargestAndAForgottenClipHasNone)
    {
        GM::ClipRecency recency;
        EXPECT_EQ (recency.of (3), 0);

        recency.touch (3);
        recency.touch (5);
        EXPECT_LT (recency.of (3), recency.of (5));

        recency.touch (3);
        EXPECT_GT (recency.of (3), recency.of (5)) << "asked for again: now the most recent";

        recency.forget (3);
        EXPECT_EQ (recency.of (3), 0);
        EXPECT_GT (recency.of (5), 0);
    }
}
