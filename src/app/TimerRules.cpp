/*
 * Answers each question from the arguments alone, so the caller keeps the clock, the start times
 * and the tick count.
 */
#include "app/TimerRules.h"

namespace GM
{
    bool tvRefreshDue (double now, double refreshAt)
    {
        return refreshAt > 0 && now - refreshAt > tvRefreshDelay;
    }

    bool tvAnimating (double now, double transitionStart, double titleStart)
    {
        return transitionStart >= 0 || now - titleStart < titleAnimationSeconds;
    }

    bool tvVideoStarts (double now, double titleStart, bool screenReady)
    {
        return now >= titleStart && (screenReady || now > titleStart + videoReadyTimeout);
    }

    StageCopies stageCopies (bool tvPlays, bool previewPlays, int frameTick)
    {
        // With both players, odd ticks copy the TV and even ticks the preview; a player running
        // alone is copied on odd ticks.
        const auto odd = (frameTick & 1) != 0;
        StageCopies copies;
        copies.tv = tvPlays && odd;
        copies.preview = previewPlays && (tvPlays ? ! odd : odd);
        return copies;
    }
}
