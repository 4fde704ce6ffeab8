/*
 * Keeps the panel's tabs, pages and template layers in step with two strings, the chosen tab and
 * the open page, plus the show itself. A tab click or openPage() changes a string and calls
 * refresh(), which works out afresh what is visible, refreshes the views and then runs resized()
 * and a repaint. An open page wins over the tabs everywhere: in visibility, painting and clicks.
 * The card layer has to follow the titles view, so syncCard() runs after each refresh, resize and
 * scroll.
 */
#include "ui/side/Side.h"

#include "show/Palette.h"
#include "show/Fonts.h"
#include "show/Tables.h"

namespace GM
{
    // Does nothing until onScroll is set, since the viewport can report a change before the panel
    // has wired it.
    void Side::ScrollView::visibleAreaChanged (const juce::Rectangle<int>&)
    {
        if (onScroll)
            onScroll();
    }

    // Children are added from back to front, so the order here is the stacking order. Most start
    // hidden and are shown by refresh().
    Side::Side (const Show& s, const LayerMaker& makeLayer) : show (s), script (s), layout (s), colour (s), transition (s), titles (s), playlist (s), logo (s)
    {
        setOpaque (true);   // paint fills it all, so the window need not paint beneath
        addChildComponent (playlist);
        addChildComponent (logo);
        addChildComponent (gallery);

        std::unique_ptr<Platform::TemplateLayer> card;

        if (makeLayer)
        {
            // The gallery and the card each need a layer of their own, as both are kept for the
            // panel's lifetime. Either may come back null, and every later use checks for that.
            galleryTemplates = makeLayer();
            card = makeLayer();
        }

        if (galleryTemplates != nullptr)
            addChildComponent (*galleryTemplates);

        gallery.setNoLayer (galleryTemplates == nullptr);

        tabChips.ids = { "script", "template", "titles", "colour", "transition" };
        tabChips.labels = { "SCRIPT", "LAYOUT", "TITLES", "COLOUR", "TRANSITION" };
        tabChips.chipHeight = 40;
        tabChips.fontSize = 12.5f;
        tabChips.pad = 22;

        titlesView.setScrollBarsShown (true, false, false, false);
        titlesView.setScrollBarThickness (8);
        titlesView.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x40ffffff));
        // False leaves ownership with the panel, because the titles are a member and must not be
        // deleted by the viewport.
        titlesView.setViewedComponent (&titles, false);
        titlesView.onScroll = [this] { syncCard(); };
        addChildComponent (titlesView);

        // Comes after the titles view and before the tab row are added, which puts the layer
        // between them.
        setCardLayer (std::move (card));

        tabChips.onChange = [this] (const juce::String& id)
        {
            shownTab = id;
            refresh();
        };
        addAndMakeVisible (tabChips);

        // The panel's own callbacks are looked up at the click, not copied here, so the window can
        // set them after construction.
        layout.onLayout = [this] (int slide, const juce::String& id) { if (onLayout) onLayout (slide, id); };
        layout.onPickSlot = [this] (int slot) { if (onPickSlot) onPickSlot (slot); };

        colour.onGrade = [this] (const Grade& grade) { if (onGrade) onGrade (grade); };
        colour.onChosen = [this] { refresh(); };

        // Each tab covers the panel; only the one on show is visible.
        for (auto* child : std::initializer_list<juce::Component*> { &script, &layout, &colour, &transition })
            addChildComponent (child);
    }

    void Side::setCardLayer (std::unique_ptr<Platform::TemplateLayer> layer)
    {
        // The old layer leaves the panel before the next line destroys it. Passing null ends here
        // with no card layer at all.
        if (cardTemplates != nullptr)
            removeChildComponent (cardTemplates.get());

        cardTemplates = std::move (layer);
        // The key tells what the old layer last showed, so it can't be carried over to a new one.
        cardKey.clear();

        if (cardTemplates != nullptr)
        {
            // Above the titles it shows over, below the tab row.
            cardTemplates->setInterceptsMouseClicks (false, false);
            // Inserting at the tab row's index puts the layer just beneath it. During construction
            // the row isn't a child yet, so the index is -1, which means in front of everything so
            // far, and the row then goes on top.
            addChildComponent (*cardTemplates, getIndexOfChildComponent (&tabChips));
        }
    }

    void Side::showGallery (const juce::String& wordsJson)
    {
        if (galleryTemplates != nullptr)
            galleryTemplates->gallery (wordsJson);
    }

    void Side::hideLayers()
    {
        for (auto* layer : { cardTemplates.get(), galleryTemplates.get() })
            if (layer != nullptr)
                layer->setVisible (false);
    }

    Side::~Side()
    {
        // The titles are declared after their view and so are destroyed first; detaching them here
        // keeps the view from holding a component that is gone.
        titlesView.setViewedComponent (nullptr, false);
    }

    bool Side::validSelection() const
    {
        // Every index into the slides taken from the selection depends on this check, which also
        // fails for an empty show.
        return show.selected >= 0 && show.selected < (int) show.slides.size();
    }

    juce::String Side::activeTab() const
    {
        if (shownPage.isNotEmpty() || show.slides.empty())
            return {};

        // "titles" is left out on purpose: that tab also works with chapters alone, so refresh()
        // decides its visibility separately.
        for (const char* id : { "script", "template", "colour", "transition" })
            if (shownTab == id)
                return shownTab;

        return {};
    }

    void Side::openPage (const juce::String& pageName)
    {
        shownPage = pageName;
        refresh();

        // Told last, so a listener finds the new page already in place. It is also called when the
        // same page is opened again.
        if (onPageChanged)
            onPageChanged();
    }

    void Side::refresh()
    {
        const bool valid = validSelection();
        // Chapters alone are enough for the tab row and TITLES, while the other tabs need slides.
        // With one chapter and no slides, `anything` is true and `active` is empty.
        const bool anything = ! show.slides.empty() || ! show.chapters.empty();
        const auto active = activeTab();

        tabChips.selected = shownTab;
        tabChips.repaint();

        playlist.setVisible (shownPage == "music");
        logo.setVisible (shownPage == "logo");
        gallery.setVisible (shownPage == "gallery");

        if (shownPage == "music")
            playlist.refresh();
        else if (shownPage == "logo")
            logo.refresh();

        if (galleryTemplates != nullptr)
            galleryTemplates->setVisible (shownPage == "gallery");

        tabChips.setVisible (shownPage.isEmpty() && anything);

        script.refresh (active == "script", valid);
        colour.refresh (active == "colour");

        transition.setVisible (active == "transition");

        titlesView.setVisible (shownPage.isEmpty() && shownTab == "titles" && anything);
        layoutTitles();
        syncCard();

        layout.refresh (active == "template", valid);
        transition.refresh (active == "transition");

        // Called directly because the panel's own size hasn't changed, so JUCE wouldn't call it.
        resized();
        repaint();
    }

    void Side::resized()
    {
        const int w = getWidth();
        const int h = getHeight();

        tabChips.setBounds (20, 20, w - 40, 40);

        script.setBounds (0, 0, w, h);

        layout.setBounds (0, 0, w, h);

        transition.setBounds (0, 0, w, h);

        colour.setBounds (0, 0, w, h);

        // Starts 10 below the tab row, which ends at 60; a panel 822 high leaves 752 for the
        // titles.
        titlesView.setBounds (0, 70, w, h - 70);
        playlist.setBounds (0, 0, w, h);
        logo.setBounds (0, 0, w, h);
        gallery.setBounds (0, 0, w, h);

        // The layer draws above every component, so it starts at 84 to leave the top of the
        // gallery page uncovered.
        if (galleryTemplates != nullptr)
            galleryTemplates->setBounds (0, 84, w, h - 84);

        // The titles are laid out once their view has its new bounds, and the card layer is placed
        // after that.
        layoutTitles();
        syncCard();
    }

    void Side::paint (juce::Graphics& g)
    {
        const int w = getWidth();

        g.fillAll (panel);
        g.setColour (hair);
        g.fillRect (0, 0, 1, getHeight());

        // A page covers the whole panel, so only the background and the hairline at the left edge
        // are painted beneath it.
        if (shownPage.isNotEmpty())
            return;

        const auto grey = juce::Colour (0x99ffffff);

        if (show.slides.empty() && show.chapters.empty())
        {
            g.setColour (yellow);
            g.setFont (f (15, Bold, 0.8f));
            g.drawText ("SCRIPT, LAYOUT, TITLES, COLOUR, TRANSITIONS", juce::Rectangle<int> (20, 30, w - 40, 24),
                        juce::Justification::centredLeft, true);

            g.setColour (grey);
            g.setFont (f (17, SemiBold, 0));
            g.drawFittedText ("They open here as soon as you add your first pictures - or make a chapter with + CHAPTER.",
                              juce::Rectangle<int> (20, 62, w - 40, 80), juce::Justification::topLeft, 3, 1.0f);
            return;
        }

        if (show.slides.empty())
        {
            // Only chapters exist at this point, and TITLES can show those, so the hint is for the
            // other tabs.
            if (shownTab != "titles")
            {
                g.setColour (grey);
                g.setFont (f (17, SemiBold, 0));
                g.drawFittedText ("Add pictures to the show first. TITLES works for chapters already.",
                                  juce::Rectangle<int> (20, 92, w - 40, 80), juce::Justification::topLeft, 3, 1.0f);
            }
        }
    }

    void Side::mouseUp (const juce::MouseEvent& e)
    {
        // Keeps a click on an open page from reaching the tab hidden under it. Below, the event is
        // handed on unchanged, which works because the tabs fill the panel from 0, 0 and share its
        // coordinates.
        if (shownPage.isNotEmpty())
            return;

        if (shownTab == "template")
            layout.click (e);
        else if (shownTab == "colour")
            colour.click (e);
    }
}
