#pragma once

#include "show/Show.h"

namespace GM
{
    /** The control window's view for the running order of chapters and slides. For now an empty view of its
        place in the window; refresh() reads the show on every change message. */
    class PictureList : public juce::Component
    {
    public:
        explicit PictureList (Show& s) : show (s) {}

        void refresh() {}

        /** Scrolls so that the slide's row is visible. */
        void scrollToShow (int /*slideIndex*/) {}

        Show& show;
    };
}
