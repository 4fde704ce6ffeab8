#pragma once

#include "show/Show.h"
#include "ui/widgets/Pill.h"

#include <functional>

namespace GM
{
    /** The overlay for picking which screen the TV goes on: a darkened
        backdrop and a card that draws every screen to scale. A click on a row
        moves the choice; only the confirm pill writes the show's TV screen.
        CANCEL, the confirm pill and a click outside the card report through
        onDone. It stays hidden until the screen pill in the top bar opens it. */
    class ScreenPicker : public juce::Component
    {
    public:
        explicit ScreenPicker (const Show& show);
        ~ScreenPicker() override = default;

        /** The confirm pill's label, a new layout and a repaint. */
        void refresh();

        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** The card, centred in the picker, for this many screens. */
        static juce::Rectangle<float> cardFor (float width, float height, int screens);

        /** Row i of a card. */
        static juce::Rectangle<float> rowIn (juce::Rectangle<float> card, int i);

        /** The confirm pill's label. */
        static juce::String confirmLabel (const Show& show, int chosen);

        /** The row's two lines: "SCREEN n   name" and the size with its role. */
        static juce::String nameLine (const ScreenInfo& screen, int i);
        static juce::String detailLine (const ScreenInfo& screen);

        /** The height of the screen's outline at 86 wide, to its proportions. */
        static float outlineHeight (const ScreenInfo& screen);

        juce::Rectangle<float> card() const;

        /** The screen the choice is on (0-based); the confirm pill hands it on. */
        int chosen() const { return chosenScreen; }

        /** Moves the choice to a screen without telling anyone; refresh() relabels. */
        void setChosen (int screen) { chosenScreen = screen; }

        Pill cancelPill { "CANCEL" };
        Pill confirmPill;
        std::function<void (int)> onChosen;     // the confirm pill: the screen the TV goes to
        std::function<void (bool)> onDone;

    private:
        const Show& show;
        int chosenScreen = 1;

        void paintRow (juce::Graphics&, const ScreenInfo&, int i, juce::Rectangle<float> row);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenPicker)
    };
}
