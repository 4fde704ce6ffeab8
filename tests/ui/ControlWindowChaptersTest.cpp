/*
 * Calls the window's chapter and pick methods directly and checks two things: what became of the
 * show, and which requests reached the controller. A Scene ties the three together, since the
 * window and the FakeController work on the same show. A test sets the selection, the open chapter
 * or the picks in the show by hand, calls the window, then compares. The controller keeps its
 * calls as text in the order they came, so an empty list means that nothing was asked of it.
 */
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The window's own chapter and pick operations on small shows.

namespace
{
    using namespace GM::Test;

    /** A control window on a show of slides whose chapters are given as ids (-1 none). */
    struct Scene
    {
        // The first list has one chapter id per slide, in slide order; the second has the chapters
        // in their order. The members are built before this body runs, so the window starts on an
        // empty show and is filled behind its back.
        Scene (std::vector<int> chapterOfSlide, std::vector<int> chapterIds)
        {
            for (int id : chapterIds)
            {
                GM::Chapter c;
                c.id = id;
                c.title.style = "lower" + juce::String (id);
                c.title.words.set ("l1", "words");
                show.chapters.push_back (c);
                // Kept above the highest id in use, so the tests can tell a new chapter's id
                // beforehand: 3 after chapters 1 and 2, 6 after chapter 5 alone.
                show.nextChapterId = std::max (show.nextChapterId, id + 1);
            }

            for (size_t i = 0; i < chapterOfSlide.size(); ++i)
            {
                GM::Slide s;
                s.name = "s" + juce::String ((int) i);
                s.chapter = chapterOfSlide[i];
                show.slides.push_back (s);
            }

            show.selected = -1;
            window.pictureList.setBounds (0, 78, 390, 822);
        }

        // One id per slide in show order, so a single comparison shows both the slides that
        // changed chapter and those that had to stay.
        std::vector<int> chapters() const
        {
            std::vector<int> ids;
            for (const auto& s : show.slides)
                ids.push_back (s.chapter);
            return ids;
        }

        juce::StringArray names() const
        {
            juce::StringArray n;
            for (const auto& s : show.slides)
                n.add (s.name);
            return n;
        }

        // The order matters: the controller takes the show, and the window takes both. Members are
        // destroyed in reverse, so the window goes first and the show last.
        GM::Show show;
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
    };

    TEST (ChapterOperations, AddChapter)
    {
        {
            Scene t ({}, {});
            // Even with no slide to start from, the new chapter is opened, its name is ready for
            // typing and the side shows the titles tab.
            t.window.addChapter();
            ASSERT_EQ (t.show.chapters.size(), 1u);
            EXPECT_EQ (t.show.openChapter, t.show.chapters[0].id);
            EXPECT_EQ (t.window.pictureList.renamingChapter(), t.show.chapters[0].id);
            EXPECT_EQ (t.window.side.tab(), "titles");
            EXPECT_EQ (t.controller.calls, juce::StringArray ({ "addChapter" }));
        }
        {
            // The third of five slides splits its chapter; the new one follows it.
            Scene t ({ 1, 1, 1, 1, 1 }, { 1, 2 });
            t.show.selected = 2;
            t.window.addChapter();
            // Slides 2, 3 and 4 go over to the new chapter 3, which stands at index 1, between
            // chapters 1 and 2.
            EXPECT_EQ (t.chapters(), (std::vector<int> { 1, 1, 3, 3, 3 }));
            ASSERT_EQ (t.show.chapters.size(), 3u);
            EXPECT_EQ (t.show.chapters[1].id, 3);
            EXPECT_EQ (t.show.chapters[1].title.style, "lower1") << "the chapter's look";
            EXPECT_EQ (t.show.chapters[1].title.words.size(), 0) << "without its words";
            EXPECT_EQ (t.show.openChapter, 3);
        }
        {
            // A chapterless slide: the new chapter goes first and takes the chapterless run from it.
            Scene t ({ -1, -1, -1, 5 }, { 5 });
            t.show.selected = 1;
            t.window.addChapter();
            // Slide 0 lies before the selected one and stays without a chapter; slide 3 keeps
            // chapter 5.
            EXPECT_EQ (t.chapters(), (std::vector<int> { -1, 6, 6, 5 }));
            EXPECT_EQ (t.show.chapters[0].id, 6);
        }
        {
            // The first slide of a chapter: an empty chapter after it, nothing moves.
            Scene t ({ 1, 2, 2 }, { 1, 2 });
            t.show.selected = 1;
            t.window.addChapter();
            // Splitting at slide 1 would take every picture from chapter 2, so the new chapter 3
            // is put behind it empty.
            EXPECT_EQ (t.chapters(), (std::vector<int> { 1, 2, 2 }));
            EXPECT_EQ (t.show.chapters.size(), 3u);
            EXPECT_EQ (t.show.chapters[2].id, 3);
        }
        {
            // With a pick: no split, after the selected slide's chapter.
            Scene t ({ 1, 1, 1, 2 }, { 1, 2 });
            t.show.selected = 2;
            // Without these picks slide 2 would split chapter 1, as in the five-slide case. With
            // them the slides stay, the new chapter still goes to index 1, and the picks are
            // dropped.
            t.show.picked = { 1, 2 };
            t.window.addChapter();
            EXPECT_EQ (t.chapters(), (std::vector<int> { 1, 1, 1, 2 }));
            EXPECT_EQ (t.show.chapters[1].id, 3);
            EXPECT_TRUE (t.show.picked.empty());
        }
    }

    // With nothing picked, movePicked moves the selected slide one step, and a chapter boundary
    // counts as a step of its own. Crossing it changes the slide's chapter but not its index; a
    // step inside a chapter changes its index.
    TEST (ChapterOperations, MovePicked)
    {
        {
            // Down from the last slide of A into the empty chapter B.
            Scene t ({ 1, 1, 3 }, { 1, 2, 3 });
            t.show.selected = 1;
            t.window.movePicked (+1);
            // Chapter 2 is empty but still lies between slides 1 and 2, so slide 1 enters it
            // instead of changing places with slide 2. The recorded call gives the slide's index,
            // then the chapter's id.
            EXPECT_EQ (t.chapters(), (std::vector<int> { 1, 2, 3 }));
            EXPECT_EQ (t.show.selected, 1);
            EXPECT_EQ (t.controller.calls, juce::StringArray ({ "moveSlideToChapter 1 2" }));
        }
        {
            // Up out of the first chapter: the last chapterless slide; then moveSlide; at 0 nothing.
            Scene t ({ -1, 1, 1 }, { 1 });
            t.show.selected = 1;
            t.window.movePicked (-1);
            EXPECT_EQ (t.chapters(), (std::vector<int> { -1, -1, 1 }));
            // Cleared so that the second step is judged alone. Slide 1 now has a chapterless
            // neighbour above it, so this time it is a real move from index 1 to 0.
            t.controller.calls.clear();
            t.window.movePicked (-1);
            EXPECT_EQ (t.controller.calls, juce::StringArray ({ "moveSlide 1 0", "edited true" }));

            Scene u ({ -1, 1 }, { 1 });
            u.show.selected = 0;
            u.window.movePicked (-1);
            EXPECT_TRUE (u.controller.calls.isEmpty());
        }
        {
            Scene t ({ 1, 1 }, { 1 });
            t.show.selected = 0;
            // Slide 0 has a neighbour below in its own chapter and could move; the open chapter
            // alone prevents it.
            t.show.openChapter = 1;
            t.window.movePicked (+1);
            EXPECT_TRUE (t.controller.calls.isEmpty()) << "nothing while a chapter is open";
        }
    }

    TEST (ChapterOperations, StepWalksTheRowsAndClamps)
    {
        // Rows: 0, header 1, 1, 2, header 2, 3.
        struct Case
        {
            // Also used below to pick out the one case that needs a different scene, so its
            // opening words matter there.
            const char* what;
            // "open" is the id of the open chapter, or -1 when a picture and not a header is the
            // starting row.
            int selected, open, delta;
            bool extend;
            juce::StringArray calls;
            int openAfter;
            std::vector<int> picked;
        };

        // The rows are walked one at a time, headers included, and the ends hold. Extending skips
        // headers, as they can't be picked: from slide 2, the last of chapter 1, the step passes
        // header 2 and lands on slide 3, giving picks 2 and 3.
        const std::vector<Case> cases = {
            { "nothing selected goes to the first stop", -1, -1, +1, false, { "clearPicks", "select 0" }, -1, {} },
            { "up from the first stop stays", 0, -1, -1, false, { "clearPicks", "select 0" }, -1, {} },
            { "down from the last stop stays", 3, -1, +1, false, { "clearPicks", "select 3" }, -1, {} },
            { "down onto a header opens it", 0, -1, +1, false, { "clearPicks", "openChapter 1" }, 1, {} },
            { "down from a header selects its first slide (the real select closes the header)", -1, 1, +1, false,
              { "clearPicks", "select 1" }, 1, {} },
            { "shift down over a header extends to the next picture", 2, -1, +1, true, { "setPicks 2,3 3" }, -1, { 2, 3 } },
            { "shift up onto the first header with no picture above opens it", 0, -1, -1, true, { "clearPicks", "openChapter 1" }, 1, {} },
        };

        for (const auto& c : cases)
        {
            Scene t ({ -1, 1, 1, 2 }, { 1, 2 });
            t.show.selected = c.selected;
            t.show.openChapter = c.open;
            // Slide 0 joins chapter 1 so that this header becomes the top row, with no picture
            // above it to extend to. In the usual scene slide 0 stands above the header instead.
            if (juce::String (c.what).startsWith ("shift up onto the first header"))
                t.show.slides[0].chapter = 1, t.show.normalize();
            t.window.step (c.delta, c.extend);
            EXPECT_EQ (t.controller.calls, c.calls) << c.what;
            EXPECT_EQ (t.show.openChapter, c.openAfter) << c.what;
            EXPECT_EQ (t.show.picked, c.picked) << c.what;
        }
    }

    // The second argument of pickWith chooses the kind of pick: true takes the whole range from
    // the anchor to the given slide, false adds or removes that slide alone.
    TEST (ChapterOperations, PickRangesAndToggles)
    {
        Scene t ({ -1, -1, -1, -1, -1, -1, -1, -1, -1 }, {});
        t.show.selected = 3;
        t.window.pickWith (7, true);
        EXPECT_EQ (t.show.picked, (std::vector<int> { 3, 4, 5, 6, 7 }));
        t.window.pickWith (5, true);
        // The range still starts at slide 3, where the first one did. Starting from slide 7, where
        // that one ended, would give 5 to 7.
        EXPECT_EQ (t.show.picked, (std::vector<int> { 3, 4, 5 })) << "the first anchor holds";
        EXPECT_EQ (t.show.selected, 5);

        Scene u ({ -1, -1, -1, -1 }, {});
        u.show.selected = 1;
        u.window.pickWith (1, false);
        EXPECT_EQ (u.show.picked, (std::vector<int> { 1 })) << "the only picked slide stays picked";
        u.window.pickWith (3, false);
        u.window.pickWith (0, false);
        // Kept in the order of picking, not of the slides, which is why taking 0 out again makes
        // slide 3 the selected one.
        EXPECT_EQ (u.show.picked, (std::vector<int> { 1, 3, 0 }));
        u.window.pickWith (0, false);
        EXPECT_EQ (u.show.picked, (std::vector<int> { 1, 3 }));
        EXPECT_EQ (u.show.selected, 3) << "the last picked entry";

        u.window.side.setPage ("music");
        u.window.pickAll();
        EXPECT_EQ (u.show.picked.size(), 2u) << "not on the playlist";
        u.window.side.setPage ({});
        // No chapter in this show has this id; pickAll closes whatever is set as open and then
        // takes all four slides.
        u.show.openChapter = 4;
        u.window.pickAll();
        EXPECT_EQ (u.show.picked, (std::vector<int> { 0, 1, 2, 3 }));
        EXPECT_EQ (u.show.openChapter, -1);
    }

    TEST (ChapterOperations, DeleteChapterSaysWhatItRemoved)
    {
        struct Case
        {
            std::vector<int> slides;
            bool scenes;
            juce::String said;
        };

        // The words about pictures depend on the chapter having some: in the second case both
        // slides are in chapter 1, so chapter 2 goes empty. The scenes flag changes only the noun.
        const Case cases[] = {
            { { 1, 2 }, false, "CHAPTER 2 REMOVED - ITS PICTURES STAY" },
            { { 1, 1 }, false, "CHAPTER 2 REMOVED" },
            { { 1, 2 }, true, "SCENE 2 REMOVED - ITS PICTURES STAY" },
        };

        for (const auto& c : cases)
        {
            Scene t (c.slides, { 1, 2 });
            t.show.scenes = c.scenes;
            t.show.openChapter = 2;
            t.window.deleteChapter();
            EXPECT_EQ (t.window.message(), c.said);
            // Where chapter 2 had a picture, it passes to the chapter before it and is not
            // deleted.
            EXPECT_EQ (t.chapters(), (std::vector<int> { 1, 1 }));
            EXPECT_EQ (t.show.openChapter, -1);
            EXPECT_EQ (t.controller.calls, juce::StringArray ({ "deleteChapter 2" }));
        }

        Scene none ({ 1 }, { 1 });
        none.window.deleteChapter();
        EXPECT_TRUE (none.controller.calls.isEmpty());

        // An open chapter that no longer exists: nothing is removed, nothing said.
        Scene gone ({ 1 }, { 1 });
        gone.show.openChapter = 7;
        gone.window.deleteChapter();
        EXPECT_TRUE (gone.controller.calls.isEmpty());
        EXPECT_EQ (gone.window.message(), "");
    }

    // removeTemplate takes a chapter id and a slide index, with -1 for the one not meant.
    TEST (ChapterOperations, RemoveTemplate)
    {
        {
            // A slide's own look while its chapter shows every title: by picture, only this one hidden.
            Scene t ({ 1, 1, 1 }, { 1 });
            t.show.chapters[0].on = true;
            t.show.slides[1].titleMode = 1;
            t.show.slides[1].ownTitle.isTemplate = true;
            t.show.slides[1].ownTitle.templateId = 40;
            t.window.removeTemplate (-1, 1);
            EXPECT_FALSE (t.show.slides[1].ownTitle.isTemplate);
            EXPECT_EQ (t.show.slides[1].ownTitle.templateId, 40);
            // The chapter can't show all titles and hide one, so it changes from all to by
            // picture: slides 0 and 2 get titleVis 1, which keeps their titles, and slide 1 gets
            // 2, which hides its own.
            EXPECT_TRUE (t.show.chapters[0].byPicture);
            EXPECT_FALSE (t.show.chapters[0].on);
            EXPECT_EQ (t.show.slides[0].titleVis, 1);
            EXPECT_EQ (t.show.slides[1].titleVis, 2);
            EXPECT_EQ (t.show.slides[2].titleVis, 1);
            EXPECT_EQ (t.window.message(), "TEMPLATE REMOVED - TITLE OFF");
            EXPECT_EQ (t.controller.calls, juce::StringArray ({ "removeTemplate -1 1" }));
        }
        {
            Scene t ({ 1 }, { 1 });
            auto& chapter = t.show.chapters[0];
            chapter.on = true;
            chapter.title.isTemplate = true;
            t.window.removeTemplate (1, -1);
            // For a chapter's own template the titles go off for the whole chapter, with no change
            // to by picture. The typed words stay.
            EXPECT_FALSE (chapter.on || chapter.byPicture || chapter.title.isTemplate);
            EXPECT_EQ (chapter.title.words["l1"], "words");
        }
        {
            Scene t ({ 1 }, { 1 });
            t.window.removeTemplate (4, -1);     // no such chapter
            t.window.removeTemplate (-1, 3);     // no such slide
            EXPECT_TRUE (t.controller.calls.isEmpty());
            EXPECT_TRUE (t.window.message().isEmpty());
        }
    }
}
