#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace GM
{
    /** A labelled horizontal slider with a value text, for the control window
        and the side panel. The label takes x 0..130, the track starts at 140
        and ends 94 before the right edge, the value text takes the right-most
        80. A press or a drag sets the value, a double-click restores the
        default; only the user's input calls onChange. */
    class YSlider : public juce::Component
    {
    public:
        YSlider (const juce::String& label, const juce::String& suffix,
                 double min, double max, double defaultValue, bool halfSteps = false);

        juce::String label;
        juce::String suffix;
        double min;
        double max;
        double value;
        double defaultValue;
        bool halfSteps;
        std::function<void (double)> onChange;
        std::function<juce::String (double)> format;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        /** The track's width for a slider this wide: 0 when it is too narrow. */
        static float trackWidth (float width);

        /** The value a press at x gives on a track this wide, on the slider's
            step and within its range; the current value when there is no track. */
        double valueAt (float x, float width) const;

        /** The value as the slider writes it, with the sign and suffix. */
        juce::String valueText() const;

    private:
        void setFromMouse (const juce::MouseEvent&);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YSlider)
    };
}
