#pragma once

#include "show/Show.h"

namespace GM
{
    /** The control window's stage: the shown slide with its monitors. For now
        an empty view of its place in the window that holds what the
        controller hands it; refresh() reads the show on every change message. */
    class Stage : public juce::Component
    {
    public:
        explicit Stage (Show& s) : show (s) {}

        void refresh() {}

        Show& show;
        juce::Image onAirImage;         // 520 x 292: what the TV shows
        juce::Image tvFrame;            // the TV video's latest frame
        double tvVideoPos = -1;         // seconds; -1 without a TV video
        juce::Image previewFrame;       // the stage's own video's latest frame
        double previewVideoPos = 0;
        bool previewPlaying = false;
    };
}
