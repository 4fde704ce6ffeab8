#pragma once

#include "show/Show.h"

namespace GM
{
    /** The control window's view for the song transport, loop mode, volume and seek. For now an empty view of its
        place in the window; refresh() reads the show on every change message. */
    class MusicBar : public juce::Component
    {
    public:
        explicit MusicBar (Show& s) : show (s) {}

        void refresh() {}

        Show& show;
    };
}
