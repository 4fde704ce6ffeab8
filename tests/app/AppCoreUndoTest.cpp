/*
 * Drives the show through the controller and checks what undo, redo, moving, removing, copying,
 * pasting and duplicating do to slide order, selection, picks and the slide on air. Tests build
 * numbered slides with the fixture, set the indices in the show directly, act through the
 * controller, then compare the order as one string along with the messages spoken. The live tests
 * go on air before the edit, because they check that the TV output, its video player and the
 * control window's stage follow a slide whose index changes. Direct writes to the show leave no
 * undo step, so a test that edits by hand calls remember() first.
 */
#include "LiveSupport.h"

// Undo and redo, moving and removing slides, and the clipboard, driven through
// the controller without sound or display.

namespace
{
    using GM::Test::ChangeCounter;
    using GM::Test::LiveFixture;

    class AppCoreUndo : public LiveFixture
    {
    protected:
        // Gives the show as one line that can be compared at a glance: slide names in order, with
        // a slash and the chapter id only where the chapter is 0 or more. Two slides in chapters 1
        // and 2 read "0/1 1/2"; without chapters they read "0 1".
        juce::String order() const
        {
            juce::StringArray list;

            for (const auto& slide : core.show.slides)
                list.add (slide.name + (slide.chapter >= 0 ? "/" + juce::String (slide.chapter) : juce::String()));

            return list.joinIntoString (" ");
        }

        // Appends bare chapters and sets the next free id from the count, so the ids must run from
        // 1 without gaps: { 1, 2 } gives 3, but { 5 } would give 2.
        void chapters (std::initializer_list<int> ids)
        {
            for (auto id : ids)
            {
                GM::Chapter chapter;
                chapter.id = id;
                core.show.chapters.push_back (chapter);
            }

            core.show.nextChapterId = (int) ids.size() + 1;
        }

        // Assigns chapters by position from the first slide on. The index is not checked, so
        // create the slides first and pass no more values than there are slides; slides beyond the
        // list keep their chapter.
        void chapterOf (std::initializer_list<int> slideChapters)
        {
            size_t i = 0;

            for (auto c : slideChapters)
                core.show.slides[i++].chapter = c;
        }
    };

    // The history holds 60 steps, so the 61st change pushes out the oldest snapshot, the one with
    // all 70 slides. Undoing everything therefore stops at 69 slides instead of 70.
    TEST_F (AppCoreUndo, SixtyOneChangesKeepTheLastSixtyUndos)
    {
        slides (70);

        // Each change removes the first slide.
        for (int change = 0; change < 61; ++change)
            core.removeSlide (0);

        ASSERT_EQ (core.show.slides.size(), 9u);
        EXPECT_EQ (core.history().undoCount(), 60u);

        for (int i = 0; i < 60; ++i)
        {
            // Cleared every round so the comparison proves that this one undo spoke exactly once.
            said.clear();
            core.undo();
            ASSERT_EQ (said, juce::StringArray ("UNDO")) << i;
        }

        // Back to the state after the first change: 69 slides from "1".
        EXPECT_EQ (core.show.slides.size(), 69u);
        EXPECT_EQ (core.show.slides.front().name, "1");

        said.clear();
        // With the stack used up, undo only speaks: the show stays at 69 slides and the redo stack
        // keeps its 60 steps.
        core.undo();
        EXPECT_EQ (said, juce::StringArray ("NOTHING TO UNDO"));
        EXPECT_EQ (core.show.slides.size(), 69u);
        EXPECT_EQ (core.history().redoCount(), 60u);
    }

    TEST_F (AppCoreUndo, ANewChangeAfterUndoLeavesNothingToRedo)
    {
        slides (4);
        core.removeSlide (3);
        core.undo();
        EXPECT_EQ (core.history().redoCount(), 1u);

        // A fresh change after an undo starts a new line of history, so the removal that could be
        // redone is dropped. The four names in the final order show that redo did not remove slide
        // 3 again.
        core.moveSlide (0, 1);
        said.clear();
        core.redo();
        EXPECT_EQ (said, juce::StringArray ("NOTHING TO REDO"));
        EXPECT_EQ (order(), "1 0 2 3");
    }

    TEST_F (AppCoreUndo, UndoThenRedoComesBackExactly)
    {
        slides (6);
        chapters ({ 1, 2 });
        chapterOf ({ 1, 1, 1, 2, 2, 2 });
        core.show.onAir = 4;
        core.show.selected = 2;
        core.show.openChapter = 2;

        // The lines below edit the show directly, so this snapshot is what undo returns to. It has
        // to be taken before the first of them.
        core.remember();
        core.show.slides.erase (core.show.slides.begin() + 1);
        core.show.onAir = 0;
        core.show.selected = 3;
        core.show.openChapter = 1;
        // Set so that an empty pick list after undo shows it was cleared. Picks are indices and
        // are not brought back with the order.
        core.show.picked = { 2 };
        const auto after = order();

        // Created after the manual edits, so it counts only what undo reports: one change, though
        // order, on air, selection and open chapter all move.
        ChangeCounter changes (core.show);
        core.undo();
        EXPECT_EQ (order(), "0/1 1/1 2/1 3/2 4/2 5/2");
        EXPECT_EQ (core.show.onAir, 4);
        EXPECT_EQ (core.show.selected, 2);
        EXPECT_EQ (core.show.openChapter, 2);
        EXPECT_TRUE (core.show.picked.empty());
        EXPECT_EQ (changes.take(), 1);

        // Undo has just emptied the picks, so a new one is needed to show that redo clears them as
        // well.
        core.show.picked = { 1 };
        core.redo();
        EXPECT_EQ (order(), after);
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.show.selected, 3);
        EXPECT_EQ (core.show.openChapter, 1);
        EXPECT_TRUE (core.show.picked.empty());
        EXPECT_EQ (said, juce::StringArray ({ "UNDO", "REDO" }));

        // Redo put the state on the undo stack: undo works again.
        core.undo();
        EXPECT_EQ (core.show.onAir, 4);
    }

    TEST_F (AppCoreUndo, UndoWhileLiveRedrawsTheTvWithoutATransition)
    {
        slides (3);
        core.show.onAir = 1;
        goLiveHere();
        auto& output = core.tvWindow()->output;

        // A change that puts another slide on air, then undo.
        core.remember();
        // The index on air stays 1 while the slide beneath it is replaced. Undo must therefore
        // redraw because the content differs, even though the index does not.
        core.show.slides[1] = core.show.slides[2];
        time += 5;
        core.undo();

        EXPECT_EQ (output.shownSlide(), 1);
        EXPECT_LT (output.transitionStartedAt(), 0) << "no transition";
        EXPECT_EQ (output.heldSlide().picture.getPixelAt (8, 4), core.show.slides[1].picture.getPixelAt (8, 4));
    }

    TEST_F (AppCoreUndo, UndoWithTheSamePictureOnAirKeepsTheTvVideoOnItsSlide)
    {
        slides (4);
        makeVideo (3, 8, 5);
        core.show.onAir = 3;
        goLiveHere();
        // Kept as a reference so its address can be compared later: the same address means the
        // video was not replaced by a new player.
        auto& player = playerOnAir (false);

        core.moveSlide (3, 0);
        ASSERT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.tvVideoSlide(), 0);

        core.undo();
        EXPECT_EQ (core.show.onAir, 3);
        EXPECT_EQ (tvPlayer(), &player) << "the same video plays on";
        EXPECT_EQ (core.tvVideoSlide(), 3);
    }

    TEST_F (AppCoreUndo, MovingASlideCarriesOnAirSelectedAndTheTvVideo)
    {
        slides (6);
        makeVideo (4, 8, 5);
        core.show.onAir = 4;
        core.show.selected = 2;
        core.show.picked = { 1 };
        goLiveHere();
        auto& player = playerOnAir (false);
        const auto heldBefore = core.tvWindow()->output.heldSlide().picture;

        ChangeCounter changes (core.show);
        // The second argument is the final index. Taking slide 2 out shifts slides 3 to 5 down by
        // one, so on air goes from 4 to 3, while the selection travels with its slide from 2 to 5.
        core.moveSlide (2, 5);
        EXPECT_EQ (order(), "0 1 3 4 5 2");
        EXPECT_EQ (core.show.onAir, 3);
        EXPECT_EQ (core.show.selected, 5);
        EXPECT_TRUE (core.show.picked.empty());
        EXPECT_EQ (core.tvVideoSlide(), 3) << "the video follows the slide on air";
        EXPECT_EQ (tvPlayer(), &player);
        EXPECT_EQ (core.tvWindow()->output.heldSlide().picture, heldBefore) << "the TV is not touched";
        EXPECT_EQ (changes.take(), 1);
        EXPECT_EQ (core.history().undoCount(), 1u);

        core.moveSlide (5, 2);
        EXPECT_EQ (order(), "0 1 2 3 4 5");
        EXPECT_EQ (core.show.onAir, 4);
        EXPECT_EQ (core.tvVideoSlide(), 4);

        // Here the slide on air is itself the one moved, so the index and the video's slide both
        // become 0.
        core.moveSlide (4, 0);
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.tvVideoSlide(), 0);

        // Out of range: nothing at all, not even a snapshot.
        for (auto [from, to] : { std::pair { -1, 0 }, { 0, 6 }, { 2, 2 } })
            core.moveSlide (from, to);

        EXPECT_EQ (core.history().undoCount(), 3u);
        // The two valid moves since the last take() come out as a single count, and the refused
        // ones add nothing.
        EXPECT_EQ (changes.take(), 1);
    }

    TEST_F (AppCoreUndo, RemovingSlidesAroundTheSlideOnAir)
    {
        slides (6);
        core.show.onAir = 3;
        core.show.selected = 4;
        goLiveHere();
        // Placeholder entries under a null key, which no slide supplies here, so their absence
        // later shows that removal emptied both caches.
        core.show.gradedCache[nullptr] = {};
        core.show.proxyCache[nullptr] = {};

        core.show.picked = { 1, 3 };
        core.show.selected = 4;
        core.deletePicked();
        EXPECT_EQ (order(), "0 2 5") << "the picked slides and the selected one";
        EXPECT_EQ (said, juce::StringArray ("3 SLIDES REMOVED - CTRL Z BRINGS IT BACK"));
        EXPECT_EQ (core.show.gradedCache.count (nullptr), 0u) << "emptied (the TV's redraw may fill it again)";
        EXPECT_EQ (core.show.proxyCache.count (nullptr), 0u);

        core.undo();
        core.show.picked.clear();
        core.show.selected = 4;
        // Takes explicit indices. Slide 1 lies before the one on air and slide 3 is the one on
        // air, so "4" takes over at index 2. The selection, also on "4", drops from 4 to 2 because
        // two slides before it went.
        core.removeAt ({ 1, 3 });
        EXPECT_EQ (order(), "0 2 4 5");
        EXPECT_EQ (core.show.onAir, 2) << "the slide that followed the removed one on air";
        EXPECT_EQ (core.show.selected, 2);
        EXPECT_EQ (core.tvWindow()->output.shownSlide(), 2);
        EXPECT_LT (core.tvWindow()->output.transitionStartedAt(), 0);
    }

    TEST_F (AppCoreUndo, RemovingAnEarlierSlideKeepsTheVideoOnAirPlaying)
    {
        slides (5);
        makeVideo (3, 8, 5);
        core.show.onAir = 3;
        goLiveHere();
        auto& player = playerOnAir (false);
        player.play();
        // Drops the calls made by starting the video, so anything recorded afterwards would come
        // from the removal itself.
        player.calls.clear();

        core.removeSlide (0);
        EXPECT_EQ (core.show.onAir, 2);
        EXPECT_EQ (tvPlayer(), &player);
        EXPECT_EQ (core.tvVideoSlide(), 2);
        EXPECT_TRUE (player.calls.isEmpty()) << player.calls.joinIntoString (", ");
        // Unlike deletePicked(), removeSlide() announces nothing when it succeeds.
        EXPECT_TRUE (said.isEmpty()) << said.joinIntoString (", ");

        // A later slide: the same.
        core.removeSlide (3);
        EXPECT_EQ (tvPlayer(), &player);
        EXPECT_EQ (core.tvVideoSlide(), 2);

        // Pasting before it moves it on by the pasted slides.
        core.show.selected = 0;
        core.show.picked.clear();
        // Paste inserts after the selected slide at 0, so two slides land at 1 and 2 and the one
        // on air moves from 2 to 4.
        core.history().copy ({ core.show.slides[0], core.show.slides[1] });
        core.paste();
        EXPECT_EQ (core.show.onAir, 4);
        EXPECT_EQ (core.tvVideoSlide(), 4);
        EXPECT_EQ (tvPlayer(), &player);
    }

    TEST_F (AppCoreUndo, RemovingTheLastSlideWhileLiveEmptiesTheTv)
    {
        slides (1);
        makeVideo (0, 8, 5);
        withControlWindow();
        goLiveHere();
        auto screen = std::make_unique<GM::Test::ScriptedScreen>();
        // The reference is taken before ownership passes to the TV window, so the test can still
        // inspect the screen after the move.
        auto& videoScreen = *screen;
        core.tvWindow()->screen = std::move (screen);
        auto& player = playerOnAir (false);
        // Puts the screen, the output and the stage into a state where a video is showing;
        // otherwise the checks for emptiness below would pass without any clearing.
        videoScreen.show (&player, true);
        core.tvWindow()->output.videoStarted();
        window->stage.setTvFrame (GM::Test::solidImage (4, 4, juce::Colours::red));
        window->stage.setTvVideoPos (2);

        core.removeSlide (0);
        EXPECT_TRUE (core.show.slides.empty());
        // An empty show keeps on air and selected at 0, so 0 does not prove that a slide exists.
        // The video's slide and its position on the stage use -1 for none.
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.show.selected, 0);
        EXPECT_EQ (core.tvWindow()->output.shownSlide(), 0);
        EXPECT_FALSE (core.tvWindow()->output.heldSlide().picture.isValid());
        EXPECT_FALSE (core.tvWindow()->output.isVideoShowing());
        EXPECT_EQ (videoScreen.player, nullptr);
        EXPECT_EQ (core.tvVideo(), nullptr);
        EXPECT_EQ (core.tvVideoSlide(), -1);
        EXPECT_FALSE (core.tvVideoWaiting());
        EXPECT_FALSE (window->stage.tvFrame().isValid());
        EXPECT_EQ (window->stage.tvVideoPos(), -1);

        core.undo();
        EXPECT_EQ (core.show.slides.size(), 1u);
    }

    TEST_F (AppCoreUndo, EveryEditOfTheOrderKeepsTheTvAndTheStageOnTheirSlides)
    {
        slides (4);
        core.show.onAir = 1;
        core.show.selected = 1;
        withControlWindow();
        goLiveHere();
        core.tvWindow()->setSize (160, 90);
        auto& stage = window->stage;
        stage.refresh();
        ASSERT_EQ (stage.lastShownSlide(), 1);
        // Samples the middle of the held picture, which stays within it at whatever size the
        // window has.
        const auto colourOnAir = [&]
        {
            const auto& held = core.tvWindow()->output.heldSlide().picture;
            return held.getPixelAt (held.getWidth() / 2, held.getHeight() / 2);
        };
        const auto shownColour = colourOnAir();
        const auto check = [&] (const char* what)
        {
            SCOPED_TRACE (what);
            EXPECT_EQ (core.tvWindow()->output.shownSlide(), core.show.onAir);
            EXPECT_EQ (stage.lastShownSlide(), core.show.onAir);
            // A new screen size draws the TV's slide again: still the same one.
            core.tvWindow()->setSize (core.tvWindow()->getWidth() + 16, core.tvWindow()->getHeight() + 9);
            EXPECT_EQ (colourOnAir(), shownColour);
        };

        // On air goes from 1 to 3 here and stays 3 after the next move. The paste after index 0
        // raises it to 4, and removing the first slide brings it back to 3.
        core.moveSlide (1, 3);
        check ("move");
        core.moveSlide (0, 2);
        check ("move past it");
        core.history().copy ({ core.show.slides[0] });
        core.show.selected = 0;
        core.show.picked = { 0 };
        core.paste();
        ASSERT_EQ (core.show.selected, 1) << "pasted before the slide on air";
        check ("paste before it");
        core.show.selected = 0;
        // The pick and the selection name the same slide, so just one is removed.
        core.show.picked = { 0 };
        core.deletePicked();
        check ("remove before it");
    }

    TEST_F (AppCoreUndo, TheControlWindowsRegroupingMovesThePlayersAndTheTvToo)
    {
        slides (4);
        chapters ({ 1, 2 });
        chapterOf ({ 1, 1, 2, 2 });
        makeVideo (3, 8, 5);
        core.show.onAir = 3;
        withControlWindow();
        goLiveHere();
        auto& player = playerOnAir (false);

        // The video's slide dropped into the first chapter: the window regroups the show.
        core.show.slides[3].chapter = 1;
        core.show.normalize();
        EXPECT_EQ (order(), "0/1 1/1 3/1 2/2");
        EXPECT_EQ (core.show.onAir, 2);
        EXPECT_EQ (core.tvVideoSlide(), 2) << "the video follows its slide";
        EXPECT_EQ (core.tvWindow()->output.shownSlide(), 2);
        EXPECT_EQ (tvPlayer(), &player);
    }

    TEST_F (AppCoreUndo, RemovingEverySlideWhileLiveLeavesAStageThatStillPaints)
    {
        slides (3);
        withControlWindow();
        window->setSize (1680, 1050);
        goLiveHere();
        auto& stage = window->stage;
        stage.refresh();
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return ! stage.picturesPending(); }));
        ASSERT_TRUE (stage.shownPicture().isValid());
        (void) stage.createComponentSnapshot (stage.getLocalBounds(), true, 1.0f);   // the stage has painted before
        ASSERT_TRUE (stage.shownPicture().isValid());

        // The paint that comes before the change message reaches the stage.
        core.show.picked = { 0, 1, 2 };
        core.deletePicked();
        ASSERT_TRUE (core.show.slides.empty());
        // Painted before refresh(), while the stage has not yet been told of the removal, so it
        // must cope with an empty show on its own.
        const auto painted = stage.createComponentSnapshot (stage.getLocalBounds(), true, 1.0f);
        const auto centre = painted.getPixelAt (24 + stage.getWidth() / 4, 64 + stage.getHeight() / 6);
        EXPECT_EQ (centre.getBrightness(), 0.0f) << "no picture of a slide that has gone";

        stage.refresh();
        EXPECT_TRUE (stage.showIsEmpty());
    }

    TEST_F (AppCoreUndo, CopyAndCutWithAChapterOpenTakeTheWholeChapter)
    {
        slides (5);
        chapters ({ 1, 2 });
        chapterOf ({ 1, 1, 2, 2, 2 });
        core.show.openChapter = 2;
        // The pick and the selection both point into chapter 1 on purpose: the open chapter takes
        // precedence over them.
        core.show.picked = { 0 };
        core.show.selected = 0;

        core.copyPicked (false);
        ASSERT_EQ (core.history().clipboard().size(), 3u);
        EXPECT_EQ (core.history().clipboard()[0].name, "2");
        EXPECT_EQ (core.history().clipboard()[2].name, "4");
        EXPECT_EQ (said.joinIntoString ("|"), "3 SLIDES COPIED - CTRL V TO PASTE");
        EXPECT_EQ (order(), "0/1 1/1 2/2 3/2 4/2");
        EXPECT_FALSE (core.history().canUndo()) << "a copy changes nothing";

        said.clear();
        // A cut fills the clipboard like a copy and then removes the slides.
        core.copyPicked (true);
        EXPECT_EQ (order(), "0/1 1/1");
        EXPECT_EQ (core.show.chapters.size(), 2u) << "the chapter stays, empty";
        EXPECT_EQ (said.joinIntoString ("|"), "3 SLIDES CUT - CTRL V TO PASTE");

        // Paste with the chapter open again: its slides come back into it, at its end.
        said.clear();
        core.show.openChapter = 2;
        core.paste();
        EXPECT_EQ (order(), "0/1 1/1 2/2 3/2 4/2");
        EXPECT_EQ (core.show.picked, (std::vector<int> { 2, 3, 4 }));
        EXPECT_EQ (core.show.selected, 4);
        // Paste closes the chapter, leaving the pasted slides picked and the last of them
        // selected.
        EXPECT_EQ (core.show.openChapter, -1);
        EXPECT_EQ (said.joinIntoString ("|"), "3 SLIDES PASTED");
        EXPECT_EQ (core.history().clipboard().size(), 3u) << "kept for pasting again";
    }

    TEST_F (AppCoreUndo, OneSlideIsCountedInTheSingular)
    {
        slides (3);
        core.show.selected = 1;

        core.copyPicked (false);
        core.paste();
        // Paste and duplicate leave their new slides picked. Clearing that makes the next command
        // work from the selection alone, so the order grows to "0 1 1 1 2" and the delete takes it
        // back to four.
        core.show.picked.clear();
        core.duplicate();
        core.show.picked.clear();
        core.deletePicked();

        EXPECT_EQ (said, juce::StringArray ({ "1 SLIDE COPIED - CTRL V TO PASTE", "1 SLIDE PASTED",
                                              "1 SLIDE DUPLICATED", "1 SLIDE REMOVED - CTRL Z BRINGS IT BACK" }));
        EXPECT_EQ (order(), "0 1 1 2");
    }

    TEST_F (AppCoreUndo, NothingToActOnIsSaidOrSilent)
    {
        ChangeCounter changes (core.show);

        // An empty show: nothing picked, nothing copied.
        core.copyPicked (false);
        core.copyPicked (true);
        core.paste();
        core.duplicate();
        core.deletePicked();
        core.removeSlide (0);

        // Copy, cut and paste explain why nothing happened; duplicate, delete and an out-of-range
        // removal stay silent.
        EXPECT_EQ (said, juce::StringArray ({ "PICK A PICTURE FIRST", "PICK A PICTURE FIRST", "NOTHING COPIED YET" }));
        EXPECT_FALSE (core.history().canUndo());
        EXPECT_EQ (changes.take(), 0);

        // Slides, but no valid selection and no pick: duplicate and delete stay silent.
        slides (2);
        core.show.selected = 5;
        said.clear();
        core.duplicate();
        core.deletePicked();
        // Index 2 is one past the end of two slides.
        core.removeSlide (2);
        EXPECT_TRUE (said.isEmpty());
        EXPECT_EQ (core.show.slides.size(), 2u);
        EXPECT_FALSE (core.history().canUndo());
    }

    TEST_F (AppCoreUndo, DuplicateFollowsThePickedSlidesAndLeavesTheClipboard)
    {
        slides (6);
        chapters ({ 1 });
        chapterOf ({ 1, 1, 1, 1, 1, 1 });
        core.show.picked = { 1 };
        core.show.selected = 3;
        core.show.onAir = 5;
        core.history().copy ({ core.show.slides[0] });

        // The pick and the selection together give slides 1 and 3. Their copies go in as a block
        // after the later one, at 4 and 5, and keep their chapter; on air moves from 5 to 7. The
        // single slide on the clipboard is left alone.
        core.duplicate();
        EXPECT_EQ (order(), "0/1 1/1 2/1 3/1 1/1 3/1 4/1 5/1");
        EXPECT_EQ (core.show.picked, (std::vector<int> { 4, 5 }));
        EXPECT_EQ (core.show.selected, 5);
        EXPECT_EQ (core.show.onAir, 7);
        EXPECT_EQ (core.history().clipboard().size(), 1u);
        EXPECT_EQ (said.joinIntoString ("|"), "2 SLIDES DUPLICATED");

        core.undo();
        EXPECT_EQ (order(), "0/1 1/1 2/1 3/1 4/1 5/1");
        EXPECT_EQ (core.show.onAir, 5);
    }

    TEST_F (AppCoreUndo, PasteIntoAnEmptyShow)
    {
        slides (3);
        core.history().copy (core.show.slides);
        core.show.slides.clear();
        core.show.onAir = 0;
        core.show.selected = 0;

        // With no slide to insert after, the paste starts at index 0. On air stays 0 instead of
        // moving on by three, since no slide was there to follow.
        core.paste();
        EXPECT_EQ (order(), "0 1 2");
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.show.selected, 2);
        EXPECT_EQ (core.show.picked, (std::vector<int> { 0, 1, 2 }));
    }
}
