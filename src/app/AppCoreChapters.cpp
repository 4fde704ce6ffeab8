#include "app/AppCore.h"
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

        for (int i = 0; i < (int) show.slides.size(); ++i)
            if (show.slides[(size_t) i].chapter == chapterId)
                doomed.push_back (i);

        removeAt (doomed);
        show.deleteChapter (chapterId);
        show.openChapter = -1;
        show.sendChangeMessage();

        say (label + " AND ITS " + juce::String ((int) doomed.size()) + " PICTURES REMOVED - CTRL Z BRINGS THEM BACK");
    }

    void AppCore::moveChapter (int chapterId, int place)
    {
        const auto target = chapterTarget (show, chapterId, place);

        if (target < 0)
            return;

        remember();
        moveChapterTo (show, chapterId, target);

        const auto* chapter = chapterById (show, chapterId);
        auto text = show.chapterLabel (chapterId);

        if (chapter != nullptr && chapter->name.isNotEmpty())
            text << " - " << chapter->name;

        say (text + " MOVED");
        edited (true);
    }

    void AppCore::sortChapters()
    {
        if (show.chapters.size() < 2)
            return;

        remember();
        sortChaptersByName (show);
        say ("SHOW ORDER: OPENING FIRST, ENDING AND CREDITS LAST - CTRL Z PUTS IT BACK");
        edited (true);
    }

    void AppCore::setAllTitles (int chapterId, bool on)
    {
        if (chapterById (show, chapterId) == nullptr)
            return;

        remember();
        auto* chapter = chapterById (show, chapterId);
        chapter->on = on;
        chapter->byPicture = false;

        say (show.chapterLabel (chapterId) + (on ? ": ALL TITLES ON" : ": TITLES OFF"));
        edited (true);
    }

    void AppCore::setByPicture (int chapterId, bool byPicture)
    {
        if (chapterById (show, chapterId) == nullptr)
            return;

        remember();
        auto* chapter = chapterById (show, chapterId);
        chapter->byPicture = byPicture;
        chapter->on = false;

        say (show.chapterLabel (chapterId) + (byPicture ? ": BY PICTURE - TAP TITLE ON / OFF ON EACH PICTURE" : ": TITLES OFF"));
        edited (true);
    }

    void AppCore::setTitleShown (const std::vector<int>& slides, bool on)
    {
        remember();

        for (auto i : slides)
            show.setTitleShown (i, on);

        const juce::String state (on ? "TITLE ON" : "TITLE OFF");

        if (slides.size() <= 1)
            say (state + " ON THIS PICTURE");
        else
            say (juce::String ((int) slides.size()) + " PICTURES: " + state);

        edited (true);
    }
}
