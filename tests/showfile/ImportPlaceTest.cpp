#include "showfile/ImportMessages.h"
#include "showfile/ImportPlace.h"

#include <gtest/gtest.h>

// Where imported slides land and which chapters a drop makes: the insertion
// index, the indexes that must follow their slides and the chapter of loose
// files, as tables over small shows.

namespace
{
    /** A show from a pattern of slide chapters, e.g. {-1, 1, 1, 2}, with chapters 1..n in the given order. */
    void build (GM::Show& show, const std::vector<int>& chapterOrder, const std::vector<int>& slideChapters)
    {
        show.chapters.clear();
        for (int id : chapterOrder)
        {
            GM::Chapter c;
            c.id = id;
            c.name = "c" + juce::String (id);
            show.chapters.push_back (c);
            show.nextChapterId = std::max (show.nextChapterId, id + 1);
        }
        show.slides.clear();
        for (size_t i = 0; i < slideChapters.size(); ++i)
        {
            GM::Slide s;
            s.name = "s" + juce::String ((int) i);
            s.chapter = slideChapters[i];
            show.slides.push_back (s);
        }
    }

    TEST (ImportPlace, InsertionIndexPutsSlidesAfterTheLastOfTheirChapter)
    {
        struct Case { std::vector<int> order; std::vector<int> slides; int target; int expected; };
        const Case cases[] = {
            { {},        {},                    -1, 0 },   // empty show
            { {},        { -1, -1, -1 },        -1, 3 },   // no chapters: the end
            { {},        { -1, -1 },             5, 2 },   // no chapters, a stale id: the end
            { { 1, 2 },  {},                     2, 0 },
            { { 1, 2 },  { -1, 1, 1, 2, 2 },    -1, 1 },   // chapterless: after the chapterless block
            { { 1, 2 },  { -1, 1, 1, 2, 2 },     1, 3 },
            { { 1, 2 },  { -1, 1, 1, 2, 2 },     2, 5 },
            { { 2, 1 },  { -1, 2, 2, 1 },        2, 3 },   // position in the list, not the id, counts
            { { 1, 2 },  { -1, 1, 2 },           9, 1 },   // a chapter that no longer exists: like none
            { { 1, 2, 3 }, { 1, 3 },             2, 1 },   // an empty chapter between two others
            { { 1, 2 },  { 7, 1, 2 },           -1, 1 },   // a slide of an unknown chapter counts as chapterless
        };
        for (size_t i = 0; i < std::size (cases); ++i)
        {
            GM::Show show;
            build (show, cases[i].order, cases[i].slides);
            EXPECT_EQ (GM::insertionIndex (show, cases[i].target), cases[i].expected) << "case " << i;
        }
    }

    TEST (ImportPlace, InsertionKeepsEveryIndexOnItsSlide)
    {
        struct Case { int at; int onAir, selected; std::vector<int> picked;
                      int onAirAfter, selectedAfter; std::vector<int> pickedAfter; };
        const Case cases[] = {
            { 0,  0, 2, { 1, 3 },  1, 3, { 2, 4 } },
            { 2,  1, 2, { 0, 2 },  1, 3, { 0, 3 } },   // at the index itself: the old slide moved on
            { 4,  3, 3, { 3 },     3, 3, { 3 } },      // at the end: nothing moves
            { 1, -1, 0, { -1, 9 }, -1, 0, { -1, 10 } }, // none stays none; stale ones still follow
            { 99, 0, 1, {},        0, 1, {} },         // clamped to the end
        };
        for (size_t i = 0; i < std::size (cases); ++i)
        {
            const auto& c = cases[i];
            GM::Show show;
            build (show, {}, { -1, -1, -1, -1 });
            show.onAir = c.onAir;
            show.selected = c.selected;
            show.picked = c.picked;
            GM::Slide slide;
            slide.name = "new";
            GM::insertSlide (show, slide, c.at);
            ASSERT_EQ (show.slides.size(), 5u);
            EXPECT_EQ (show.slides[(size_t) std::min (c.at, 4)].name, "new") << "case " << i;
            EXPECT_EQ (show.onAir, c.onAirAfter) << "case " << i;
            EXPECT_EQ (show.selected, c.selectedAfter) << "case " << i;
            EXPECT_EQ (show.picked, c.pickedAfter) << "case " << i;
        }

        // The first slide of an empty show is on air and selected.
        GM::Show empty;
        empty.onAir = 4;
        empty.selected = -1;
        GM::insertSlide (empty, {}, 3);
        EXPECT_EQ (empty.onAir, 0);
        EXPECT_EQ (empty.selected, 0);
    }

    TEST (ImportPlace, LooseFilesJoinTheOpenChapterElseTheSelectedSlidesElseTheLast)
    {
        struct Case { std::vector<int> order; std::vector<int> slides; int open; int selected; int expected; };
        const Case cases[] = {
            { {},        {},          -1, 0, -1 },
            { {},        { -1 },      -1, 0, -1 },
            { { 1, 2 },  { 1, 2 },     1, 1,  1 },   // the open chapter wins
            { { 1, 2 },  { 1, 2 },     7, 0,  1 },   // an open chapter that is gone: the selected slide's
            { { 1, 2 },  { -1, 2 },   -1, 0, -1 },   // the selected slide has none
            { { 1, 2 },  { 1, 2 },    -1, 5,  2 },   // selection out of range: the last chapter
            { { 3, 1 },  {},          -1, 0,  1 },
        };
        for (size_t i = 0; i < std::size (cases); ++i)
        {
            GM::Show show;
            build (show, cases[i].order, cases[i].slides);
            show.openChapter = cases[i].open;
            show.selected = cases[i].selected;
            EXPECT_EQ (GM::chapterForLoose (show), cases[i].expected) << "case " << i;
        }
    }

    TEST (ImportPlace, FoldersBecomeChaptersInShowOrderAfterTheExistingOnes)
    {
        GM::Show show;
        build (show, { 1 }, { 1 });
        show.selected = 0;
        GM::Dropped dropped;
        dropped.loose = { juce::File ("/p/img10.jpg"), juce::File ("/p/img2.jpg") };
        for (auto name : { "Credits", "10 Hills", "Opening", "2 City" })
            dropped.groups.emplace_back (name, juce::Array<juce::File> { juce::File ("/p/" + juce::String (name) + "/a.jpg") });

        const auto jobs = GM::planImport (show, dropped);
        ASSERT_EQ (jobs.size(), 5u);
        EXPECT_EQ (jobs[0].first, 1);
        EXPECT_EQ (jobs[0].second[0].getFileName(), "img2.jpg");
        EXPECT_EQ (jobs[0].second[1].getFileName(), "img10.jpg");

        juce::StringArray names;
        for (const auto& c : show.chapters)
            names.add (c.name);
        EXPECT_EQ (names.joinIntoString (","), "c1,Opening,2 City,10 Hills,Credits");
        for (size_t k = 1; k < jobs.size(); ++k)
        {
            EXPECT_EQ (jobs[k].first, show.chapters[k].id);
            EXPECT_EQ (jobs[k].second[0].getParentDirectory().getFileName(), show.chapters[k].name);
        }
        EXPECT_EQ (GM::addingMessage (show, jobs, 4), "4 CHAPTERS MADE FROM THE FOLDERS - ADDING 6 FILES...");
    }
}
