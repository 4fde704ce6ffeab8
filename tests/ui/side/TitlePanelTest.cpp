/*
 * Exercises the titles tab without the side panel around it: a bare panel, a show of two chapters
 * and a fake controller that makes the edits and logs each one as text. Input enters through the
 * panel's methods, its controls' callbacks or mouse events, the wiring carries it to the
 * controller, and the tests read the result from the show and the log. refresh() has to run before
 * labels, visibility or positions are read, since it brings the controls in line with the show.
 * Tests without the fixture check the geometry, the card key and the tables on plain values.
 */
#include "FakeController.h"
#include "SideSupport.h"

#include "show/Tables.h"
#include "ui/side/TitleWiring.h"
#include "ui/side/TitlePanel.h"

// The TITLES tab: its three rules, the pills and chips it fills, what its
// controls write, where its painted parts sit and what clicks on them do.

namespace
{
    using GM::Test::pictureSlide;

    GM::Chapter chapter (int id, const juce::String& name, bool on = true, bool byPicture = false)
    {
        GM::Chapter c;
        c.id = id;
        c.name = name;
        c.on = on;
        c.byPicture = byPicture;
        return c;
    }

    /** Two chapters (ids 4 and 7) of two pictures each, and a picture without one. */
    struct TitleShow : ::testing::Test
    {
        // Loaded once for the suite, before the first fixture builds its panel.
        static void SetUpTestSuite() { GM::Fonts::get().load(); }

        TitleShow() : panel (show)
        {
            show.chapters = { chapter (4, "Opening"), chapter (7, "Finale", false) };
            show.chapters[0].title.style = "cinema";
            show.chapters[0].title.anim = "slide";

            show.slides.push_back (pictureSlide ("loose"));
            // The slides end up as 0 without a chapter, 1 and 2 in chapter 4, and 3 and 4 in
            // chapter 7, and the tests rely on these indexes. The name uses the size before the
            // push, so slide 1 is "picture 1".
            for (int id : { 4, 4, 7, 7 })
            {
                show.slides.push_back (pictureSlide ("picture " + juce::String (show.slides.size())));
                show.slides.back().chapter = id;
            }

            panel.setSize (472, 1200);
            // Wired as the control window wires it; the fake controller makes
            // the edits on the show as the real one does.
            GM::wireTitlePanel (panel, show, controller, {});
            // Replaces the callback so that opening a chapter lands in the same log as the
            // controller's edits.
            panel.onOpenChapter = [this] (int id) { calls.add ("openChapter " + juce::String (id)); };
        }

        // The order of these members matters: the panel and the controller are built on the show,
        // and calls refers to the log inside the controller. Members are built from top to bottom
        // and destroyed in reverse, so the show outlives both of its users.
        GM::Show show;
        GM::TitlePanel panel;
        GM::Test::FakeController controller { show };
        juce::StringArray& calls = controller.calls;
    };

    // The chapter and look the tab works on: tests/show/ShowQueriesTest.cpp.
    struct RuleCase
    {
        const char* what;
        int openChapter, selected, onAir;
        // The index of the slide expected in the preview, or -1 for none.
        int preview;
    };

    TEST_F (TitleShow, TheThreeRulesTable)
    {
        show.slides[2].titleMode = 1;           // picture 2 of chapter 4 has its own look

        // With no chapter open (-1), the selected picture is previewed whatever its title state,
        // as long as the index exists: 9 in a show of 5 gives -1. An open chapter takes over. It
        // previews the slide on air if that slide is its own, otherwise its first slide, so
        // chapter 7 gives 4 with slide 4 on air and 3 with slide 1 on air. Chapter 12 does not
        // exist and gives -1 instead of falling back to the selection.
        const RuleCase cases[] = {
            { "selected picture of a chapter with titles on", -1, 1, 0, 1 },
            { "selected picture with its own look", -1, 2, 0, 2 },
            { "selected picture of a chapter with titles off", -1, 3, 0, 3 },
            { "a picture without chapter and no title set", -1, 0, 0, 0 },
            { "no valid selection", -1, 9, 0, -1 },
            { "open chapter, slide on air inside it", 7, 0, 4, 4 },
            { "open chapter, slide on air outside it", 7, 1, 1, 3 },
            { "open chapter wins over the selection", 4, 3, -1, 1 },
            { "open chapter that does not exist", 12, 1, 1, -1 },
        };

        for (const auto& c : cases)
        {
            show.openChapter = c.openChapter;
            show.selected = c.selected;
            show.onAir = c.onAir;

            EXPECT_EQ (GM::previewSlide (show), c.preview) << c.what;
        }
    }

    TEST_F (TitleShow, AllTitlesPillLabelsAndWhatATapSends)
    {
        struct Case { bool on, byPicture; const char* label; bool lit; const char* sends; };
        // byPicture outranks on: both rows that set it share one label, leave the pill unlit and
        // send true. Without it, a tap sends the opposite of on.
        const Case cases[] = {
            { true, false, "ALL TITLES: ON - TAP TO TURN OFF", true, "setAllTitles 7 false" },
            { false, false, "ALL TITLES: OFF - TAP TO TURN ON", false, "setAllTitles 7 true" },
            { true, true, "BY PICTURE (1 OF 2) - TAP FOR ALL TITLES", false, "setAllTitles 7 true" },
            { false, true, "BY PICTURE (1 OF 2) - TAP FOR ALL TITLES", false, "setAllTitles 7 true" },
        };

        // One picture at 1 and the other at 2 read as 1 OF 2, so 1 counts as shown and 2 does not.
        show.slides[3].titleVis = 1;
        show.slides[4].titleVis = 2;
        show.openChapter = 7;

        for (const auto& c : cases)
        {
            show.chapters[1].on = c.on;
            show.chapters[1].byPicture = c.byPicture;
            calls.clear();

            // The label and the lit state are brought up to date here. The flags are set anew in
            // each round, because the tap at the end of the round before may have changed them
            // through the controller.
            panel.refresh();
            EXPECT_EQ (panel.allTitlesPill.getButtonText(), juce::String (c.label));
            EXPECT_EQ (panel.allTitlesPill.on, c.lit) << c.label;

            panel.allTitlesPill.onClick();
            EXPECT_EQ (calls, juce::StringArray (c.sends)) << c.label;
        }
    }

    TEST_F (TitleShow, ByPictureCountsTwoOfFive)
    {
        show.chapters[1].byPicture = true;
        for (int i = 0; i < 3; ++i)
        {
            show.slides.push_back (pictureSlide ("more"));
            show.slides.back().chapter = 7;
        }
        // Chapter 7 now holds slides 3 to 7. Two are set to 1 and the other three keep their
        // default, which does not count, so the label reads 2 OF 5.
        show.slides[3].titleVis = 1;
        show.slides[6].titleVis = 1;
        show.openChapter = 7;

        panel.refresh();
        EXPECT_EQ (panel.allTitlesPill.getButtonText(), juce::String ("BY PICTURE (2 OF 5) - TAP FOR ALL TITLES"));
        EXPECT_FALSE (panel.allTitlesPill.on);
    }

    TEST_F (TitleShow, OwnTitleCopiesTheChapterTemplateAndFillsItsEmptyWords)
    {
        auto& look = show.chapters[0].title;
        look.isTemplate = true;
        look.templateId = 2;                    // codes A, S, F
        look.size = 1.3f;
        look.offY = 0.2f;
        look.motion = "still";
        // Only F has a word. A and S stay empty, so the copy below has one word to keep and two to
        // fill in.
        look.words.set ("F", "with the band");
        show.selected = 2;

        panel.chooseSource ("own");

        const auto& slide = show.slides[2];
        EXPECT_EQ (slide.titleMode, 1);
        EXPECT_EQ (slide.titleVis, 1);
        EXPECT_TRUE (slide.ownTitle.isTemplate);
        EXPECT_EQ (slide.ownTitle.templateId, 2);
        EXPECT_FLOAT_EQ (slide.ownTitle.size, 1.3f);
        EXPECT_FLOAT_EQ (slide.ownTitle.offY, 0.2f);
        EXPECT_EQ (slide.ownTitle.motion, juce::String ("still"));
        // The empty codes take the chapter's number and name. The number is the place in the
        // chapter list, so the chapter with id 4 is CHAPTER 1.
        EXPECT_EQ (slide.ownTitle.words.getValue ("A", {}), juce::String ("CHAPTER 1"));
        EXPECT_EQ (slide.ownTitle.words.getValue ("S", {}), juce::String ("Opening"));
        EXPECT_EQ (slide.ownTitle.words.getValue ("F", {}), juce::String ("with the band"));
        EXPECT_EQ (calls, juce::StringArray ("setTitleSource 2 own"));

        // Already own: the words the operator typed since stay.
        show.slides[2].ownTitle.words.set ("A", "Typed");
        panel.chooseSource ("own");
        EXPECT_EQ (show.slides[2].ownTitle.words.getValue ("A", {}), juce::String ("Typed"));
    }

    TEST_F (TitleShow, OwnTitleWithoutChapterTakesThePictureName)
    {
        // Slide 0 has no chapter to copy a look from, so its own title is a text title whose top
        // line, l1, takes the name of the picture.
        show.selected = 0;
        panel.chooseSource ("own");
        EXPECT_EQ (show.slides[0].ownTitle.words.getValue ("l1", {}), juce::String ("loose"));
        EXPECT_EQ (show.slides[0].titleMode, 1);
        EXPECT_TRUE (show.titleShown (0));

        panel.chooseSource ("off");
        EXPECT_FALSE (show.titleShown (0));
        EXPECT_EQ (calls, juce::StringArray ({ "setTitleSource 0 own", "setTitleSource 0 off" }));

        // With a chapter open the tab has no source to choose.
        show.openChapter = 4;
        panel.chooseSource ("chapter");
        // The count stays at 2, so the choice is dropped before it reaches the controller.
        EXPECT_EQ (calls.size(), 2);
    }

    TEST_F (TitleShow, KindChoices)
    {
        show.selected = 1;
        auto& look = show.chapters[0].title;

        struct Case { const char* before; const char* choice; const char* style; const char* anim; };
        // A style that is already in the chosen family stays, along with its animation: "end"
        // keeps "slide". A style from the other family is replaced by "lower" or "title" and the
        // animation becomes "fade". Each row starts from "slide", so a kept animation can be told
        // from a replaced one.
        const Case cases[] = {
            { "line", "lower", "line", "slide" },       // already a lower third: kept
            { "cinema", "lower", "lower", "fade" },
            { "box", "titles", "title", "fade" },
            { "end", "titles", "end", "slide" },
        };

        for (const auto& c : cases)
        {
            look.style = c.before;
            look.anim = "slide";
            // Starting as a template shows that choosing either text kind also turns the look back
            // into text.
            look.isTemplate = true;
            calls.clear();

            panel.chooseKind (c.choice);
            EXPECT_FALSE (look.isTemplate) << c.before;
            EXPECT_EQ (look.style, juce::String (c.style)) << c.before;
            EXPECT_EQ (look.anim, juce::String (c.anim)) << c.before;
            // Several fields may change at once, but they have to arrive as a single edit.
            EXPECT_EQ (calls, juce::StringArray ("setTitleLook")) << c.before;
        }

        // 201 TEMPLATES: a text look becomes a template and reports it; a
        // template look only opens the gallery.
        calls.clear();
        panel.chooseKind ("tpl");
        EXPECT_TRUE (look.isTemplate);
        EXPECT_EQ (calls, juce::StringArray ({ "setTitleLook", "openTemplates" }));

        calls.clear();
        panel.chooseKind ("tpl");
        EXPECT_EQ (calls, juce::StringArray ("openTemplates"));
    }

    TEST_F (TitleShow, SizeSliderShowsPercentAndStoresAFraction)
    {
        show.selected = 1;
        show.chapters[0].title.size = 1.5f;
        panel.refresh();
        // The slider works in percent and the look in a factor, so 1.5 shows as 150 and 80 is
        // stored as 0.8.
        EXPECT_DOUBLE_EQ (panel.sizeSlider.value, 150.0);

        panel.sizeSlider.onChange (80);
        EXPECT_FLOAT_EQ (show.chapters[0].title.size, 0.8f);
        EXPECT_EQ (calls, juce::StringArray ("setTitleLook"));
    }

    TEST_F (TitleShow, WordEditorsEachWriteTheirOwnCode)
    {
        show.selected = 1;
        auto& look = show.chapters[0].title;
        look.isTemplate = true;
        look.templateId = 34;                   // six codes, the most any template has
        panel.refresh();

        // The codes are one comma-separated string in the table. Editor i belongs to the i-th of
        // them, so the panel has to keep their order.
        const auto codes = juce::StringArray::fromTokens (GM::tplById (34)->codes, ",", {});
        ASSERT_EQ (panel.wordCodes(), codes);

        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE (panel.wordEditors[(size_t) i]->isVisible()) << i;

        for (int i = 0; i < 6; ++i)
        {
            // Passing false keeps setText() from sending its own change message, so the callback
            // on the next line is the only one that runs.
            panel.wordEditors[(size_t) i]->setText ("word " + juce::String (i), false);
            panel.wordEditors[(size_t) i]->onTextChange();

            // After editor i, the codes up to i hold their words and the later ones are still
            // empty. An editor tied to a wrong code, or all editors sharing one index, would fail
            // here at once.
            for (int j = 0; j < 6; ++j)
                EXPECT_EQ (look.words.getValue (codes[j], {}), j <= i ? "word " + juce::String (j) : juce::String())
                    << "after editor " << i << ", code " << codes[j];
        }

        // Fewer codes: the editors past them write nothing.
        look.templateId = 1;
        panel.refresh();
        EXPECT_EQ (panel.wordCodes().size(), 2);
        EXPECT_FALSE (panel.wordEditors[2]->isVisible());
        look.words.clear();
        // Editor 4 is hidden but still has its callback. Template 1 has only two codes, so a write
        // from here would store a word under a code that the template does not use.
        panel.wordEditors[4]->setText ("stray", false);
        panel.wordEditors[4]->onTextChange();
        EXPECT_EQ (look.words.size(), 0);
    }

    TEST_F (TitleShow, TextLookHintsAndLabels)
    {
        show.selected = 1;
        panel.refresh();
        // A text look has no template codes, so the panel works with the fixed pair l1 and l2. The
        // label is kept as the editor's name, and the hint is the wording that stands in while the
        // field is empty.
        EXPECT_EQ (panel.wordCodes(), juce::StringArray ({ "l1", "l2" }));
        EXPECT_EQ (panel.wordEditors[0]->getName(), juce::String ("TOP LINE"));
        EXPECT_EQ (panel.wordEditors[0]->getTextToShowWhenEmpty(), juce::String ("CHAPTER 1"));
        EXPECT_EQ (panel.wordEditors[1]->getTextToShowWhenEmpty(), juce::String ("Opening"));

        // An open chapter without slides: no preview, so the plain hint.
        show.chapters.push_back (chapter (9, "Empty"));
        show.openChapter = 9;
        panel.refresh();
        EXPECT_FALSE (panel.preview().isValid());
        EXPECT_EQ (panel.wordEditors[0]->getTextToShowWhenEmpty(), juce::String ("Type here"));
    }

    TEST_F (TitleShow, TitleOffShowsOnlyTheSourceChips)
    {
        show.selected = 3;                      // chapter 7, titles off
        panel.refresh();
        EXPECT_TRUE (panel.sourceChips.isVisible());
        EXPECT_EQ (panel.sourceChips.selected, juce::String ("off"));

        // The source chips have to remain, or the title could not be turned on again from here,
        // while everything that edits a look goes away.
        for (auto* c : std::initializer_list<juce::Component*> { &panel.kindChips, &panel.fontChips, &panel.animChips,
                                                                  &panel.sizeSlider, &panel.editChapterPill, &panel.nameEditor })
            EXPECT_FALSE (c->isVisible());

        for (auto& e : panel.wordEditors)
            EXPECT_FALSE (e->isVisible());
    }

    //==============================================================================
    // Geometry and clicks at the width the side panel gives the tab (480 - 8).

    TEST (TitleGeometry, MeasuresAndHitAreasAt472)
    {
        // The card is 472 - 2 * 20 = 432 wide, and 432 * 9 / 16 = 243 high. Four cells with three
        // gaps of 10 share that width: (432 - 30) / 4 = 100.5, cut to 100. The cell height is 100
        // * 9 / 16 = 56.25, cut to 56.
        const GM::TitleGeometry g (472);
        EXPECT_EQ (g.cardHeight, 243);
        EXPECT_EQ (g.cellWidth, 100);
        EXPECT_EQ (g.cellHeight, 56);
        EXPECT_EQ (g.swatch, 30);

        EXPECT_EQ (g.card (200), juce::Rectangle<int> (20, 200, 432, 243));
        // Cell 6 is the third column of the second row: x = 20 + 2 * 110 = 240, y = 200 + 90 =
        // 290. Of the 90 pixels from row to row, 56 are the cell, 26 its label and 8 the gap.
        EXPECT_EQ (g.cell (6, 200), juce::Rectangle<int> (240, 290, 100, 56));

        struct Hit { int x, y; bool card; int style; };
        // Right and bottom edges are exclusive, so 451 and 442 are the last positions inside the
        // card. A style of -1 means that no cell was hit, which can also happen inside the card
        // area.
        const Hit hits[] = {
            { 20, 200, true, 0 },
            { 19, 200, false, -1 },             // left of the card
            { 451, 442, true, -1 },
            { 452, 300, false, -1 },            // right of the card
            { 30, 199, false, -1 },             // on the frame above
            { 30, 443, false, -1 },             // below the card
            { 119, 281, true, 0 },              // the label under the first cell
            { 119, 282, true, -1 },             // below that label: the gap to the next row
            { 125, 230, true, -1 },             // the 10-pixel gap between two cells
            { 130, 230, true, 1 },
            { 250, 300, true, 6 },              // third cell of the second row
            { 449, 371, true, 7 },
        };

        for (const auto& h : hits)
        {
            EXPECT_EQ (g.hitsCard (200, { h.x, h.y }), h.card) << h.x << "," << h.y;
            EXPECT_EQ (g.styleAt (200, { h.x, h.y }), h.style) << h.x << "," << h.y;
        }

        struct Swatch { int x, y, index; };
        // Swatches are 30 wide and start 36 apart, which leaves gaps of 6: x 20 to 49 hits the
        // first, 50 to 55 nothing, and 56 begins the second. The last starts at 20 + 36 * 11 = 416
        // and ends before 446. Vertically a hit runs from 500 to 529.
        const Swatch swatches[] = { { 20, 500, 0 }, { 49, 529, 0 }, { 50, 510, -1 }, { 56, 510, 1 },
                                    { 20 + 36 * 11, 500, 11 }, { 20 + 36 * 11 + 30, 500, -1 }, { 20, 530, -1 }, { 20, 499, -1 } };

        for (const auto& s : swatches)
            EXPECT_EQ (g.swatchHit (500, { s.x, s.y }), s.index) << s.x << "," << s.y;
    }

    /** One part of the tab, a control or a painted block, where it was laid out. */
    struct Part
    {
        juce::String name;
        juce::Rectangle<int> bounds;
    };

    /** The parts stand inside the tab's margins, each below the one before
        with a gap, and the content height takes in the last with room to spare;
        no other visible control overlaps any of them. */
    void expectStacked (const GM::TitlePanel& panel, const std::vector<std::vector<Part>>& rows)
    {
        // The side margins are 20 pixels each, the same as those of the card. Nothing is taken off
        // the height, as the gaps are checked row by row.
        const auto inside = juce::Rectangle<int> (20, 0, panel.getWidth() - 40, panel.contentHeight());
        std::vector<Part> all;
        // Starting at 0 makes the first row keep its 10 pixels from the top of the tab as well.
        int previousBottom = 0;
        juce::String previous = "the top";
        for (auto& row : rows)
        {
            // Parts side by side may differ in height, so the lowest bottom in the row is what the
            // next row has to clear.
            int bottom = 0;
            for (size_t i = 0; i < row.size(); ++i)
            {
                auto& part = row[i];
                // Puts the part's name into the message of any check that fails in this round.
                SCOPED_TRACE (part.name);
                EXPECT_FALSE (part.bounds.isEmpty());
                EXPECT_TRUE (inside.contains (part.bounds)) << part.bounds.toString();
                EXPECT_GE (part.bounds.getY() - previousBottom, 10) << "after " << previous;
                if (i > 0)      // side by side, in order
                    EXPECT_GE (part.bounds.getX(), row[i - 1].bounds.getRight() + 8) << "beside " << row[i - 1].name;
                bottom = std::max (bottom, part.bounds.getBottom());
                all.push_back (part);
            }
            previousBottom = bottom;
            previous = row.back().name;
        }
        EXPECT_GE (panel.contentHeight(), previousBottom + 20);

        // A child that holds the part, or lies wholly within it, is passed over. That lets through
        // the part's own control and a control placed inside a painted block, so it is partial
        // overlaps that are caught. Hidden children are skipped, since they take up no room on
        // screen.
        for (auto* child : panel.getChildren())
            if (child->isVisible())
                for (auto& part : all)
                    if (! part.bounds.contains (child->getBounds()) && ! child->getBounds().contains (part.bounds))
                        EXPECT_FALSE (child->getBounds().intersects (part.bounds))
                            << child->getName() << " " << child->getBounds().toString() << " over " << part.name;
    }

    TEST_F (TitleShow, PartsStackInOrderInsideTheTab)
    {
        // Built from the panel's own width, so the painted blocks are measured with the same
        // numbers as the tab.
        const GM::TitleGeometry g (panel.getWidth());

        // A text title of the selected picture of chapter 4.
        show.selected = 1;
        panel.refresh();
        // Cells 0 and 7 are opposite corners of the grid of four by two, so their union covers all
        // eight. Swatches 0 and 11 span their row of twelve in the same way.
        const auto grid = g.cell (0, panel.previewTop()).getUnion (g.cell (7, panel.previewTop()));
        const auto swatches = [&g] (int top) { return g.swatchAt (0, top).getUnion (g.swatchAt (11, top)); };
        {
            SCOPED_TRACE ("text title");
            expectStacked (panel, {
                { { "source chips", panel.sourceChips.getBounds() } },
                { { "edit chapter", panel.editChapterPill.getBounds() } },
                { { "kind chips", panel.kindChips.getBounds() } },
                { { "style grid", grid } },
                { { "first words", panel.wordEditors[0]->getBounds() } },
                { { "second words", panel.wordEditors[1]->getBounds() } },
                { { "font chips", panel.fontChips.getBounds() } },
                { { "colours", swatches (panel.coloursTop()) } },
                { { "accents", swatches (panel.accentsTop()) } },
                { { "animation chips", panel.animChips.getBounds() } },
                { { "size", panel.sizeSlider.getBounds() } },
            });
        }

        // The open chapter as a template title.
        show.openChapter = 4;
        show.chapters[0].title.isTemplate = true;
        show.chapters[0].title.templateId = 1;
        panel.refresh();
        // An open chapter has no source to choose, so its name, scene and title controls take the
        // top of the tab instead.
        EXPECT_FALSE (panel.sourceChips.isVisible());
        {
            SCOPED_TRACE ("chapter template");
            expectStacked (panel, {
                { { "chapter name", panel.nameEditor.getBounds() } },
                { { "scene chips", panel.sceneChips.getBounds() }, { "all titles", panel.allTitlesPill.getBounds() } },
                { { "kind chips", panel.kindChips.getBounds() } },
                { { "card", g.card (panel.previewTop()) } },
                { { "pick template", panel.pickTemplatePill.getBounds() } },
                { { "remove template", panel.removeTemplatePill.getBounds() } },
                { { "motion chips", panel.motionChips.getBounds() } },
                { { "first words", panel.wordEditors[0]->getBounds() } },
                { { "size", panel.sizeSlider.getBounds() } },
                { { "same for all", panel.sameForAllPill.getBounds() } },
                { { "delete chapter", panel.deleteChapterPill.getBounds() } },
            });
        }
        // The pills of one column line up with the card.
        for (auto* pill : { &panel.pickTemplatePill, &panel.removeTemplatePill, &panel.sameForAllPill, &panel.deleteChapterPill })
        {
            EXPECT_EQ (pill->getX(), g.card (panel.previewTop()).getX());
            EXPECT_EQ (pill->getRight(), g.card (panel.previewTop()).getRight());
        }
    }

    TEST_F (TitleShow, ClicksOnTheGridTheSwatchesAndTheCard)
    {
        show.selected = 1;
        auto& look = show.chapters[0].title;
        // The grid offers the family of the current style. Under a style from the title set, cell
        // 6 would not be a lower third.
        look.style = "lower";
        panel.refresh();
        const GM::TitleGeometry g (panel.getWidth());

        // Third cell of the second row of the lower thirds.
        panel.mouseUp (GM::Test::mouseAt (panel, g.cell (6, panel.previewTop()).getCentre().toFloat()));
        // Cell 6 is row 6 of lowerSet(). The click takes both style and animation from that row,
        // yet reports one edit.
        EXPECT_EQ (look.style, juce::String ("box"));
        EXPECT_EQ (look.anim, juce::String ("slide"));
        EXPECT_EQ (calls, juce::StringArray ("setTitleLook"));

        // The current colour, picked again, still reports an edit.
        look.colour = GM::titleColours()[2];
        calls.clear();
        panel.mouseUp (GM::Test::mouseAt (panel, g.swatchAt (2, panel.coloursTop()).getCentre().toFloat()));
        EXPECT_EQ (look.colour, GM::titleColours()[2]);
        EXPECT_EQ (calls, juce::StringArray ("setTitleLook"));

        calls.clear();
        // Colours and accents share the same x positions and differ only in their top, so the test
        // also makes sure that the colour picked before is untouched.
        panel.mouseUp (GM::Test::mouseAt (panel, g.swatchAt (8, panel.accentsTop()).getCentre().toFloat()));
        EXPECT_EQ (look.accent, GM::titleColours()[8]);
        EXPECT_EQ (look.colour, GM::titleColours()[2]);
        EXPECT_EQ (calls, juce::StringArray ("setTitleLook"));

        // A template look: only the card answers, with the gallery.
        look.isTemplate = true;
        // The layout changes with the kind of title, so previewTop() has to be read after this
        // call.
        panel.refresh();
        calls.clear();
        // The card starts at x 20, so the first click misses it on the left, and the second is one
        // pixel above its top.
        panel.mouseUp (GM::Test::mouseAt (panel, { 10, (float) panel.previewTop() + 20 }));
        panel.mouseUp (GM::Test::mouseAt (panel, { 100, (float) panel.previewTop() - 1 }));
        EXPECT_TRUE (calls.isEmpty());
        panel.mouseUp (GM::Test::mouseAt (panel, { 100, (float) panel.previewTop() + 20 }));
        EXPECT_EQ (calls, juce::StringArray ("openTemplates"));
    }

    TEST_F (TitleShow, ChapterNameAndNamingGoToTheController)
    {
        show.openChapter = 7;
        panel.refresh();
        ASSERT_TRUE (panel.nameEditor.isVisible());

        panel.nameEditor.setText ("Grand finale", false);
        panel.nameEditor.onTextChange();
        // The open chapter is looked up by its id 7, which is index 1 in the list, and the other
        // chapter keeps its name.
        EXPECT_EQ (show.chapters[1].name, juce::String ("Grand finale"));
        EXPECT_EQ (show.chapters[0].name, juce::String ("Opening"));

        // The chip's id becomes a flag on the whole show, not on the open chapter: "scene" sets it
        // and "chapter" takes it away.
        panel.sceneChips.onChange ("scene");
        EXPECT_TRUE (show.scenes);
        panel.sceneChips.onChange ("chapter");
        EXPECT_FALSE (show.scenes);
        EXPECT_EQ (calls, juce::StringArray ({ "setChapterName 7 Grand finale", "setScenes true", "setScenes false" }));

        // Nothing in view: a typed name goes nowhere.
        show.openChapter = -1;
        // Slide 0 belongs to no chapter and none is open. The editor still holds its old text, so
        // the callback itself has to notice that there is no chapter to rename.
        show.selected = 0;
        calls.clear();
        panel.nameEditor.onTextChange();
        EXPECT_TRUE (calls.isEmpty());
    }

    TEST_F (TitleShow, EditChapterPillOpensThePicturesChapter)
    {
        show.selected = 2;
        panel.refresh();
        ASSERT_TRUE (panel.editChapterPill.isVisible());
        // Slide 2 lies in chapter 4. The pill passes on that id, not the chapter's place in the
        // list, which is 0.
        panel.editChapterPill.onClick();
        EXPECT_EQ (calls, juce::StringArray ("openChapter 4"));
    }

    TEST (TitleCardKey, KeepsItsValuesApart)
    {
        // Without separators these two read the same.
        EXPECT_NE (GM::titleCardKey (1, "{}", 1, 0.5, 0), GM::titleCardKey (1, "{}", 10.5, 0, 0));
        // Run together, both would begin with 12{}, so there has to be a mark between the id and
        // the words.
        EXPECT_NE (GM::titleCardKey (12, "{}", 1, 0, 0), GM::titleCardKey (1, "2{}", 1, 0, 0));
        // Equal values must give equal text, also with quotes in the words and a negative offset.
        EXPECT_EQ (GM::titleCardKey (3, "{\"A\":\"x\"}", 1.25, 0, -0.1), GM::titleCardKey (3, "{\"A\":\"x\"}", 1.25, 0, -0.1));
    }

    TEST (TitleTables, RowsAndFamilies)
    {
        // These stop the test on a wrong size, because the index 6 below would read past the end
        // of a shorter table. Eight rows also fill the grid of four by two exactly.
        ASSERT_EQ (GM::titleSet().size(), 8u);
        ASSERT_EQ (GM::lowerSet().size(), 8u);
        EXPECT_EQ (GM::lowerSet()[6].style, juce::String ("box"));
        EXPECT_EQ (GM::tplGroups().size(), 10u);
        EXPECT_EQ (GM::titleColours().size(), 12u);
        EXPECT_EQ (GM::titleColours()[11], juce::Colour (0xffac8e68));

        // The two loops together keep the families apart: a style listed in both sets would fail
        // one of them.
        for (const auto& row : GM::lowerSet())
            EXPECT_TRUE (GM::isLowerStyle (row.style));

        for (const auto& row : GM::titleSet())
            EXPECT_FALSE (GM::isLowerStyle (row.style));
    }
}
