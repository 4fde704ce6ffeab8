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

        /** How a label is set: its font and its lines. */
        struct LabelFit
        {
            juce::Font font;
            juce::StringArray lines;
            bool shortened = false;     // the last line ends in an ellipsis
        };

        /** The smallest size a label is shrunk to, for a label height. */
        static float smallestTextHeight (float textHeight);

        /** Sets a label in a room `room` wide and `height` high: at its own height
            when it fits on one line; else shrunk as far as needed, down to
            smallestTextHeight; else on two lines, broken at a " - " or at the space
            that best balances them, when two lines of at least that smallest size
            fit the height; else on one line at the smallest size, ending in an
            ellipsis. Each line's width is the font's string width. */
        static LabelFit fitLabel (const juce::String& text, float textHeight, W weight, float room, float height);

        /** The width a label may take in this pill: the body less a margin at
            each rounded end, less the icon and its gap when there is one. */
        float labelRoom() const;

        /** This pill's label as it is drawn. */
        LabelFit labelFit() const;

        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Pill)
    };
}
