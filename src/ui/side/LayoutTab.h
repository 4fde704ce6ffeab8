#pragma once

#include "show/Show.h"

#include <functional>
#include <vector>

namespace GM
{
    /** The side panel's LAYOUT tab: the selected slide drawn in each layout,
        the picture slots of a layout with several pictures, and the editors
        of the layout's texts. It covers the side panel, in the panel's
        coordinates; its editors take the mouse, and the panel hands it the
        clicks on the rest (click). A refresh never calls a callback. Message
        thread only. */
    class LayoutTab : public juce::Component
    {
    public:
        explicit LayoutTab (const Show& show);

        /** Shows the tab (`shown`) and puts its editors in line with the
            selected slide (`valid` when there is one); draws the layout cards
            again for the tab on show. */
        void refresh (bool shown, bool valid);

        /** A click on the panel while this tab is open: a layout card or a picture slot. */
        void click (const juce::MouseEvent&);

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::TextEditor titleEditor;
        juce::TextEditor subtitleEditor;
        juce::TextEditor pointsEditor;
        const std::vector<juce::Image>& cards() const { return cardImages; }     // one 384 x 216 preview per layout

        std::function<void (int, const juce::String&)> onLayout;   // a card click asks for this slide's layout
        std::function<void (int)> onPickSlot;       // a picture slot of the layout was clicked

    private:
        bool validSelection() const;
        void fillEditors (bool shown, bool valid);
        void buildCards();

        const Show& show;
        std::vector<juce::Image> cardImages;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutTab)
    };
}
