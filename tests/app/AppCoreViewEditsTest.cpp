/*
 * Tests small edits at two levels: as commands of the controller, and as the functions in GM that
 * change a bare Show. The controller tests are mostly tables, where a case pairs an edit with a
 * check of the show, and a loop rebuilds the show before each one. The order in that loop counts:
 * set up, forget the history, start counting changes, then edit, so that only the edit's own undo
 * points and messages are seen. Two tests go through the control window instead, with mouse events
 * and typed text on its stage.
 */
#include "LiveSupport.h"

#include "app/ViewEdits.h"
#include "show/Fonts.h"
#include "ui/StageSupport.h"

// The small edits the control window's views hand to the controller: what each
// writes, whether it leaves an undo point and whether the views hear of it.

namespace
{
    using GM::Test::ChangeCounter;
    using GM::Test::LiveFixture;

    using AppCoreViewEdits = LiveFixture;

    // Lets a table row build a look in place; apart from the font it is a default look.
    GM::TextLook fontLook (const juce::String& font)
    {
        GM::TextLook look;
        look.font = font;
        return look;
    }

    TEST_F (AppCoreViewEdits, TheStagesEditsWriteTheShowQuietly)
    {
        // Made while the mouse moves or a word is typed: the stage took the undo
        // point when the edit began and reports it when it ends.
        struct Case
        {
            const char* what;
            std::function<void (GM::Test::AppCoreProbe&)> edit;
            std::function<bool (const GM::Show&)> done;
        };

        // Slides 0 and 1 show the chapter's title and slide 2 its own, so the index given decides
        // which look a title command writes to. Some checks also read the neighbouring value that
        // must stay as it was.
        const std::vector<Case> cases = {
            { "the chapter's title placed", [] (auto& c) { c.placeTitle (1, 0.2f, -0.3f, 1.5f); },
              [] (auto& s) { const auto& t = s.chapters[0].title; return t.offX == 0.2f && t.offY == -0.3f && t.size == 1.5f; } },
            { "a slide's own title placed", [] (auto& c) { c.placeTitle (2, 0.1f, 0.1f, 2); },
              [] (auto& s) { return s.slides[2].ownTitle.size == 2 && s.chapters[0].title.size == 1; } },
            { "a word of the chapter's title", [] (auto& c) { c.typeTitleWord (0, "l1", "Hello"); },
              [] (auto& s) { return s.chapters[0].title.words["l1"] == "Hello"; } },
            { "the title's words tidied", [] (auto& c) { c.tidyTitleWords (0, { "l1", "l2" }); },
              [] (auto& s) { return s.chapters[0].title.words.getAllKeys() == juce::StringArray ({ "x", "l1" }); } },
            { "a layout's title", [] (auto& c) { c.typeLayoutWord (1, "title", "T"); }, [] (auto& s) { return s.slides[1].title == "T"; } },
            { "a layout's subtitle", [] (auto& c) { c.typeLayoutWord (1, "subtitle", "S"); },
              [] (auto& s) { return s.slides[1].subtitle == "S" && s.slides[1].title.isEmpty(); } },
            { "the logo placed", [] (auto& c) { c.placeLogo ("free", 0.25f, 0.75f, 0.3f); },
              [] (auto& s) { return s.logo.pos == "free" && s.logo.x == 0.25f && s.logo.y == 0.75f && s.logo.size == 0.3f; } },
        };

        for (const auto& c : cases)
        {
            // New slides for each case, because core is shared by the whole table and would carry
            // one edit into the next.
            slides (3);
            GM::Chapter seven;
            seven.id = 7;
            // The chapter's titles must be on: an edit to a title that isn't shown has no look to
            // go to.
            seven.on = true;
            // Three kinds of word for the tidying case, which names l1 and l2: l1 is filled and
            // moves to the end, l2 is empty and goes, x isn't named and stays. The keys end up as
            // x, l1.
            seven.title.words.set ("l1", "Old");
            seven.title.words.set ("l2", "");
            seven.title.words.set ("x", "Kept");
            core.show.chapters = { seven };
            for (auto& slide : core.show.slides)
                slide.chapter = 7;
            // Slide 2 gets a title of its own that is shown, although it belongs to the same
            // chapter.
            core.show.slides[2].titleMode = 1;
            core.show.slides[2].titleVis = 1;
            core.history().forget();

            ChangeCounter changes (core.show);
            c.edit (core);
            EXPECT_TRUE (c.done (core.show)) << c.what;
            // No message and no undo point may come from these commands. One for each mouse move
            // would fill the history with tiny steps.
            EXPECT_EQ (changes.take(), 0) << c.what;
            EXPECT_EQ (core.history().undoCount(), 0u) << c.what;
        }
    }

    TEST_F (AppCoreViewEdits, ATitleDraggedOnTheStageUndoesInOneStep)
    {
        // Done before the window exists, since the area of the title is asked for as soon as the
        // stage has refreshed.
        GM::Fonts::get().load();
        slides (2);
        GM::Chapter one;
        one.id = 1;
        one.name = "Arrival";
        one.on = true;
        core.show.chapters = { one };
        core.show.slides[0].chapter = core.show.slides[1].chapter = 1;
        withControlWindow();
        auto& stage = window->stage;
        stage.refresh();
        const auto centre = stage.titleArea().getCentre();
        // An empty area would mean there is no title to grab, and the drag below would test
        // nothing.
        ASSERT_FALSE (stage.titleArea().isEmpty());
        core.history().forget();

        stage.mouseDown (GM::Test::mouseAt (stage, centre));
        // 76.2 across gives an offset of 0.1, so the stage's picture is 762 wide here. Its height
        // is 762 * 9 / 16 = 428.625, and 42.8625 is a tenth of that.
        stage.mouseDrag (GM::Test::mouseAt (stage, centre + juce::Point<float> (76.2f, 0)));
        // Sideways this is the same place as before. Offsets count from where the press began, so
        // offX stays 0.1 and doesn't grow to 0.2.
        stage.mouseDrag (GM::Test::mouseAt (stage, centre + juce::Point<float> (76.2f, -42.8625f)));
        // The button is let go back at the centre, yet the offsets stay: only drags move the
        // title.
        stage.mouseUp (GM::Test::mouseAt (stage, centre, {}));

        // This reference is used only before the undo; afterwards the title is read anew through
        // the show, as an undo may replace the chapters.
        const auto& look = core.show.chapters[0].title;
        EXPECT_NEAR (look.offX, 0.1f, 1e-5);
        EXPECT_NEAR (look.offY, -0.1f, 1e-5);
        EXPECT_EQ (core.history().undoCount(), 1u) << "one snapshot for the whole drag";

        core.undo();
        EXPECT_EQ (core.show.chapters[0].title.offX, 0);
        EXPECT_EQ (core.show.chapters[0].title.offY, 0);
    }

    TEST_F (AppCoreViewEdits, TheStagesLogoDragAndTypedWordsReachTheShow)
    {
        GM::Fonts::get().load();
        slides (2);
        GM::Chapter one;
        one.id = 1;
        one.on = true;
        core.show.chapters = { one };
        core.show.slides[0].chapter = core.show.slides[1].chapter = 1;
        GM::Test::addLogo (core.show);
        withControlWindow();
        auto& stage = window->stage;
        stage.refresh();
        const auto logo = stage.logoArea().getCentre();
        ASSERT_FALSE (stage.logoArea().isEmpty());
        // Forgets what the set-up may have left, so that the counts below start at 0.
        core.history().forget();

        // The logo is not part of the undo state: its drag takes no snapshot.
        stage.mouseDown (GM::Test::mouseAt (stage, logo));
        // Far beyond the lower left corner. The position is held within the picture, which gives x
        // = 0 and y = 1.
        stage.mouseDrag (GM::Test::mouseAt (stage, logo + juce::Point<float> (-5000, 5000)));
        stage.mouseUp (GM::Test::mouseAt (stage, logo, {}));
        EXPECT_EQ (core.show.logo.pos, "free");
        EXPECT_FLOAT_EQ (core.show.logo.x, 0);
        EXPECT_FLOAT_EQ (core.show.logo.y, 1);
        EXPECT_EQ (core.history().undoCount(), 0u);

        // Opening the words takes the snapshot; each keystroke writes the chapter's title.
        stage.openTitleWords();
        // One editor for each word of the title; the first of them writes l1.
        ASSERT_EQ (stage.words().editors().size(), 2u);
        EXPECT_EQ (core.history().undoCount(), 1u);
        // The second argument makes the editor report the change as if it had been typed. The
        // report comes through the message loop, hence the pumping.
        stage.words().editors()[0]->setText ("Day one", true);
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return core.show.chapters[0].title.words["l1"] == "Day one"; }));
        // Ending the typing must not add a second snapshot to the one taken when the words were
        // opened.
        stage.words().onDone();
        EXPECT_EQ (core.history().undoCount(), 1u);

        core.undo();
        EXPECT_EQ (core.show.chapters[0].title.words["l1"], "") << "the typing undoes in one step";
    }

    TEST_F (AppCoreViewEdits, EachEditWritesTheShowWithItsUndoPointAndMessage)
    {
        struct Case
        {
            const char* what;
            std::function<void (GM::Test::AppCoreProbe&)> edit;
            std::function<bool (const GM::Show&)> done;
            // Whether the edit leaves exactly one undo point, or none.
            bool undoPoint;
            // Whether at least one change message reaches the views.
            bool message;
        };

        // Captured by value in its row, so the case keeps its own copy.
        GM::Grade warm;
        warm.warmth = 30;

        // Edits that change nothing must stay silent and leave no undo point: renaming to the same
        // name, an index out of range, a chapter that isn't there. Renaming takes an undo point,
        // while setChapterName, which gets a name as it is typed, only sends the message.
        const std::vector<Case> cases = {
            { "logo hidden on two slides", [] (auto& c) { c.setLogoShown ({ 0, 2 }, false); },
              [] (auto& s) { return s.slides[0].noLogo && ! s.slides[1].noLogo && s.slides[2].noLogo; }, true, true },
            { "logo off everywhere", [] (auto& c) { c.logoOffEverywhere(); }, [] (auto& s) { return ! s.logo.on; }, false, true },
            { "titles off", [] (auto& c) { c.toggleTitlesOn(); }, [] (auto& s) { return ! s.titlesOn; }, false, true },
            { "loop off", [] (auto& c) { c.toggleLoopShow(); }, [] (auto& s) { return ! s.loopShow; }, false, true },
            { "one slide's time", [] (auto& c) { c.setSlideSeconds (1, 9); },
              [] (auto& s) { return s.slides[1].seconds == 9 && s.slides[0].seconds == 5; }, false, true },
            { "the same time for all", [] (auto& c) { c.sameTimeForAll (8); },
              [] (auto& s) { return s.slides[0].seconds == 8 && s.slides[2].seconds == 8; }, true, true },
            { "video sound", [] (auto& c) { c.toggleVideoSound (2); }, [] (auto& s) { return ! s.slides[2].videoSound; }, false, true },
            { "notes", [] (auto& c) { c.setSlideNotes (0, "Hi"); }, [] (auto& s) { return s.slides[0].notes == "Hi"; }, false, false },
            { "title", [] (auto& c) { c.setSlideTitle (0, "T"); }, [] (auto& s) { return s.slides[0].title == "T"; }, false, true },
            { "subtitle", [] (auto& c) { c.setSlideSubtitle (0, "S"); }, [] (auto& s) { return s.slides[0].subtitle == "S"; }, false, true },
            { "points", [] (auto& c) { c.setSlidePoints (0, { "a", "b" }); },
              [] (auto& s) { return s.slides[0].points == juce::StringArray ({ "a", "b" }); }, false, true },
            { "fill", [] (auto& c) { c.setSlideFill (1, true); }, [] (auto& s) { return s.slides[1].fill; }, true, true },
            { "grade", [warm] (auto& c) { c.setGrade (warm); }, [] (auto& s) { return s.grade.warmth == 30; }, false, true },
            { "hold the original", [] (auto& c) { c.setHoldOriginal (true); }, [] (auto& s) { return s.holdOriginal; }, false, true },
            { "hold as it is", [] (auto& c) { c.setHoldOriginal (false); }, [] (auto& s) { return ! s.holdOriginal; }, false, false },
            { "transition", [] (auto& c) { c.setTransition ("flash"); }, [] (auto& s) { return s.transition == "flash"; }, false, true },
            { "transition length", [] (auto& c) { c.setTransitionSeconds (1.5); },
              [] (auto& s) { return s.transitionSeconds == 1.5; }, false, false },
            { "rename a chapter", [] (auto& c) { c.renameChapter (7, "New"); },
              [] (auto& s) { return s.chapters[0].name == "New"; }, true, true },
            { "rename to the same name", [] (auto& c) { c.renameChapter (7, "Seven"); },
              [] (auto& s) { return s.chapters[0].name == "Seven"; }, false, false },
            { "the TV's screen, put there by screensChanged after", [] (auto& c) { c.setTvScreen (2); },
              [] (auto& s) { return s.tvScreen == 2; }, false, false },
            { "a slide out of range", [] (auto& c) { c.setSlideTitle (9, "X"); c.setSlideFill (-1, true); c.toggleVideoSound (3); },
              [] (auto& s) { return s.slides[0].title.isEmpty(); }, false, false },
            { "an own title for a slide", [] (auto& c) { c.setTitleSource (1, "own"); },
              [] (auto& s) { return s.slides[1].titleMode == 1 && s.titleShown (1) && s.slides[1].ownTitle.words["l1"] == "1"; },
              false, true },
            { "a title source with a chapter open", [] (auto& c) { c.show.openChapter = 7; c.setTitleSource (1, "own"); },
              [] (auto& s) { return s.slides[1].titleMode == 0; }, false, false },
            { "the open chapter's look", [] (auto& c) { c.show.openChapter = 7; c.setTitleLook (fontLook ("serif")); },
              [] (auto& s) { return s.chapters[0].title.font == "serif"; }, false, true },
            { "a look with none edited", [] (auto& c) { c.setTitleLook (fontLook ("serif")); },
              [] (auto& s) { return s.chapters[0].title.font != "serif"; }, false, false },
            { "a chapter name typed", [] (auto& c) { c.setChapterName (7, "Seve"); },
              [] (auto& s) { return s.chapters[0].name == "Seve"; }, false, true },
            { "a name for no chapter", [] (auto& c) { c.setChapterName (8, "X"); },
              [] (auto& s) { return s.chapters[0].name == "Seven"; }, false, false },
            { "scene naming", [] (auto& c) { c.setScenes (true); }, [] (auto& s) { return s.scenes; }, false, true },
        };

        for (const auto& c : cases)
        {
            slides (3);
            // The last slide is a video with its sound on, so toggling must turn it off. Index 3
            // is then the first one out of range.
            core.show.slides[2].video = true;
            core.show.slides[2].videoSound = true;
            GM::Chapter seven;
            seven.id = 7;
            seven.name = "Seven";
            core.show.chapters = { seven };
            // The switches are set to the opposite of what the toggling cases expect, so a toggle
            // that does nothing is noticed.
            core.show.logo.on = true;
            core.show.titlesOn = true;
            core.show.loopShow = true;
            core.show.holdOriginal = false;
            // Some cases open chapter 7 themselves. Left open, it would give the case after them a
            // look to edit where it expects none.
            core.show.openChapter = -1;
            core.show.scenes = false;

            core.history().forget();

            ChangeCounter changes (core.show);
            c.edit (core);
            EXPECT_TRUE (c.done (core.show)) << c.what;
            // Only whether messages came is compared, not how many.
            EXPECT_EQ (changes.take() > 0, c.message) << c.what;
            EXPECT_EQ (core.history().undoCount(), c.undoPoint ? 1u : 0u) << c.what;
        }
    }

    TEST_F (AppCoreViewEdits, ADropOnlyChangingTheChapterUndoesInOneStep)
    {
        slides (3);

        // Two chapters, with all slides in the first, so a drop into chapter 5 is a real change.
        for (int id : { 4, 5 })
        {
            GM::Chapter chapter;
            chapter.id = id;
            core.show.chapters.push_back (chapter);
        }

        for (auto& slide : core.show.slides)
            slide.chapter = 4;

        // From place 2 to place 2: the order stays and only the chapter changes. Treating this as
        // no move at all would lose the change or its undo point.
        core.dropSlide (2, 2, 5);
        EXPECT_EQ (core.show.slides[2].chapter, 5);
        core.undo();
        EXPECT_EQ (core.show.slides[2].chapter, 4) << "the drop took its own undo point";

        // Slides 0, 1, 2 become 1, 2, 0, so the dropped slide is found at index 2 under its old
        // name.
        core.dropSlide (0, 2, 5);
        EXPECT_EQ (core.show.slides[2].name, "0");
        EXPECT_EQ (core.show.slides[2].chapter, 5);
        core.undo();
        EXPECT_EQ (core.show.slides[0].name, "0") << "a real move undoes in one step with its chapter";
        EXPECT_EQ (core.show.slides[0].chapter, 4);
    }

    TEST (ViewEdits, TheStagesEditsReachTheLookTheSlideShows)
    {
        // The same two edits run for each case; own and chapter tell where they must land. Both
        // false means nowhere.
        struct Case
        {
            const char* what;
            int titleMode;
            bool chapterOn;         // a chapter with every title on or off
            int slide;
            bool own, chapter;      // which look the edit reaches
        };

        // With titleMode 0 the slide uses its chapter's look, with 1 its own. The third case has a
        // look of its own but its chapter's titles are off, so its title is hidden and the edit is
        // dropped.
        const Case cases[] = {
            { "the chapter's look", 0, true, 0, false, true },
            { "the slide's own look", 1, true, 0, true, false },
            { "a hidden title: none", 1, false, 0, false, false },
            { "a slide out of range", 0, true, 5, false, false },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            // Two slides, so index 5 in the last case is out of range.
            show.slides.resize (2);
            GM::Chapter chapter;
            chapter.id = 3;
            chapter.on = c.chapterOn;
            show.chapters = { chapter };
            show.slides[0].chapter = 3;
            show.slides[0].titleMode = c.titleMode;

            GM::placeTitleOf (show, c.slide, 0.5f, 0.5f, 2);
            GM::setTitleWordOf (show, c.slide, "l1", "Typed");
            // Both looks are checked for both edits, so one that reaches the wrong look fails as
            // surely as one that reaches none.
            EXPECT_EQ (show.slides[0].ownTitle.size == 2, c.own) << c.what;
            EXPECT_EQ (show.slides[0].ownTitle.words["l1"] == "Typed", c.own) << c.what;
            EXPECT_EQ (show.chapters[0].title.size == 2, c.chapter) << c.what;
            EXPECT_EQ (show.chapters[0].title.words["l1"] == "Typed", c.chapter) << c.what;
        }
    }

    TEST (ViewEdits, TidiedTitleWordsDropTheEmptyOnesAndPutTheTypedOnesLast)
    {
        GM::Show show;
        show.slides.resize (1);
        // The slide is in no chapter, so it needs its own title, switched on, for there to be
        // words to tidy.
        show.slides[0].titleMode = 1;
        show.slides[0].titleVis = 1;
        auto& words = show.slides[0].ownTitle.words;
        // Set in a mixed order, with a word that the call below doesn't name in between, so that
        // the new order can only come from the tidying.
        words.set ("B", "two");
        words.set ("other", "kept");
        words.set ("A", "");
        words.set ("C", "three");

        // A is empty and goes. B and C are put behind "other", in the order of the list given.
        GM::tidyTitleWordsOf (show, 0, { "A", "B", "C" });
        EXPECT_EQ (words.getAllKeys(), juce::StringArray ({ "other", "B", "C" }));
        EXPECT_EQ (words.getAllValues(), juce::StringArray ({ "kept", "two", "three" }));

        GM::setLayoutWordOf (show, 3, "title", "x");     // out of range: nothing
        // A name other than "title" is written to the subtitle.
        GM::setLayoutWordOf (show, 0, "anything", "who");
        EXPECT_EQ (show.slides[0].subtitle, "who");
        EXPECT_TRUE (show.slides[0].title.isEmpty());
    }

    TEST (ViewEdits, SlideIndexesOutOfRangeChangeNothing)
    {
        GM::Show show;
        show.slides.resize (2);
        // Bad indexes are skipped one by one: -1 and 5 do nothing, but slide 1 between them still
        // loses its logo.
        GM::setLogoShownOn (show, { -1, 1, 5 }, false);
        // With two slides, 2 is the first index past the end.
        GM::setSlideNotesOf (show, 2, "x");
        GM::setSlideFillOf (show, -1, true);
        EXPECT_FALSE (show.slides[0].noLogo);
        EXPECT_TRUE (show.slides[1].noLogo);
        EXPECT_FALSE (show.slides[0].fill || show.slides[1].fill);
        // The show has no chapters, so there is none with the id 3; false reports that nothing was
        // renamed.
        EXPECT_FALSE (GM::renameChapterIn (show, 3, "x"));
    }

    TEST (ViewEdits, TitleSourcesAndLooksWithoutTheirSlideChangeNothing)
    {
        GM::Show show;
        show.slides.resize (1);
        // Read beforehand, so the test doesn't depend on what the default is.
        const auto before = show.slides[0].titleVis;

        // The indexes just before and just after the only slide, 0.
        for (int slide : { -1, 1 })
            GM::setTitleSourceOf (show, slide, "own");

        EXPECT_EQ (show.slides[0].titleMode, 0);
        EXPECT_EQ (show.slides[0].titleVis, before);

        // No chapter open and slide 0's title off: there is no look to replace.
        show.selected = 0;
        EXPECT_FALSE (GM::setEditedLookTo (show, GM::TextLook()));
        // A selection past the end, as opposed to a slide whose title is off, must also give
        // false.
        show.selected = 4;
        EXPECT_FALSE (GM::setEditedLookTo (show, GM::TextLook()));
    }
}
