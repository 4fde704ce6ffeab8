#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace GM
{
    /** Our slider: a name on the left (x 0..130), a track from x 140 to 94
        short of the right edge and the value as text in the last 80. Clicking
        or dragging sets the value and a double-click puts back the default.
        onChange fires for the user's changes only, never when `value` is
        written from outside, so a refresh from the show does not echo back
        as an edit. */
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
