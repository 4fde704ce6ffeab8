#pragma once

#include "show/Show.h"

#include <functional>

namespace GM
{
    /** The side panel: its tabs and, at most one at a time, a full page
        ("music", "logo" or "gallery"). For now an empty view of its place in
        the window; refresh() reads the show on every change message. */
    class Side : public juce::Component
    {
    public:
        explicit Side (Show& s) : show (s) {}

        void refresh() {}

        Show& show;
        juce::String page;                  // the full page on show; empty for the tabs
        std::function<void()> onPageChanged;
    };
}
