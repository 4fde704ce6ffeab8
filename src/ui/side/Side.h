#pragma once

#include "platform/Platform.h"
#include "show/Show.h"
#include "ui/side/ColourTab.h"
#include "ui/side/GalleryPage.h"
#include "ui/side/LayoutTab.h"
#include "ui/side/LogoPage.h"
#include "ui/side/PlaylistPage.h"
#include "ui/side/ScriptTab.h"
#include "ui/side/TitlePanel.h"
#include "ui/side/TransitionTab.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/YSlider.h"

#include <functional>
#include <memory>

namespace GM
{
    /** The control window's right column (480 x 822 on the design):
        the tabs for setting up the selected slide and the show as a whole (SCRIPT,
        LAYOUT, TITLES, COLOUR, TRANSITION) and, over them, at most one full
        page: "music" (the playlist), "logo" or "gallery" (the title templates).

        Each tab is a view of its own (ScriptTab, LayoutTab, TitlePanel in its
        scroll view, ColourTab, TransitionTab) laid over the panel; the panel
        shows the one chosen, draws the tab row and the empty states, and hands
        the tab on show the clicks on its drawn parts.

        The panel holds nothing but the show. refresh() puts every widget in
        line with it; the widgets' own callbacks and the panel's callbacks are
        wired by the control window, which turns them into the controller's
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

            JUCE_LEAK_DETECTOR (ScrollView)
        };

        explicit Side (const Show& show, const LayerMaker& makeLayer = Platform::makeTemplateLayer);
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

        /** The tab whose widgets show: "script", "template", "colour" or
            "transition"; empty while a page is open, without slides, or on TITLES. */
        juce::String activeTab() const;

        /** The tab chosen ("script", "template", "titles", "colour" or
            "transition"), shown while no page is open. */
        const juce::String& tab() const { return shownTab; }

        /** Chooses the tab; the next refresh shows it. */
        void setTab (const juce::String& id) { shownTab = id; }

        /** Which full page covers the tabs ("music", "logo", "gallery"), or empty. */
        const juce::String& page() const { return shownPage; }

        /** Sets the page without telling anyone; the next refresh shows it (openPage tells). */
        void setPage (const juce::String& name) { shownPage = name; }

        // The tabs, pages and layers, for the control window to wire and its tests to reach.
        Chips& tabs() { return tabChips; }
        ScriptTab& scriptTab() { return script; }
        LayoutTab& layoutTab() { return layout; }
        ColourTab& colourTab() { return colour; }
        TransitionTab& transitionTab() { return transition; }
        ScrollView& scrollView() { return titlesView; }
        TitlePanel& titlePanel() { return titles; }
        PlaylistPage& playlistPage() { return playlist; }
        LogoPage& logoPage() { return logo; }
        GalleryPage& galleryPage() { return gallery; }
        Platform::TemplateLayer* galleryLayer() { return galleryTemplates.get(); }     // may be none
        Platform::TemplateLayer* cardLayer() { return cardTemplates.get(); }           // may be none; takes no clicks

        /** Puts another layer in the card layer's place (none takes it away). */
        void setCardLayer (std::unique_ptr<Platform::TemplateLayer> layer);

        juce::TextEditor& notesEditor() { return script.notesEditor; }
        juce::TextEditor& titleEditor() { return layout.titleEditor; }
        juce::TextEditor& pointsEditor() { return layout.pointsEditor; }
        YSlider& saturationSlider() { return colour.saturationSlider; }

        bool cardsPending() const { return colour.cardsPending() || layout.picturesPending(); }  // cards still being made

        /** What the card layer last showed; empty when it shows nothing. */
        const juce::String& cardShown() const { return cardKey; }

        std::function<void()> onPageChanged;
        std::function<void (int, const juce::String&)> onLayout;   // a layout card asks for this slide's layout
        std::function<void (const Grade&)> onGrade; // a colour card click asks for this grade
        std::function<void (int)> onPickSlot;       // a picture slot of the layout was clicked

    private:
        const Show& show;
        Chips tabChips;
        juce::String shownTab { "script" };

        ScriptTab script;
        LayoutTab layout;
        ColourTab colour;
        TransitionTab transition;

        // TITLES: the tab's content is viewed here.
        ScrollView titlesView;
        TitlePanel titles;

        juce::String shownPage;
        PlaylistPage playlist;
        LogoPage logo;
        GalleryPage gallery;
        std::unique_ptr<Platform::TemplateLayer> galleryTemplates;
        std::unique_ptr<Platform::TemplateLayer> cardTemplates;
        juce::String cardKey;

        bool validSelection() const;
        void layoutTitles();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Side)
    };
}
