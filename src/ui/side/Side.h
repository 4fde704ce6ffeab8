#pragma once

#include "platform/Platform.h"
#include "show/NewestJob.h"
#include "show/Show.h"
#include "ui/control/Chips.h"
#include "ui/control/Pill.h"
#include "ui/control/ThumbCache.h"
#include "ui/control/YSlider.h"
#include "ui/side/GalleryPage.h"
#include "ui/side/TitlePanel.h"
#include "ui/side/LogoPage.h"
#include "ui/side/PlaylistPage.h"
#include "ui/side/ScriptTab.h"
#include "ui/side/TransitionTab.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace GM
{
    /** The control window's right column (480 x 822 on the design):
        the tabs for setting up the selected slide and the show as a whole (SCRIPT,
        LAYOUT, TITLES, COLOUR, TRANSITION) and, over them, at most one full
        page: "music" (the playlist), "logo" or "gallery" (the title templates).

        The panel holds nothing but the show. refresh() puts every widget in
        line with it; the widgets' own callbacks and the panel's callbacks are
        wired by the control window, which turns them into show edits and
        commands. A refresh never calls a callback. Message thread only. */
    class Side : public juce::Component
    {
    public:
        /** Makes a template layer; may give none where the computer has none. */
        using LayerMaker = std::function<std::unique_ptr<Platform::TemplateLayer>()>;

        /** The viewport of the TITLES tab; reports every change of what it shows. */
        class ScrollView : public juce::Viewport
        {
        public:
            std::function<void()> onScroll;

            void visibleAreaChanged (const juce::Rectangle<int>&) override;
        };

        explicit Side (Show& show, const LayerMaker& makeLayer = Platform::makeTemplateLayer);
        ~Side() override;

        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** Fills the panel from the show: the open page, or else the tabs
            for the selected slide; lays it out again and repaints it. */
        void refresh();

        /** Shows a full page ("" for the tabs), refreshes, then tells onPageChanged. */
        void openPage (const juce::String& pageName);

        /** Lays the card layer over the TITLES tab's template card with a still
            of the edited template title, or hides it (SideTitles.cpp). */
        void syncCard();

        /** The look of the panel's text editors. */
        static void style (juce::TextEditor& editor, float size, bool multiLine);

        /** The tab whose widgets show: "script", "template", "colour" or
            "transition"; empty while a page is open, without slides, or on TITLES. */
        juce::String activeTab() const;

        Show& show;
        Chips tabs;
        juce::String tab { "script" };

        // SCRIPT
        ScriptTab scriptTab;
        juce::TextEditor& notesEditor = scriptTab.notesEditor;

        // LAYOUT
        juce::TextEditor titleEditor;
        juce::TextEditor subtitleEditor;
        juce::TextEditor pointsEditor;
        std::vector<juce::Image> layoutCards;       // one 384 x 216 preview per layout

        // COLOUR
        std::vector<juce::Image> lookCards;         // one per colour look
        std::vector<juce::Image> lookCardsSized;    // the same at their cells' pixels on screen, drawn 1:1
        juce::String colourTab { "looks" };         // "looks" or "luts"
        Chips colourChips;
        Chips lutChips;
        int lutCollection = 3;
        std::vector<int> lutIds;                    // the LUTs of the shown collection
        std::vector<juce::Image> lutCards;          // NO LUT first, then one per entry of lutIds
        std::vector<juce::Image> lutCardsSized;     // the same at their cells' pixels on screen, drawn 1:1
        bool cardsPending() const { return lookCardJob.busy() || lutCardJob.busy(); }  // cards still being graded
        YSlider intensitySlider { "INTENSITY", "%", 0, 100, 100 };
        YSlider brightnessSlider { "BRIGHTNESS", "", -100, 100, 0 };
        YSlider contrastSlider { "CONTRAST", "", -100, 100, 0 };
        YSlider saturationSlider { "SATURATION", "", -100, 100, 0 };
        YSlider warmthSlider { "WARMTH", "", -100, 100, 0 };
        Pill holdPill { "HOLD = ORIGINAL" };
        Pill resetColourPill { "RESET COLOUR" };

        // TRANSITION
        TransitionTab transitionTab;

        // TITLES: the tab's content is viewed here.
        ScrollView scrollView;
        TitlePanel titlePanel;

        juce::String page;                          // "music", "logo", "gallery" or empty
        PlaylistPage playlistPage;
        LogoPage logoPage;
        GalleryPage galleryPage;
        std::unique_ptr<Platform::TemplateLayer> galleryLayer;  // may be none
        std::function<void()> onPageChanged;
        std::unique_ptr<Platform::TemplateLayer> cardLayer;     // may be none; takes no clicks
        juce::String cardKey;                       // what the card layer last showed

        std::function<void()> onEdited;             // a grid click changed the selected slide
        std::function<void (int)> onPickSlot;       // a picture slot of the layout was clicked

    private:
        bool validSelection() const;
        Slide paintedSlide() const;

        void fillLayoutEditors (bool valid);
        void buildLayoutCards();

        void placeLayoutEditors();
        void layoutTitles();

        void paintLayout (juce::Graphics&);

        void clickLayout (const juce::MouseEvent&);

        void setUpColour();
        void fillColour (bool shown);
        void buildColourCards();
        void placeColour();
        void paintColour (juce::Graphics&);
        void clickColour (const juce::MouseEvent&);

        /** What one grid's cards were last asked for: the thumbnail of the slide
            on air, one grade per card, the card size. */
        struct CardsAsked
        {
            juce::Image thumb;
            std::vector<Grade> grades;
            int w = 0, h = 0;
            float scale = 1;                        // the display scale of the sized copies

            bool same (const CardsAsked&) const;
        };

        void askCards (NewestJob& job, CardsAsked& last, CardsAsked asked);
        void cardsLanded (std::vector<juce::Image>& cards, std::vector<juce::Image>& sized, NewestJob::Pictures pictures, bool luts);

        // The colour cards are graded from the thumbnail on helper threads, one per grid.
        CardsAsked lookCardsAsked, lutCardsAsked;
        float paintScale = 0;                       // the display scale of the last paint; 0 before the first
        // Last, so that they stop before anything their results land in goes.
        NewestJob lookCardJob { [this] (NewestJob::Pictures p, std::uint64_t) { cardsLanded (lookCards, lookCardsSized, std::move (p), false); } };
        NewestJob lutCardJob { [this] (NewestJob::Pictures p, std::uint64_t) { cardsLanded (lutCards, lutCardsSized, std::move (p), true); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Side)
    };
}
