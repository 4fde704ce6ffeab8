#include "app/TimerRules.h"

#include <gtest/gtest.h>

// The timer step's decisions at their borders.

namespace
{
    TEST (TimerRules, TheTvRefreshesOnceTheEditsHavePaused)
    {
        struct Case { double now, refreshAt; bool due; };
        const Case cases[] = {
            { 10.0, -1, false },            // none asked for
            { 10.0, 0, false },             // 0 means none too
            { 10.0, 9.9, false },           // still editing
            { 10.0, 9.8, false },           // exactly the delay: not yet
            { 10.0, 9.7, true },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::tvRefreshDue (c.now, c.refreshAt), c.due) << c.now << " " << c.refreshAt;
    }

    TEST (TimerRules, TheTvMovesDuringATransitionAndATitlesEntry)
    {
        struct Case { double now, transitionStart, titleStart; bool animating; };
        const Case cases[] = {
            { 10.0, 9.5, 0, true },         // a transition runs
            { 10.0, 0, 0, true },           // one that started at time 0 as well
            { 10.0, -1, 8.5, true },        // the title makes its entry
            { 10.0, -1, 8.0, false },       // its entry is over
            { 10.0, -1, 11.0, true },       // a title still to come counts as moving
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::tvAnimating (c.now, c.transitionStart, c.titleStart), c.animating) << c.now << " " << c.titleStart;
    }

    TEST (TimerRules, TheTvVideoStartsAfterTheChangeWhenItsScreenIsReadyOrGivenUpOn)
    {
        struct Case { double now, titleStart; bool ready, starts; };
        const Case cases[] = {
            { 9.9, 10.0, true, false },     // the change is not over
            { 10.0, 10.0, true, true },
            { 10.5, 10.0, false, false },   // waiting for the screen
            { 11.0, 10.0, false, false },   // exactly the timeout: still waiting
            { 11.1, 10.0, false, true },    // given up on the screen
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::tvVideoStarts (c.now, c.titleStart, c.ready), c.starts) << c.now << " " << c.ready;
    }

    TEST (TimerRules, StageCopiesRunAtHalfRateAndTakeTurnsWithBothPlayers)
    {
        struct Case { bool tv, preview; int tick; bool copiesTv, copiesPreview; };
        const Case cases[] = {
            { true, false, 0, false, false },
            { true, false, 1, true, false },
            { false, true, 0, false, false },
            { false, true, 1, false, true },
            { true, true, 0, false, true },     // both: the preview on even steps
            { true, true, 1, true, false },     // ...the TV on odd ones
            { false, false, 1, false, false },
        };

        for (const auto& c : cases)
        {
            const auto copies = GM::stageCopies (c.tv, c.preview, c.tick);
            EXPECT_EQ (copies.tv, c.copiesTv) << c.tv << c.preview << c.tick;
            EXPECT_EQ (copies.preview, c.copiesPreview) << c.tv << c.preview << c.tick;
        }
    }
}
