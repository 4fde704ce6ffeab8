/*
 * Checks the running order's functions one by one, without a window or a mouse. buildShow() fills
 * a show, RO::layout() turns it into rows with a kind, a slide index, a chapter id, a top and a
 * height, and most of the other functions work on those rows. A click is described in a Click and
 * judged by clickAction(). A drag starts as what pickUp() returns, gets its boundary from
 * slideDropIndex() or chapterDropIndex(), and ends in dropResult() for a slide or
 * chapterDropPlace() for a chapter. In row, slide, chapter and drop values -1 means none.
 */
#include "ui/control/RunningOrder.h"

#include "ui/RunningOrderSupport.h"

#include <gtest/gtest.h>

// The running order's decisions as tables: rows, scrolling, the next slide,
// what a click means and where a drop lands.

namespace
{
    namespace RO = GM::RunningOrder;
    using GM::ListRow;

    /** S0 | H1 S1 S2 | H2 (empty) | H3 S3: rows 0..7, the list 804 high. */
    std::vector<ListRow> dropRows()
    {
        // A slide row is 104 high, a header 108 and an empty chapter's row 64, so the tops are 0,
        // 104, 212, 316, 420, 528, 592 and 700. The rows are used after this local show is gone,
        // so they must not point into it.
        GM::Show show;
        GM::Test::buildShow (show, 1, { { 1, 2 }, { 2, 0 }, { 3, 1 } });
        return RO::layout (show);
    }

    TEST (RunningOrder, RowsFollowSlidesThenChaptersAndSkipSlidesOfUnknownChapters)
    {
        GM::Show show;
        GM::Test::buildShow (show, 2, { { 1, 2 }, { 2, 0 }, { 3, 1 } });

        // A slide whose chapter is in no list gets no row, wherever it stands.
        GM::Slide stray;
        stray.chapter = 9;
        show.slides.insert (show.slides.begin() + 1, stray);   // slides now: 0, stray, 1, ...

        // The stray has index 1 and gets no row, but it still counts in the numbering, so the rows
        // go from slide 0 to slide 2.
        const auto rows = RO::layout (show);

        // A header carries the index of its chapter's first slide, or -1 when the chapter is
        // empty. y is the sum of the heights above: two loose slides put the first header at 208,
        // and 208 + 108 = 316 is the top of the slide under it.
        struct Expected { int kind, slide, chapter; float y, h; };
        const Expected expected[] = {
            { ListRow::slideRow, 0, -1, 0, 104 },
            { ListRow::slideRow, 2, -1, 104, 104 },
            { ListRow::headerRow, 3, 1, 208, 108 },
            { ListRow::slideRow, 3, 1, 316, 104 },
            { ListRow::slideRow, 4, 1, 420, 104 },
            { ListRow::headerRow, -1, 2, 524, 108 },
            { ListRow::emptyRow, -1, 2, 632, 64 },
            { ListRow::headerRow, 5, 3, 696, 108 },
            { ListRow::slideRow, 5, 3, 804, 104 },
        };

        // Has to stop the test on failure, because the loop reads expected with the same index.
        ASSERT_EQ (rows.size(), std::size (expected));
        for (size_t k = 0; k < rows.size(); ++k)
        {
            EXPECT_EQ (rows[k].kind, expected[k].kind) << k;
            EXPECT_EQ (rows[k].slide, expected[k].slide) << k;
            EXPECT_EQ (rows[k].chapter, expected[k].chapter) << k;
            EXPECT_EQ (rows[k].y, expected[k].y) << k;
            EXPECT_EQ (rows[k].h, expected[k].h) << k;
        }

        // The last row's top plus its height: 804 + 104.
        EXPECT_EQ (RO::bottom (rows), 908);
        EXPECT_TRUE (RO::layout (GM::Show()).empty());
    }

    TEST (RunningOrder, AShowOfAsManyChaptersAsSlidesIsLaidOutWhole)
    {
        // 249,000 slides, one in each chapter, listed against the chapters'
        // order (the slides are not grouped), every tenth chapter empty and a
        // chapter listed twice: each chapter's header, then its slides in
        // running order. The rows of such a show come in time in proportion to
        // it, not to slides times chapters.
        constexpr int n = 249000;
        GM::Show show;
        for (int c = 0; c < n; ++c)
        {
            GM::Chapter chapter;
            chapter.id = c + 1;
            show.chapters.push_back (chapter);
        }
        show.chapters.push_back (show.chapters[1]);     // chapter 2 again, last
        for (int i = 0; i < n; ++i)
        {
            GM::Slide slide;
            // Slide 0 would belong to chapter n, slide 1 to n - 1 and so on. Where that id is a
            // multiple of ten the slide goes outside the chapters instead, which leaves that
            // chapter empty. As n is itself a multiple of ten, the loose slides are 0, 10, 20 and
            // so on.
            slide.chapter = (n - i) % 10 == 0 ? -1 : n - i;
            show.slides.push_back (slide);
        }

        const auto rows = RO::layout (show);

        const int loose = n / 10;
        // 24,900 loose rows, two rows for each of the 249,000 chapters (a header, then its slide
        // or the empty row) and two for the chapter listed again: 522,902.
        ASSERT_EQ (rows.size(), (size_t) (loose + 2 * n + 2));
        // Mismatches are counted and checked once at the end, so a broken layout gives one failure
        // and not hundreds of thousands.
        int wrong = 0;
        for (int k = 0; k < loose; ++k)     // the slides outside every chapter, in running order
            wrong += rows[(size_t) k].kind != ListRow::slideRow || rows[(size_t) k].slide != 10 * k || rows[(size_t) k].chapter != -1;
        size_t r = (size_t) loose;
        for (int c = 1; c <= n; ++c)
        {
            const auto& header = rows[r++];
            // Turns the rule chapter = n - i around: chapter 1 holds the last slide, 248,999.
            const int slide = n - c;        // the one slide of chapter c
            wrong += header.kind != ListRow::headerRow || header.chapter != c;
            if (c % 10 == 0)
            {
                wrong += header.slide != -1 || rows[r++].kind != ListRow::emptyRow;
                continue;
            }
            wrong += header.slide != slide;
            const auto& row = rows[r++];
            wrong += row.kind != ListRow::slideRow || row.slide != slide || row.chapter != c;
        }
        EXPECT_EQ (wrong, 0);
        // The two rows left over belong to the repeated chapter. They are read next, so a wrong
        // count has to stop the test here.
        ASSERT_EQ (r, rows.size() - 2);
        EXPECT_EQ (rows[r].kind, ListRow::headerRow) << "a chapter listed again shows its slides again";
        EXPECT_EQ (rows[r].chapter, 2);
        EXPECT_EQ (rows[r + 1].slide, n - 2);
        // 249,001 slide rows, 249,001 headers and 24,900 empty rows come to 54,381,812. Plain
        // equality works on floats this large because the three heights are multiples of 4, and a
        // float holds multiples of 4 exactly up to 2^26. A height that is not a multiple of 4
        // could bring rounding into this check.
        EXPECT_EQ (rows.back().y + rows.back().h, 104.0f * (float) (loose + n - n / 10 + 1) + 108.0f * (float) (n + 1)
                                                      + 64.0f * (float) (n / 10));
    }

    TEST (RunningOrder, RowAtTakesTheStartAndNotTheEnd)
    {
        // A row covers its top but not its bottom, so a point on a border belongs to one row:
        // 103.9 is in row 0 and 104 in row 1. Row 5 runs from 528 to 592, and 804, where the last
        // row ends, is already off the list.
        const auto rows = dropRows();
        EXPECT_EQ (RO::rowAt (rows, -0.5f), -1);
        EXPECT_EQ (RO::rowAt (rows, 0), 0);
        EXPECT_EQ (RO::rowAt (rows, 103.9f), 0);
        EXPECT_EQ (RO::rowAt (rows, 104), 1);
        EXPECT_EQ (RO::rowAt (rows, 591.9f), 5);
        EXPECT_EQ (RO::rowAt (rows, 803.9f), 7);
        EXPECT_EQ (RO::rowAt (rows, 804), -1);
        EXPECT_EQ (RO::rowAt ({}, 10), -1);
    }

    TEST (RunningOrder, ScrollStopsTenPixelsUnderTheLastRowAndNeverGoesNegative)
    {
        const auto rows = dropRows();   // bottom 804

        // The rows show over H - 104; the last row may end 10 above the edge.
        EXPECT_EQ (RO::largestScroll (rows, 822), 96);
        // The sum is bottom + 10 - (H - 104): 814 - 718 = 96 for a height of 822, and exactly 0
        // for 918. Higher views would give a negative number and are held at 0.
        EXPECT_EQ (RO::largestScroll (rows, 918), 0);
        EXPECT_EQ (RO::largestScroll (rows, 2000), 0);
        EXPECT_EQ (RO::largestScroll ({}, 822), 0);

        // The view from the first check, 822 - 104, with its largest scroll.
        const float visible = 718, largest = 96;
        // scroll is the present position, y and h the row to bring into view. The row from 700 to
        // 804 needs 804 - 718 = 86; the one from 804 to 908 would need 190 and is held at 96. The
        // row from 100 to 204 already lies in the view, which runs from 20 to 738.
        struct Case { float scroll, y, h, expected; const char* what; };
        const Case cases[] = {
            { 50, 0, 104, 0, "a row above the view comes to the top" },
            { 0, 700, 104, 86, "a row below comes to the bottom" },
            { 0, 804, 104, 96, "held at the largest scroll" },
            { 20, 100, 104, 20, "a row in view leaves the scroll" },
            { 0, -30, 10, 0, "never below 0" },
            { 90, 800, 2000, 96, "a row taller than the view: its bottom wins, held at the largest" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (RO::scrollToBring (c.scroll, c.y, c.h, visible, largest), c.expected) << c.what;
    }

    TEST (RunningOrder, NextSlideFollowsTheSlideOnAirAndTheLoop)
    {
        // onAir may lie outside the list: -1 leads to slide 0, while 7 in a show of 3 is treated
        // like the last slide, so the loop setting decides between 0 and -1. An empty show has no
        // next slide even when it loops.
        struct Case { int slides, onAir; bool loop; int expected; };
        const Case cases[] = {
            { 3, 0, true, 1 },
            { 3, 0, false, 1 },
            { 3, 2, true, 0 },      // the last on air: the first comes next when looping
            { 3, 2, false, -1 },
            { 1, 0, true, 0 },      // one slide on air: it is its own next (painted ON TV only)
            { 1, 0, false, -1 },
            { 0, 0, true, -1 },
            { 3, -1, false, 0 },
            { 3, 7, true, 0 },
            { 3, 7, false, -1 },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            GM::Test::buildShow (show, c.slides, {});
            show.onAir = c.onAir;
            show.loopShow = c.loop;
            EXPECT_EQ (RO::nextSlide (show), c.expected) << c.slides << " slides, " << c.onAir << " on air, loop " << c.loop;
        }
    }

    TEST (RunningOrder, ClickRulesOfSlides)
    {
        using A = RO::Action;

        struct Case
        {
            // The flags are given by position, so one added in the middle shifts the meaning of
            // the values in the table. pickWired says whether there is a pick callback to receive
            // the click.
            bool preview, live, onAir, shift, alt, command, twice, inSwitch, pickWired;
            A expected;
            const char* what;
        };

        // The cases read as rules in order, where a rule that does not apply lets the click fall
        // through. The title switch without modifiers comes before mode, live state and double
        // click. In preview mode CTRL activates, then shift picks, then a double click activates
        // unless live, and the rest selects. With preview off, shift or CTRL picks; after that a
        // live show activates a slide that is not on air, and before live a double click
        // activates. Without a pick callback just the pick rule drops out, so CTRL while live acts
        // like a plain click.
        const Case cases[] = {
            // The title switch, only without modifiers.
            { false, false, false, false, false, false, false, true, true, A::titleSwitch, "switch" },
            { true, true, true, false, false, false, true, true, true, A::titleSwitch, "switch, double, preview live" },
            { false, false, false, true, false, false, false, true, true, A::pick, "switch with shift picks" },
            { false, false, false, false, true, false, false, true, true, A::select, "switch with alt is a plain click" },
            { false, true, false, false, false, true, false, true, true, A::pick, "switch with CTRL picks" },

            // Preview mode.
            { true, false, false, false, false, true, false, false, true, A::activate, "preview: CTRL activates" },
            { true, true, false, true, false, true, false, false, true, A::activate, "preview: CTRL before shift" },
            { true, false, false, true, false, false, false, false, true, A::pick, "preview: shift picks" },
            { true, false, false, true, false, false, false, false, false, A::select, "preview: shift without a pick callback" },
            { true, false, false, true, false, false, true, false, false, A::activate, "preview: shift, no pick callback, double before live" },
            { true, false, false, false, false, false, true, false, true, A::activate, "preview: double before live" },
            { true, true, false, false, false, false, true, false, true, A::select, "preview: double while live" },
            { true, true, false, false, false, false, false, false, true, A::select, "preview: single while live" },
            { true, false, false, false, false, false, false, false, true, A::select, "preview: single" },
            { true, true, false, false, true, false, false, false, true, A::select, "preview: alt" },

            // Preview mode off.
            { false, false, false, true, false, false, false, false, true, A::pick, "shift picks" },
            { false, true, false, false, false, true, false, false, true, A::pick, "CTRL picks, even live" },
            { false, true, false, false, false, true, false, false, false, A::activate, "CTRL without a pick callback, live" },
            { false, true, true, false, false, false, false, false, true, A::select, "live: the slide on air only selects" },
            { false, true, true, false, false, false, true, false, true, A::select, "live: on air, double" },
            { false, true, false, false, false, false, false, false, true, A::activate, "live: any other goes on the TV" },
            { false, false, false, false, false, false, true, false, true, A::activate, "before live: double makes it on air" },
            { false, false, false, false, false, false, false, false, true, A::select, "before live: single selects" },
            { false, false, true, false, true, false, false, false, true, A::select, "before live: alt" },
        };

        for (const auto& c : cases)
        {
            // A fresh Click for each case, so the fields the table does not set keep their
            // defaults.
            RO::Click click;
            click.kind = ListRow::slideRow;
            click.previewMode = c.preview;
            click.live = c.live;
            click.onAir = c.onAir;
            click.shift = c.shift;
            click.alt = c.alt;
            click.command = c.command;
            click.doubleClick = c.twice;
            click.inTitleSwitch = c.inSwitch;
            click.pickWired = c.pickWired;
            EXPECT_EQ (RO::clickAction (click), c.expected) << c.what;
        }
    }

    TEST (RunningOrder, ClickRulesOfHeadersAndEmptyRows)
    {
        using A = RO::Action;

        // inSwitch is -1 outside the switches, 0 for ALL TITLES and 1 for BY PICTURE. The order of
        // the rules shows in the pairs: a missing chapter rules out its switches, a switch comes
        // before the double click, and an empty row comes down to a plain chapter click.
        struct Case { int kind; bool exists; int inSwitch; bool twice; A expected; const char* what; };
        const Case cases[] = {
            { ListRow::headerRow, true, -1, false, A::chapter, "header" },
            { ListRow::headerRow, true, -1, true, A::chapterAndRename, "double click on a header renames" },
            { ListRow::headerRow, true, 0, false, A::chapterSwitchAll, "ALL TITLES" },
            { ListRow::headerRow, true, 1, false, A::chapterSwitchByPicture, "BY PICTURE" },
            { ListRow::headerRow, true, 0, true, A::chapterSwitchAll, "a switch double-clicked never renames" },
            { ListRow::headerRow, true, 1, true, A::chapterSwitchByPicture, "nor the other" },
            { ListRow::headerRow, false, 0, false, A::chapter, "a missing chapter's switches are not tested" },
            { ListRow::headerRow, false, -1, true, A::chapterAndRename, "missing chapter, double" },
            { ListRow::emptyRow, true, -1, false, A::chapter, "empty row" },
            { ListRow::emptyRow, true, -1, true, A::chapter, "empty row, double: no rename" },
            { ListRow::emptyRow, true, 0, false, A::chapter, "empty row has no switches" },
        };

        for (const auto& c : cases)
        {
            RO::Click click;
            click.kind = c.kind;
            click.chapterExists = c.exists;
            click.inChapterSwitch = c.inSwitch;
            click.doubleClick = c.twice;
            click.shift = true;     // modifiers mean nothing on chapter rows
            EXPECT_EQ (RO::clickAction (click), c.expected) << c.what;
        }
    }

    TEST (RunningOrder, SlideDropIndexIsTheNearestBoundaryTheLowerOnATie)
    {
        const auto rows = dropRows();   // boundaries at 0, 104, 212, 316, 420, 528, 592, 700 and 804

        // Index k is the boundary above row k, and 8 is the one below the last row. 300 lies 88
        // below boundary 2 and 16 above boundary 3, so it gives 3. 560 is 32 away from both 528
        // and 592 and gives the lower one, 5; half a pixel further gives 6. Points beyond the list
        // are held at its first or last boundary.
        struct Case { float p; int expected; };
        const Case cases[] = { { -50, 0 }, { 52, 0 }, { 52.5f, 1 }, { 300, 3 }, { 560, 5 }, { 560.5f, 6 },
                               { 790, 8 }, { 5000, 8 } };
        for (const auto& c : cases)
            EXPECT_EQ (RO::slideDropIndex (rows, c.p), c.expected) << c.p;

        // Without rows the one place left is 0.
        EXPECT_EQ (RO::slideDropIndex ({}, 40), 0);
    }

    TEST (RunningOrder, ChapterDropIndexIsAHeaderOrTheEnd)
    {
        const auto rows = dropRows();   // headers: row 1 at 104, row 4 at 420, row 6 at 592; the end 804 is 8

        // Distances go to the tops of the headers and to the end of the list, so the loose slide's
        // row is no target and -200 gives 1, not 0. 300 is 196 from the header at 104 and 120 from
        // the one at 420. At 697 the header at 592 is nearer, 105 against 107; at 698 both are 106
        // away and the end is taken, unlike the ties in slideDropIndex().
        struct Case { float p; int expected; };
        const Case cases[] = { { -200, 1 }, { 300, 4 }, { 697, 6 }, { 698, 8 }, { 2000, 8 } };
        for (const auto& c : cases)
            EXPECT_EQ (RO::chapterDropIndex (rows, c.p), c.expected) << c.p;

        EXPECT_EQ (RO::chapterDropIndex ({}, 40), 0);
    }

    TEST (RunningOrder, SlideDropsReportOnlyAChangeOfPlaceOrChapter)
    {
        const auto rows = dropRows();   // S0 | H1 S1 S2 | H2 E2 | H3 S3

        // from and chapter say where the slide is now, d is the boundary. The row above the
        // boundary gives the new chapter. to is the index after the slide has been taken out of
        // its old place, so it is one less when the slide moves down: slide 0 dropped at boundary
        // 4 goes behind slide 2, which is index 3, less 1 for the gap it leaves, so 2. Slide 3
        // dropped at boundary 2 moves up and takes index 1 as it stands.
        struct Case { int from, chapter, d; bool report; int to, newChapter; const char* what; };
        const Case cases[] = {
            { 1, 1, 3, false, 1, 1, "just under its own row" },
            { 2, 1, 3, false, 2, 1, "just above it in the same chapter" },
            { 1, 1, 2, false, 1, 1, "just under its own header, where it is" },
            { 2, 1, 0, true, 0, -1, "boundary 0: to the top, out of every chapter" },
            { 0, -1, 0, false, 0, -1, "boundary 0 for the first slide" },
            { 0, -1, 2, true, 0, 1, "under a header: that chapter, at its first slide's place" },
            { 3, 3, 2, true, 1, 1, "under a header from below" },
            { 0, -1, 4, true, 2, 1, "under a chapter's last slide" },
            { 0, -1, 6, true, 2, 2, "under an empty chapter's row: into that chapter" },
            { 1, 1, 5, true, 2, 2, "under the empty chapter's header" },
            { 0, -1, 8, true, 3, 3, "the last boundary: the last row's chapter" },
            { 3, 3, 8, false, 3, 3, "the last slide at the last boundary" },
        };

        for (const auto& c : cases)
        {
            const auto drop = RO::dropResult (rows, c.from, c.chapter, c.d);
            // report is false when index and chapter both come out as they were; from, to and
            // chapter are filled in all the same.
            EXPECT_EQ (drop.report, c.report) << c.what;
            EXPECT_EQ (drop.from, c.from) << c.what;
            EXPECT_EQ (drop.to, c.to) << c.what;
            EXPECT_EQ (drop.chapter, c.newChapter) << c.what;
        }

        EXPECT_FALSE (RO::dropResult (rows, 0, -1, -1).report) << "no drop index";

        // A list ending in an empty chapter: the last boundary is that chapter's.
        GM::Show show;
        GM::Test::buildShow (show, 2, { { 4, 0 } });
        const auto endsEmpty = RO::layout (show);
        // The rows are two slides, a header and an empty row, so the last boundary is 4. Slide 0
        // goes behind slide 1 and, with its old place gone, ends at 1 in chapter 4.
        const auto drop = RO::dropResult (endsEmpty, 0, -1, (int) endsEmpty.size());
        EXPECT_TRUE (drop.report);
        EXPECT_EQ (drop.to, 1);
        EXPECT_EQ (drop.chapter, 4);
    }

    TEST (RunningOrder, ChapterDropsCountTheOtherHeadersAbove)
    {
        const auto rows = dropRows();   // H1 at row 1, H2 at row 4, H3 at row 6

        // The result is the number of headers above boundary d, leaving out the dragged chapter's
        // own. Chapter 1 at boundary 4 has just its own header above it, so 0; at 6 the header of
        // chapter 2 counts, so 1. Chapter 3 gives 2 both at its own header and at the end. A d of
        // -1 comes back as -1, so that no drop cannot be taken for place 0.
        struct Case { int chapter, d, expected; const char* what; };
        const Case cases[] = {
            { 1, 1, 0, "at its own header: its present place" },
            { 1, 4, 0, "at the header that follows it: its present place" },
            { 1, 6, 1, "before the third" },
            { 1, 8, 2, "the end" },
            { 3, 1, 0, "the last to the front" },
            { 3, 6, 2, "at its own header" },
            { 3, 8, 2, "the last at the end" },
            { 2, 0, 0, "above everything" },
            { 2, -1, -1, "no drop index" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (RO::chapterDropPlace (rows, c.chapter, c.d), c.expected) << c.what;
    }

    TEST (RunningOrder, ADragPicksUpASlideOrAChapterButNeverAnEmptyRow)
    {
        const auto rows = dropRows();   // S0 | H1 S1 S2 | H2 (empty) | H3 S3

        // r is a row index; slide and chapter are what the drag should hold, and at most one of
        // them is set. A slide inside a chapter leaves chapter at -1, since there it means that a
        // whole chapter is being dragged. Typing a name blocks the headers but not the slides.
        struct Case { int r; bool renaming; int slide, chapter; const char* what; };
        const Case cases[] = {
            { 0, false, 0, -1, "a loose slide" },
            { 2, false, 1, -1, "a slide in a chapter" },
            { 2, true, 1, -1, "a slide while a name is typed" },
            { 1, false, -1, 1, "a header: its chapter" },
            { 1, true, -1, -1, "a header while a name is typed: nothing" },
            { 5, false, -1, -1, "an empty chapter's row" },
            { -1, false, -1, -1, "off the rows" },
            { 8, false, -1, -1, "past the last row" },
        };

        for (const auto& c : cases)
        {
            const auto drag = RO::pickUp (rows, c.r, c.renaming);
            EXPECT_EQ (drag.slide, c.slide) << c.what;
            EXPECT_EQ (drag.chapter, c.chapter) << c.what;
            // No boundary has been chosen at this point. With -1 dropResult() reports nothing and
            // chapterDropPlace() gives -1, so a drag that ends before a boundary is set has no
            // result.
            EXPECT_EQ (drag.drop, -1) << c.what;
        }
    }

    TEST (RunningOrder, ADragNearAnEdgeScrollsTheList)
    {
        // The view is 800 high, the largest scroll is 400 and one step is 24. The upper zone ends
        // 30 below the strip of 104, so 133 scrolls and 134 does not; the lower zone starts past
        // 800 - 30 = 770. The result is held to the range: 10 - 24 gives 0, and 390 + 24 gives
        // 400.
        struct Case { float scroll, y, expected; const char* what; };
        const Case cases[] = {
            { 100, 133, 76, "just under the strip: up" },
            { 100, 134, 100, "lower: still" },
            { 10, 110, 0, "up, no further than the top" },
            { 100, 770, 100, "above the bottom edge: still" },
            { 100, 771, 124, "near the bottom: down" },
            { 390, 790, 400, "down, no further than the largest scroll" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (RO::dragScroll (c.scroll, c.y, 800, 400), c.expected) << c.what;
    }
}
