/*
 * Exercises the panel through its public setters and through simulated mouse events, then checks
 * visibility, bounds, painted pixels and callbacks. Two things decide what is visible: the open
 * page, where an empty name means none, and the active tab, which counts only while no page is
 * open. setPage and setTab are followed by refresh in these tests, while openPage and a click on a
 * tab chip refresh by themselves. Widgets are read through the panel's getters; where a test has
 * to replace a callback or send an event, it fetches the widget with part.
 */
#include "SideSupport.h"
#include "TestSupport.h"

#include "show/Tables.h"

// The side panel as a whole: which page, tab and widgets show for a show and
// a page, where its widgets sit, and that filling it never reports anything.

namespace
{
    using GM::Test::SideFixture;

    struct SidePanel : SideFixture {};

    // Runs each combination of page, slides, chapters and tab on the same panel, so a widget left
    // visible by the previous combination is caught as well. The expected values are worked out
    // from the inputs below.
    TEST_F (SidePanel, ShowsOnePageOrTheActiveTabsWidgets)
    {
        // The last name belongs to no page, yet it still counts as an open page and hides the
        // tabs.
        const juce::String pages[] = { "", "music", "logo", "gallery", "somewhere" };
        const juce::String tabIds[] = { "script", "template", "titles", "colour", "transition" };

        for (const auto& page : pages)
            for (int slides : { 0, 2 })
                for (int chapters : { 0, 1 })
                    for (const auto& tab : tabIds)
                    {
                        show.slides.clear();
                        show.chapters.clear();

                        for (int i = 0; i < slides; ++i)
                        {
                            show.slides.push_back (GM::Test::pictureSlide ("P"));
                            show.slides.back().layout = "bullets";  // a title and points to edit
                        }

                        if (chapters > 0)
                            show.chapters.push_back ({ 1, "ONE" });

                        // With no slides this index points at nothing, and refresh has to cope
                        // with that.
                        show.selected = 0;
                        side.setPage (page);
                        side.setTab (tab);
                        side.refresh();

                        const auto where = "page '" + page.toStdString() + "', " + std::to_string (slides) + " slides, "
                                         + std::to_string (chapters) + " chapters, tab " + tab.toStdString();
                        const bool anything = slides > 0 || chapters > 0;
                        // Slides or chapters are enough for the tab chips to appear. The working
                        // tabs need a slide, so a show with one chapter and no slides has chips
                        // but no script, layout or transition widgets.
                        const bool tabsOpen = page.isEmpty() && anything;
                        const bool working = page.isEmpty() && slides > 0;
                        const bool script = working && tab == "script";
                        const bool layout = working && tab == "template";
                        const bool transition = working && tab == "transition";

                        EXPECT_EQ (side.tabs().isVisible(), tabsOpen) << where;
                        EXPECT_EQ (side.galleryPage().isVisible(), page == "gallery") << where;
                        EXPECT_EQ (side.galleryLayer()->isVisible(), page == "gallery") << where;
                        EXPECT_FALSE (side.cardLayer()->isVisible()) << where;
                        // Depends on tabsOpen rather than working: the titles can be edited with
                        // chapters alone.
                        EXPECT_EQ (side.scrollView().isVisible(), tabsOpen && tab == "titles") << where;

                        for (auto* c : std::initializer_list<const juce::Component*> { &side.scriptTab().timeSlider, &side.scriptTab().sameTimePill,
                                                                                  &side.scriptTab().autoPlayPill, &side.scriptTab().loopPill,
                                                                                  &side.notesEditor() })
                            EXPECT_EQ (c->isVisible(), script) << where;

                        EXPECT_FALSE (side.scriptTab().videoSoundPill.isVisible()) << where << " (pictures only)";
                        EXPECT_EQ (side.titleEditor().isVisible(), layout) << where;
                        EXPECT_FALSE (side.layoutTab().subtitleEditor.isVisible()) << where << " (bullets have none)";
                        EXPECT_EQ (side.pointsEditor().isVisible(), layout) << where;
                        EXPECT_EQ (side.transitionTab().isVisible(), transition) << where;
                        // Empty on the titles tab, behind a page and without slides. With two
                        // slides and no page, "colour" gives "colour" and "titles" gives an empty
                        // string.
                        EXPECT_EQ (side.activeTab(), (working && tab != "titles") ? tab : juce::String()) << where;
                    }
    }

    // The script tab is the active one here, so the transition, titles and gallery widgets are
    // checked while hidden: their places don't depend on being shown.
    TEST_F (SidePanel, LaysItsWidgetsOutOnTheDesign)
    {
        addPictures (2);
        side.refresh();

        struct Place
        {
            const char* name;
            const juce::Component* widget;
            juce::Rectangle<int> bounds;
        };

        // The chips wrap into rows, so their height follows from the number and width of the
        // transitions. The same 440 is used as the width of the chips' own bounds below.
        const auto chips = side.transitionTab().chips.rects (440);
        const int hc = (int) chips.back().getBottom();

        // Bounds are relative to the parent. The tabs and the gallery page fill the panel from 0,
        // 0, so their children's numbers are panel coordinates too. Paired pills share the 440
        // wide column with a gap of 10: 220 + 10 + 210 and 215 + 10 + 215. The length slider sits
        // 70 below the last row of chips, and the titles view and gallery layer both end at the
        // panel's bottom, 70 + 752 and 84 + 738 being 822.
        const Place places[] = {
            { "tabs", &side.tabs(), { 20, 20, 440, 40 } },
            { "time", &side.scriptTab().timeSlider, { 20, 140, 440, 44 } },
            { "same time", &side.scriptTab().sameTimePill, { 20, 196, 220, 42 } },
            { "video sound", &side.scriptTab().videoSoundPill, { 250, 196, 210, 42 } },
            { "auto play", &side.scriptTab().autoPlayPill, { 20, 252, 215, 46 } },
            { "loop", &side.scriptTab().loopPill, { 245, 252, 215, 46 } },
            { "notes", &side.notesEditor(), { 20, 356, 440, 446 } },
            { "transition tab", &side.transitionTab(), { 0, 0, 480, 822 } },
            { "transitions", &side.transitionTab().chips, { 20, 128, 440, hc } },
            { "length", &side.transitionTab().lengthSlider, { 20, 128 + hc + 70, 440, 44 } },
            { "titles view", &side.scrollView(), { 0, 70, 480, 752 } },
            { "gallery page", &side.galleryPage(), { 0, 0, 480, 822 } },
            { "gallery layer", side.galleryLayer(), { 0, 84, 480, 738 } },
            { "done", &side.galleryPage().donePill, { 340, 18, 120, 42 } },
        };

        for (const auto& p : places)
            EXPECT_EQ (p.widget->getBounds(), p.bounds) << p.name;

        // The expected places are built from hc itself, so they would also match if the chips had
        // no height.
        EXPECT_GT (hc, 0);
        EXPECT_EQ (side.transitionTab().chips.ids.size(), (int) GM::transitions().size());
    }

    // The second editor takes the same place whichever it is: 652 + 46 for the title and 40 more
    // gives 738, for the points under "bullets" and for the subtitle under "photoTitle". A layout
    // without a subtitle leaves no gap for it.
    TEST_F (SidePanel, TheLayoutEditorsTakeOnlyTheRoomOfThoseShown)
    {
        addPictures (1);
        side.setTab ("template");

        struct Case
        {
            const char* layout;
            juce::Rectangle<int> title, subtitle, points;   // empty: hidden
        };

        const Case cases[] = {
            { "bullets", { 20, 652, 440, 46 }, {}, { 20, 738, 440, 100 } },
            { "photoCaption", { 20, 652, 440, 46 }, {}, {} },
            { "photoTitle", { 20, 652, 440, 46 }, { 20, 738, 440, 46 }, {} },
            { "quote", { 20, 652, 440, 46 }, { 20, 738, 440, 46 }, {} },
            { "two", {}, {}, {} },
            { "photo", {}, {}, {} },
        };

        for (const auto& c : cases)
        {
            // One slide goes through all the layouts, so each refresh must also hide what the
            // layout before it showed.
            show.slides[0].layout = c.layout;
            side.refresh();

            const std::pair<const juce::TextEditor*, juce::Rectangle<int>> editors[] = {
                { &side.titleEditor(), c.title }, { &side.layoutTab().subtitleEditor, c.subtitle }, { &side.pointsEditor(), c.points } };

            for (const auto& [editor, bounds] : editors)
            {
                // A hidden editor is checked for visibility alone; its bounds may be left over
                // from an earlier layout.
                EXPECT_EQ (editor->isVisible(), ! bounds.isEmpty()) << c.layout;

                if (! bounds.isEmpty())
                {
                    EXPECT_EQ (editor->getBounds(), bounds) << c.layout;
                }
            }
        }
    }

    // The callbacks are for what the user does. If refresh fired them while copying the show into
    // the widgets, the handlers would write back to the show or mark it as changed, so both the
    // callbacks and the show's own messages are counted here.
    TEST_F (SidePanel, FillingItReportsNothing)
    {
        addPictures (2);
        show.slides.push_back (GM::Test::videoSlide ("CLIP", 20.2));
        show.chapters.push_back ({ 1, "ONE" });
        // Made after the slides and the chapter are added, so that it watches only the refreshes.
        const GM::Test::ChangeCounter messages (show);

        juce::StringArray fired;
        // Makes a callback that takes whatever arguments the widget passes and writes down its
        // name. This lets one helper serve callbacks of different signatures.
        auto note = [&fired] (const char* name) { return [&fired, name] (auto&&...) { fired.add (name); }; };

        // A copy of the handler already in place, called from the new one, so the tabs go on
        // working if this ever fires. The other callbacks are simply replaced.
        auto tabsChange = side.tabs().onChange;
        GM::Test::part<GM::Chips> (side, &side.tabs()).onChange = [&] (const juce::String& id) { fired.add ("tabs"); tabsChange (id); };
        GM::Test::part<GM::ScriptTab> (side).timeSlider.onChange = note ("time");
        GM::Test::part<GM::TransitionTab> (side).lengthSlider.onChange = note ("length");
        GM::Test::part<GM::TransitionTab> (side).chips.onChange = note ("transition");
        GM::Test::part<GM::ScriptTab> (side).sameTimePill.onClick = note ("same time");
        GM::Test::part<GM::ScriptTab> (side).autoPlayPill.onClick = note ("auto play");
        GM::Test::part<GM::ScriptTab> (side).loopPill.onClick = note ("loop");
        GM::Test::part<GM::ScriptTab> (side).videoSoundPill.onClick = note ("video sound");
        GM::Test::part<GM::ScriptTab> (side).notesEditor.onTextChange = note ("notes");
        GM::Test::part<GM::LayoutTab> (side).titleEditor.onTextChange = note ("title");
        GM::Test::part<GM::LayoutTab> (side).subtitleEditor.onTextChange = note ("subtitle");
        GM::Test::part<GM::LayoutTab> (side).pointsEditor.onTextChange = note ("points");
        side.onLayout = note ("layout");
        GM::Test::part<GM::TitlePanel> (side).onLook = note ("title look");
        GM::Test::part<GM::TitlePanel> (side).onTitleSource = note ("title source");
        GM::Test::part<GM::TitlePanel> (side).onChapterName = note ("chapter name");
        GM::Test::part<GM::TitlePanel> (side).onScenes = note ("scenes");
        side.onPickSlot = note ("pick slot");
        side.onPageChanged = note ("page changed");
        GM::Test::part<GM::GalleryPage> (side).onDone = note ("done");
        GM::Test::part<GM::Platform::TemplateLayer> (side, side.galleryLayer()).onPick = note ("pick");

        // Every value the panel shows changes between the refreshes.
        for (int round = 0; round < 3; ++round)
            for (const char* tab : { "script", "template", "titles", "transition" })
                for (int selected : { 0, 2, -1 })
                {
                    // A picture, the video and no selection, in turn.
                    show.selected = selected;
                    show.autoPlay = ! show.autoPlay;
                    show.loopShow = round % 2 == 0;
                    // The round is used as an index, so the table must hold at least three
                    // transitions. The length goes 0.5, 1, 1.5 along with it.
                    show.transition = GM::transitions()[(size_t) round].id;
                    show.transitionSeconds = 0.5 * (round + 1);

                    for (auto& slide : show.slides)
                    {
                        slide.seconds += 1.5;
                        slide.notes << "n";
                        slide.title << "t";
                        slide.subtitle << "s";
                        slide.points.add ("p");
                        slide.videoSound = ! slide.videoSound;
                        // The middle round swaps the points editor for the subtitle editor, so
                        // filling is also tried while editors appear and disappear.
                        slide.layout = round == 1 ? "photoTitle" : "bullets";
                    }

                    side.setTab (tab);
                    // The last round fills the panel behind the gallery page.
                    side.setPage (round == 2 ? "gallery" : "");
                    side.refresh();
                }

        // JUCE text editors post their change message instead of calling back at once. Without
        // letting the message loop run, an editor that did report would go unnoticed.
        GM::Test::pumpMessages (50);
        EXPECT_TRUE (fired.isEmpty()) << fired.joinIntoString (", ");
        EXPECT_EQ (messages.count, 0);
    }

    // Each view covers the whole panel, so if it took the clicks itself, nothing drawn on the
    // panel beneath could be clicked.
    TEST_F (SidePanel, EachTabIsAViewOverThePanelThatLeavesClicksOnItsDrawingToThePanel)
    {
        addPictures (2);

        struct Tab
        {
            const char* id;
            const juce::Component* view;
        };

        const Tab tabViews[] = { { "script", &side.scriptTab() }, { "template", &side.layoutTab() },
                                 { "colour", &side.colourTab() }, { "transition", &side.transitionTab() } };

        for (const auto& chosen : tabViews)
        {
            side.setTab (chosen.id);
            side.refresh();

            for (const auto& t : tabViews)
            {
                EXPECT_EQ (t.view->isVisible(), t.view == chosen.view) << chosen.id << ": " << t.id;
                EXPECT_EQ (t.view->getBounds(), side.getLocalBounds()) << t.id;

                // Both start as the opposite of what is expected, so the checks pass only if the
                // call really fills them in.
                bool clicks = true, childClicks = false;
                t.view->getInterceptsMouseClicks (clicks, childClicks);
                EXPECT_FALSE (clicks) << t.id << ": the panel takes the clicks on the tab's drawing";
                EXPECT_TRUE (childClicks) << t.id << ": its widgets take their own";
            }
        }

        // The titles tab has no view in the table; its widgets live in the scroll view, so the
        // four views must all be hidden.
        side.setTab ("titles");
        side.refresh();

        for (const auto& t : tabViews)
            EXPECT_FALSE (t.view->isVisible()) << "on TITLES: " << t.id;
    }

    TEST_F (SidePanel, ATabChipChoosesTheTabAndRefreshes)
    {
        addPictures (1);
        side.refresh();
        ASSERT_TRUE (side.scriptTab().timeSlider.isVisible());

        // The chips are in the order script, template, titles, colour, transition, so index 4 is
        // the transition tab and index 1 the template tab.
        const auto chips = side.tabs().rects (side.tabs().getWidth());
        // The release alone chooses the tab, without a press before it. The test doesn't call
        // refresh afterwards, so the changed visibility below comes from the click.
        GM::Test::part<GM::Chips> (side, &side.tabs()).mouseUp (GM::Test::mouseAt (GM::Test::part<GM::Chips> (side, &side.tabs()), chips[4].getCentre()));

        EXPECT_EQ (side.tab(), "transition");
        EXPECT_EQ (side.tabs().selected, "transition");
        EXPECT_TRUE (side.transitionTab().isVisible());
        EXPECT_FALSE (side.scriptTab().timeSlider.isVisible());

        // With a page open the tab changes behind it, and the page stays.
        side.setPage ("logo");
        GM::Test::part<GM::Chips> (side, &side.tabs()).mouseUp (GM::Test::mouseAt (GM::Test::part<GM::Chips> (side, &side.tabs()), chips[1].getCentre()));
        EXPECT_EQ (side.tab(), "template");
        EXPECT_EQ (side.page(), "logo");
        // The new tab's editor waits until the page is closed.
        EXPECT_FALSE (side.titleEditor().isVisible());
    }

    // A listener that looks at the widgets when told must already find the new page's state, so
    // the callback writes down what is visible at that very moment.
    TEST_F (SidePanel, OpeningAPageRefreshesBeforeItTells)
    {
        addPictures (1);
        side.refresh();

        juce::StringArray told;
        side.onPageChanged = [&]
        {
            told.add (side.page() + (side.galleryPage().isVisible() ? " shown" : " hidden")
                      + (side.scriptTab().timeSlider.isVisible() ? ", tabs" : ""));
        };

        side.openPage ("gallery");
        side.openPage ("");
        // The second entry begins with a space because the page name is empty once the page is
        // closed.
        EXPECT_EQ (told, juce::StringArray ({ "gallery shown", " hidden, tabs" }));

        // Without a callback it only changes the page.
        side.onPageChanged = nullptr;
        side.openPage ("music");
        EXPECT_EQ (side.page(), "music");
        EXPECT_FALSE (side.tabs().isVisible());
    }

    TEST_F (SidePanel, PaintsOnlyItsBackgroundUnderAPage)
    {
        addPictures (1);
        side.setPage ("somewhere");
        side.refresh();

        const auto picture = snapshot();
        // The leftmost column is a dividing line in its own colour, which is why the scan below
        // starts at x 1.
        EXPECT_EQ (picture.getPixelAt (0, 400), GM::hair);

        // Samples every seventh pixel both ways. An unknown page name has no component of its own,
        // so anything found here would be left over from the tabs.
        for (int y = 10; y < 820; y += 7)
            for (int x = 1; x < 480; x += 7)
                ASSERT_EQ (picture.getPixelAt (x, y), GM::panel) << x << ", " << y;
    }

    TEST_F (SidePanel, SaysWhereTheTabsAreBeforeThereIsAnything)
    {
        side.refresh();
        auto picture = snapshot();
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 30, 440, 24 }, "SCRIPT, LAYOUT, TITLES, COLOUR, TRANSITIONS",
                                          GM::f (15, GM::Bold, 0.8f), GM::yellow));
        EXPECT_GT (GM::Test::inkIn (picture, { 20, 62, 440, 80 }, GM::panel), 0);
        EXPECT_FALSE (side.tabs().isVisible());

        // Chapters alone: TITLES works, the other tabs say why they are empty.
        show.chapters.push_back ({ 1, "ONE" });

        // The show has a chapter but no slide. Script paints its explanation in this band, while
        // titles leaves the band blank.
        for (const char* tab : { "script", "titles" })
        {
            side.setTab (tab);
            side.refresh();
            picture = snapshot();
            EXPECT_EQ (GM::Test::inkIn (picture, { 20, 92, 440, 80 }, GM::panel) > 0, juce::String (tab) != "titles") << tab;
        }
    }

    TEST_F (SidePanel, TheScrollViewTellsOfEveryScroll)
    {
        juce::Component content;
        content.setSize (400, 3000);
        // False means the view doesn't own the content, which is a local of this test. It is 3000
        // high against a view of 752, so both scroll positions used here are within reach.
        GM::Test::part<GM::Side::ScrollView> (side).setViewedComponent (&content, false);
        GM::Test::part<GM::Side::ScrollView> (side).setBounds (0, 70, 480, 752);

        int told = 0;
        GM::Test::part<GM::Side::ScrollView> (side).onScroll = [&] { ++told; };
        GM::Test::part<GM::Side::ScrollView> (side).setViewPosition (0, 200);
        // Setting a position may be reported more than once, so only a lower limit is checked.
        EXPECT_GE (told, 1);

        GM::Test::part<GM::Side::ScrollView> (side).onScroll = nullptr;
        GM::Test::part<GM::Side::ScrollView> (side).setViewPosition (0, 400);    // nothing to call, nothing happens
        // The view belongs to the fixture and outlives the content, so it has to let go of it
        // before the test returns.
        GM::Test::part<GM::Side::ScrollView> (side).setViewedComponent (nullptr, false);
    }

    // The notes and the points take several lines, the title and the subtitle one. The top indent
    // goes with that, 12 against 10, while the left indent and the colours are common to all four.
    TEST_F (SidePanel, EditorsTakeThePanelsStyle)
    {
        struct Case
        {
            const juce::TextEditor* editor;
            bool multiLine;
            int topIndent;
            float height;
        };

        const Case cases[] = { { &side.notesEditor(), true, 12, 19 }, { &side.titleEditor(), false, 10, 18 },
                               { &side.layoutTab().subtitleEditor, false, 10, 17 }, { &side.pointsEditor(), true, 12, 17 } };

        for (const auto& c : cases)
        {
            EXPECT_EQ (c.editor->isMultiLine(), c.multiLine);
            // Return starts a new line only where there is room for one; in the single line
            // editors it must not.
            EXPECT_EQ (c.editor->getReturnKeyStartsNewLine(), c.multiLine);
            EXPECT_EQ (c.editor->getLeftIndent(), 14);
            EXPECT_EQ (c.editor->getTopIndent(), c.topIndent);
            EXPECT_FLOAT_EQ (c.editor->getFont().getHeight(), c.height);
            EXPECT_EQ (c.editor->findColour (juce::TextEditor::backgroundColourId), GM::card);
            EXPECT_EQ (c.editor->findColour (juce::TextEditor::focusedOutlineColourId), GM::yellow);
            // The highlight is partly transparent: an alpha of 0x59 is 89 of 255, about 35
            // percent.
            EXPECT_EQ (c.editor->findColour (juce::TextEditor::highlightColourId), juce::Colour (0x59ffd60a));
            EXPECT_TRUE (c.editor->getTextToShowWhenEmpty().isEmpty());
        }
    }
}
