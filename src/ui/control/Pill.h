#pragma once

#include "show/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** The push button of the control window and the side panel: a rounded
        pill with a label and an optional icon, or a filled circle with an icon
        alone. `on` draws it lit. It never takes the keyboard focus, so Return
        and the other keys always reach the control window's key table. */
    class Pill : public juce::Button
    {
    public:
        enum Ic
        {
            none = 0,
            play = 1,
            pause = 2,
            prev = 3,
            next = 4,
            loop = 5,
            plus = 6,
            screen = 7,
            folder = 8,
            note = 9
        };

        explicit Pill (const juce::String& label = {}, Ic icon = none);

        Ic icon = none;
        bool on = false;
        float textHeight = 15;
        W weight = W::Bold;
        bool round = false;

        /** The icon's outline inside the box; empty for none or an unknown icon. */
        static juce::Path pathFor (Ic icon, juce::Rectangle<float> box);

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pill)
    };
}
