/*
 * Turns key and menu requests into changes of chapters, picks and the selection. The show is
 * read-only here: each method reads it, works out the target and passes that to the controller,
 * then scrolls the list, switches the side panel or reports on the status line where needed.
 * Stepping and range picking meet in pickWith, which computes the new picks and selection and
 * hands both over in one call.
 */
#include "ui/control/ControlWindow.h"

#include "app/ChapterEdits.h"
#include "app/ChapterMessages.h"

// Chapter and pick edits: the window works out what the keys and menus ask
// for from the show and hands the change to the controller.

namespace GM
{
    namespace
    {
        bool isIn (const std::vector<int>& list, int value)
        {
            return std::find (list.begin(), list.end(), value) != list.end();
        }
    }

    void ControlWindow::addChapter()
    {
        controller.addChapter();        // opens the new chapter
        showChapterSide();
        // The new chapter's id is read from show.openChapter, so the controller must have run
        // first; the rows are laid out again before the rename starts on one of them.
        pictureList.layoutRows();
        pictureList.startRename (show.openChapter);
    }

    // Moves the selected picture alone, whatever else is picked. It trades places inside its
    // chapter while the neighbour belongs there too, and otherwise crosses into the next chapter
    // that way.
    void ControlWindow::movePicked (int delta)
    {
        if (show.openChapter >= 0 || ! validSlide (show.selected))
            return;

        const int s = show.selected;
        const int j = s + delta;
        const int own = show.slides[(size_t) s].chapter;

        if (validSlide (j) && show.slides[(size_t) j].chapter == own)
        {
            controller.moveSlide (s, j);
            controller.edited (true);
        }
        else
        {
            // Index -1 stands for the pictures outside any chapter. From the first chapter, delta
            // -1 gives k = -1 and the picture leaves its chapter; from the last of three, delta 1
            // gives 3 and nothing moves.
            const int k = show.chapterIndex (own) + delta;

            if (k < -1 || k >= (int) show.chapters.size())
                return;

            controller.moveSlideToChapter (s, k == -1 ? -1 : show.chapters[(size_t) k].id);
        }

        pictureList.scrollToShow (show.selected);
    }

    void ControlWindow::step (int delta, bool extend)
    {
        // The stops are taken from the laid-out rows, so the layout must be brought up to date
        // first.
        pictureList.layoutRows();

        struct Stop
        {
            bool chapter;
            int value;
        };

        std::vector<Stop> stops;

        for (const auto& row : pictureList.laidOutRows())
        {
            if (row.kind == ListRow::slideRow)
                stops.push_back ({ false, row.slide });
            else if (row.kind == ListRow::headerRow)
                stops.push_back ({ true, row.chapter });
        }

        if (stops.empty())
            return;

        const bool fromChapter = show.openChapter >= 0;
        const int current = fromChapter ? show.openChapter : show.selected;
        int p = -1;

        for (size_t k = 0; k < stops.size(); ++k)
            if (stops[k].chapter == fromChapter && stops[k].value == current)
            {
                p = (int) k;
                break;
            }

        const int last = (int) stops.size() - 1;
        // Held inside the list: with 10 stops, 8 + 5 ends at 9 and 2 - 5 at 0. With no current
        // stop it goes to the first, whatever the direction.
        int t = (p < 0 || p + delta < 0) ? 0 : std::min (p + delta, last);

        auto toSlide = [this, extend] (int i)
        {
            if (extend)
            {
                pickWith (i, true);
            }
            else
            {
                controller.clearPicks();
                controller.select (i);
            }

            pictureList.scrollToShow (i);
            pictureList.repaint();
        };

        auto toChapter = [this] (int id)
        {
            controller.clearPicks();
            openChapter (id);
            pictureList.scrollToChapter (id);
        };

        if (! stops[(size_t) t].chapter)
        {
            toSlide (stops[(size_t) t].value);
            return;
        }

        if (extend)
        {
            // An extended pick passes over headers to the next picture that way.
            const int dir = delta < 0 ? -1 : 1;

            // With stops header, picture, picture, header, picture, a step of 1 from the third
            // lands on the header at 3 and goes on to the picture at 4.
            for (int k = t; k >= 0 && k <= last; k += dir)
                if (! stops[(size_t) k].chapter)
                {
                    toSlide (stops[(size_t) k].value);
                    return;
                }
        }

        // Reached for a header without extend, or when an extended pick found no picture that way.
        toChapter (stops[(size_t) t].value);
    }

    void ControlWindow::openChapter (int chapterId)
    {
        showChapterSide();
        controller.openChapter (chapterId);
    }

    void ControlWindow::showChapterSide()
    {
        side.setTab ("titles");

        // Other pages, such as the music page, stay open.
        if (side.page() == "logo" || side.page() == "gallery")
            side.setPage ({});
    }

    void ControlWindow::pickWith (int i, bool extend)
    {
        if (! validSlide (i))
            return;

        auto picked = show.picked;
        int selected = show.selected;

        if (extend && validSlide (show.selected) && show.openChapter < 0)
        {
            // The first pick is the fixed end of the range and is put back in front, so later
            // extensions start from it too. From 3, extending to 5 gives {3, 4, 5}; then extending
            // to 1 gives {3, 1, 2}.
            const int anchor = picked.empty() ? show.selected : picked.front();
            picked.clear();
            picked.push_back (anchor);

            for (int k = std::min (anchor, i); k <= std::max (anchor, i); ++k)
                if (k != anchor)
                    picked.push_back (k);

            selected = i;
        }
        else
        {
            // The selected picture counts as picked when the list is empty: with 2 selected,
            // adding 5 gives {2, 5}.
            if (picked.empty() && validSlide (show.selected) && show.openChapter < 0)
                picked.push_back (show.selected);

            if (! isIn (picked, i))
            {
                picked.push_back (i);
                selected = i;
            }
            else if (picked.size() > 1)
            {
                picked.erase (std::find (picked.begin(), picked.end(), i));

                if (i == selected)
                    selected = picked.back();
            }
        }

        controller.setPicks (picked, selected);
    }

    void ControlWindow::pickAll()
    {
        if (side.page() == "music")
            return;

        std::vector<int> all;

        for (int i = 0; i < (int) show.slides.size(); ++i)
            all.push_back (i);

        controller.setPicks (all, show.selected);
    }

    void ControlWindow::removeTemplate (int chapterId, int slide)
    {
        if (lookToClear (show, chapterId, slide) == nullptr)
            return;

        controller.removeTemplate (chapterId, slide);
        say (templateRemovedMessage());
    }

    void ControlWindow::deleteChapter()
    {
        deleteChapter (show.openChapter);
    }

    void ControlWindow::deleteChapter (int chapterId)
    {
        if (show.chapterIndex (chapterId) < 0)
            return;

        // The label and the count are taken before the deletion, while the chapter and its
        // pictures' links to it can still be looked up.
        const auto label = show.chapterLabel (chapterId);
        const auto n = std::count_if (show.slides.begin(), show.slides.end(),
                                      [chapterId] (const Slide& slide) { return slide.chapter == chapterId; });

        controller.deleteChapter (chapterId);
        say (chapterRemovedKeepingPicturesMessage (label, (int) n));
    }
}
