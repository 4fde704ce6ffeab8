#pragma once

#include "show/Show.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/YSlider.h"

#include <vector>

namespace GM
{
    /** The side panel's TRANSITION tab: the change's chips and length, the
        chosen change's description and three stills of it from the slide on
        air to the next. It covers the side panel, in the panel's coordinates;
        only its chips and slider take the mouse. The control window wires
        their callbacks; a refresh never calls them. Message thread only. */
    class TransitionTab : public juce::Component
    {
    public:
        explicit TransitionTab (const Show& show);

        /** Puts the chips and the slider in line with the show; for the tab
            on show (`active`), draws the stills again. */
        void refresh (bool active);

        void paint (juce::Graphics&) override;
        void resized() override;

        Chips chips;
        YSlider lengthSlider { "LENGTH", " s", 0.1, 2, 0.6, true };
        const std::vector<juce::Image>& previews() const { return stills; }     // the change at 25, 50 and 75 %

    private:
        void buildPreviews();

        const Show& show;
        std::vector<juce::Image> stills;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransitionTab)
    };
}
