#pragma once

#include "platform/Platform.h"
#include "show/Records.h"
#include "show/Show.h"

#include <vector>

// The rules of a running show that need no controller: which slide comes next
// or before, which one the stage shows, when a slide's time is up, and which
// screen the TV takes.

namespace GM
{
    /** The slide after the one on air, wrapping to 0 with the loop on; -1 for
        none (the last slide without the loop, or no slides). */
    int nextSlide (int onAir, int count, bool loop);

    /** The slide before the one on air; from slide 0 (or an index below it)
        the last slide with the loop on, else slide 0 again; -1 without slides. */
    int backSlide (int onAir, int count, bool loop);

    /** The slide the stage shows: the selected one in preview mode while it
        names a slide, else the one on air. */
    int previewedSlide (const Show& show);

    /** Whether the stage plays slide i's video with a player of its own: i
        is a video slide and not the one a live TV already plays. */
    bool stageNeedsPlayer (const Show& show, int i);

    /** A video slide whose seconds exceed its video's length by more than half
        a second plays its video in a loop for its seconds. */
    bool videoLoops (const Slide& slide);

    /** The volume of a video slide on the TV: silent unless it keeps its sound. */
    float tvVideoVolume (const Slide& slide);

    /** The stage's own player is silent while the TV is live. */
    float previewVideoVolume (const Show& show, const Slide& slide);

    /** How long past its length, its transition and this grace a video that
        does not loop may stay on air when its player never reports the end. */
    constexpr double videoOverrunGrace = 3.0;

    /** What the advance asks of the slide on air at one timer step. */
    struct AdvanceState
    {
        double elapsed = 0;             // seconds on the slide so far
        double transitionSeconds = 0;   // the show's transition length
        bool hasPlayer = false;         // the TV plays the slide's video
        bool waiting = false;           // ...which waits for the transition to end
        bool ended = false;             // ...which has come to its end
    };

    /** Whether the show moves on from this slide now: a picture (or a video
        that did not open) after its seconds; a looping video after its seconds
        plus the transition; any other video when it ends, or once it has run
        its length, the transition and the grace (a player that stalls without
        an end); never while its video waits for the transition. */
    bool timeIsUp (const Slide& slide, const AdvanceState& state);

    /** One screen row from a platform screen: the name ("Screen" for none),
        the bounds, the pixel size (bounds times scale, rounded, halves away
        from zero) and whether it is the main screen. */
    ScreenInfo screenRow (const Platform::Screen& screen);

    /** The TV's screen: the current choice while it names a screen, otherwise the
        first screen other than the main one, otherwise 0. */
    int chooseTvScreen (int current, const std::vector<ScreenInfo>& screens);
}
