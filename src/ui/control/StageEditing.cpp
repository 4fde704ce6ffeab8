/*
 * Turns mouse events on the stage into selecting, moving, sizing, seeking and text editing. A
 * press settles one mode for the whole gesture (menu click, scrub, move as dragMode 1, size as
 * dragMode 2, or nothing) and stores the values it starts from. Drag events work from those stored
 * values, and the release ends a move or size and reports it through onEdited. The arithmetic of
 * hits and drags lies in the StageEdits functions, while new logo and title values leave through
 * callbacks, each tested before its call.
 */
#include "ui/control/Stage.h"

#include "show/ChapterLookup.h"
#include "show/Logo.h"
#include "show/Tables.h"
#include "ui/control/StageEdits.h"
#include "ui/control/StageText.h"

namespace GM
{
    juce::String Stage::itemAt (juce::Point<float> p) const
    {
        return stageItemAt (logoRect, titleRect, p);
    }

    void Stage::selectItem (const juce::String& item)
    {
        selectedItem = item;
        repaint();
    }

    //==============================================================================
    void Stage::mouseMove (const juce::MouseEvent& e)
    {
        const auto item = itemAt (e.position);
        const auto selectedRect = selectedItem == "title" ? titleRect : selectedItem == "logo" ? logoRect : juce::Rectangle<float>();

        // The handle is asked first, as it reaches 15 beyond the item's corner, where itemAt() may
        // find nothing or the other item.
        if (selectedItem.isNotEmpty() && ! selectedRect.isEmpty() && inSizeHandle (selectedRect, e.position))
            setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
        else if (item.isNotEmpty())
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        else
            setMouseCursor (juce::MouseCursor::NormalCursor);

        // Repaints only when the hovered item changes, not on each mouse move; the dashed mark and
        // the counter line both depend on hover.
        if (item != hover)
        {
            hover = item;
            repaint();
        }
    }

    void Stage::mouseExit (const juce::MouseEvent&)
    {
        if (hover.isNotEmpty())
        {
            hover.clear();
            repaint();
        }
    }

    void Stage::seekAt (float x)
    {
        const auto geo = geometry();
        const int s = shown();
        double length = 0;

        if (validSlide (show, s) && show.slides[(size_t) s].video)
            length = show.slides[(size_t) s].videoLength;

        // The bar starts at x = 24 and is geo.a long. With geo.a = 952, x = 500 gives (500 - 24) /
        // 952 = 0.5, so a 60 second video is sought to 30. Positions beyond either end are held at
        // 0 or 1.
        const float f = geo.a > 0 ? juce::jlimit (0.0f, 1.0f, (x - 24) / geo.a) : 0.0f;

        if (onVideoSeek)
            onVideoSeek (f * length);
    }

    void Stage::mouseDown (const juce::MouseEvent& e)
    {
        const auto p = e.position;
        const auto geo = geometry();
        const auto picture = geo.picture();

        // Cleared before any early return, so a press that starts nothing cannot leave the last
        // gesture's mode to mouseDrag(). Scrubbing depends on this, as mouseUp() does not clear
        // it.
        dragMode = 0;
        scrubbing = false;
        menuClick = false;
        titleRemembered = false;

        // Menus open on the right button only: a Ctrl-click is the command-click.
        if (e.mods.isRightButtonDown() && ! empty && picture.contains (p))
        {
            menuClick = true;

            if (onItemMenu)
                onItemMenu (itemAt (p));

            return;
        }

        if (empty)
            return;

        const int s = shown();

        // The band that takes a seek is 24 high around the middle of the bar at geo.c + 77, much
        // taller than the 6 that are drawn. It begins 1 below the picture's bottom edge, so it
        // never competes with a press on the picture.
        if (validSlide (show, s) && show.slides[(size_t) s].video
            && p.x >= 24 && p.x < std::max (geo.a, 0.0f) + 24 && p.y >= geo.c + 65 && p.y < geo.c + 89)
        {
            scrubbing = true;
            seekAt (p.x);
            return;
        }

        if (! picture.contains (p))
            return;

        const auto selectedRect = selectedItem == "title" ? titleRect : selectedItem == "logo" ? logoRect : juce::Rectangle<float>();

        // A press on the handle keeps the selection and starts sizing; only when it misses is the
        // selection taken anew from itemAt().
        if (selectedItem.isNotEmpty() && ! selectedRect.isEmpty() && inSizeHandle (selectedRect, p))
        {
            dragMode = 2;
        }
        else
        {
            const auto before = selectedItem;
            selectedItem = itemAt (p);
            dragMode = selectedItem.isNotEmpty() ? 1 : 0;

            // Said only when the title becomes selected, not on later presses on it, and only if
            // its words come from a chapter that exists.
            if (selectedItem == "title" && before != "title" && onSay && validSlide (show, s))
            {
                const auto& slide = show.slides[(size_t) s];
                const bool usesChapter = slide.titleMode != 1;
                const bool chapterExists = chapterById (show, slide.chapter) != nullptr;

                if (usesChapter && chapterExists)
                    onSay (show.chapterLabel (slide.chapter) + " TITLE - CHANGES SHOW ON EVERY PICTURE OF THE "
                           + (show.scenes ? "SCENE" : "CHAPTER"));
            }
        }

        // Drags are measured from the press, not from the last event, so limits applied on the way
        // do not add up: dragging back to the start gives the start values again.
        dragStart = p;
        startRect = selectedItem == "title" ? titleRect : selectedItem == "logo" ? logoRect : juce::Rectangle<float>();

        if (selectedItem == "title")
        {
            if (auto* l = look())
            {
                startOffX = l->offX;
                startOffY = l->offY;
                startSize = l->size;
            }
        }
        else if (selectedItem == "logo")
        {
            startLogo = show.logo;
        }

        // No snapshot here: a title drag takes one on its first movement (a
        // plain click must not clear the redo history), and the logo is not
        // part of the undo state at all.
        repaint();
    }

    void Stage::mouseDrag (const juce::MouseEvent& e)
    {
        // Once a scrub has begun it follows x alone, even when the pointer leaves the bar.
        if (scrubbing)
        {
            seekAt (e.position.x);
            return;
        }

        if (dragMode == 0 || selectedItem.isEmpty())
            return;

        const auto geo = geometry();
        const auto d = e.position - dragStart;

        if (selectedItem == "logo")
        {
            // dragLogo() changes a copy and the callback receives the result. The rectangle is
            // then read back from show.logo, so the mark shows what is stored there.
            auto moved = show.logo;
            dragLogo (moved, startLogo, startRect, dragMode == 2, d, geo.a, geo.c);

            if (onLogoPlaced)
                onLogoPlaced (moved.pos, moved.x, moved.y, moved.size);

            logoRect = GM::logoRect (show.logo, geo.picture());
            repaint();
            return;
        }

        if (selectedItem == "title")
        {
            auto* l = look();

            if (l == nullptr)
                return;

            // Runs once per gesture and before onTitlePlaced, so that what is remembered is the
            // title before the drag. Sizing comes through here too.
            if (! titleRemembered && d != juce::Point<float>())
            {
                titleRemembered = true;

                if (onRemember)
                    onRemember();
            }

            if (dragMode == 1)
            {
                const auto off = movedTitleOffsets (startOffX, startOffY, d, geo.a, geo.c);

                if (onTitlePlaced)
                    onTitlePlaced (shown(), off.x, off.y, l->size);

                // A move only shifts the rectangle it had at the press; measure() waits for the
                // release. Sizing changes the drawn extent, so that branch measures at each step.
                titleRect = startRect + d;
                syncTemplate();
            }
            else
            {
                if (onTitlePlaced)
                    onTitlePlaced (shown(), l->offX, l->offY, sizedTitle (startSize, startRect.getWidth(), d.x));

                measure();
                syncTemplate();
            }
        }

        repaint();
    }

    void Stage::mouseUp (const juce::MouseEvent&)
    {
        if (menuClick)
        {
            menuClick = false;
            return;
        }

        // A plain click on an item also arrives here with dragMode 1, so onEdited is called even
        // if nothing moved.
        if (dragMode > 0)
        {
            dragMode = 0;
            measure();

            if (onEdited)
                onEdited (true);
        }
    }

    void Stage::mouseDoubleClick (const juce::MouseEvent& e)
    {
        const auto p = e.position;

        if (e.mods.isRightButtonDown() || empty || ! geometry().picture().contains (p))
            return;

        const auto item = itemAt (p);

        if (item == "title")
        {
            openTitleWords();
            return;
        }

        // A double-click on the logo does nothing; what follows is for an empty spot of the
        // picture.
        if (item.isNotEmpty() || ! shownValid())
            return;

        const auto& slide = show.slides[(size_t) shown()];
        const auto& layouts = templates();
        // The first template stands in when no id matches the slide's layout. With no templates at
        // all, layout stays null and only the title words can open.
        const Template* layout = layouts.empty() ? nullptr : &layouts.front();
        for (const auto& t : layouts)
            if (t.id == slide.layout)
                layout = &t;

        if (layout != nullptr && (layout->title || layout->subtitle))
            openLayoutWords();
        else if (look() != nullptr)
            openTitleWords();
    }
}
