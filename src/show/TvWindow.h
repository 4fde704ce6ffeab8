#pragma once

#include "platform/Platform.h"
#include "show/OutputView.h"

#include <functional>
#include <memory>

// The TV: one borderless window over the screen the operator chose, holding,
// bottom to top, the video screen, the output view and the title-template layer.

namespace GM
{
    /** The TV window. Its owner builds it, places it on a screen (open), wires
        the two key callbacks and destroys it to leave the TV. Where neither
        the output view nor the layer paints, the window is transparent, so
        the video screen shows through. Message thread only. */
    class TvWindow : public juce::Component
    {
    public:
        explicit TvWindow (Show& show);
        ~TvWindow() override;

        /** Puts the window on the desktop over the bounds of a screen (frameless,
            not opaque), gives it its level and behaviour, makes its video screen,
            puts the template layer into its TV mode, shows the window and lets
            the video screen follow it. */
        void open (juce::Rectangle<int> screenBounds);

        /** Moves the window onto other screen bounds (a changed screen list or
            resolution) and gives it its level and behaviour again. */
        void moveTo (juce::Rectangle<int> screenBounds);

        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress& key) override;
        void resized() override;

        OutputView output;
        std::unique_ptr<Platform::TemplateLayer> layer;
        std::unique_ptr<Platform::VideoScreen> screen;   // made once the window is on the desktop
        std::function<void()> onEscape;                  // Escape without modifiers
        std::function<bool (const juce::KeyPress&)> onKey;   // every other key; true when used

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TvWindow)
    };
}
