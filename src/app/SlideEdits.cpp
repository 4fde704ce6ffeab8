/*
 * Edits a show's slide vector in place and brings its indexes along. Moves, removals and
 * insertions change the vector first, then pass followOrderChange an OrderChange built from the
 * slide count before the edit, and set or clear the picks last. The Removal that removeSlidesFrom
 * returns goes to onAirChanged together with the show as it stands after that removal.
 * insertSlides gets its chapter from pasteChapter and its place from pastePosition before it
 * inserts anything. Snapshots copy the state out whole and put it back with its indexes clamped.
 */
#include "app/SlideEdits.h"
#include "show/SlideIndexes.h"
#include "showfile/ImportPlace.h"

#include <algorithm>
#include <limits>

namespace GM
{
    namespace
    {
        bool isSlide (const std::vector<Slide>& slides, int i)
        {
            return i >= 0 && i < (int) slides.size();
        }
    }

    Snapshot snapshotOf (const Show& show)
    {
        // The picks are not copied: they are indexes into the current order, and applySnapshot
        // clears them.
        Snapshot s;
        s.slides = show.slides;
        s.chapters = show.chapters;
        s.nextChapterId = show.nextChapterId;
        s.selected = show.selected;
        s.onAir = show.onAir;
        s.openChapter = show.openChapter;
        return s;
    }

    bool tvPictureChanges (const Show& show, const Snapshot& snapshot)
    {
        // A negative on-air index is compared as slide 0, because applySnapshot would clamp it
        // there.
        const auto target = std::max (snapshot.onAir, 0);

        if (! isSlide (show.slides, show.onAir)
            || snapshot.onAir >= (int) snapshot.slides.size()
            || ! isSlide (snapshot.slides, target))
            return true;

        // juce::Image compares the pixel data it shares, not the pixels.
        const auto& now = show.slides[(size_t) show.onAir];
        const auto& then = snapshot.slides[(size_t) target];
        // Equal-looking pictures held in separate pixel data count as a change, and so does a
        // different source.
        return now.picture != then.picture || now.source != then.source;
    }

    void applySnapshot (Show& show, const Snapshot& snapshot)
    {
        show.slides = snapshot.slides;
        show.chapters = snapshot.chapters;
        show.nextChapterId = snapshot.nextChapterId;

        // Counted after the slides are replaced, so both indexes are clamped to the restored list.
        // The chapter lookup below likewise needs the restored chapters.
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
        // Index 7 of 5 slides gives 4. With no slides the result is 0, which names no slide, so
        // callers still have to check it.
        return juce::jlimit (0, std::max (count - 1, 0), index);
    }

    int indexAfterMove (int i, int from, int to)
    {
        // The slide count is not known here, so the largest int stands in for it.
        return OrderChange::moved (from, to, std::numeric_limits<int>::max()).placeAfter (i);
    }

    bool moveSlideIn (Show& show, int from, int to, const std::vector<int*>& others)
    {
        const auto n = (int) show.slides.size();

        if (from < 0 || to < 0 || from >= n || to >= n || from == to)
            return false;

        auto moving = show.slides[(size_t) from];
        show.slides.erase (show.slides.begin() + from);
        // `to` is the final index, counted with the slide already taken out: moving 1 to 3 in A B
        // C D leaves A C D, then gives A C D B.
        show.slides.insert (show.slides.begin() + to, std::move (moving));

        followOrderChange (show, OrderChange::moved (from, to, n), others);
        show.picked.clear();
        return true;
    }

    Removal removeSlidesFrom (Show& show, std::vector<int> indexes, const std::vector<int*>& others)
    {
        const auto change = OrderChange::removed (std::move (indexes), (int) show.slides.size());

        Removal removal;
        removal.onAirBefore = show.onAir;
        removal.removed = change.removedIndexes();
        removal.onAirRemoved = std::binary_search (removal.removed.begin(), removal.removed.end(), show.onAir);

        // Erases from the back so that the lower indexes stay valid: 1 and 3 out of A B C D E
        // takes D, then B, and leaves A C E.
        for (auto e = removal.removed.rbegin(); e != removal.removed.rend(); ++e)
            show.slides.erase (show.slides.begin() + *e);

        followOrderChange (show, change, others);
        show.picked.clear();
        return removal;
    }

    int indexAfterRemoval (int i, const std::vector<int>& removedAscending)
    {
        if (std::binary_search (removedAscending.begin(), removedAscending.end(), i))
            return -1;

        // Counts the removed indexes below i, so the list must be ascending and free of
        // duplicates. With 1 and 3 removed, 4 becomes 2 and 2 becomes 1.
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

        // The same slide is still on air only if the index followed it: with 1 and 3 removed, on
        // air 4 must now be 2.
        return indexAfterRemoval (removal.onAirBefore, removal.removed) != show.onAir;
    }

    int pasteChapter (const Show& show)
    {
        // The id of a chapter that no longer exists falls through to the selected slide.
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

        // With a chapter open the picks are ignored and the paste goes to the end of the block.
        if (show.openChapter < 0 && isSlide (show.slides, show.selected)
            && show.slides[(size_t) show.selected].chapter == chapter)
        {
            const auto picked = show.pickedSlides();

            if (! picked.empty())
                position = picked.back() + 1;
        }

        return position;
    }

    std::vector<int> insertSlides (Show& show, const std::vector<Slide>& slides, const std::vector<int*>& others)
    {
        std::vector<int> added;

        // Returns before the open chapter, selection and picks are touched, so an empty paste
        // changes nothing.
        if (slides.empty())
            return added;

        // Chapter and position depend on the selection, picks and open chapter, so both are worked
        // out before those are overwritten below.
        const auto chapter = pasteChapter (show);
        const auto countBefore = (int) show.slides.size();
        const auto at = juce::jlimit (0, countBefore, pastePosition (show, chapter));

        for (const auto& original : slides)
        {
            auto copy = original;
            copy.id = newSlideId();
            copy.chapter = chapter;
            // Each copy goes behind the one before, which keeps their order: three slides pasted
            // at 3 land at 3, 4 and 5.
            const auto position = at + (int) added.size();
            show.slides.insert (show.slides.begin() + position, std::move (copy));
            added.push_back (position);
        }

        followOrderChange (show, OrderChange::inserted (at, (int) added.size(), countBefore), others);

        show.openChapter = -1;
        // Set after followOrderChange, which would otherwise work on the new selection as if it
        // were an index from before the insertion.
        show.selected = added.back();
        show.picked = added;
        return added;
    }
}
