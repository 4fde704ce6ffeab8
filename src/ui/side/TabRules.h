#pragma once

#include "show/Show.h"

// Small decisions of the side panel's tabs that need no view.

namespace GM
{
    /** The longest time the TIME ON TV slider offers for a slide: 30 s, or for
        a video twice its length rounded up, when that is more. */
    double timeMaximum (const Slide& slide);

    /** The slide that follows the one on air: the next one, or after the last
        the first when the show loops; -1 when there is none or nothing valid is on air. */
    int nextSlideAfter (const Show& show);

    /** The points typed one per line, without the lines that are empty or blank. */
    juce::StringArray pointsFromText (const juce::String& text);
}
