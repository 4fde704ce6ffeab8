#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the stage's parts lie for a stage width: the 16:9 picture area under
// the two status lines, the transport row under it and the words panel over it.

namespace GM
{
    /** The picture area of a stage W wide: (24, 64, a, c), a = W - 48, c = a * 9 / 16. */
    struct StageGeometry
    {
        float a = 0;
        float c = 0;
        int d = 0;      // the first pixel row under the picture
        int e = 0;      // the middle of the transport row

        juce::Rectangle<float> picture() const { return { 24.0f, 64.0f, a, c }; }
    };

    StageGeometry stageGeometry (int width);

    /** The bounds of the stage's children for a stage W wide; no width below 0. */
    struct StageBounds
    {
        juce::Rectangle<int> fitChips, playPill, backPill, nextPill, previewPill, putOnPill, addPill, layer;
    };

    StageBounds stageLayout (int width);

    /** The words panel over the picture with n rows: centred, at most 520 wide,
        on whichever half of the picture the title's centre is not in. */
    juce::Rectangle<int> wordsPlace (const StageGeometry& g, int rows, juce::Rectangle<float> titleRect);
}
