#pragma once

#include "show/Show.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/ShowTextEditor.h"
#include "ui/widgets/YSlider.h"

namespace GM
{
    /** The side panel's SCRIPT tab: the selected slide's time on the TV and
        its notes, a video's sound, and the show's auto play and looping. It
        covers the side panel, in the panel's coordinates; only its widgets
        take the mouse. The control window wires their callbacks; a refresh
        never calls them. Message thread only. */
    class ScriptTab : public juce::Component
    {
    public:
        explicit ScriptTab (const Show& show);

        /** Shows the tab (`shown`) and puts its widgets in line with the show;
            `valid` when a slide is selected. */
        void refresh (bool shown, bool valid);

        void paint (juce::Graphics&) override;
        void resized() override;

        YSlider timeSlider { "TIME ON TV", " s", 1, 30, 5, true };
        Pill sameTimePill { "SAME TIME FOR ALL" };
        Pill autoPlayPill { "AUTO PLAY" };
        Pill loopPill { "LOOP SHOW" };
        Pill videoSoundPill { "VIDEO SOUND ON" };
        ShowTextEditor notesEditor;

    private:
        const Show& show;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScriptTab)
    };
}
