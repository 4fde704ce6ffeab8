#pragma once

#include "show/Show.h"

// What the stage shows, worked out from the show alone: which slide, whether
// it is the one on the TV, and the texts of its status and monitor lines.

namespace GM
{
    /** The selected slide in preview mode when it is valid, else the slide on air
        (which may be invalid). */
    int stageShown (const Show& show);

    /** Whether the index names a slide. */
    bool validSlide (const Show& show, int index);

    /** True outside preview mode; in preview mode when the shown slide is the one
        on air, or when no valid slide is selected. */
    bool stageOnAirView (const Show& show);

    /** The shown slide is a video that plays on the stage only: not the TV's video. */
    bool stageVideoShown (const Show& show);

    /** The yellow status line above the picture. */
    juce::String stageStatusLine (const Show& show);

    /** The counter line at the top right, without the editing hint; empty for an
        invalid shown slide. */
    juce::String stageCounterLine (const Show& show, double tvVideoPos, double previewVideoPos);

    /** The hint that replaces the counter line while a title or logo is marked. */
    inline const juce::String stageEditHint { "DRAG = MOVE   |   CORNER = SIZE   |   DOUBLE-CLICK = TYPE" };

    /** The slide after the one on air (the first again when the show loops); -1 for none. */
    int stageNextSlide (const Show& show);

    /** The line under the next slide's name on the monitor card. */
    juce::String stageNextDetails (const Show& show, int next);

    /** The hint beside the TV monitor in preview mode. */
    inline const juce::String stagePreviewHint { "Click a picture = it comes up here first. RETURN = on the TV.\n"
                                                 "CTRL-CLICK a picture = straight on the TV." };
}
