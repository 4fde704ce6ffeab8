#pragma once

// The steps a title page's picture goes through between the pose and the
// screen, told with the picture so that a timeline can show where time goes.

namespace GM::Platform
{
    /** When a picture went through each step on its way to the screen, in
        milliseconds of the high-resolution counter; 0 when not known. */
    struct PictureSteps
    {
        double wanted = 0;               // the maker was free to make it and something had to be pictured
        double posed = 0;                // the page was posed for it and its snapshot asked for
        double landed = 0;               // the engine's snapshot came back
        double made = 0;                 // drawn into its canvas, ready to hand over
        bool heldByScreen = false;       // it waited for the screen to take the pictures before it
    };
}
