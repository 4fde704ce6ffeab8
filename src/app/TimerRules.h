#pragma once

// The timer step's decisions, each from the one time the step takes at its
// start (seconds, the controller's clock).

namespace GM
{
    /** Edits ask for a TV refresh; it comes once they have paused this long. */
    constexpr double tvRefreshDelay = 0.2;

    /** A title's entry on the TV is animated for this long after its start. */
    constexpr double titleAnimationSeconds = 2.0;

    /** A video screen that never reports ready is given this long. */
    constexpr double videoReadyTimeout = 1.0;

    /** Whether the TV catches up with the edits now: one was asked for
        (refreshAt above 0) and the edits have paused for the delay. */
    bool tvRefreshDue (double now, double refreshAt);

    /** Whether the TV's picture moves by itself now: a transition runs
        (transitionStart 0 or more) or the title's entry is still animated. */
    bool tvAnimating (double now, double transitionStart, double titleStart);

    /** Whether the TV's waiting video starts now: the change to its slide is
        over and its screen is ready, has none, or has had the timeout. */
    bool tvVideoStarts (double now, double titleStart, bool screenReady);

    /** Which frame copies for the stage this step makes. The copies run at half
        the step rate; with both players the TV's and the preview's take turns. */
    struct StageCopies
    {
        bool tv = false;
        bool preview = false;
    };

    StageCopies stageCopies (bool tvPlays, bool previewPlays, int frameTick);
}
