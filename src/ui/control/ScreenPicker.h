#pragma once

#include "show/Show.h"

namespace GM
{
    /** The control window's view for the overlay in which the operator picks the TV's screen. For now an empty view of its
        place in the window; refresh() reads the show on every change message. */
    class ScreenPicker : public juce::Component
    {
    public:
        explicit ScreenPicker (Show& s) : show (s) {}

        void refresh() {}

        Show& show;
    };
}
