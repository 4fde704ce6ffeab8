#include "app/SlideEdits.h"
#include "showfile/ImportPlace.h"

#include <algorithm>

namespace GM
{
    namespace
    {
        bool isSlide (const std::vector<Slide>& slides, int i)
        {
            return i >= 0 && i < (int) slides.size();
        }
    }

    AppCore::Snapshot snapshotOf (const Show& show)
    {
        AppCore::Snapshot s;
        s.slides = show.slides;
        s.chapters = show.chapters;
        s.nextChapterId = show.nextChapterId;
        s.selected = show.selected;
        s.onAir = show.onAir;
        s.openChapter = show.openChapter;
        return s;
    }

    bool tvPictureChanges (const Show& show, const AppCore::Snapshot& snapshot)
    {
        const auto target = std::max (snapshot.onAir, 0);

        if (! isSlide (show.slides, show.onAir)
            || snapshot.onAir >= (int) snapshot.slides.size()
            || ! isSlide (snapshot.slides, target))
            return true;

        // juce::Image compares the pixel data it shares, not the pixels.
        const auto& now = show.slides[(size_t) show.onAir];
        const auto& then = snapshot.slides[(size_t) target];
        return now.picture != then.picture || now.source != then.source;
    }

    void applySnapshot (Show& show, const AppCore::Snapshot& snapshot)
    {
        show.slides = snapshot.slides;
        show.chapters = snapshot.chapters;
        show.nextChapterId = snapshot.nextChapterId;

        const auto n = (int) show.slides.size();
        show.selected = clampToSlides (snapshot.selected, n);
        show.onAir = clampToSlides (snapshot.onAir, n);
        show.openChapter = snapshot.openChapter >= 0 && show.chapterIndex (snapshot.openChapter) >= 0
                               ? snapshot.openChapter : -1;
        show.picked.clear();
        show.normalize();
    }

    int clampToSlides (int index, int count)
    {
        return juce::jlimit (0, std::max (count - 1, 0), index);
    }

    int indexAfterMove (int i, int from, int to)
    {
        if (i == from)
            return to;
        if (from < i && i <= to)
            return i - 1;
        if (to <= i && i < from)
            return i + 1;
        return i;
    }

    bool moveSlideIn (Show& show, int from, int to)
    {
        const auto n = (int) show.slides.size();

        if (from < 0 || to < 0 || from >= n || to >= n || from == to)
            return false;

        auto moving = show.slides[(size_t) from];
        show.slides.erase (show.slides.begin() + from);
        show.slides.insert (show.slides.begin() + to, std::move (moving));

        show.onAir = indexAfterMove (show.onAir, from, to);
        show.selected = indexAfterMove (show.selected, from, to);
        show.picked.clear();
        return true;
    }

    Removal removeSlidesFrom (Show& show, std::vector<int> indexes)
    {
        Removal removal;
        removal.onAirBefore = show.onAir;

        std::sort (indexes.begin(), indexes.end(), std::greater<int>());

        for (auto e : indexes)
        {
            if (! isSlide (show.slides, e))
                continue;

            if (e == show.onAir)
                removal.onAirRemoved = true;

            show.slides.erase (show.slides.begin() + e);
            removal.removed.push_back (e);

            if (e < show.onAir)
                --show.onAir;
            if (e < show.selected)
                --show.selected;
        }

        std::reverse (removal.removed.begin(), removal.removed.end());

        const auto n = (int) show.slides.size();
        show.onAir = clampToSlides (show.onAir, n);
        show.selected = clampToSlides (show.selected, n);
        show.picked.clear();
        return removal;
    }

    int indexAfterRemoval (int i, const std::vector<int>& removedAscending)
    {
        if (std::binary_search (removedAscending.begin(), removedAscending.end(), i))
            return -1;

        const auto below = std::lower_bound (removedAscending.begin(), removedAscending.end(), i)
                           - removedAscending.begin();
        return i - (int) below;
    }

    bool onAirChanged (const Show& show, const Removal& removal)
    {
        if (removal.onAirRemoved || removal.onAirBefore < 0)
            return true;

        // An on-air index that named no slide before names another one now,
        // or still none: either way there is no same slide to keep.
        const auto countBefore = (int) (show.slides.size() + removal.removed.size());

        if (removal.onAirBefore >= countBefore)
            return true;

        return indexAfterRemoval (removal.onAirBefore, removal.removed) != show.onAir;
    }

    int pasteChapter (const Show& show)
    {
        if (show.openChapter >= 0 && show.chapterIndex (show.openChapter) >= 0)
            return show.openChapter;

        if (isSlide (show.slides, show.selected))
            return show.slides[(size_t) show.selected].chapter;

        return show.chapters.empty() ? -1 : show.chapters.back().id;
    }

    int pastePosition (const Show& show, int chapter)
    {
        // Slides stand grouped in chapter order, so this is the end of the
        // chapter's block; a chapter that does not exist counts as "none".
        auto position = insertionIndex (show, chapter);

        if (show.openChapter < 0 && isSlide (show.slides, show.selected)
            && show.slides[(size_t) show.selected].chapter == chapter)
        {
            const auto picked = show.pickedSlides();

            if (! picked.empty())
                position = picked.back() + 1;
        }

        return position;
    }

    std::vector<int> insertSlides (Show& show, const std::vector<Slide>& slides)
    {
        std::vector<int> added;

        if (slides.empty())
            return added;

        const auto chapter = pasteChapter (show);
        auto position = pastePosition (show, chapter);

        for (const auto& original : slides)
        {
            auto copy = original;
            copy.chapter = chapter;

            const auto hadSlides = ! show.slides.empty();
            position = juce::jlimit (0, (int) show.slides.size(), position);
            show.slides.insert (show.slides.begin() + position, std::move (copy));

            if (hadSlides)
            {
                if (show.onAir >= position)
                    ++show.onAir;
                if (show.selected >= position)
                    ++show.selected;
            }
            else
            {
                show.onAir = 0;
                show.selected = 0;
            }

            added.push_back (position);
            ++position;
        }

        show.openChapter = -1;
        show.selected = added.back();
        show.picked = added;
        return added;
    }

    int indexAfterInsert (int i, int at, int count)
    {
        return i >= at ? i + count : i;
    }
}
