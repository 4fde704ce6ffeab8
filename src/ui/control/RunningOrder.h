#pragma once

#include "show/Show.h"

#include <vector>

// The decisions of the running order that need no component: which rows the
// show gives, how far the list may scroll, what a click means and where a
// dragged slide or chapter lands. The view (PictureList) paints and reports;
// these functions say what.

namespace GM
{
    /** One laid-out row of the running order. */
    struct ListRow
    {
        enum Kind : int
        {
            slideRow = 0,
            headerRow = 1,
            emptyRow = 2
        };

        int kind = slideRow;
        int slide = -1;     // slide row: its slide; header: the chapter's first slide or -1; empty row: -1
        int chapter = -1;   // the chapter this row belongs to (-1 for a loose slide)
        float y = 0;        // top in list coordinates, the first row at 0
        float h = 0;        // 104, 108 or 64
    };

    namespace RunningOrder
    {
        constexpr float strip = 104;        // the fixed strip above the rows
        constexpr float slideHeight = 104;
        constexpr float headerHeight = 108;
        constexpr float emptyHeight = 64;

        /** The rows for the show: the slides without a chapter, then each chapter's
            header and its slides (or one empty row). A slide whose chapter is not in
            the list is left out. */
        std::vector<ListRow> layout (const Show& show);

        /** The bottom of the last row cut to a whole number; 0 without rows. */
        float bottom (const std::vector<ListRow>& rows);

        /** How far the rows may scroll in a list this high: at most until the
            last row's end sits 10 pixels over the bottom edge. */
        float largestScroll (const std::vector<ListRow>& rows, float height);

        /** The scroll that brings a row (top y, height h) into a view of the given
            visible height, moving as little as possible, held within 0..largest. */
        float scrollToBring (float scroll, float y, float h, float visible, float largest);

        /** Which row covers listY (the first such), or -1 when none does. */
        int rowAt (const std::vector<ListRow>& rows, float listY);

        /** The slide that comes after the one on air: onAir + 1, or the first when
            the show loops; -1 when there is none. */
        int nextSlide (const Show& show);

        //==============================================================================
        /** Everything a release on a row depends on. */
        struct Click
        {
            int kind = ListRow::slideRow;
            bool previewMode = false;
            bool live = false;
            bool onAir = false;         // the slide clicked is the one on air
            bool shift = false;
            bool alt = false;
            bool command = false;       // CTRL on this system
            bool doubleClick = false;   // the button went up at the end of a double (or triple...) click
            bool pickWired = true;      // the pick callback is set
            bool inTitleSwitch = false; // the release lies on the slide's title switch (grown by 3)
            bool chapterExists = true;  // header or empty row: its chapter is in the list
            int inChapterSwitch = -1;   // header row: 0 ALL TITLES, 1 BY PICTURE, -1 neither (grown by 3)
        };

        enum class Action
        {
            nothing,
            select,
            activate,
            pick,
            titleSwitch,
            chapterSwitchAll,
            chapterSwitchByPicture,
            chapter,            // the chapter opened
            chapterAndRename    // the chapter opened, then its name editor
        };

        /** What a click means, by preview mode, live, the modifier keys and the click count. */
        Action clickAction (const Click& click);

        //==============================================================================
        /** The row boundary nearest to the list position for a dragged slide:
            0 above the first row up to the row count below the last; of two
            equally near, the lower. 0 without rows. */
        int slideDropIndex (const std::vector<ListRow>& rows, float listY);

        /** The landing place nearest to the list position for a dragged chapter:
            a header row's index (before that header) or the row count (the end). */
        int chapterDropIndex (const std::vector<ListRow>& rows, float listY);

        /** A dropped slide's move; report false when it changes neither its place
            nor its chapter. */
        struct SlideDrop
        {
            bool report = false;
            int from = -1;
            int to = -1;
            int chapter = -1;
        };

        /** The move of slide `from` (now in chapter `currentChapter`) dropped on
            boundary `dropIndex`; nothing to report for a negative index. */
        SlideDrop dropResult (const std::vector<ListRow>& rows, int from, int currentChapter, int dropIndex);

        /** What a drag carries: a slide or a chapter (the other -1), and the
            boundary or header it lands on (-1 until it has moved). */
        struct Drag
        {
            int slide = -1;
            int chapter = -1;
            int drop = -1;
        };

        /** What a drag that starts on row r picks up: a slide row's slide, or a
            header's chapter unless a chapter name is being typed; nothing on an
            empty row or off the rows. */
        Drag pickUp (const std::vector<ListRow>& rows, int r, bool renaming);

        /** The scroll after a drag moved to y (the list's own coordinates, the
            list this high): 24 up near the strip, 24 down near the bottom. */
        float dragScroll (float scroll, float y, float height, float largest);

        /** The place in the chapter list that a chapter dropped on `dropIndex`
            takes once it is taken out of the list; -1 for a negative index. */
        int chapterDropPlace (const std::vector<ListRow>& rows, int chapterId, int dropIndex);
    }
}
