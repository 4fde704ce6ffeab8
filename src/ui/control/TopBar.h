#pragma once

#include "show/Show.h"
#include "ui/widgets/Pill.h"

namespace GM
{
    /** The strip along the control window's top edge: the program's name, brand and
        version, the show's name, and nine command pills. It only shows: what
        the pills do is wired by the control window through their onClick, and
        refresh() reads the show to update the labels and which pills are lit. A red
        dot on the live pill says the show is live. */
    class TopBar : public juce::Component
    {
    public:
        explicit TopBar (const Show& show);
        ~TopBar() override = default;

        /** Labels and lit states from the show, then a new layout and a repaint.
            The TEMPLATES pill's lit state is the control window's to set. */
        void refresh();

        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;

        /** The screen pill's label for the show's TV screen: the long form with
            the screen's name only when, in the pill's font, it leaves 70 pixels
            spare in a pill this wide. */
        static juce::String screenLabel (const Show& show, const juce::Font& pillFont, float pillWidth);

        /** The line under the name: the show's name, or that it is not saved yet. */
        static juce::String showLine (const Show& show);

        Pill addPicturesPill { "ADD PICTURES", Pill::plus };
        Pill openPill { "OPEN", Pill::folder };
        Pill savePill { "SAVE" };
        Pill logoPill { "LOGO" };
        Pill templatesPill { "TEMPLATES" };
        Pill screenPill { {}, Pill::screen };
        Pill titlesPill { "TITLES ON" };
        Pill blackoutPill { "BLACKOUT" };
        Pill livePill { "GO LIVE" };

    private:
        const Show& show;

        /** Replaces a pill's text, and repaints it, only when it differs. */
        static void setLabel (Pill& pill, const juce::String& text);

        /** Everything of the show the bar paints, so that a refresh repaints only when that changed. */
        juce::String paintedState() const;
        juce::String painted;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
    };
}
