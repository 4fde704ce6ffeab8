/*
 * Exercises the part of GM::Show that ties slides to chapters. The helpers below build a show from
 * short rows of data and read it back as plain lists, which the tests compare with tables of
 * expected results. The first tests cover the structure: grouping slides by chapter, adding and
 * deleting chapters, and moving the stored slide indexes along with their slides. The later ones
 * cover what is derived from it: whether a slide's title shows, which look it takes, which words
 * fill it, and how a chapter is found by its id. Slides refer to chapters by id, while onAir,
 * selected and picked hold places in the slide list, so a reorder must correct the second kind but
 * not the first.
 */
#include "show/Show.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace
{
    // chapter is a chapter's id, not its place in the list; -1 makes a loose slide that belongs to
    // no chapter.
    struct SlideRow
    {
        const char* name;
        int chapter;
    };

    // Appends the rows exactly as given and never groups them, so a test can start from an order
    // that breaks the grouping. Whatever a row does not carry, such as titleVis or titleMode,
    // keeps the default of GM::Slide.
    void addSlides (GM::Show& show, std::initializer_list<SlideRow> rows)
    {
        for (auto& row : rows)
        {
            GM::Slide slide;
            slide.name = row.name;
            slide.chapter = row.chapter;
            show.slides.push_back (slide);
        }
    }

    // Chapters are listed in the order of the ids given, which need not ascend: { 2, 1 } puts
    // chapter 2 first.
    void addChapters (GM::Show& show, std::initializer_list<int> ids)
    {
        for (auto id : ids)
        {
            GM::Chapter chapter;
            chapter.id = id;
            chapter.name = "Chapter " + juce::String (id);
            show.chapters.push_back (chapter);
            // Pushing straight into the list bypasses addChapterAfter, so the next free id has to
            // be raised by hand or a later add could give an id already held. The maximum matters
            // when ids go down: { 4, 9, 2 } leaves 10, not 3.
            show.nextChapterId = std::max (show.nextChapterId, id + 1);
        }
    }

    juce::StringArray slideNames (const GM::Show& show)
    {
        juce::StringArray names;
        for (auto& slide : show.slides)
            names.add (slide.name);
        return names;
    }

    // Runs parallel to slideNames: entry i of both lists describes the same slide, so checking the
    // two together shows that a slide kept its own chapter when it moved.
    std::vector<int> slideChapters (const GM::Show& show)
    {
        std::vector<int> chapters;
        for (auto& slide : show.slides)
            chapters.push_back (slide.chapter);
        return chapters;
    }

    std::vector<int> chapterIds (const GM::Show& show)
    {
        std::vector<int> ids;
        for (auto& chapter : show.chapters)
            ids.push_back (chapter.id);
        return ids;
    }

    //==============================================================================
    struct NormalizeCase
    {
        const char* what;
        // The rows behind an initializer_list last here because each case is brace-initialised in
        // place inside a named array. A case copied out of that array would not keep them alive.
        std::initializer_list<SlideRow> slides;
        std::initializer_list<int> chapters;
        // Places in the slide list, before the call and, in the want fields, after it. They may
        // lie outside the list.
        int onAir, selected;
        std::vector<int> picked;
        juce::StringArray wantNames;
        std::vector<int> wantChapters;
        int wantOnAir, wantSelected;
        std::vector<int> wantPicked;
    };

    // normalize() puts loose slides first, then each chapter's slides in the order of the chapter
    // list, keeping the earlier order inside a group. A slide whose chapter id is not in the list
    // becomes loose.
    TEST (ShowChapters, NormalizeGroupsSlidesByChapterAndMovesIndexes)
    {
        // In the first case the chapter list is { 3, 5 }, so loose B comes first, then C of
        // chapter 3, then A of chapter 5. A was on air at 0 and is now at 2, C was selected at 2
        // and is now at 1, and the picked B goes from 1 to 0.
        const NormalizeCase cases[] = {
            { "chapters in list order, loose slides first",
              { { "A", 5 }, { "B", -1 }, { "C", 3 } }, { 3, 5 }, 0, 2, { 1 },
              { "B", "C", "A" }, { -1, 3, 5 }, 2, 1, { 0 } },
            { "order inside a chapter is kept",
              { { "a1", 2 }, { "b1", 1 }, { "a2", 2 }, { "b2", 1 } }, { 1, 2 }, 3, 0, { 0, 2 },
              { "b1", "b2", "a1", "a2" }, { 1, 1, 2, 2 }, 1, 2, { 2, 3 } },
            { "a missing chapter is dropped and its slide moves to the front",
              { { "X", 3 }, { "Y", 9 } }, { 3 }, 1, 0, {},
              { "Y", "X" }, { -1, 3 }, 0, 1, {} },
            { "no chapters at all: chapters dropped, nothing moves",
              { { "p", 4 }, { "q", 7 } }, {}, 0, 1, { 1 },
              { "p", "q" }, { -1, -1 }, 0, 1, { 1 } },
            { "indexes outside the slides stay as they were",
              { { "A", 2 }, { "B", 1 }, { "C", -1 } }, { 1, 2 }, 7, -1, { -1, 9, 0 },
              { "C", "B", "A" }, { -1, 1, 2 }, 7, -1, { -1, 9, 2 } },
            { "already in order: nothing changes",
              { { "A", -1 }, { "B", 1 } }, { 1 }, 5, 1, { 1, 1 },
              { "A", "B" }, { -1, 1 }, 5, 1, { 1, 1 } },
            { "no slides", {}, { 1 }, 0, 0, {}, {}, {}, 0, 0, {} },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            GM::Show show;
            addSlides (show, c.slides);
            addChapters (show, c.chapters);
            show.onAir = c.onAir;
            show.selected = c.selected;
            show.picked = c.picked;
            // An id, not a place, so the reorder must leave it alone. It is 3 even in the cases
            // whose list has no chapter 3, which shows that normalize() does not close it either.
            show.openChapter = 3;
            // Read before the call because addChapters makes it differ from case to case.
            // Normalizing must not use up ids or hand them back.
            const int next = show.nextChapterId;

            show.normalize();

            EXPECT_EQ (slideNames (show), c.wantNames);
            EXPECT_EQ (slideChapters (show), c.wantChapters);
            EXPECT_EQ (show.onAir, c.wantOnAir);
            EXPECT_EQ (show.selected, c.wantSelected);
            EXPECT_EQ (show.picked, c.wantPicked);
            EXPECT_EQ (show.openChapter, 3);
            EXPECT_EQ (show.nextChapterId, next);
        }
    }

    //==============================================================================
    TEST (ShowChapters, AddChapterAfterPlacesAndCopiesTheLook)
    {
        GM::Show show;
        // -1 names no chapter, so each new one goes to the front: id 1 is made first, then id 2
        // lands before it and the list reads { 2, 1 }.
        EXPECT_EQ (show.addChapterAfter (-1), 1);
        EXPECT_EQ (show.addChapterAfter (-1), 2);
        EXPECT_EQ (chapterIds (show), (std::vector<int> { 2, 1 }));
        // Place 1 holds the chapter with id 1, which was made when there was no other chapter to
        // copy from, so it must have the default look.
        EXPECT_TRUE (show.chapters[1].name.isEmpty());
        EXPECT_FALSE (show.chapters[1].on || show.chapters[1].byPicture);
        EXPECT_EQ (show.chapters[1].title.style, GM::TextLook().style);
        EXPECT_TRUE (show.slides.empty());

        // Give the two chapters distinct looks with words.
        show.chapters[0].title.isTemplate = true;
        show.chapters[0].title.templateId = 34;
        show.chapters[0].title.words.set ("A", "Ann");
        show.chapters[1].title.style = "lower";
        show.chapters[1].title.colour = juce::Colours::red;
        show.chapters[1].title.words.set ("l1", "Typed");

        // The cases run in order on one show and each starts from the list the last one left, so
        // they cannot be reordered or run alone. The new ids are 3, 4 and 5.
        struct Case { int after; std::vector<int> wantIds; bool wantTemplate; const char* wantStyle; };
        const Case cases[] = {
            { 42, { 3, 2, 1 }, true, "title" },     // no such chapter: first, with the first chapter's look
            { 1, { 3, 2, 1, 4 }, false, "lower" },  // after chapter 1, with its look
            { 2, { 3, 2, 5, 1, 4 }, true, "title" },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.after);
            auto id = show.addChapterAfter (c.after);
            EXPECT_EQ (chapterIds (show), c.wantIds);
            // Found by the returned id because the new chapter's place differs from case to case:
            // 0, 3 and 2.
            auto& added = *std::find_if (show.chapters.begin(), show.chapters.end(),
                                         [id] (auto& ch) { return ch.id == id; });
            EXPECT_EQ (added.title.isTemplate, c.wantTemplate);
            EXPECT_EQ (added.title.style, c.wantStyle);
            // The look is copied but its words are not: both source chapters have a word set, and
            // the copy must start with none.
            EXPECT_EQ (added.title.words.size(), 0);
            EXPECT_TRUE (added.name.isEmpty());
        }
        // The source chapters keep their words.
        EXPECT_EQ (show.chapters[1].title.words["A"], "Ann");
        // By now the list is { 3, 2, 5, 1, 4 }, so place 1 is chapter 2 and place 3 is chapter 1,
        // the two that were given words above.
        EXPECT_EQ (show.chapters[3].title.words["l1"], "Typed");

        // Emptied words still ignore case, as every look's words do.
        auto& copy = show.chapters[0].title;
        copy.words.set ("L1", "x");
        EXPECT_EQ (copy.words["l1"], "x");
    }

    // The previous chapter is the one before it in the list. Where there is none, the slides
    // become loose instead of being deleted.
    TEST (ShowChapters, DeleteChapterHandsItsSlidesToThePreviousChapter)
    {
        struct Case
        {
            const char* what;
            // remove and open are chapter ids, while wantOnAir is a place in the slide list. A
            // wantOpen of -1 means that no chapter is open.
            int remove;
            int open;
            std::vector<int> wantIds;
            juce::StringArray wantNames;
            std::vector<int> wantChapters;
            int wantOnAir;
            int wantOpen;
        };
        // Taking out chapter 3 gives c1 to chapter 2, so the chapters of the slides go from { -1,
        // 1, 1, 2, 3 } to { -1, 1, 1, 2, 2 }. The slides start grouped, so handing them over moves
        // none of them and a2 stays on air at 2 in each case.
        const Case cases[] = {
            { "first chapter: its slides lose their chapter and go to the front",
              1, 2, { 2, 3 }, { "n", "a1", "a2", "b1", "c1" }, { -1, -1, -1, 2, 3 }, 2, 2 },
            { "later chapter: its slides end the previous chapter's block",
              3, 1, { 1, 2 }, { "n", "a1", "a2", "b1", "c1" }, { -1, 1, 1, 2, 2 }, 2, 1 },
            { "the open chapter is closed",
              2, 2, { 1, 3 }, { "n", "a1", "a2", "b1", "c1" }, { -1, 1, 1, 1, 3 }, 2, -1 },
            { "no such chapter: nothing happens",
              7, 2, { 1, 2, 3 }, { "n", "a1", "a2", "b1", "c1" }, { -1, 1, 1, 2, 3 }, 2, 2 },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            GM::Show show;
            addChapters (show, { 1, 2, 3 });
            addSlides (show, { { "n", -1 }, { "a1", 1 }, { "a2", 1 }, { "b1", 2 }, { "c1", 3 } });
            show.onAir = 2;
            show.openChapter = c.open;
            show.deleteChapter (c.remove);
            EXPECT_EQ (chapterIds (show), c.wantIds);
            EXPECT_EQ (slideNames (show), c.wantNames);
            EXPECT_EQ (slideChapters (show), c.wantChapters);
            EXPECT_EQ (show.onAir, c.wantOnAir);
            EXPECT_EQ (show.openChapter, c.wantOpen);
            // The next id stays 4 even when chapter 3, the highest, is deleted, so an id is not
            // used twice.
            EXPECT_EQ (show.nextChapterId, 4);
        }
    }

    TEST (ShowChapters, DeletingTheFirstChapterReordersAroundLooseSlides)
    {
        // Chapter 2 comes first; deleting it sends its slides in front of
        // chapter 1's, and the indexes follow.
        GM::Show show;
        addChapters (show, { 2, 1 });
        addSlides (show, { { "x", 2 }, { "y", 1 }, { "z", 2 } }); // not yet grouped
        show.onAir = 1;     // y
        show.selected = 2;  // z
        // x and z become loose and go to the front in their old order, and y of chapter 1 follows.
        // That moves y from 1 to 2 and z from 2 to 1.
        show.deleteChapter (2);
        EXPECT_EQ (slideNames (show), (juce::StringArray { "x", "z", "y" }));
        EXPECT_EQ (show.onAir, 2);
        EXPECT_EQ (show.selected, 1);
        EXPECT_EQ (show.addChapterAfter (-1), 3); // the deleted id is never given again
    }

    //==============================================================================
    TEST (ShowChapters, TitleShownFollowsChapterOrPicture)
    {
        // titleVis is the slide's own switch: 1 is shown, 2 is hidden and 0 is not set, which
        // counts as hidden. It decides for loose slides and for chapters set to byPicture;
        // otherwise the chapter's on flag decides for its slides.
        struct Case { const char* what; int chapter; bool chapterOn, byPicture; int titleVis; bool want; };
        // The first two cases set the slide's switch against the chapter's, so a result that
        // followed titleVis would fail. The by picture cases do the same the other way round.
        const Case cases[] = {
            { "chapter-wide, on", 1, true, false, 2, true },
            { "chapter-wide, off", 1, false, false, 1, false },
            { "by picture, shown", 1, false, true, 1, true },
            { "by picture, hidden", 1, true, true, 2, false },
            { "by picture, not set", 1, true, true, 0, false },
            { "no chapter, shown", -1, true, false, 1, true },
            { "no chapter, not set", -1, true, false, 0, false },
            { "chapter id names none", 8, true, false, 1, true },
            { "chapter id names none, hidden", 8, true, false, 2, false },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            GM::Show show;
            // Chapter 1 is the only one, so a slide with chapter 8 points at nothing and must act
            // like a loose slide. The show is not normalized here, which leaves the 8 in place.
            addChapters (show, { 1 });
            show.chapters[0].on = c.chapterOn;
            show.chapters[0].byPicture = c.byPicture;
            addSlides (show, { { "s", c.chapter } });
            show.slides[0].titleVis = c.titleVis;
            EXPECT_EQ (show.titleShown (0), c.want);
            // The show has one slide, so both 1 and -1 are outside the list and must give false
            // instead of reading past it.
            EXPECT_FALSE (show.titleShown (1));
            EXPECT_FALSE (show.titleShown (-1));
        }
    }

    // titleLook() gives a pointer into the show itself, so the tests compare addresses and a copy
    // with equal contents would fail. Such a pointer lasts only as long as the slide or chapter it
    // points into.
    TEST (ShowChapters, TheTitleLookIsTheSlidesOwnElseItsChaptersVeryObject)
    {
        GM::Show show;
        addChapters (show, { 1, 2 });
        addSlides (show, { { "in one", 1 }, { "own look", 2 }, { "no chapter", -1 }, { "own, no chapter", -1 } });
        // titleMode 1 selects the slide's own look. On slide 1 it wins over the look of chapter 2,
        // and on slide 3 it gives a look where a loose slide otherwise has none.
        show.slides[1].titleMode = 1;
        show.slides[3].titleMode = 1;

        EXPECT_EQ (show.titleLook (0), &show.chapters[0].title);
        EXPECT_EQ (show.titleLook (1), &show.slides[1].ownTitle);
        EXPECT_EQ (show.titleLook (2), nullptr);
        EXPECT_EQ (show.titleLook (3), &show.slides[3].ownTitle);
        EXPECT_EQ (show.titleLook (4), nullptr);
        EXPECT_EQ (show.titleLook (-1), nullptr);
    }

    // Changing one slide of a chapter-wide chapter must not change what the others show.
    // setTitleShown() therefore writes the chapter's old state into each of its slides, flips the
    // one asked for, and moves the chapter to byPicture with on cleared.
    TEST (ShowChapters, SetTitleShownTurnsAChapterToByPicture)
    {
        for (bool chapterOn : { true, false })
        {
            SCOPED_TRACE (chapterOn ? "chapter titles on" : "chapter titles off");
            GM::Show show;
            addChapters (show, { 1, 2 });
            show.chapters[0].on = chapterOn;
            show.chapters[1].on = true;
            addSlides (show, { { "a", 1 }, { "b", 1 }, { "c", 1 }, { "other", 2 } });

            show.setTitleShown (1, ! chapterOn);

            EXPECT_TRUE (show.chapters[0].byPicture);
            EXPECT_FALSE (show.chapters[0].on);
            // With the chapter's titles on, hiding slide 1 leaves a, b and c with 1, 2 and 1. With
            // them off, showing slide 1 leaves 2, 1 and 2.
            const int kept = chapterOn ? 1 : 2;
            const int flipped = chapterOn ? 2 : 1;
            EXPECT_EQ (show.slides[0].titleVis, kept);
            EXPECT_EQ (show.slides[1].titleVis, flipped);
            EXPECT_EQ (show.slides[2].titleVis, kept);
            for (int i : { 0, 2 })
                EXPECT_EQ (show.titleShown (i), chapterOn);
            EXPECT_EQ (show.titleShown (1), ! chapterOn);
            // Other chapters and the slides' looks are untouched.
            EXPECT_FALSE (show.chapters[1].byPicture);
            // Still not set: the slide in chapter 2 must not be given a switch by a change to
            // chapter 1.
            EXPECT_EQ (show.slides[3].titleVis, 0);
            EXPECT_EQ (show.slides[1].titleMode, 0);
        }
    }

    // A loose slide has no chapter look to fall back on, so showing its title also sets titleMode
    // to 1, and fills the first line of its own look with the slide's name if that line is empty.
    TEST (ShowChapters, SetTitleShownOnLooseSlides)
    {
        GM::Show show;
        addSlides (show, { { "Sunrise", -1 }, { "Old", -1 }, { "Typed", -1 }, { "Lost", 6 } });
        show.slides[1].titleMode = 2;                       // an old show's "off"
        show.slides[2].ownTitle.words.set ("L1", "Kept");

        show.setTitleShown (0, true);
        EXPECT_EQ (show.slides[0].titleMode, 1);
        EXPECT_EQ (show.slides[0].titleVis, 1);
        EXPECT_EQ (show.slides[0].ownTitle.words["l1"], "Sunrise");
        show.slides[0].name = "Renamed";
        // The first call already filled the line, so showing the title again after a rename must
        // not overwrite it with the new name.
        show.setTitleShown (0, true);
        EXPECT_EQ (show.slides[0].ownTitle.words["l1"], "Sunrise");

        // Hiding clears the old mode 2 back to 0 and records the hidden state in titleVis. It
        // writes no words; those come only when the title is shown.
        show.setTitleShown (1, false);
        EXPECT_EQ (show.slides[1].titleMode, 0);
        EXPECT_EQ (show.slides[1].titleVis, 2);
        EXPECT_TRUE (show.slides[1].ownTitle.words["l1"].isEmpty());
        show.setTitleShown (1, true);
        EXPECT_EQ (show.slides[1].titleMode, 1);
        EXPECT_EQ (show.slides[1].ownTitle.words["l1"], "Old");

        show.setTitleShown (2, true);
        EXPECT_EQ (show.slides[2].ownTitle.words["l1"], "Kept");
        // One entry, not two: the word was set as L1 and the lookup for l1 finds it, so no second
        // key is added beside it.
        EXPECT_EQ (show.slides[2].ownTitle.words.size(), 1);

        show.setTitleShown (3, true);                       // its chapter names none
        EXPECT_EQ (show.slides[3].titleMode, 1);
        EXPECT_TRUE (show.titleShown (3));

        show.setTitleShown (4, true);                       // outside: nothing
        show.setTitleShown (-1, false);
        EXPECT_EQ (show.slides.size(), 4u);
    }

    //==============================================================================
    TEST (ShowChapters, ChapterLabels)
    {
        // The label counts places in the list from 1 and ignores the id's own value: chapter 2 is
        // listed third, hence CHAPTER 3. An id that is not held gives 0.
        GM::Show show;
        addChapters (show, { 4, 9, 2 });
        EXPECT_EQ (show.chapterLabel (4), "CHAPTER 1");
        EXPECT_EQ (show.chapterLabel (2), "CHAPTER 3");
        EXPECT_EQ (show.chapterLabel (77), "CHAPTER 0");
        EXPECT_EQ (show.chapterLabel (-1), "CHAPTER 0");
        show.scenes = true;
        EXPECT_EQ (show.chapterLabel (2), "SCENE 3");
    }

    TEST (ShowChapters, ChapterPlacesFollowEveryChangeOfTheList)
    {
        // Every way the commands change the list, each lookup checked against
        // the place found by walking the list. The ids held are asked first:
        // asking for one that is not held makes the table again.
        GM::Show show;
        addChapters (show, { 4, 9, 2, 7 });
        // Holds the show by reference, so each call sees the list as it is at that moment.
        const auto agree = [&show] (const char* after)
        {
            for (int id : { 2, 4, 7, 9, 10, 12, -1, 0, 5, 11 })
            {
                // The plain walk is the reference answer. It stops at the first match and leaves
                // -1 when the id is not held.
                int walked = -1;
                for (size_t i = 0; i < show.chapters.size() && walked < 0; ++i)
                    if (show.chapters[i].id == id)
                        walked = (int) i;
                EXPECT_EQ (show.chapterIndex (id), id < 0 ? -1 : walked) << after << ", id " << id;
            }
        };

        agree ("made");
        // The new chapter gets id 10, as addChapters left the next id one above 9. That is why 10
        // is among the ids looked up, while 0, 5 and 11 are never held.
        show.addChapterAfter (9);
        agree ("a chapter added");
        show.deleteChapter (4);
        agree ("a chapter deleted");
        // The list keeps its length and its ids and only the places change, so a lookup table that
        // noticed nothing but a change of size would now give stale places. Swapping two ids below
        // is the same kind of change.
        std::rotate (show.chapters.begin(), show.chapters.begin() + 1, show.chapters.end());
        agree ("moved in place");
        const auto saved = show.chapters;
        std::swap (show.chapters.front().id, show.chapters.back().id);
        agree ("ids swapped");
        show.chapters = saved;
        agree ("brought back, as undo does");
        show.chapters.push_back (show.chapters.front());
        // The copy carries the id of the first chapter until this line, so it gets its own before
        // any lookup is made.
        show.chapters.back().id = 12;
        agree ("one copied in");
        show.chapters.clear();
        agree ("none left");
    }

    TEST (ShowChapters, EverySlideOfAShowOfAsManyChaptersAsSlidesFindsItsChapter)
    {
        // 249,000 of each: every slide's title switch and label looked up in
        // time in proportion to them, not to slides times chapters.
        constexpr int n = 249000;
        GM::Show show;
        for (int c = 0; c < n; ++c)
        {
            GM::Chapter chapter;
            // The ids run down while the slides' chapters run up. The chapter at place 0 has id
            // 249000 and is wanted by the last slide, so a chapter is hardly ever found at its
            // slide's own index.
            chapter.id = n - c;
            chapter.on = c % 2 == 0;
            show.chapters.push_back (chapter);
            GM::Slide slide;
            slide.chapter = c + 1;
            // Hidden, yet ignored while the chapter decides for its slides. A lookup that missed
            // the chapter would fall back to this and be counted wrong wherever the chapter is on.
            slide.titleVis = 2;
            show.slides.push_back (slide);
        }

        // Mismatches are counted and checked once, which avoids 747,000 separate expectations and
        // a flood of output when something breaks.
        int wrong = 0;
        for (int i = 0; i < n; ++i)
        {
            const int place = n - 1 - i;        // slide i is in chapter i + 1, listed at n - 1 - i
            wrong += show.titleShown (i) != (place % 2 == 0);
            wrong += show.titleLook (i) != &show.chapters[(size_t) place].title;
            wrong += show.chapterLabel (i + 1) != "CHAPTER " + juce::String (place + 1);
        }
        EXPECT_EQ (wrong, 0);
    }

    // A show with two chapters; slide 0 belongs to the second, "Finale".
    struct TitleTextFixture : ::testing::Test
    {
        // The ids 3 and 8 differ from the places 0 and 1, so a label made from the id instead of
        // the place would show: chapter 8 is CHAPTER 2. GoogleTest builds a new fixture for each
        // test, so one test's edits do not reach the next.
        TitleTextFixture()
        {
            addChapters (show, { 3, 8 });
            show.chapters[1].name = "Finale";
            addSlides (show, { { "pic", 8 }, { "loose", -1 }, { "own", 8 } });
            show.slides[2].titleMode = 1;
        }

        // Returns the chapter's very object, not a copy, so words set on the chapter later are
        // seen through it.
        const GM::TextLook& chapterLook() const { return show.chapters[1].title; }

        GM::Show show;
    };

    TEST_F (TitleTextFixture, ChapterTitleFillsInLabelAndName)
    {
        auto copy = chapterLook();  // what a view or the TV may hold
        // These looks are variants of the chapter's and differ from it only in the template
        // fields. Each template names its own codes, and the chapter's label goes to the first
        // code and its name to the second.
        GM::TextLook tpl = chapterLook();
        tpl.isTemplate = true;
        tpl.templateId = 1;         // "A,S"
        GM::TextLook single = tpl;
        single.templateId = 36;     // "K"
        GM::TextLook none = tpl;
        none.templateId = 71;       // no words
        GM::TextLook missing = tpl;
        missing.templateId = 999;

        struct Case { const char* what; int slide; const GM::TextLook* look; const char* key; const char* want; };
        // For slide 0 an ordinary look gives the label for l1 and the name for l2. Template 1
        // gives them for A and S instead, and its codes do not ignore case, so a small a gives
        // nothing. Loose slides, slides with their own title and indexes outside the list get no
        // chapter words.
        const Case cases[] = {
            { "first line", 0, &chapterLook(), "l1", "CHAPTER 2" },
            { "second line", 0, &chapterLook(), "l2", "Finale" },
            { "other key", 0, &chapterLook(), "l3", "" },
            { "through a copy, first line", 0, &copy, "l1", "CHAPTER 2" },
            { "through a copy, second line", 0, &copy, "l2", "Finale" },
            { "template first code", 0, &tpl, "A", "CHAPTER 2" },
            { "template second code", 0, &tpl, "S", "Finale" },
            { "template code compared exactly", 0, &tpl, "a", "" },
            { "template third key", 0, &tpl, "F", "" },
            { "template with one code", 0, &single, "K", "CHAPTER 2" },
            { "template without codes", 0, &none, "A", "" },
            { "template not in the table", 0, &missing, "A", "" },
            { "slide without a chapter", 1, &chapterLook(), "l1", "" },
            { "slide with its own title", 2, &chapterLook(), "l1", "" },
            { "slide index outside", 5, &chapterLook(), "l1", "" },
            { "negative slide index", -1, &chapterLook(), "l1", "" },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            EXPECT_EQ (show.titleText (c.slide, *c.look, c.key), juce::String (c.want));
        }
    }

    TEST_F (TitleTextFixture, TypedWordsWinAndTheOwnLookGetsNoChapterWords)
    {
        show.chapters[1].title.words.set ("L1", "Typed");
        EXPECT_EQ (show.titleText (0, chapterLook(), "l1"), "Typed");
        // Slide 1 is loose, yet it gives the typed word: words held by the look itself are used
        // before the slide's chapter is considered.
        EXPECT_EQ (show.titleText (1, chapterLook(), "l1"), "Typed");
        EXPECT_EQ (show.titleText (0, chapterLook(), "l2"), "Finale");

        // The slide's own look is not what it shows in title mode 0, so it is
        // never filled with the chapter's words.
        EXPECT_EQ (show.titleText (0, show.slides[0].ownTitle, "l1"), "");

        show.scenes = true;
        // A look that is neither the chapter's nor the slide's own is still filled, unlike the
        // slide's own look just above.
        EXPECT_EQ (show.titleText (0, GM::TextLook(), "l1"), "SCENE 2");
    }

    //==============================================================================
    TEST (ShowChapters, PickedSlidesAreValidDistinctAndAscending)
    {
        // pickedSlides() joins the picked indexes with the selected one, drops those outside the
        // list, and gives each once in ascending order.
        struct Case { const char* what; int slides; std::vector<int> picked; int selected; std::vector<int> want; };
        // In the first case there are 4 slides, so 9 is dropped from { 3, 9, 1 } and the selected
        // 2 joins, which gives { 1, 2, 3 }.
        const Case cases[] = {
            { "selected joins the pick", 4, { 3, 9, 1 }, 2, { 1, 2, 3 } },
            { "no selection", 4, { 3, 9, 1 }, -1, { 1, 3 } },
            { "only the selection", 4, {}, 0, { 0 } },
            { "selected already picked", 4, { 2, 0 }, 2, { 0, 2 } },
            { "duplicates are given once", 4, { 2, 2, 1, 2 }, 1, { 1, 2 } },
            { "nothing valid", 2, { -3, 2, 7 }, 5, {} },
            { "no slides", 0, { 0 }, 0, {} },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            GM::Show show;
            for (int i = 0; i < c.slides; ++i)
                addSlides (show, { { "s", -1 } });
            show.picked = c.picked;
            show.selected = c.selected;
            EXPECT_EQ (show.pickedSlides(), c.want);
            // The cleaned list is a separate result; the stored pick keeps its order, its
            // duplicates and its invalid entries.
            EXPECT_EQ (show.picked, c.picked);
        }
    }
}
