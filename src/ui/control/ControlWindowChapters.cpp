#include "ui/control/ControlWindow.h"

// Chapter and pick edits that the window carries out by calling Show directly;
// the only controller calls they make are remember, edited, moveSlide and select.

namespace GM
{
    namespace
    {
        bool isIn (const std::vector<int>& list, int value)
        {
            return std::find (list.begin(), list.end(), value) != list.end();
        }

        int chapterPlace (const Show& show, int chapterId)
        {
            for (size_t k = 0; k < show.chapters.size(); ++k)
                if (show.chapters[k].id == chapterId)
                    return (int) k;

            return -1;
        }
    }

    void ControlWindow::addChapter()
    {
        controller.remember();

        const int s = show.selected;
        const bool valid = validSlide (s);
        const int own = valid ? show.slides[(size_t) s].chapter : -1;
        const bool firstOfChapter = valid && own != -1 && ! (s > 0 && show.slides[(size_t) s - 1].chapter == own);
        int newId = -1;

        if (show.openChapter >= 0)
        {
            newId = show.addChapterAfter (show.openChapter);
        }
        else if (valid && show.picked.empty() && ! firstOfChapter)
        {
            // Split: the slide and the rest of its run go into a new chapter.
            Chapter chapter;
            chapter.id = show.nextChapterId++;
            const int place = chapterPlace (show, own);

            if (place >= 0)
            {
                chapter.title = show.chapters[(size_t) place].title;
                chapter.title.words.clear();
            }

            newId = chapter.id;
            show.chapters.insert (show.chapters.begin() + (place >= 0 ? place + 1 : 0), chapter);

            for (size_t i = (size_t) s; i < show.slides.size() && show.slides[i].chapter == own; ++i)
                show.slides[i].chapter = newId;

            show.normalize();
        }
        else if (valid && show.picked.empty())
        {
            newId = show.addChapterAfter (own);
        }
        else if (valid && own != -1)
        {
            newId = show.addChapterAfter (own);
        }
        else
        {
            newId = show.addChapterAfter (show.chapters.empty() ? -1 : show.chapters.back().id);
        }

        show.picked.clear();
        openChapter (newId);
        controller.edited (true);
        pictureList.layoutRows();
        pictureList.startRename (newId);
    }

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
        }
        else
        {
            const int k = chapterPlace (show, own) + delta;

            if (k < -1 || k >= (int) show.chapters.size())
                return;

            controller.remember();
            show.slides[(size_t) s].chapter = k == -1 ? -1 : show.chapters[(size_t) k].id;
            show.picked.clear();
            show.normalize();
        }

        controller.edited (true);
        pictureList.scrollToShow (show.selected);
    }

    void ControlWindow::step (int delta, bool extend)
    {
        pictureList.layoutRows();

        struct Stop
        {
            bool chapter;
            int value;
        };

        std::vector<Stop> stops;

        for (const auto& row : pictureList.rows)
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
        int t = (p < 0 || p + delta < 0) ? 0 : std::min (p + delta, last);

        auto toSlide = [this, extend] (int i)
        {
            if (extend)
            {
                pickWith (i, true);
            }
            else
            {
                show.picked.clear();
                controller.select (i);
            }

            pictureList.scrollToShow (i);
            pictureList.repaint();
        };

        auto toChapter = [this] (int id)
        {
            show.picked.clear();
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

            for (int k = t; k >= 0 && k <= last; k += dir)
                if (! stops[(size_t) k].chapter)
                {
                    toSlide (stops[(size_t) k].value);
                    return;
                }
        }

        toChapter (stops[(size_t) t].value);
    }

    void ControlWindow::openChapter (int chapterId)
    {
        show.openChapter = chapterId;
        side.tab = "titles";

        if (side.page == "logo" || side.page == "gallery")
            side.page = {};

        show.sendChangeMessage();
    }

    void ControlWindow::pickWith (int i, bool extend)
    {
        if (! validSlide (i))
            return;

        auto& picked = show.picked;

        if (extend && validSlide (show.selected) && show.openChapter < 0)
        {
            const int anchor = picked.empty() ? show.selected : picked.front();
            picked.clear();
            picked.push_back (anchor);

            for (int k = std::min (anchor, i); k <= std::max (anchor, i); ++k)
                if (k != anchor)
                    picked.push_back (k);

            show.selected = i;
        }
        else
        {
            if (picked.empty() && validSlide (show.selected) && show.openChapter < 0)
                picked.push_back (show.selected);

            if (! isIn (picked, i))
            {
                picked.push_back (i);
                show.selected = i;
            }
            else if (picked.size() > 1)
            {
                picked.erase (std::find (picked.begin(), picked.end(), i));

                if (i == show.selected)
                    show.selected = picked.back();
            }
        }

        show.openChapter = -1;
        show.sendChangeMessage();
    }

    void ControlWindow::pickAll()
    {
        if (side.page == "music")
            return;

        show.picked.clear();

        for (int i = 0; i < (int) show.slides.size(); ++i)
            show.picked.push_back (i);

        show.openChapter = -1;
        show.sendChangeMessage();
    }

    void ControlWindow::removeTemplate (TextLook* look, int chapterId, int slide)
    {
        if (look == nullptr)
            return;

        controller.remember();
        look->isTemplate = false;

        if (auto* chapter = chapterWithId (chapterId))
        {
            chapter->on = false;
            chapter->byPicture = false;
        }

        if (validSlide (slide))
        {
            auto& target = show.slides[(size_t) slide];

            if (target.titleMode == 2)
                target.titleMode = 0;

            if (auto* chapter = chapterWithId (target.chapter); chapter != nullptr && ! chapter->byPicture)
            {
                // Each picture keeps what it showed; only this one goes dark.
                for (auto& other : show.slides)
                    if (other.chapter == chapter->id)
                        other.titleVis = chapter->on ? 1 : 2;

                chapter->on = false;
                chapter->byPicture = true;
            }

            target.titleVis = 2;
        }

        say ("TEMPLATE REMOVED - TITLE OFF");
        controller.edited (true);
    }

    void ControlWindow::deleteChapter()
    {
        const int id = show.openChapter;

        if (id < 0)
            return;

        controller.remember();
        const auto label = show.chapterLabel (id);
        int n = 0;

        for (const auto& slide : show.slides)
            if (slide.chapter == id)
                ++n;

        show.deleteChapter (id);
        show.openChapter = -1;
        say (label + " REMOVED" + (n > 0 ? " - ITS PICTURES STAY" : ""));
        controller.edited (true);
    }
}
