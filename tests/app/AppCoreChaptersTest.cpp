/*
 * Fills a show by hand, runs chapter and title commands of the controller on it, and compares the
 * result with written-out expectations. chapters() writes straight into core.show, so it adds
 * nothing to the undo history and undoCount() counts only the commands a test runs. Slide names
 * carry the id of the chapter they were made in, so order() shows as one string where a chapter's
 * slides went, beside chapterIds() for the list itself. Status lines are read from said, which
 * tests clear between steps when they compare it as a whole.
 */
#include "LiveSupport.h"

// The chapter and title commands through the controller: what they change,
// the one undo snapshot each leaves, their status lines, and the indexes that
// must follow their slides when chapters move.

namespace
{
    using GM::Test::ChangeCounter;
    using GM::Test::LiveFixture;

    class AppCoreChapters : public LiveFixture
    {
    protected:
        /** Chapters with ids 1.. and these names, each holding the given number
            of slides, in list order; the slides named chapter id and place. */
        void chapters (const std::vector<std::pair<juce::String, int>>& rows)
        {
            // Both lists are emptied first, so a test can call this once per case. Nothing else is
            // reset: onAir, selected, picked, openChapter and the history keep their values, and a
            // test that depends on them sets them after this call.
            core.show.slides.clear();
            core.show.chapters.clear();
            int id = 1;

            for (const auto& [name, count] : rows)
            {
                GM::Chapter chapter;
                chapter.id = id;
                chapter.name = name;
                core.show.chapters.push_back (chapter);

                for (int k = 0; k < count; ++k)
                {
                    GM::Slide slide;
                    // The second row with three slides gives "2.0", "2.1" and "2.2". The name
                    // stays when the slide moves, while its index does not.
                    slide.name = juce::String (id) + "." + juce::String (k);
                    slide.picture = GM::Test::solidImage (4, 4, juce::Colours::red);
                    slide.chapter = id;
                    core.show.slides.push_back (slide);
                }

                ++id;
            }

            // One past the last id given, so three rows leave 4 here and a chapter made later
            // cannot take an id already in use.
            core.show.nextChapterId = id;
        }

        /** The slides' names in running order, joined by blanks. */
        juce::String order() const
        {
            juce::StringArray names;
            for (const auto& slide : core.show.slides)
                names.add (slide.name);
            return names.joinIntoString (" ");
        }

        /** The chapters' ids in list order, joined by blanks. */
        juce::String chapterIds() const
        {
            juce::StringArray ids;
            for (const auto& chapter : core.show.chapters)
                ids.add (juce::String (chapter.id));
            return ids.joinIntoString (" ");
        }

        // Looks the chapter up by id, because moves and sorting change its position. A missing id
        // is recorded as a failure but does not stop the test; the first chapter is returned so
        // that there is something to refer to, which needs a list that isn't empty.
        const GM::Chapter& chapter (int id) const
        {
            for (const auto& c : core.show.chapters)
                if (c.id == id)
                    return c;
            ADD_FAILURE() << "no chapter " << id;
            return core.show.chapters.front();
        }
    };

    TEST_F (AppCoreChapters, AChapterThatDoesNotExistTakesNoSnapshotAndSaysNothing)
    {
        // Each command is wrapped to take just the controller and an id, so that all five go
        // through the same checks. The switches are passed as true, which would show in the
        // chapter's flags if they landed on a real one.
        struct Case { const char* what; std::function<void (GM::AppCore&, int)> command; };
        const std::vector<Case> cases {
            { "delete",     [] (GM::AppCore& c, int id) { c.deleteChapterWithPictures (id); } },
            { "delete, keeping its pictures", [] (GM::AppCore& c, int id) { c.deleteChapter (id); } },
            { "move",       [] (GM::AppCore& c, int id) { c.moveChapter (id, 0); } },
            { "all titles", [] (GM::AppCore& c, int id) { c.setAllTitles (id, true); } },
            { "by picture", [] (GM::AppCore& c, int id) { c.setByPicture (id, true); } },
        };

        chapters ({ { "A", 2 }, { "B", 1 } });
        ChangeCounter changes (core.show);

        for (const auto& c : cases)
        {
            // Chapters 1 and 2 exist, so 3 is the next id to be given out, -1 and 0 lie below the
            // range and 99 far above it.
            for (int id : { -1, 0, 3, 99 })
            {
                c.command (core, id);
                EXPECT_FALSE (core.history().canUndo()) << c.what << " " << id;
                EXPECT_TRUE (said.isEmpty()) << c.what << " " << id;
                EXPECT_EQ (order(), "1.0 1.1 2.0") << c.what << " " << id;
                EXPECT_EQ (chapterIds(), "1 2") << c.what << " " << id;
                EXPECT_FALSE (chapter (1).on || chapter (1).byPicture || chapter (2).on || chapter (2).byPicture);
            }
        }

        // take() delivers what is pending before it counts, so zero covers all twenty calls above:
        // five commands with four ids each.
        EXPECT_EQ (changes.take(), 0);
    }

    TEST_F (AppCoreChapters, RemovingAnEmptyChapterStillTakesASnapshotAndCountsNoPictures)
    {
        chapters ({ { "A", 2 }, { "Empty", 0 }, { "C", 1 } });
        // The empty chapter is itself the open one, so its removal has to close it; an id left
        // here would name a chapter that is gone.
        core.show.openChapter = 2;

        ChangeCounter changes (core.show);
        core.deleteChapterWithPictures (2);

        EXPECT_EQ (said, juce::StringArray ("CHAPTER 2 AND ITS 0 PICTURES REMOVED - CTRL Z BRINGS THEM BACK"));
        EXPECT_EQ (core.history().undoCount(), 1u);
        EXPECT_EQ (chapterIds(), "1 3");
        EXPECT_EQ (order(), "1.0 1.1 3.0");
        EXPECT_EQ (core.show.openChapter, -1);
        // Changes sent before the message loop runs can arrive merged into one message, so the
        // exact number says nothing and only the arrival of at least one is checked.
        EXPECT_GE (changes.take(), 1);
    }

    TEST_F (AppCoreChapters, RemovingAChapterTakesItsPicturesNamesItsOldPlaceAndUndoBringsThemBack)
    {
        // The five slides are 1.0, 2.0, 2.1, 2.2 and 3.0. Chapter 2 holds indexes 1 to 3, so
        // removing it takes both picked slides away and moves the slide on air from 4 to 4 - 3 =
        // 1.
        chapters ({ { "A", 1 }, { "B", 3 }, { "C", 1 } });
        core.show.onAir = 4;       // C's slide
        core.show.selected = 2;    // one of B's
        core.show.picked = { 1, 3 };
        core.show.openChapter = 1;

        core.deleteChapterWithPictures (2);

        EXPECT_EQ (said, juce::StringArray ("CHAPTER 2 AND ITS 3 PICTURES REMOVED - CTRL Z BRINGS THEM BACK"));
        EXPECT_EQ (order(), "1.0 3.0");
        EXPECT_EQ (chapterIds(), "1 3");
        EXPECT_EQ (core.show.onAir, 1) << "the slide on air follows";
        EXPECT_TRUE (core.show.picked.empty());
        EXPECT_EQ (core.show.openChapter, -1) << "no chapter stays open, not even another one";

        // One picture, still plural.
        said.clear();
        // The argument is an id, the number in the message a place: chapter 3 now stands second in
        // the list, so it is announced as CHAPTER 2.
        core.deleteChapterWithPictures (3);
        EXPECT_EQ (said, juce::StringArray ("CHAPTER 2 AND ITS 1 PICTURES REMOVED - CTRL Z BRINGS THEM BACK"));

        // One undo for each removal, the latest first: chapter 3 returns, then chapter 2 with its
        // three slides. The index on air and the open chapter come back with the snapshot, not
        // just the lists.
        core.undo();
        core.undo();
        EXPECT_EQ (order(), "1.0 2.0 2.1 2.2 3.0");
        EXPECT_EQ (chapterIds(), "1 2 3");
        EXPECT_EQ (core.show.onAir, 4);
        EXPECT_EQ (core.show.openChapter, 1);
    }

    TEST_F (AppCoreChapters, MovingAChapterToItsOwnPlaceOrPastTheEndItStandsAtDoesNothing)
    {
        chapters ({ { "A", 1 }, { "B", 1 }, { "C", 1 } });

        // Pairs of id and wanted place. Places outside the list are clamped before they are
        // compared: -5 becomes 0, where chapter 1 already stands, and 99 becomes 2, where chapter
        // 3 stands.
        const std::vector<std::pair<int, int>> idle { { 1, 0 }, { 1, -5 }, { 2, 1 }, { 3, 2 }, { 3, 99 } };
        for (const auto& [id, place] : idle)
            core.moveChapter (id, place);

        EXPECT_FALSE (core.history().canUndo());
        EXPECT_TRUE (said.isEmpty());
        EXPECT_EQ (chapterIds(), "1 2 3");

        core.show.chapters.clear();
        core.moveChapter (1, 0);
        EXPECT_FALSE (core.history().canUndo());
    }

    TEST_F (AppCoreChapters, AMovedChapterEndsAtItsPlaceWithItsSlidesAndSaysItsNewLabel)
    {
        // The place is the index the chapter has once the move is done, not a gap in the old list:
        // chapter 1 moved to 1 gives "2 1 3". The number in the message is that index plus one.
        struct Case { int id; int place; const char* chapters; const char* order; const char* message; };
        const std::vector<Case> cases {
            { 1, 2,   "2 3 1", "2.0 3.0 3.1 1.0 1.1", "CHAPTER 3 - Intro MOVED" },
            { 3, 0,   "3 1 2", "3.0 3.1 1.0 1.1 2.0", "CHAPTER 1 MOVED" },          // no name: no dash
            { 1, 1,   "2 1 3", "2.0 1.0 1.1 3.0 3.1", "CHAPTER 2 - Intro MOVED" },
            { 2, 99,  "1 3 2", "1.0 1.1 3.0 3.1 2.0", "CHAPTER 3 - b-roll MOVED" },  // clamped to the end
            { 3, -4,  "3 1 2", "3.0 3.1 1.0 1.1 2.0", "CHAPTER 1 MOVED" },          // clamped to the front
        };

        for (const auto& c : cases)
        {
            chapters ({ { "Intro", 2 }, { "b-roll", 1 }, { "", 2 } });
            // Without this the snapshots of earlier cases would add up, and the count of 1 below
            // would hold for the first case only.
            core.history().forget();
            said.clear();

            core.moveChapter (c.id, c.place);
            EXPECT_EQ (chapterIds(), c.chapters) << c.id << " to " << c.place;
            EXPECT_EQ (order(), c.order) << c.id << " to " << c.place;
            EXPECT_EQ (said, juce::StringArray (c.message)) << c.id << " to " << c.place;
            EXPECT_EQ (core.history().undoCount(), 1u);
        }
    }

    TEST_F (AppCoreChapters, MovingAChapterWhileLiveKeepsTheSlideOnAirAndItsVideoTogether)
    {
        chapters ({ { "A", 2 }, { "B", 1 } });
        makeVideo (2, 8, 5);
        // Slide 2 is chapter 2's only slide, and 0 is chapter 1's first. Moving chapter 2 to the
        // front takes the one on air from 2 to 0 and pushes the selected one from 0 to 1.
        core.show.onAir = 2;
        core.show.selected = 0;
        goLiveHere();
        auto& player = playerOnAir (false);

        core.moveChapter (2, 0);
        EXPECT_EQ (order(), "2.0 1.0 1.1");
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.show.selected, 1);
        EXPECT_EQ (core.tvVideoSlide(), 0) << "the TV's player belongs to the slide it plays";
        EXPECT_EQ (core.tvRefreshAt(), time) << "the TV is drawn again shortly";

        core.undo();
        EXPECT_EQ (order(), "1.0 1.1 2.0");
        EXPECT_EQ (core.show.onAir, 2);
        // Comparing addresses shows that the same player went through the move and the undo; a
        // newly opened one would start the video over.
        EXPECT_EQ (tvPlayer(), &player);
    }

    TEST_F (AppCoreChapters, SortingFollowsTheShowOrderAndAlwaysSaysSo)
    {
        // Ids follow this list, so the expected "4 5 2 3 1" reads Opening, 2 City, 10 Hills,
        // Ending, Credits. The leading numbers are compared as numbers; as plain text, 10 would
        // come before 2.
        chapters ({ { "Credits", 1 }, { "10 Hills", 1 }, { "Ending", 1 }, { "Opening", 1 }, { "2 City", 2 } });
        core.show.onAir = 3;    // Opening's slide

        core.sortChapters();
        EXPECT_EQ (chapterIds(), "4 5 2 3 1");
        EXPECT_EQ (order(), "4.0 5.0 5.1 2.0 3.0 1.0");
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (said, juce::StringArray ("SHOW ORDER: OPENING FIRST, ENDING AND CREDITS LAST - CTRL Z PUTS IT BACK"));
        EXPECT_EQ (core.history().undoCount(), 1u);

        // Already in order: still a snapshot and the message.
        core.sortChapters();
        EXPECT_EQ (chapterIds(), "4 5 2 3 1");
        EXPECT_EQ (said.size(), 2);
        EXPECT_EQ (core.history().undoCount(), 2u);

        // The first undo returns to a list that was already sorted, and only the second brings the
        // original order back.
        core.undo();
        core.undo();
        EXPECT_EQ (chapterIds(), "1 2 3 4 5");
        EXPECT_EQ (core.show.onAir, 3);
    }

    TEST_F (AppCoreChapters, SortingOneChapterOrNoneDoesNothing)
    {
        for (int count : { 0, 1 })
        {
            // The parentheses pick the vector constructor that makes count copies of one row, so 0
            // gives no chapters and 1 a single one.
            chapters (std::vector<std::pair<juce::String, int>> ((size_t) count, { "Ending", 1 }));
            core.sortChapters();
            EXPECT_FALSE (core.history().canUndo()) << count;
            EXPECT_TRUE (said.isEmpty()) << count;
        }
    }

    TEST_F (AppCoreChapters, AllTitlesAndByPictureClearEachOther)
    {
        chapters ({ { "A", 1 }, { "B", 2 } });

        struct Case { bool allTitles; bool on; bool wantOn; bool wantByPicture; const char* message; };
        // The rows run on from each other without a reset. Row 1 leaves by picture on, row 2 must
        // clear it when it turns all titles on, and row 3 must do the reverse. Rows 4 and 6 switch
        // off the mode that is on, which leaves both off.
        const std::vector<Case> cases {
            { false, true,  false, true,  "CHAPTER 2: BY PICTURE - TAP TITLE ON / OFF ON EACH PICTURE" },
            { true,  true,  true,  false, "CHAPTER 2: ALL TITLES ON" },
            { false, true,  false, true,  "CHAPTER 2: BY PICTURE - TAP TITLE ON / OFF ON EACH PICTURE" },
            { false, false, false, false, "CHAPTER 2: TITLES OFF" },
            { true,  true,  true,  false, "CHAPTER 2: ALL TITLES ON" },
            { true,  false, false, false, "CHAPTER 2: TITLES OFF" },
        };

        // Index 1 is chapter 2's first slide, so its own setting is at stake in every command
        // below.
        core.show.slides[1].titleVis = 2;
        size_t snapshots = 0;

        for (const auto& c : cases)
        {
            said.clear();
            if (c.allTitles)
                core.setAllTitles (2, c.on);
            else
                core.setByPicture (2, c.on);

            EXPECT_EQ (chapter (2).on, c.wantOn) << c.message;
            EXPECT_EQ (chapter (2).byPicture, c.wantByPicture) << c.message;
            EXPECT_EQ (said, juce::StringArray (c.message));
            EXPECT_EQ (core.history().undoCount(), ++snapshots);
            EXPECT_EQ (core.show.slides[1].titleVis, 2) << "the pictures' own switches stay";
            EXPECT_FALSE (chapter (1).on || chapter (1).byPicture);
        }
    }

    TEST_F (AppCoreChapters, OnePicturesTitleSwitchedMakesItsChapterByPictureWithTheOthersStillShown)
    {
        chapters ({ { "A", 3 }, { "B", 1 } });
        core.show.scenes = true;
        core.setAllTitles (1, true);
        EXPECT_EQ (said, juce::StringArray ("SCENE 1: ALL TITLES ON"));
        said.clear();

        // The chapter was showing all titles, so switching one off can't be kept in the chapter's
        // single switch. It changes to by picture, and slides 0 and 2 must then count as shown on
        // their own.
        core.setTitleShown ({ 1 }, false);
        EXPECT_EQ (said, juce::StringArray ("TITLE OFF ON THIS PICTURE"));
        EXPECT_TRUE (chapter (1).byPicture);
        EXPECT_FALSE (chapter (1).on);
        EXPECT_TRUE (core.show.titleShown (0));
        EXPECT_FALSE (core.show.titleShown (1));
        EXPECT_TRUE (core.show.titleShown (2));
        EXPECT_FALSE (core.show.titleShown (3)) << "the other chapter is untouched";
        EXPECT_EQ (core.history().undoCount(), 2u);

        // A single undo takes back the picture's switch and the chapter's change of mode together.
        core.undo();
        EXPECT_TRUE (chapter (1).on);
        EXPECT_FALSE (chapter (1).byPicture);
        EXPECT_TRUE (core.show.titleShown (1));
    }

    TEST_F (AppCoreChapters, TitlesOfSeveralPicturesOrNoneSayHowMany)
    {
        struct Case { std::vector<int> slides; bool on; const char* message; };
        // An empty list gets the same words as a single picture, and the count appears from two
        // on. The rows build on each other: slide 0 is switched on, off and on again.
        const std::vector<Case> cases {
            { {},           true,  "TITLE ON ON THIS PICTURE" },
            { { 0 },        true,  "TITLE ON ON THIS PICTURE" },
            { { 0, 2, 3 },  false, "3 PICTURES: TITLE OFF" },
            { { 3, 0 },     true,  "2 PICTURES: TITLE ON" },
        };

        slides (4);
        size_t snapshots = 0;

        for (const auto& c : cases)
        {
            said.clear();
            core.setTitleShown (c.slides, c.on);
            EXPECT_EQ (said, juce::StringArray (c.message));
            EXPECT_EQ (core.history().undoCount(), ++snapshots) << "a snapshot even for an empty list";

            for (auto i : c.slides)
                EXPECT_EQ (core.show.titleShown (i), c.on) << c.message << " slide " << i;
        }

        // Slide 1 is in none of the lists, so its title must still be off after all four commands.
        EXPECT_FALSE (core.show.titleShown (1));
    }
}
