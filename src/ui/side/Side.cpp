#include "ui/side/Side.h"

#include "app/Constants.h"
#include "show/Fonts.h"
#include "show/Tables.h"

namespace GM
{
    void Side::ScrollView::visibleAreaChanged (const juce::Rectangle<int>&)
    {
        if (onScroll)
            onScroll();
    }

    Side::Side (const Show& s, const LayerMaker& makeLayer) : show (s), scriptTab (s), layoutTab (s), colourTab (s), transitionTab (s), titlePanel (s), playlistPage (s), logoPage (s)
    {
        setOpaque (true);   // paint fills it all, so the window need not paint beneath
        addChildComponent (playlistPage);
        addChildComponent (logoPage);
        addChildComponent (galleryPage);

        if (makeLayer)
        {
            galleryLayer = makeLayer();
            cardLayer = makeLayer();
        }

        if (galleryLayer != nullptr)
            addChildComponent (*galleryLayer);

        galleryPage.noLayer = galleryLayer == nullptr;

        tabs.ids = { "script", "template", "titles", "colour", "transition" };
        tabs.labels = { "SCRIPT", "LAYOUT", "TITLES", "COLOUR", "TRANSITION" };
        tabs.chipHeight = 40;
        tabs.fontSize = 12.5f;
        tabs.pad = 22;

        scrollView.setScrollBarsShown (true, false, false, false);
        scrollView.setScrollBarThickness (8);
        scrollView.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x40ffffff));
        scrollView.setViewedComponent (&titlePanel, false);
        scrollView.onScroll = [this] { syncCard(); };
        addChildComponent (scrollView);

        if (cardLayer != nullptr)
        {
            cardLayer->setInterceptsMouseClicks (false, false);
            addChildComponent (*cardLayer);
        }

        tabs.onChange = [this] (const juce::String& id)
        {
            tab = id;
            refresh();
        };
        addAndMakeVisible (tabs);

        layoutTab.onLayout = [this] (int slide, const juce::String& layout) { if (onLayout) onLayout (slide, layout); };
        layoutTab.onPickSlot = [this] (int slot) { if (onPickSlot) onPickSlot (slot); };

        colourTab.onGrade = [this] (const Grade& grade) { if (onGrade) onGrade (grade); };
        colourTab.onChosen = [this] { refresh(); };

        // Each tab covers the panel; only the one on show is visible.
        for (auto* child : std::initializer_list<juce::Component*> { &scriptTab, &layoutTab, &colourTab, &transitionTab })
            addChildComponent (child);
    }

    Side::~Side()
    {
        scrollView.setViewedComponent (nullptr, false);
    }

    bool Side::validSelection() const
    {
        return show.selected >= 0 && show.selected < (int) show.slides.size();
    }

    juce::String Side::activeTab() const
    {
        if (page.isNotEmpty() || show.slides.empty())
            return {};

        for (const char* id : { "script", "template", "colour", "transition" })
            if (tab == id)
                return tab;

        return {};
    }

    void Side::openPage (const juce::String& pageName)
    {
        page = pageName;
        refresh();

        if (onPageChanged)
            onPageChanged();
    }

    void Side::refresh()
    {
        const bool valid = validSelection();
        const bool anything = ! show.slides.empty() || ! show.chapters.empty();
        const auto active = activeTab();

        tabs.selected = tab;
        tabs.repaint();

        playlistPage.setVisible (page == "music");
        logoPage.setVisible (page == "logo");
        galleryPage.setVisible (page == "gallery");

        if (page == "music")
            playlistPage.refresh();
        else if (page == "logo")
            logoPage.refresh();

        if (galleryLayer != nullptr)
            galleryLayer->setVisible (page == "gallery");

        tabs.setVisible (page.isEmpty() && anything);

        scriptTab.refresh (active == "script", valid);
        colourTab.refresh (active == "colour");

        transitionTab.setVisible (active == "transition");

        scrollView.setVisible (page.isEmpty() && tab == "titles" && anything);
        layoutTitles();
        syncCard();

        layoutTab.refresh (active == "template", valid);
        transitionTab.refresh (active == "transition");

        resized();
        repaint();
    }

    void Side::resized()
    {
        const int w = getWidth();
        const int h = getHeight();

        tabs.setBounds (20, 20, w - 40, 40);

        scriptTab.setBounds (0, 0, w, h);

        layoutTab.setBounds (0, 0, w, h);

        transitionTab.setBounds (0, 0, w, h);

        colourTab.setBounds (0, 0, w, h);

        scrollView.setBounds (0, 70, w, h - 70);
        playlistPage.setBounds (0, 0, w, h);
        logoPage.setBounds (0, 0, w, h);
        galleryPage.setBounds (0, 0, w, h);

        if (galleryLayer != nullptr)
            galleryLayer->setBounds (0, 84, w, h - 84);

        layoutTitles();
        syncCard();
    }

    void Side::paint (juce::Graphics& g)
    {
        const int w = getWidth();

        g.fillAll (panel);
        g.setColour (hair);
        g.fillRect (0, 0, 1, getHeight());

        if (page.isNotEmpty())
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
            if (tab != "titles")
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
        if (page.isNotEmpty())
            return;

        if (tab == "template")
            layoutTab.click (e);
        else if (tab == "colour")
            colourTab.click (e);
    }
}
