/*
 * Turns presses, drags and the wheel on the running order into callbacks, leaving the show itself
 * untouched. mouseDown clears the drag and menu state, mouseDrag may pick up a row and keeps its
 * drop place current, and mouseUp ends in one of three ways: a swallowed menu release, a reported
 * move, or a click. All of them find rows through the last layout and the current scroll.
 */
#include "ui/control/PictureList.h"

#include "ui/control/ListCards.h"

#include <algorithm>

// The running order's mouse: the menu press, picking up and dropping a slide
// or a chapter (the drag state), clicks and the wheel. What each means comes
// from RunningOrder's rules; this file reads the event and reports.

namespace GM
{
    using namespace ListCards;

    void PictureList::mouseDown (const juce::MouseEvent& e)
    {
        drag = {};
        menuOpen = false;

        // A press outside the editor commits the name, and does so before the row lookup below,
        // which then uses the rows as they stand after the rename was reported.
        if (renaming >= 0 && ! nameEditor.getBounds().contains (e.getPosition()))
            finishRename();

        if (! e.mods.isPopupMenu())
            return;

        // A menu press is never a click or a drag, wherever it lands: its release is swallowed.
        menuOpen = true;

        if (e.position.y < strip)
            return;

        const int r = rowAt (e.position.y);
        if (r < 0)
            return;

        const auto& row = rows[(size_t) r];
        if (row.kind == Row::slideRow)
        {
            if (onSlideMenu)
                onSlideMenu (row.slide);
        }
        else if (onChapterMenu)
        {
            // Header rows and empty rows both open the menu of their chapter.
            onChapterMenu (row.chapter);
        }
    }

    void PictureList::mouseDrag (const juce::MouseEvent& e)
    {
        // Over the strip a drag pauses: the last drop place stays and the list does not scroll.
        if (menuOpen || e.position.y < strip)
            return;

        // Movement under 8 pixels leaves the press a click. The distance is the current one, so
        // coming back near the start stops the updates but does not let go of a picked-up row.
        if (e.getDistanceFromDragStart() < 8)
            return;

        if (drag.slide < 0 && drag.chapter < 0)
        {
            // Only a press on the rows picks something up, never one on the strip
            // over rows scrolled out of sight.
            if (e.mouseDownPosition.y < strip)
                return;

            // The row is looked up where the button went down, not where the pointer is by now. If
            // nothing can be picked up, the drag stays empty and the release still counts as a
            // click.
            const auto picked = RunningOrder::pickUp (rows, rowAt ((float) juce::roundToInt (e.mouseDownPosition.y)),
                                                      renaming >= 0);
            if (picked.slide < 0 && picked.chapter < 0)
                return;

            drag.slide = picked.slide;
            drag.chapter = picked.chapter;
        }

        // From component to list coordinates: 40 below the strip with a scroll of 200 is 240 in
        // the list.
        const float p = e.position.y - strip + scroll;
        drag.drop = drag.chapter >= 0 ? RunningOrder::chapterDropIndex (rows, p)
                                     : RunningOrder::slideDropIndex (rows, p);

        scroll = RunningOrder::dragScroll (scroll, e.position.y, (float) getHeight(), largestScroll());

        // The editor lies over a header row, so it has to follow each change of scroll.
        placeEditor();
        repaint();
    }

    void PictureList::mouseUp (const juce::MouseEvent& e)
    {
        if (menuOpen)
        {
            menuOpen = false;
            return;
        }

        if (drag.chapter >= 0)
        {
            // The drag is copied and cleared before the callback, so a refresh or paint it causes
            // finds no drag in progress.
            const int id = drag.chapter, d = drag.drop;
            drag.drop = drag.chapter = -1;

            if (d >= 0 && onMoveChapter)
                onMoveChapter (id, RunningOrder::chapterDropPlace (rows, id, d));
            repaint();
            return;
        }

        if (drag.slide >= 0)
        {
            const int from = drag.slide, d = drag.drop;
            drag.slide = drag.drop = -1;

            // The show may have lost slides during the drag, so the index is checked again before
            // it is used.
            if (d >= 0 && from < (int) show.slides.size())
            {
                const auto drop = RunningOrder::dropResult (rows, from, show.slides[(size_t) from].chapter, d);
                if (drop.report && onMoveSlides)
                    onMoveSlides (drop.from, drop.to, drop.chapter);
            }
            repaint();
            return;
        }

        click (e);
    }

    // Gathers the facts of the click into a RunningOrder::Click, lets clickAction choose, and then
    // only runs the matching callback.
    void PictureList::click (const juce::MouseEvent& e)
    {
        if (e.position.y < strip)
            return;

        const int r = rowAt (e.position.y);
        if (r < 0)
            return;

        // A copy, so that nothing here points into rows when a callback leads to a new layout.
        const auto row = rows[(size_t) r];
        const float top = rowTop (row);
        const float w = (float) getWidth();

        RunningOrder::Click c;
        c.kind = row.kind;
        c.previewMode = show.previewMode;
        c.live = show.live;
        c.shift = e.mods.isShiftDown();
        c.alt = e.mods.isAltDown();
        c.command = e.mods.isCommandDown();
        c.doubleClick = e.getNumberOfClicks() >= 2;
        c.pickWired = onPick != nullptr;

        if (row.kind == Row::slideRow)
        {
            const float indent = row.chapter >= 0 ? 16.0f : 0.0f;
            // The indent moves the left edge only: in a list 400 wide the card runs from 12 or 28
            // to 386 either way, which keeps the title switches in line.
            const juce::Rectangle<float> card (12 + indent, top, w - 26 - indent, 96);
            c.onAir = row.slide == show.onAir;
            // The switch's width depends on its wording, so its state is needed to find it; 3
            // extra pixels on each side make it easier to hit.
            c.inTitleSwitch = slideTitleRect (card, show.titleShown (row.slide)).expanded (3).contains (e.position);
        }
        else
        {
            c.chapterExists = chapterById (show, row.chapter) != nullptr;
            if (row.kind == Row::headerRow && c.chapterExists)
            {
                const juce::Rectangle<float> card (12, top + 6, w - 26, 96);
                // The switches stand 8 apart, so even with 3 added to each their areas do not
                // overlap.
                if (switchRect (card, 0).expanded (3).contains (e.position))
                    c.inChapterSwitch = 0;
                else if (switchRect (card, 1).expanded (3).contains (e.position))
                    c.inChapterSwitch = 1;
            }
        }

        using A = RunningOrder::Action;
        const int i = row.slide, id = row.chapter;

        switch (RunningOrder::clickAction (c))
        {
            case A::select:                 if (onSelect) onSelect (i); break;
            case A::activate:               if (onActivate) onActivate (i); break;
            case A::pick:                   if (onPick) onPick (i, e.mods); break;
            case A::titleSwitch:            if (onSlideTitleSwitch) onSlideTitleSwitch (i); break;
            case A::chapterSwitchAll:       if (onChapterSwitch) onChapterSwitch (id, 0); break;
            case A::chapterSwitchByPicture: if (onChapterSwitch) onChapterSwitch (id, 1); break;
            case A::chapter:                if (onChapter) onChapter (id); break;
            case A::chapterAndRename:
                // The chapter is reported first, so whatever the callback does to the list is done
                // before the editor opens.
                if (onChapter)
                    onChapter (id);
                startRename (id);
                break;
            case A::nothing:
                break;
        }
    }

    void PictureList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
    {
        // A positive deltaY moves towards the top: 0.1 takes 30 off the scroll, which is then held
        // between 0 and the largest scroll.
        scroll -= 300 * wheel.deltaY;
        scroll = scroll < 0 ? 0.0f : std::min (scroll, largestScroll());
        placeEditor();
        repaint();
    }
}
