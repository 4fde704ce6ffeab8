#pragma once

#include "show/Show.h"

namespace GM
{
    /** The control window's view for the top strip: name, brand, version, show name and the command pills. For now an empty view of its
        place in the window; refresh() reads the show on every change message. */
    class TopBar : public juce::Component
    {
    public:
        explicit TopBar (Show& s) : show (s) {}

        void refresh() {}

        Show& show;
    };
}
