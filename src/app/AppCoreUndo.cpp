/*
 * Changes the show's slides so that each change can be undone, and brings the TV and the views
 * along. An edit hands a snapshot of the show to `edits` before it touches a slide, so remember()
 * has to run first. Cutting and deleting meet in removeAt(), pasting and duplicating in
 * pasteSlides(), while undo and redo both end in restore(). These shared steps redraw an open TV
 * window from show.onAir once the slides have changed, then send the show's change message.
 */
#include "app/AppCore.h"
#include "app/EditMessages.h"
#include "app/SlideEdits.h"


// Undo, redo, the clipboard and the slide edits that take a snapshot.

namespace GM
{
    void AppCore::remember()
    {
        edits.remember (snapshotOf (show));
    }

    void AppCore::undo()
    {
        const auto snapshot = edits.undo (snapshotOf (show));

        if (! snapshot.has_value())
        {
            say (nothingToUndoMessage());
            return;
        }

        restore (*snapshot);
        say (undoMessage());
    }

    void AppCore::redo()
    {
        const auto snapshot = edits.redo (snapshotOf (show));

        if (! snapshot.has_value())
        {
            say (nothingToRedoMessage());
            return;
        }

        restore (*snapshot);
        say (redoMessage());
    }

    void AppCore::restore (const Snapshot& snapshot)
    {
        // Compared before the snapshot is applied: afterwards the show would already hold the
        // snapshot's state and no difference could be found.
        const auto pictureChanges = tvPictureChanges (show, snapshot);
        applySnapshot (show, snapshot);

        if (tvWindow() != nullptr)
        {
            tvWindow()->output.goTo (show.onAir, -100);

            // Only a changed picture goes through videoFor(), which opens or drops the player.
            // Otherwise the open player is kept, so an undo of a title does not interrupt the
            // video.
            if (pictureChanges)
                videoFor (show.onAir);
            else if (tvVideo() != nullptr)
                tvOut.videoMovedTo (show.onAir);   // the same slide, perhaps at another index
        }

        show.sendChangeMessage();
    }

    void AppCore::moveSlideHolders (const OrderChange& change)
    {
        tvOut.followOrderChange (change);
        preview.followOrderChange (change);

        if (controlWindow != nullptr)
            controlWindow->stageFollowsOrder (change);
    }

    void AppCore::moveSlide (int from, int to)
    {
        const auto n = (int) show.slides.size();

        // With 5 slides, both indexes must lie in 0 to 4. A move onto itself leaves before
        // remember(), so it adds no undo step; dropSlide() counts on that and takes its own
        // snapshot.
        if (from < 0 || to < 0 || from >= n || to >= n || from == to)
            return;

        remember();

        // The players, the TV and the stage follow their slides, so that an
        // edit applies the right slide's volume, loop and fit to the video on
        // the TV, and a redraw of the TV (a new screen size) draws its slide.
        moveSlideIn (show, from, to);

        show.sendChangeMessage();
    }

    void AppCore::removeSlide (int slide)
    {
        if (slide < 0 || slide >= (int) show.slides.size())
            return;

        remember();
        removeAt ({ slide });
    }

    // Takes no snapshot itself: callers call remember() once beforehand, so that one undo brings
    // back the whole group.
    void AppCore::removeAt (std::vector<int> indexes)
    {
        const auto removal = removeSlidesFrom (show, std::move (indexes));

        {
            // The job in warmNext() grades pictures on another thread, hence the lock. The braces
            // release it before the TV is redrawn, as a std::mutex still held here would block
            // code below that needs it.
            const std::lock_guard<std::mutex> hold (show.cacheLock);
            show.gradedCache.clear();
            show.proxyCache.clear();
        }

        if (tvWindow() != nullptr)
        {
            tvWindow()->output.goTo (show.onAir, -100);

            // The video on air plays on unless the slide on air is another one now.
            if (onAirChanged (show, removal))
                videoFor (show.onAir);
        }

        // With no slide left there is nothing to play, so the player goes even when no TV window
        // is open.
        if (show.slides.empty())
        {
            if (tvWindow() != nullptr)
                tvWindow()->output.videoStopped();
            dropTvVideo();
        }

        show.sendChangeMessage();
    }

    void AppCore::copyPicked (bool cut)
    {
        std::vector<int> indexes;

        // An open chapter wins over the picks: if slides 3, 4 and 7 belong to it, those three are
        // copied, whatever is picked.
        if (show.openChapter >= 0)
        {
            for (int i = 0; i < (int) show.slides.size(); ++i)
                if (show.slides[(size_t) i].chapter == show.openChapter)
                    indexes.push_back (i);
        }
        else
        {
            indexes = show.pickedSlides();
        }

        if (indexes.empty())
        {
            say (pickFirstMessage());
            return;
        }

        std::vector<Slide> copied;

        for (auto i : indexes)
            copied.push_back (show.slides[(size_t) i]);

        edits.copy (std::move (copied));

        if (cut)
        {
            remember();
            // Passes a copy of the indexes, so their count still holds for the message below.
            removeAt (indexes);
        }

        say (copiedMessage (indexes.size(), cut));
    }

    void AppCore::paste()
    {
        if (edits.clipboard().empty())
        {
            say (nothingCopiedMessage());
            return;
        }

        // The clipboard stays as it is, for pasting again.
        const auto slides = edits.clipboard();
        pasteSlides (slides);
        say (pastedMessage (slides.size()));
    }

    // Leaves the clipboard alone, and goes by the picks even while a chapter is open.
    void AppCore::duplicate()
    {
        const auto indexes = show.pickedSlides();

        if (indexes.empty())
            return;

        std::vector<Slide> copies;

        for (auto i : indexes)
            copies.push_back (show.slides[(size_t) i]);

        pasteSlides (copies);
        say (duplicatedMessage (copies.size()));
    }

    void AppCore::deletePicked()
    {
        const auto indexes = show.pickedSlides();

        if (indexes.empty())
            return;

        remember();
        removeAt (indexes);
        say (removedMessage (indexes.size()));
    }

    void AppCore::pasteSlides (const std::vector<Slide>& slides)
    {
        if (slides.empty())
            return;

        remember();

        insertSlides (show, slides);

        if (tvWindow() != nullptr)
            tvWindow()->output.goTo (show.onAir, -100);

        show.sendChangeMessage();

        if (controlWindow != nullptr)
            controlWindow->scrollToSlide (show.selected);
    }
}
