/*
 * Checks what the running order reports for mouse, wheel and key events, and what it paints for a
 * given show. The fixture holds one show and one list built on it, and the list's callbacks change
 * nothing: they only append text to the reports, so the show stays as the test left it. Event
 * tests build a show, refresh the list, take points from the laid-out rows, send a gesture and
 * compare the text of takeReports. Painting tests edit the show and read pixels from snapshot,
 * which refreshes by itself. Coordinates written as plain numbers rest on a list 390 wide and
 * unscrolled, its rows starting at y = 104 under the strip.
 */
#include "show/Palette.h"
#include "show/Fonts.h"
#include "ui/control/PictureList.h"

#include "TestSupport.h"
#include "ui/RunningOrderSupport.h"

#include <gtest/gtest.h>

// The running order as a component: painted off screen and probed at its
// coordinates, and driven by mouse events built here, with every report
// written down.

namespace
{

    float brightness (juce::Colour c) { return c.getPerceivedBrightness(); }

    // Wide bounds rather than one exact colour, so that a pixel blended at an edge or by smoothing
    // still counts as yellow.
    bool isYellow (juce::Colour c)
    {
        return c.getRed() > 200 && c.getGreen() > 170 && c.getBlue() < 60;
    }

    // Black with a little tolerance. The fill of a picked card, 0x28 or 40 per channel, is already
    // well outside it.
    bool isDark (juce::Colour c) { return c.getRed() < 12 && c.getGreen() < 12 && c.getBlue() < 12; }

    // Each test gets a fresh show, list and report log, since gtest builds a new fixture object
    // for every test.
    class PictureListTest : public ::testing::Test
    {
    protected:
        // Once for the whole suite: the tests paint text and also measure it with GM::f, and both
        // depend on the fonts.
        static void SetUpTestSuite() { GM::Fonts::get().load(); }

        PictureListTest()
        {
            // Starts with no slide selected, so a test that looks at a highlighted card has to ask
            // for it.
            show.selected = -1;
            list.setSize (390, 822);

            // From here on each callback writes one line and leaves the show alone. A click that
            // reports "activate 2" therefore does not put slide 2 on air for the next click.
            list.onSelect = [this] (int i) { reports.add ("select " + juce::String (i)); };
            list.onActivate = [this] (int i) { reports.add ("activate " + juce::String (i)); };
            list.onChapter = [this] (int id) { reports.add ("chapter " + juce::String (id)); };
            list.onChapterSwitch = [this] (int id, int which) { reports.add ("chapterSwitch " + juce::String (id) + " " + juce::String (which)); };
            list.onSlideTitleSwitch = [this] (int i) { reports.add ("titleSwitch " + juce::String (i)); };
            list.onMoveChapter = [this] (int id, int to) { reports.add ("moveChapter " + juce::String (id) + " " + juce::String (to)); };
            list.onPick = [this] (int i, const juce::ModifierKeys& m)
            {
                // In JUCE the command key is Ctrl on Windows and Linux, hence the word "ctrl" in
                // the report.
                reports.add ("pick " + juce::String (i) + (m.isShiftDown() ? " shift" : "") + (m.isCommandDown() ? " ctrl" : ""));
            };
            list.onMoveSlides = [this] (int from, int to, int chapter)
            {
                reports.add ("moveSlides " + juce::String (from) + " " + juce::String (to) + " " + juce::String (chapter));
            };
            list.onRenameChapter = [this] (int id, const juce::String& name) { reports.add ("rename " + juce::String (id) + " [" + name + "]"); };
            list.onSlideMenu = [this] (int i) { reports.add ("slideMenu " + juce::String (i)); };
            list.onChapterMenu = [this] (int id) { reports.add ("chapterMenu " + juce::String (id)); };
        }

        // `at` is where the pointer is now and `down` where the press began; the list can tell a
        // drag only by the distance between them, because the last argument, JUCE's own "was
        // dragged" flag, stays false even in drag events. Press time and event time are the same,
        // so no press ever looks long.
        juce::MouseEvent event (juce::Point<float> at, juce::Point<float> down, juce::ModifierKeys mods = {}, int clicks = 1)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0, 0, 0, 0, 0,
                                     &list, &list, now, down, now, clicks, false);
        }

        /** Press, optional drag events through `path`, release at the last point. */
        void gesture (juce::Point<float> down, std::vector<juce::Point<float>> path, juce::ModifierKeys mods = {}, int clicks = 1,
                      bool right = false)
        {
            // The button goes into the press and the drags only. The release at the end carries
            // just the keys, so a right click has to be recognised before it.
            const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
            list.mouseDown (event (down, down, mods.withFlags (button), clicks));
            for (const auto& p : path)
                list.mouseDrag (event (p, down, mods.withFlags (button), clicks));
            list.mouseUp (event (path.empty() ? down : path.back(), down, mods, clicks));
        }

        // With `clicks` at 2 this is only the second press of a double click; a test that wants
        // the whole of it sends a single click first.
        void click (juce::Point<float> at, juce::ModifierKeys mods = {}, int clicks = 1)
        {
            gesture (at, {}, mods, clicks);
        }

        /** A point inside row k, dx from the left, dy under the row's top. */
        juce::Point<float> inRow (int k, float dx = 250, float dy = 30)
        {
            // Laid out again before the rows are read, so k counts the rows of the show as it
            // stands. Among slides alone, unscrolled, row 1 starts at 104 + 104 = 208 and the
            // default point is (250, 238).
            list.layoutRows();
            return { dx, list.rowTop (list.laidOutRows()[(size_t) k]) + dy };
        }

        // Refreshes first, so a test may edit the show and call this straight away. The first
        // image is thrown away, as its thumbnails may still be missing.
        juce::Image snapshot()
        {
            list.refresh();
            // Painted again once the thumbnails the first paint asked for have landed.
            list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
            GM::Test::pumpUntil ([this] { return ! list.thumbsPending(); });
            return list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
        }

        // Emptying the log on each call means a comparison covers only what happened since the one
        // before, and an empty string shows that nothing was reported in between.
        juce::String takeReports()
        {
            const auto text = reports.joinIntoString (" | ");
            reports.clear();
            return text;
        }

        // Must stay above the list: members are built in the order of their declaration, and the
        // list is built from the show.
        GM::Show show;
        GM::PictureList list { show };
        juce::StringArray reports;
    };

    //==============================================================================
    TEST_F (PictureListTest, SevenPixelsOfMovementIsStillAClickAndEightIsADrag)
    {
        // Three slides outside any chapter: the list of pairs, one for each chapter, is empty.
        GM::Test::buildShow (show, 3, {});
        list.refresh();
        const auto down = inRow (0, 250, 40);

        // The offsets are 5.8 and 7 pixels from the press. Distance counts from the press and not
        // from the drag event before, otherwise the 12 pixels between these two points would start
        // a drag.
        gesture (down, { down.translated (3, -5), down.translated (0, 7) });
        EXPECT_EQ (takeReports(), "select 0") << "every drag event under 8 pixels away";

        gesture (down, { down.translated (5, 5), down.translated (-4, 6) });
        EXPECT_EQ (takeReports(), "select 0") << "7.2 pixels rounds to 7";

        // Exactly 8 pixels starts the drag, yet the slide is let go over its own row. So there is
        // neither a move nor a select, and both drag fields must be back at -1 for the next
        // gesture.
        gesture (down, { down.translated (0, 8) });
        EXPECT_EQ (takeReports(), "") << "a drag back onto its own place reports nothing";
        EXPECT_EQ (list.dragging().slide, -1);
        EXPECT_EQ (list.dragging().drop, -1);
    }

    TEST_F (PictureListTest, ARightClickOpensAMenuAndNeverSelectsPicksOrDrags)
    {
        // Each pair is a chapter's id and its number of slides; the loose slides come first. A
        // chapter without slides still gets a row of its own, so the rows count H1 as 2, S2 as 3,
        // H2 as 4 and E2 as 5.
        GM::Test::buildShow (show, 2, { { 1, 1 }, { 2, 0 } });   // S0 S1 | H1 S2 | H2 E2
        list.refresh();

        gesture (inRow (1), {}, {}, 1, true);
        EXPECT_EQ (takeReports(), "slideMenu 1");

        gesture (inRow (1), { inRow (1, 250, 80), inRow (3, 250, 40) }, {}, 1, true);
        EXPECT_EQ (takeReports(), "slideMenu 1") << "a right drag moves nothing";
        EXPECT_EQ (list.dragging().slide, -1);

        // A header and an empty row both stand for their chapter: row 2 is H1, and row 5 is the
        // placeholder of chapter 2.
        gesture (inRow (2), {}, {}, 1, true);
        gesture (inRow (5), {}, {}, 1, true);
        EXPECT_EQ (takeReports(), "chapterMenu 1 | chapterMenu 2");

        // On the strip: nothing at all, also when released over the rows.
        gesture ({ 100, 60 }, {}, {}, 1, true);
        gesture ({ 100, 100 }, { { 100, 110 } }, {}, 1, true);
        EXPECT_EQ (takeReports(), "");

        // CTRL-click is the command click on this system: it picks, it opens no menu.
        click (inRow (1), juce::ModifierKeys::ctrlModifier);
        EXPECT_EQ (takeReports(), "pick 1 ctrl");
    }

    // What a click means depends on the show's live and preview flags. They are changed here
    // without a refresh, so the list has to read them from the show at the time of the click.
    TEST_F (PictureListTest, ClicksFollowPreviewLiveAndTheClickCount)
    {
        GM::Test::buildShow (show, 3, {});
        show.onAir = 0;
        list.refresh();

        // Before going live: select, then the second release of a double click puts it on air.
        click (inRow (1));
        click (inRow (1), {}, 2);
        EXPECT_EQ (takeReports(), "select 1 | activate 1");

        // Live without preview. Slide 0 still counts as on air after "activate 2", because the
        // callback only wrote it down, so the click on row 0 selects.
        show.live = true;
        click (inRow (2));
        click (inRow (0));
        EXPECT_EQ (takeReports(), "activate 2 | select 0") << "live: straight to the TV, the slide on air only selects";

        // Live with preview: a plain click on a slide that is not on air selects it again. A shift
        // click still picks, but no ctrl pick appears among the reports.
        show.previewMode = true;
        click (inRow (2));
        click (inRow (2), {}, 2);
        click (inRow (2), juce::ModifierKeys::ctrlModifier);
        click (inRow (2), juce::ModifierKeys::shiftModifier);
        EXPECT_EQ (takeReports(), "select 2 | select 2 | activate 2 | pick 2 shift");

        // Below the last row and on the strip: nothing.
        click ({ 200, 104 + 3 * 104 + 20 });
        click ({ 200, 90 });
        EXPECT_EQ (takeReports(), "");
    }

    TEST_F (PictureListTest, TheTitleSwitchAnswersOnlyAPlainClick)
    {
        GM::Test::buildShow (show, 1, { { 1, 1 } });   // S0 | H1 S1
        // The switch is as wide as its label, so the rectangle asked for below has to match this
        // state: true for a title that is on.
        show.slides[0].titleVis = 1;
        list.refresh();

        const float t = list.rowTop (list.laidOutRows()[0]);
        const juce::Rectangle<float> card (12, t, 390 - 26, 96);
        const auto sw = list.slideTitleRect (card, true);

        click (sw.getCentre());
        // Three pixels around the switch belong to it. 2.5 to the left still switches, while 4 to
        // the left, further down, falls on the card and selects.
        click ({ sw.getX() - 2.5f, sw.getCentreY() });     // within the 3 pixels around it
        // A key held down takes the switch out of play and the click counts for the card: shift
        // picks the slide, alt selects it like a plain click.
        click (sw.getCentre(), juce::ModifierKeys::shiftModifier);
        click (sw.getCentre(), juce::ModifierKeys::altModifier);
        click ({ sw.getX() - 4, sw.getCentreY() });
        EXPECT_EQ (takeReports(), "titleSwitch 0 | titleSwitch 0 | pick 0 shift | select 0 | select 0");

        // A slide in a chapter: its card is indented by 16; "TITLE OFF" is wider.
        const float t1 = list.rowTop (list.laidOutRows()[2]);
        // The card moves 16 to the right and gets 16 narrower, so its right edge stays at 376,
        // where the switch is aligned. The wider label therefore grows to the left, and the click
        // lands just inside that left end.
        const auto sw1 = list.slideTitleRect ({ 28, t1, 390 - 42, 96 }, false);
        click ({ sw1.getX() + 1, sw1.getCentreY() });
        EXPECT_EQ (takeReports(), "titleSwitch 1");
    }

    TEST_F (PictureListTest, HeaderClicksOpenSwitchAndRename)
    {
        GM::Test::buildShow (show, 0, { { 1, 1 }, { 2, 0 } });   // H1 S0 | H2 E2
        list.refresh();

        const float t = list.rowTop (list.laidOutRows()[0]);
        // A header's card starts 6 pixels under the top of its row, unlike a slide's, which starts
        // at the top itself.
        const juce::Rectangle<float> card (12, t + 6, 390 - 26, 96);
        const auto all = list.switchRect (card, 0);
        const auto each = list.switchRect (card, 1);

        click (all.getCentre());
        // The second press of a double click on a switch counts as one more switch click, so quick
        // clicking loses none.
        click (all.getCentre(), {}, 2);
        click ({ each.getRight() + 2, each.getCentreY() });
        EXPECT_EQ (takeReports(), "chapterSwitch 1 0 | chapterSwitch 1 0 | chapterSwitch 1 1");
        EXPECT_EQ (list.renamingChapter(), -1) << "a double click on a switch never renames";

        click (inRow (3));
        click (inRow (3), {}, 2);
        EXPECT_EQ (takeReports(), "chapter 2 | chapter 2") << "the empty row opens its chapter, never renames";
        EXPECT_EQ (list.renamingChapter(), -1);

        // A point on the header away from its switches. The double click reports the chapter a
        // second time and opens the name editor as well.
        click (inRow (0, 300, 40));
        click (inRow (0, 300, 40), {}, 2);
        EXPECT_EQ (takeReports(), "chapter 1 | chapter 1");
        EXPECT_EQ (list.renamingChapter(), 1);
        EXPECT_TRUE (list.nameEditor.isVisible());
        EXPECT_EQ (list.nameEditor.getText(), "Chapter 1");
        // With the row's top at 104 the editor sits at y = 137 and is 198 wide.
        EXPECT_EQ (list.nameEditor.getBounds(), juce::Rectangle<int> (40, (int) t + 33, 390 - 192, 32));

        // A header whose chapter left the list: still opens it by id, its switches are dead.
        list.cancelRename();
        // The rename is cancelled first, or the press would commit the name and add a report. The
        // list is not refreshed and inRow is not used, since it would lay the rows out again: the
        // header must still be there while its chapter is gone.
        show.chapters.erase (show.chapters.begin());
        click (all.getCentre());
        EXPECT_EQ (takeReports(), "chapter 1");
    }

    TEST_F (PictureListTest, DraggingASlideReportsWhereItLands)
    {
        // The rows are S0 0, S1 1, H1 2, S2 3, S3 4, H2 5 and E2 6. In each report the target is
        // counted with the dragged slide already taken out.
        GM::Test::buildShow (show, 2, { { 1, 2 }, { 2, 0 } });   // S0 S1 | H1 S2 S3 | H2 E2
        list.refresh();

        // Slide 0 to just under chapter 1's header.
        const auto down = inRow (0, 250, 40);
        // Dropped in front of S2, which is slide 2. Without slide 0 the order is S1 S2 S3, so the
        // new place is 1, inside chapter 1.
        gesture (down, { down.translated (0, 20), { 250, list.rowTop (list.laidOutRows()[3]) + 4 } });
        EXPECT_EQ (takeReports(), "moveSlides 0 1 1");

        // Slide 3 to the top.
        const auto last = inRow (4, 250, 40);
        // y = 110 is in the upper part of the first row, so the slide goes in front of it. The -1
        // says that it lands in no chapter.
        gesture (last, { last.translated (0, -30), { 250, 110 } });
        EXPECT_EQ (takeReports(), "moveSlides 3 0 -1");

        // Slide 2 under the empty chapter's row: into that chapter.
        const auto third = inRow (3, 250, 40);
        // Without slide 2 there are S0 S1 S3 left, so a place after them is 3. The index alone
        // could also mean the end of chapter 1; the chapter id tells the two apart.
        gesture (third, { third.translated (0, 30), { 250, list.rowTop (list.laidOutRows()[6]) + 70 } });
        EXPECT_EQ (takeReports(), "moveSlides 2 3 2");

        // A press on an empty row never drags: the release is a click where it lands.
        gesture (inRow (6), { inRow (0) });
        EXPECT_EQ (takeReports(), "select 0");
        EXPECT_EQ (list.dragging().slide, -1);

        // A slide drag may start while a name is being typed (the press commits it).
        list.startRename (1);
        // The slide ends on its own place, which reports nothing, so the committed name is the
        // only report. Its text is unchanged and is reported all the same.
        gesture (down, { down.translated (0, 20), { 250, 110 } });
        EXPECT_EQ (takeReports(), "rename 1 [Chapter 1]");
    }

    TEST_F (PictureListTest, DraggingAChapterReportsItsNewPlace)
    {
        GM::Test::buildShow (show, 0, { { 1, 1 }, { 2, 1 }, { 3, 0 } });   // H1 S0 | H2 S1 | H3 E3
        list.refresh();

        const auto header = inRow (0, 300, 30);
        // The lower part of the last row, so the chapter goes behind chapter 3. With chapter 1
        // taken out two are left, and the place after them is 2.
        gesture (header, { header.translated (0, 30), { 300, 104 + list.laidOutRows().back().y + 60 } });
        EXPECT_EQ (takeReports(), "moveChapter 1 2");

        // Unlike a slide put back on its own place, a chapter put back is reported, with the place
        // it already has.
        gesture (header, { header.translated (0, 30), { 300, list.rowTop (list.laidOutRows()[2]) + 5 } });
        EXPECT_EQ (takeReports(), "moveChapter 1 0") << "at the header that follows: its present place";

        // No chapter drag while a name is being typed: the release is then a click.
        list.mouseDown (event (header, header, juce::ModifierKeys::leftButtonModifier));
        // Opened between press and drag on purpose: a press commits an open name, so an editor
        // opened earlier would be closed by the time of the drag.
        list.startRename (2);
        list.mouseDrag (event (header.translated (0, 60), header, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (list.dragging().chapter, -1);
        // The release is 90 pixels under the top of the header's row, still on that header, and so
        // counts as a click on it. Only a press commits a name, so the editor for chapter 2 stays
        // open.
        list.mouseUp (event (header.translated (0, 60), header));
        EXPECT_EQ (takeReports(), "chapter 1");
        EXPECT_EQ (list.renamingChapter(), 2);
    }

    TEST_F (PictureListTest, DragsScrollAtTheEdgesOneStepPerEvent)
    {
        GM::Test::buildShow (show, 20, {});
        list.refresh();
        const float largest = list.largestScroll();
        // Twenty rows of 104, the strip of 104 above them and 10 spare pixels below, less the
        // height of the list: 2080 + 114 - 822 = 1372.
        ASSERT_EQ (largest, 20 * 104 + 114 - 822);

        const auto down = inRow (1, 250, 40);
        list.mouseDown (event (down, down, juce::ModifierKeys::leftButtonModifier));
        // 800 is 22 pixels above the bottom edge. The same position sent twice scrolls twice, so
        // each event makes a step even when the pointer has not moved.
        list.mouseDrag (event ({ 250, 800 }, down, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (list.scrolled(), 24);
        list.mouseDrag (event ({ 250, 800 }, down, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (list.scrolled(), 48);
        list.mouseDrag (event ({ 250, 400 }, down, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (list.scrolled(), 48) << "nothing scrolls away from the edges";
        // 133 is 29 pixels under the strip and already counts as the edge. The steps go from 48 to
        // 24 to 0, and the third event has nothing left to scroll.
        list.mouseDrag (event ({ 250, 133 }, down, juce::ModifierKeys::leftButtonModifier));
        list.mouseDrag (event ({ 250, 120 }, down, juce::ModifierKeys::leftButtonModifier));
        list.mouseDrag (event ({ 250, 110 }, down, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (list.scrolled(), 0) << "24 up, twice, then held at 0";

        // Only 10 pixels are left, less than a step of 24, so the scroll has to stop at the
        // largest value instead of passing it.
        list.scrollTo (largest - 10);
        list.mouseDrag (event ({ 250, 793 }, down, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (list.scrolled(), largest);
        list.mouseUp (event ({ 250, 793 }, down));
    }

    TEST_F (PictureListTest, TheWheelScrollsWithinTheRows)
    {
        // Strip, rows and the spare 10 pixels come to 624 + 114 = 738, less than the 822 of the
        // list, so the wheel has nothing to scroll.
        GM::Test::buildShow (show, 6, {});   // ends at 624: more than 10 above the bottom
        list.refresh();
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -1;
        list.mouseWheelMove (event ({ 200, 300 }, { 200, 300 }), wheel);
        EXPECT_EQ (list.scrolled(), 0);

        GM::Test::buildShow (show, 20, {});
        list.refresh();
        // Half a unit of wheel moves 150 pixels, so a whole one is 300. The -10 further down would
        // be 3000 and is held at the largest scroll of 1372.
        wheel.deltaY = -0.5f;
        list.mouseWheelMove (event ({ 200, 300 }, { 200, 300 }), wheel);
        EXPECT_EQ (list.scrolled(), 150);
        wheel.deltaY = -10;
        list.mouseWheelMove (event ({ 200, 300 }, { 200, 300 }), wheel);
        EXPECT_EQ (list.scrolled(), list.largestScroll());
        wheel.deltaY = 10;
        list.mouseWheelMove (event ({ 200, 300 }, { 200, 300 }), wheel);
        EXPECT_EQ (list.scrolled(), 0);
    }

    TEST_F (PictureListTest, ScrollToShowBringsTheHeaderOfAFirstSlideAlong)
    {
        GM::Test::buildShow (show, 10, { { 1, 3 } });
        list.refresh();

        // The argument is a slide's number and not a row's. The header takes row 10, so slide 10
        // sits in row 11.
        list.scrollToShow (10);   // the chapter's first slide, its header just above
        const auto& header = list.laidOutRows()[10];
        const auto& slide = list.laidOutRows()[11];
        // The header must not be hidden under the strip, and in the next check the slide must not
        // reach past the bottom of the list.
        EXPECT_GE (list.rowTop (header), 104);
        EXPECT_LE (list.rowTop (slide) + slide.h, 822);

        list.scrollToShow (0);
        EXPECT_EQ (list.scrolled(), 0);

        list.scrollTo (40);
        list.scrollToShow (99);
        EXPECT_EQ (list.scrolled(), 40) << "no row: the scroll stays";

        // A refresh keeps a scroll beyond the largest until something brings it back.
        list.scrollTo (5000);
        list.refresh();
        EXPECT_EQ (list.scrolled(), 5000);
        // Scrolling to a chapter keeps the result in range, so this is what ends the overshoot.
        list.scrollToChapter (1);
        EXPECT_EQ (list.scrolled(), list.largestScroll());
    }

    //==============================================================================
    TEST_F (PictureListTest, EscapeReportsNothingAndALostFocusReportsOnce)
    {
        // The editor is driven by direct calls to keyPressed and focusLost, as the list is never
        // put on the desktop and gets no real keyboard focus.
        GM::Test::buildShow (show, 0, { { 1, 0 }, { 2, 0 } });
        list.refresh();

        list.startRename (1);
        list.nameEditor.setText ("Opening night", false);
        list.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        // JUCE's text editor posts its escape, return and focus-loss callbacks as messages, so
        // nothing has happened yet until they are delivered.
        GM::Test::deliverPosted();
        EXPECT_EQ (list.renamingChapter(), -1);
        EXPECT_FALSE (list.nameEditor.isVisible());
        list.nameEditor.focusLost (juce::Component::focusChangedDirectly);
        GM::Test::deliverPosted();
        EXPECT_EQ (takeReports(), "") << "cancelled, and the focus loss that follows finds nothing open";

        list.startRename (1);
        // The spaces at both ends are trimmed before the name is reported. The second focus loss
        // must add nothing, because the first one has already closed the name.
        list.nameEditor.setText ("  Opening night  ", false);
        list.nameEditor.focusLost (juce::Component::focusChangedDirectly);
        GM::Test::deliverPosted();
        list.nameEditor.focusLost (juce::Component::focusChangedDirectly);
        GM::Test::deliverPosted();
        EXPECT_EQ (takeReports(), "rename 1 [Opening night]");

        list.startRename (2);
        list.nameEditor.setText ("", false);
        // Return commits and closes the editor. The focus loss after it stands for the one that
        // follows when an editor is hidden, and must not report the name twice.
        list.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        GM::Test::deliverPosted();
        list.nameEditor.focusLost (juce::Component::focusChangedDirectly);
        GM::Test::deliverPosted();
        EXPECT_EQ (takeReports(), "rename 2 []") << "an empty name is reported too";

        list.startRename (42);
        EXPECT_EQ (list.renamingChapter(), -1) << "no such chapter";
    }

    TEST_F (PictureListTest, OpeningAnotherNameCommitsTheOneBeingTyped)
    {
        GM::Test::buildShow (show, 0, { { 1, 0 }, { 2, 0 } });
        list.refresh();

        list.startRename (1);
        list.nameEditor.setText ("Ceremony", false);
        // The commit happens inside startRename itself: the report is read right after, with no
        // messages delivered in between.
        list.startRename (2);
        EXPECT_EQ (takeReports(), "rename 1 [Ceremony]");
        EXPECT_EQ (list.renamingChapter(), 2);
        EXPECT_EQ (list.nameEditor.getText(), "Chapter 2");

        // A press outside the editor commits before it acts: then a click on the other header opens it.
        const auto header = inRow (0, 300, 20);
        click (header);
        EXPECT_EQ (takeReports(), "rename 2 [Chapter 2] | chapter 1");
    }

    //==============================================================================
    TEST_F (PictureListTest, AnEmptyShowPaintsTheStripAndTheEmptyState)
    {
        const auto image = snapshot();

        // Counts the pixels of an area that pass a test; the right and bottom edges are not part
        // of it. It is tied to the first image, which is why the second one further down is
        // counted by a loop of its own.
        auto count = [&image] (juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
        {
            int n = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += test (image.getPixelAt (x, y)) ? 1 : 0;
            return n;
        };

        // The pill starts at 176, so the lines are probed from x = 20 to 168. That stops 8 pixels
        // short of it and keeps its pixels out of the counts.
        const int lineWidth = list.chapterPill.getX() - 28;
        EXPECT_GT (count ({ 20, 22, 300, 26 }, isYellow), 50) << "RUNNING ORDER";
        EXPECT_GT (count ({ 20, 48, lineWidth, 20 }, [] (juce::Colour c) { return brightness (c) > 0.3f; }), 30) << "the totals";
        // Not one pixel may be lit here. The same area is counted again below, once the show has a
        // chapter.
        EXPECT_EQ (count ({ 20, 68, lineWidth, 20 }, [] (juce::Colour c) { return ! isDark (c); }), 0) << "no chapter line";
        EXPECT_GT (count ({ 20, 114, 350, 160 }, [] (juce::Colour c) { return brightness (c) > 0.3f; }), 200) << "the empty state";
        EXPECT_EQ (image.getPixelAt (389, 500), GM::hair);
        EXPECT_EQ (image.getPixelAt (200, 600), GM::black);

        GM::Test::buildShow (show, 0, { { 1, 0 } });
        const auto withChapter = snapshot();
        int lit = 0;
        for (int x = 20; x < 20 + lineWidth; ++x)
            for (int y = 68; y < 88; ++y)
                lit += brightness (withChapter.getPixelAt (x, y)) > 0.3f ? 1 : 0;
        EXPECT_GT (lit, 20) << "the chapter line appears with a chapter";
    }

    TEST_F (PictureListTest, OnTvAndNextBadgesFollowTheLoop)
    {
        GM::Test::buildShow (show, 3, {});
        // The first badge of a row begins at x = 198: `edge` reads its outline and `fill` its
        // inside, 5 pixels further in. Reading both tells a filled ON TV from a NEXT that is only
        // outlined.
        const juce::Point<int> fill (203, 181), edge (198, 181);    // in badge 1 of rows 0..2: y = 104k + 181

        auto at = [] (juce::Point<int> p, int row) { return p.translated (0, 104 * row); };

        // The last slide is on air, so with the loop the next one is the first.
        show.onAir = 2;
        show.loopShow = true;
        auto image = snapshot();
        EXPECT_TRUE (isYellow (image.getPixelAt (at (fill, 2).x, at (fill, 2).y))) << "ON TV";
        EXPECT_GT (brightness (image.getPixelAt (at (edge, 0).x, at (edge, 0).y)), 0.2f) << "NEXT's outline on the first";
        EXPECT_TRUE (isDark (image.getPixelAt (at (fill, 0).x, at (fill, 0).y))) << "NEXT is not filled";
        EXPECT_TRUE (isDark (image.getPixelAt (at (edge, 1).x, at (edge, 1).y))) << "no badge on the middle one";

        show.loopShow = false;
        image = snapshot();
        EXPECT_TRUE (isDark (image.getPixelAt (at (edge, 0).x, at (edge, 0).y))) << "no NEXT without the loop";

        // One slide, on air, looping: ON TV only, nothing after it.
        GM::Test::buildShow (show, 1, {});
        // With a single slide the loop leads back to the slide on air itself, which must not get
        // NEXT as well.
        show.onAir = 0;
        show.loopShow = true;
        image = snapshot();
        EXPECT_TRUE (isYellow (image.getPixelAt (fill.x, fill.y)));
        // The width of the ON TV badge is its text plus 18. A second badge would begin 6 pixels
        // after it, and its outline would light the pixel read below.
        const float onTvWidth = GM::f (11.5f, GM::ExtraBold, 0.6f).getStringWidthFloat ("ON TV") + 18;
        EXPECT_TRUE (isDark (image.getPixelAt ((int) (198 + onTvWidth + 6), 181)));
    }

    TEST_F (PictureListTest, OwnTitleAndNotesBadgesNeedRoomBeforeTheSwitch)
    {
        GM::Test::buildShow (show, 2, {});
        // Slide 1 is the last one and the loop is off, so slide 0 is neither on air nor next, and
        // a badge at 198 can only be one of its own.
        show.onAir = 1;
        show.loopShow = false;
        auto& slide = show.slides[0];
        slide.titleMode = 1;
        slide.titleVis = 1;

        // OWN TITLE starts at 198 and needs the switch (at W - 22 - its width) more than 90 to its right.
        const float on = list.slideTitleRect ({ 12, 0, 100, 96 }, true).getWidth();
        // The widest list that still leaves the badge out. If the switch were 70.4 wide, the limit
        // would be 310 + 70.4, rounded down to 380: at 380 there are 89.6 pixels and no badge, at
        // 381 there are 90.6 and it is drawn.
        const int ownLimit = (int) std::floor (198 + 90 + 22 + on);

        // Resizes the list and paints it anew for each width. The probe reads the left outline of
        // the first badge in row 0.
        auto badgeAt198 = [&] (int width)
        {
            list.setSize (width, 822);
            const auto image = snapshot();
            return brightness (image.getPixelAt (198, 181)) > 0.2f;
        };

        EXPECT_TRUE (badgeAt198 (ownLimit + 1));
        EXPECT_FALSE (badgeAt198 (ownLimit));

        // NOTES alone (title off): 70 pixels are enough.
        slide.titleVis = 2;
        // With the title off, OWN TITLE is no longer drawn although the slide's title mode is
        // still set, so NOTES moves up to x = 198.
        slide.notes = "Thank the sponsors";
        const float off = list.slideTitleRect ({ 12, 0, 100, 96 }, false).getWidth();
        const int notesLimit = (int) std::floor (198 + 70 + 22 + off);
        EXPECT_TRUE (badgeAt198 (notesLimit + 1));
        EXPECT_FALSE (badgeAt198 (notesLimit));

        // ON TV is drawn however little room there is.
        show.onAir = 0;
        // Narrower than ownLimit, which is at least 310, so OWN TITLE would find no room at this
        // width.
        list.setSize (300, 822);
        EXPECT_TRUE (isYellow (snapshot().getPixelAt (203, 181)));
    }

    TEST_F (PictureListTest, NoCardIsHighlightedWhileAChapterIsOpen)
    {
        GM::Test::buildShow (show, 2, { { 1, 1 } });
        show.onAir = 5;     // no slide on air, none next
        show.loopShow = false;
        show.selected = 0;
        show.picked = { 0, 1 };

        // `plain` lies between the thumbnail, which ends at 185, and the badges from 198, so only
        // the card's own fill is read there.
        const juce::Point<int> plain (190, 109), pickOutline (13, 150);   // card only; the outline's left side
        auto image = snapshot();
        // Slide 0 is both selected and picked: the selected fill wins, while the outline of the
        // pick is still drawn around it. Slide 1, one row lower, is only picked and has the other
        // fill.
        EXPECT_EQ (image.getPixelAt (plain.x, plain.y), GM::card) << "the selected card";
        EXPECT_EQ (image.getPixelAt (plain.x, plain.y + 104), juce::Colour (0xff28282a)) << "a picked card";
        EXPECT_GT (brightness (image.getPixelAt (pickOutline.x, pickOutline.y)), 0.25f);

        // Selection and picks stay set in the show; only their painting is held back while a
        // chapter is open.
        show.openChapter = 1;
        image = snapshot();
        EXPECT_EQ (image.getPixelAt (plain.x, plain.y), GM::black);
        EXPECT_EQ (image.getPixelAt (plain.x, plain.y + 104), GM::black);
        EXPECT_TRUE (isDark (image.getPixelAt (pickOutline.x, pickOutline.y)));
    }

    TEST_F (PictureListTest, HeaderSwitchesLightByTheChaptersMode)
    {
        GM::Test::buildShow (show, 0, { { 1, 2 } });
        // The header is row 0, so its card starts at 104 + 6 = 110.
        const juce::Rectangle<float> card (12, 110, 364, 96);
        const auto all = list.switchRect (card, 0).toNearestInt();
        const auto each = list.switchRect (card, 1).toNearestInt();
        // The colour is compared for exact white, so the probes must fall on the plain fill of
        // each switch.
        const juce::Point<int> allProbe (all.getX() + 6, all.getCentreY()), eachProbe (each.getX() + 6, each.getCentreY());

        // The two flags and the switches they should light. `byPicture` wins over `on`: with both
        // set, only the second switch is lit, so the two are never lit together.
        struct Case { bool on, byPicture, allLit, eachLit; };
        const Case cases[] = { { false, false, false, false }, { true, false, true, false },
                               { false, true, false, true }, { true, true, false, true } };

        for (const auto& c : cases)
        {
            show.chapters[0].on = c.on;
            show.chapters[0].byPicture = c.byPicture;
            const auto image = snapshot();
            EXPECT_EQ (image.getPixelAt (allProbe.x, allProbe.y) == GM::white, c.allLit) << c.on << c.byPicture;
            EXPECT_EQ (image.getPixelAt (eachProbe.x, eachProbe.y) == GM::white, c.eachLit) << c.on << c.byPicture;
        }

        // The open chapter's card is lighter.
        show.openChapter = 1;
        EXPECT_EQ (snapshot().getPixelAt (300, 116), GM::card2);
        show.openChapter = -1;
        EXPECT_EQ (snapshot().getPixelAt (300, 116), GM::card);
    }

    TEST_F (PictureListTest, ThumbnailsAndTheDropBarArePainted)
    {
        GM::Test::buildShow (show, 3, {});
        show.onAir = 9;
        // Much larger than the thumbnail and of one colour, so the middle stays red however the
        // picture is scaled down.
        show.slides[1].picture = GM::Test::solidImage (1600, 900, juce::Colours::red, juce::Image::RGB);
        auto image = snapshot();

        // Thumbnail of row 1 at (50, 218, 135, 76).
        const auto red = image.getPixelAt (117, 256);
        // Bounds instead of pure red, to leave room for rounding when the thumbnail is made and
        // painted.
        EXPECT_GT (red.getRed(), 240);
        EXPECT_LT (red.getGreen(), 15);
        EXPECT_TRUE (isDark (image.getPixelAt (117, 152))) << "row 0 has no picture: black";

        const auto down = inRow (0, 250, 40);
        list.mouseDown (event (down, down, juce::ModifierKeys::leftButtonModifier));
        // 10 pixels into row 2, so the slide would land in front of it.
        list.mouseDrag (event ({ 250, 104 + 208 + 10 }, down, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (list.dragging().slide, 0);
        // While the drag lasts, the drop is counted with the dragged slide still in its place,
        // hence 2. The report at the end counts without it and says 1.
        EXPECT_EQ (list.dragging().drop, 2);
        // Painted directly and not through snapshot, whose refresh would come in the middle of the
        // drag. The thumbnails have landed already.
        image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
        // Row 1's card ends at 304 and row 2 starts at 312. The bar is drawn in this gap: 310 is
        // on it, while 306 is above it and still dark.
        EXPECT_TRUE (isYellow (image.getPixelAt (100, 104 + 208 - 2)));
        EXPECT_TRUE (isDark (image.getPixelAt (100, 104 + 208 - 6)));
        list.mouseUp (event ({ 250, 104 + 208 + 10 }, down));
        EXPECT_EQ (takeReports(), "moveSlides 0 1 -1");
    }

    TEST_F (PictureListTest, ThePillSaysSceneWhenTheShowDoes)
    {
        EXPECT_EQ (list.chapterPill.getButtonText(), "CHAPTER");
        show.scenes = true;
        // The label follows the show only on a refresh; setting the flag alone is not relied on
        // here.
        list.refresh();
        EXPECT_EQ (list.chapterPill.getButtonText(), "SCENE");
        // Both pills are placed from the right edge: this one spans 326 to 372, and the chapter
        // pill ends at 316, 10 pixels before it.
        EXPECT_EQ (list.addPill.getBounds(), juce::Rectangle<int> (390 - 64, 28, 46, 46));
        EXPECT_EQ (list.chapterPill.getBounds(), juce::Rectangle<int> (390 - 214, 31, 140, 40));
        EXPECT_TRUE (list.addPill.round);
        EXPECT_EQ (list.chapterPill.textHeight, 13);
    }
}
