#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    /** The control window's look: JUCE's own, with the dark menu colours and
        the menus' entries set in the program's typeface. The window and the
        menus it opens use it; the process's default look stays as JUCE made it. */
    class ControlLook : public juce::LookAndFeel_V4
    {
    public:
        ControlLook();

        /** The entries' font: the program's typeface, SemiBold, 15 high. */
        juce::Font getPopupMenuFont() override;
    };
}
