#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** Shows the control window, laid out once for its 1680 x 1050 design, scaled
        uniformly to fit the holder and centred, with black around it. The content
        keeps its own size; only its transform changes, so mouse positions reach it
        in design coordinates. The content is not owned. */
    class ScaledHolder : public juce::Component
    {
    public:
        static constexpr int designWidth = 1680;
        static constexpr int designHeight = 1050;

        explicit ScaledHolder (juce::Component& content);

        void paint (juce::Graphics&) override;
        void resized() override;

        /** The transform that fits the design into an area of this size. */
        static juce::AffineTransform fit (float width, float height);

        juce::Component* content;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledHolder)
    };
}
