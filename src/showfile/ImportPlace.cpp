/*
 * Turns dropped files into jobs tied to chapter ids, and puts arriving slides into the show's
 * list. planImport changes the chapters at once, while slides enter later through insertSlide, at
 * a place insertionIndex can work out from the chapter id.
 */
#include "showfile/ImportPlace.h"
#include "show/SlideIndexes.h"

#include <algorithm>

namespace GM
{
    int insertionIndex (const Show& show, int chapterId)
    {
        const int count = (int) show.slides.size();
        if (show.chapters.empty())
            return count;
        // The number of slides that come no later serves as the position: with slides in chapters
        // 0, 0, 1, 1, a target of 0 gives 2.
        const int target = show.chapterIndex (chapterId);
        int at = 0;
        for (const auto& slide : show.slides)
            if (show.chapterIndex (slide.chapter) <= target)
                ++at;
        return juce::jlimit (0, count, at);
    }

    void insertSlide (Show& show, Slide slide, int at, const std::vector<int*>& others)
    {
        // Taken before the insert, because the order change is described from the old length.
        const auto countBefore = (int) show.slides.size();
        at = juce::jlimit (0, countBefore, at);
        show.slides.insert (show.slides.begin() + at, std::move (slide));
        followOrderChange (show, OrderChange::inserted (at, 1, countBefore), others);
    }

    int chapterForLoose (const Show& show)
    {
        if (show.openChapter >= 0 && show.chapterIndex (show.openChapter) >= 0)
            return show.openChapter;
        if (show.selected >= 0 && show.selected < (int) show.slides.size())
            return show.slides[(size_t) show.selected].chapter;
        if (! show.chapters.empty())
            return show.chapters.back().id;
        return -1;
    }

    ImportJobs planImport (Show& show, const Dropped& dropped)
    {
        ImportJobs jobs;
        if (! dropped.loose.isEmpty())
        {
            auto loose = dropped.loose;
            if (loose.size() > 1)
                sortNatural (loose);
            // Chosen before the folder chapters are added below; after that, the last chapter
            // could be one of them.
            jobs.emplace_back (chapterForLoose (show), loose);
        }

        juce::StringArray names;
        for (const auto& group : dropped.groups)
            names.add (group.first);
        for (int index : Show::showOrder (names))
        {
            const auto& group = dropped.groups[(size_t) index];
            const int id = show.addChapterAfter (show.chapters.empty() ? -1 : show.chapters.back().id);
            for (auto& chapter : show.chapters)
                if (chapter.id == id)
                    chapter.name = group.first;
            jobs.emplace_back (id, group.second);
        }
        return jobs;
    }
}
