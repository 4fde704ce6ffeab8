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
    class Controller;

    /** The control window's right column (480 x 822 on the design):
        the tabs for setting up the selected slide and the show as a whole (SCRIPT,
        LAYOUT, TITLES, COLOUR, TRANSITION) and, over them, at most one full
        page: "music" (the playlist), "logo" or "gallery" (the title templates).

        Each tab is a view of its own (ScriptTab, LayoutTab, TitlePanel in its
        scroll view, ColourTab, TransitionTab) laid over the panel; the panel
        shows the one chosen, draws the tab row and the empty states, and hands
        the tab on show the clicks on its drawn parts.

        The panel holds nothing but the show. refresh() puts every widget in
        line with it; connect() wires the widgets to the controller's commands
        and to what the window around the panel does for them, and the
        window sets the panel's own callbacks. A refresh never calls a
        callback. Message thread only. */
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

        /** What the panel's widgets ask of the window around it. */
        struct WindowHooks
        {
            std::function<void (const juce::String&)> say;     // a status line
            std::function<void()> notesTyped;                  // the views that show the notes repaint
            std::function<void (int)> songMenu;                // a song's context menu
            std::function<void()> deleteChapter;               // the TITLES tab's chapter buttons
            std::function<void (int)> openChapter;
            std::function<void()> removeTemplate;
        };

        /** Wires the tabs' and the pages' widgets to the controller's commands
            and to the window's hooks; once, before the panel is used. Both the
            controller and the show must outlive the panel. */
        void connect (Controller& controller, const WindowHooks& hooks);

        /** The gallery layer draws every template with these words; nothing without a layer. */
        void showGallery (const juce::String& wordsJson);

        /** Hides the template layers (they draw above every component) while
            something covers the panel; the next refresh shows them again. */
        void hideLayers();

        // The tabs, pages and layers, for reading.
        const Chips& tabs() const { return tabChips; }
        const ScriptTab& scriptTab() const { return script; }
        const LayoutTab& layoutTab() const { return layout; }
        const ColourTab& colourTab() const { return colour; }
        const TransitionTab& transitionTab() const { return transition; }
        const ScrollView& scrollView() const { return titlesView; }
        const TitlePanel& titlePanel() const { return titles; }
        const PlaylistPage& playlistPage() const { return playlist; }
        const LogoPage& logoPage() const { return logo; }
        const GalleryPage& galleryPage() const { return gallery; }
        const Platform::TemplateLayer* galleryLayer() const { return galleryTemplates.get(); }  // may be none
        const Platform::TemplateLayer* cardLayer() const { return cardTemplates.get(); }        // may be none; takes no clicks

        /** Puts another layer in the card layer's place (none takes it away). */
        void setCardLayer (std::unique_ptr<Platform::TemplateLayer> layer);

        const juce::TextEditor& notesEditor() const { return script.notesEditor; }
        const juce::TextEditor& titleEditor() const { return layout.titleEditor; }
        const juce::TextEditor& pointsEditor() const { return layout.pointsEditor; }
        const YSlider& saturationSlider() const { return colour.saturationSlider; }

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

        void connectScript (Controller&, const WindowHooks&);
        void connectColour (Controller&);
        void connectPages (Controller&, const WindowHooks&);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Side)
    };
}
