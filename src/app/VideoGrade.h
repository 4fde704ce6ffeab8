#pragma once

#include "platform/Platform.h"
#include "show/Grading.h"

#include <vector>

// The show's grade as a video player applies it: a colour cube for every
// pixel and a grey picture multiplied over the frame for the vignette and the
// darkened corners. Both are worked out once per grade, never per frame.

namespace GM
{
    /** A video grade as the controller hands it to a player. */
    using VideoGradeData = Platform::VideoGrade;

    constexpr int videoCubeSize = 48;
    constexpr int videoOverlayWidth = 640;
    constexpr int videoOverlayHeight = 360;

    /** The video grade of a grade: nothing (dimension 0) when the grade changes
        nothing, else the 48-point cube with the overlay when the look has a
        vignette or corners. The look's grain, VHS, dust and soften parts are not applied to video. */
    VideoGradeData videoGradeFor (const Grade& grade, const LutBank& bank = LutBank::get());

    /** The colour cube of the graded values: size^3 RGBA entries, red fastest,
        then green, then blue. */
    std::vector<float> videoCube (const GradeMath& math, const LutBank& bank, int size = videoCubeSize);

    /** The 640 x 360 opaque grey picture that darkens the edges (vignette) and
        the corners; a null picture when both are 0 or less. */
    juce::Image videoOverlay (float vignette, float corners);
}
