/*
 * Computes from the stage's width alone where its picture, buttons and words panel lie. The other
 * functions build on stageGeometry(), so a change there moves the picture and its surroundings
 * together.
 */
#include "ui/control/StageLayout.h"

namespace GM
{
    StageGeometry stageGeometry (int width)
    {
        StageGeometry g;
        // A width of 1008 gives a = 960, c = 540, d = 604 and e = 587.
        g.a = (float) width - 48.0f;
        g.c = g.a * 9.0f / 16.0f;
        g.d = (int) (g.c + 64.0f);
        g.e = (width + 166) / 2;
        return g;
    }

    StageBounds stageLayout (int width)
    {
        const auto g = stageGeometry (width);
        const int d = g.d, e = g.e;
        auto box = [] (int x, int y, int w, int h) { return juce::Rectangle<int> (x, y, std::max (w, 0), std::max (h, 0)); };

        StageBounds b;
        b.fitChips = box (24, d + 51, 150, 38);
        b.playPill = box (e - 38, d + 32, 76, 76);
        b.backPill = box (e - 234, d + 37, 180, 66);
        b.nextPill = box (e + 54, d + 37, 180, 66);
        b.previewPill = box (width - 234, d + 116, 210, 38);
        // The width is 300 from a stage of 610 up and shrinks below that: 190 at 500, none at 310.
        b.putOnPill = box (286, d + 238, std::min (width, 610) - 310, 44);
        b.addPill = box ((int) (g.a / 2 + 24) - 140, (int) (g.c / 2 + 64) + 70, 280, 64);
        b.layer = box (24, 64, juce::roundToInt (g.a), juce::roundToInt (g.c));
        return b;
    }

    juce::Rectangle<int> wordsPlace (const StageGeometry& g, int rows, juce::Rectangle<float> titleRect)
    {
        const int width = std::max (0, (int) std::min (g.a - 40.0f, 520.0f));
        const int height = rows * 62 + 56;
        const int x = (int) (g.a / 2 + 24) - width / 2;
        const bool titleBelowMiddle = ! titleRect.isEmpty() && titleRect.getCentreY() > 64.0f + g.c / 2;
        // Either place leaves 16 to the picture's edge: the top is 64 + 16, and the bottom works
        // out as height less 72 - 56.
        const int y = titleBelowMiddle ? 80 : (int) (g.c + 64) - rows * 62 - 72;
        return { x, y, width, height };
    }
}
