#pragma once

#include "show/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** Our button: a rounded shape holding a label and maybe an icon, or a
        round one holding only an icon; `on` keeps it lit. It refuses the
        keyboard focus, since a focused button would swallow keys such as
        Return that the control window's key table must see. */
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
