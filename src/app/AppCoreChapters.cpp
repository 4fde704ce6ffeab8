/*
 * Carries out the chapter and title commands on the shared show. The usual path is to check the
 * target, take the snapshot with remember(), change the show, report with say() and finish with
 * edited(true). Deleting a chapter sends the show's change message itself instead.
 */
#include "app/AppCore.h"
#include "app/ChapterMessages.h"
#include "app/ChapterEdits.h"

// Chapter and title commands: each takes an undo snapshot before it changes
// anything, and does nothing at all for a chapter that does not exist.

namespace GM
{
    void AppCore::deleteChapterWithPictures (int chapterId)
    {
        if (chapterById (show, chapterId) == nullptr)
            return;

        remember();

        // The label names the chapter's place before anything moves.
        const auto label = show.chapterLabel (chapterId);

        std::vector<int> doomed;

        // Places are gathered first and removed in one call, because removing inside the loop
        // would shift the places after it. Slides in chapters 1, 2, 1 with chapterId 1 give 0 and
        // 2.
        for (int i = 0; i < (int) show.slides.size(); ++i)
            if (show.slides[(size_t) i].chapter == chapterId)
                doomed.push_back (i);

        removeAt (doomed);
        show.deleteChapter (chapterId);
        show.openChapter = -1;
        show.sendChangeMessage();

        say (chapterRemovedMessage (label, (int) doomed.size()));
    }

    void AppCore::moveChapter (int chapterId, int place)
    {
        const auto target = chapterTarget (show, chapterId, place);

        // Leaving before remember() means a refused move adds no undo snapshot.
        if (target < 0)
            return;

        remember();
        moveChapterTo (show, chapterId, target);

        const auto* chapter = chapterById (show, chapterId);
        say (chapterMovedMessage (show.chapterLabel (chapterId), chapter != nullptr ? chapter->name : juce::String()));
        edited (true);
    }

    void AppCore::sortChapters()
    {
        // With fewer than two chapters there is no order to change.
        if (show.chapters.size() < 2)
            return;

        remember();
        sortChaptersByName (show);
        say (showOrderMessage());
        edited (true);
    }

    void AppCore::setAllTitles (int chapterId, bool on)
    {
        if (chapterById (show, chapterId) == nullptr)
            return;

        remember();
        // Looked up after the snapshot, so no pointer is carried across remember().
        auto* chapter = chapterById (show, chapterId);
        chapter->on = on;
        chapter->byPicture = false;

        say (allTitlesMessage (show.chapterLabel (chapterId), on));
        edited (true);
    }

    void AppCore::setByPicture (int chapterId, bool byPicture)
    {
        if (chapterById (show, chapterId) == nullptr)
            return;

        remember();
        auto* chapter = chapterById (show, chapterId);
        chapter->byPicture = byPicture;
        // Cleared whichever way byPicture goes, so the two settings are never both left on here.
        chapter->on = false;

        say (byPictureMessage (show.chapterLabel (chapterId), byPicture));
        edited (true);
    }

    void AppCore::setTitleShown (const std::vector<int>& slides, bool on)
    {
        remember();

        for (auto i : slides)
            show.setTitleShown (i, on);

        say (titleShownMessage (slides.size(), on));

        edited (true);
    }
}
