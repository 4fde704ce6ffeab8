#pragma once

#include "show/NewestJob.h"
#include "show/Show.h"
#include "ui/widgets/ShowTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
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

        ShowTextEditor titleEditor;
        ShowTextEditor subtitleEditor;
        ShowTextEditor pointsEditor;
        const std::vector<juce::Image>& cards() const { return cardImages; }     // one 384 x 216 preview per layout

        /** Whether the selected slide's pictures are still being fetched for the previews. */
        bool picturesPending() const { return fetchJob.busy(); }

        std::function<void (int, const juce::String&)> onLayout;   // a card click asks for this slide's layout
        std::function<void (int)> onPickSlot;       // a picture slot of the layout was clicked

    private:
        bool validSelection() const;
        void fillEditors (bool shown, bool valid);
        void buildCards();

        void picturesFetched (NewestJob::Pictures pictures, std::uint64_t job);

        const Show& show;
        std::vector<juce::Image> cardImages;

        // The previews and the slots are drawn from drawnSlide: a copy of the
        // selected slide whose pictures are its own, so painting never decodes.
        // Pictures read from files are fetched (decoded when the picture cache
        // does not hold them) and reduced on a helper; until they land, the
        // slide's thumbnails stand in.
        Slide drawnSlide;
        int drawnFor = -1;                              // the slide drawnSlide copies
        juce::String fetchedKey;                        // the sources the fetched pictures come from
        std::vector<juce::Image> fetched;               // reduced, the first picture first; null for one of the slide's own
        juce::String askedKey;                          // the sources asked for last
        std::map<std::uint64_t, juce::String> keysAsked;    // by job
        NewestJob fetchJob { [this] (NewestJob::Pictures p, std::uint64_t job) { picturesFetched (std::move (p), job); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutTab)
    };
}
