/*
 * Sets up a small show in a real window, calls the callbacks that its views hold, and compares the
 * commands the fake controller wrote down, the show's data or the status message. Tables of cases
 * drive the two tests with many rows; there a fresh Scene is built for each row, so rows can't
 * affect one another. Other tests walk through a sequence in one window, where a later step relies
 * on the state an earlier one left.
 */
#include "ui/control/ControlWindow.h"

#include "FakeController.h"
#include "TestSupport.h"
#include "ui/FakeTemplateLayer.h"

#include <gtest/gtest.h>

// Fires the views' callbacks inside a real control window and checks which
// controller commands come out, so a miswired button shows up as a wrong call.

namespace
{
    using namespace GM::Test;

    /** A small show in a control window on the recording controller. */
    struct Scene
    {
        // The members are complete before this body runs, so the window is built over an empty
        // show and isn't told about the slides added here. Its callbacks read the show when they
        // fire; a test that needs the views refreshed must ask for it.
        Scene()
        {
            // Four slides: 0 without chapter, 1 and 2 in chapter 7 (all titles),
            // 3 in chapter 8 (by picture).
            show.slides.resize (4);
            show.slides[1].chapter = show.slides[2].chapter = 7;
            show.slides[3].chapter = 8;
            GM::Chapter seven;
            seven.id = 7;
            seven.name = "Seven";
            seven.on = true;
            GM::Chapter eight;
            eight.id = 8;
            eight.byPicture = true;
            show.chapters = { seven, eight };
            // The next free id has to stay above those in use, 7 and 8, or a new chapter would
            // share an id with an existing one.
            show.nextChapterId = 9;
            // Selected and on air differ, so a command that takes the wrong one of the two shows
            // the wrong number, as in goTo 1 against setSlideFill 0.
            show.selected = 1;
            show.onAir = 0;
        }

        GM::Show show;
        FakeController controller { show };
        GM::ControlWindow window { show, controller };
    };

    TEST (Wiring, EachCallbackReachesItsCommand)
    {
        struct Case
        {
            const char* what;
            std::function<void (Scene&)> setUp;
            std::function<void (GM::ControlWindow&)> fire;
            // The commands expected, in order; an empty list means that the callback must reach no
            // command.
            juce::StringArray calls;
        };

        auto none = [] (Scene&) {};
        // Slide 2 becomes a video that is selected in preview mode while slide 0 stays on air, so
        // the play button belongs to the preview. Once slide 2 is also on air and live, the same
        // press gives playPause.
        auto video = [] (Scene& t) { t.show.slides[2].video = true; t.show.previewMode = true; t.show.selected = 2; };

        // A chapter switch carries a chapter id and which switch was hit: 0 for all titles, 1 for
        // by picture. The new value is worked out from the chapter: 7 has every title on, so it
        // gets false, and 8 is by picture, so all titles gets true and by picture gets false.
        // Chapter 99, a selection of -1 for the TV and a rename to the same name end without a
        // command. The volume slider runs in percent, so 40 becomes 0.4.
        const std::vector<Case> cases = {
            // Top bar
            { "add pictures", none, [] (auto& w) { w.topBar.addPicturesPill.onClick(); }, { "addPictures" } },
            { "open", none, [] (auto& w) { w.topBar.openPill.onClick(); }, { "openShow" } },
            { "save", none, [] (auto& w) { w.topBar.savePill.onClick(); }, { "saveShow" } },
            { "templates", none, [] (auto& w) { w.topBar.templatesPill.onClick(); }, { "openTemplatesForPreview" } },
            { "titles on", none, [] (auto& w) { w.topBar.titlesPill.onClick(); }, { "toggleTitlesOn" } },
            { "blackout", none, [] (auto& w) { w.topBar.blackoutPill.onClick(); }, { "toggleBlackout" } },
            { "go live", none, [] (auto& w) { w.topBar.livePill.onClick(); }, { "goLive" } },
            { "screen pill", none, [] (auto& w) { w.topBar.screenPill.onClick(); }, { "screensChanged" } },

            // Running order
            { "list +", none, [] (auto& w) { w.pictureList.addPill.onClick(); }, { "addPictures" } },
            { "select", none, [] (auto& w) { w.pictureList.onSelect (2); }, { "select 2" } },
            { "activate", none, [] (auto& w) { w.pictureList.onActivate (3); }, { "goTo 3" } },
            { "all titles of a chapter with every title on", none,
              [] (auto& w) { w.pictureList.onChapterSwitch (7, 0); }, { "setAllTitles 7 false" } },
            { "all titles of a by-picture chapter", none,
              [] (auto& w) { w.pictureList.onChapterSwitch (8, 0); }, { "setAllTitles 8 true" } },
            { "by picture", none, [] (auto& w) { w.pictureList.onChapterSwitch (8, 1); }, { "setByPicture 8 false" } },
            { "switch of an unknown chapter", none, [] (auto& w) { w.pictureList.onChapterSwitch (99, 0); }, {} },
            { "move chapter", none, [] (auto& w) { w.pictureList.onMoveChapter (8, 0); }, { "moveChapter 8 0" } },
            { "move slides", none, [] (auto& w) { w.pictureList.onMoveSlides (0, 2, 7); }, { "dropSlide 0 2 7" } },
            { "drop that only changes the chapter", none,
              [] (auto& w) { w.pictureList.onMoveSlides (3, 3, 7); }, { "dropSlide 3 3 7" } },
            { "rename", none, [] (auto& w) { w.pictureList.onRenameChapter (7, "New"); }, { "renameChapter 7 New" } },
            { "rename to the same name", none, [] (auto& w) { w.pictureList.onRenameChapter (7, "Seven"); }, {} },
            { "rename an unknown chapter", none, [] (auto& w) { w.pictureList.onRenameChapter (99, "X"); }, {} },

            // Stage
            { "back", none, [] (auto& w) { w.stage.backPill().onClick(); }, { "back" } },
            { "next", none, [] (auto& w) { w.stage.nextPill().onClick(); }, { "next" } },
            { "play on a picture", none, [] (auto& w) { w.stage.playPill().onClick(); }, { "playPause" } },
            { "play on a previewed video", video, [] (auto& w) { w.stage.playPill().onClick(); }, { "previewVideoPlay" } },
            { "play on the video on the TV",
              [] (Scene& t) { t.show.slides[2].video = true; t.show.previewMode = true; t.show.selected = 2; t.show.onAir = 2; t.show.live = true; },
              [] (auto& w) { w.stage.playPill().onClick(); }, { "playPause" } },
            { "play without a valid shown slide", [] (Scene& t) { t.show.onAir = 40; },
              [] (auto& w) { w.stage.playPill().onClick(); }, { "playPause" } },
            { "preview mode", none, [] (auto& w) { w.stage.previewPill().onClick(); }, { "setPreviewMode true" } },
            { "put on the TV", none, [] (auto& w) { w.stage.putOnPill().onClick(); }, { "goTo 1" } },
            { "put on the TV with no selection", [] (Scene& t) { t.show.selected = -1; },
              [] (auto& w) { w.stage.putOnPill().onClick(); }, {} },
            { "fill", none, [] (auto& w) { w.stage.fitChips().onChange ("fill"); }, { "setSlideFill 0 true" } },
            { "fit without a valid shown slide", [] (Scene& t) { t.show.onAir = -1; },
              [] (auto& w) { w.stage.fitChips().onChange ("fit"); }, {} },
            { "screen confirmed", none, [] (auto& w) { w.screenPicker.setChosen (1); w.screenPicker.confirmPill.onClick(); },
              { "setTvScreen 1", "screensChanged", "screenPickerClosed" } },
            { "empty stage add", none, [] (auto& w) { w.stage.addPill().onClick(); }, { "addPictures" } },
            { "remember", none, [] (auto& w) { w.stage.onRemember(); }, { "remember" } },
            { "edited", none, [] (auto& w) { w.stage.onEdited (false); }, { "edited false" } },
            { "template dropped", none, [] (auto& w) { w.stage.onTemplateDropped (12); }, { "templateDropped 12" } },
            { "video seek", none, [] (auto& w) { w.stage.onVideoSeek (2.5); }, { "videoSeek 2.5" } },
            { "title placed", none, [] (auto& w) { w.stage.onTitlePlaced (1, 0.25f, -0.5f, 2); }, { "placeTitle 1 0.25 -0.5 2" } },
            { "title word", none, [] (auto& w) { w.stage.onTitleWordTyped (1, "l1", "Hi"); }, { "typeTitleWord 1 l1 Hi" } },
            { "title words opened", none, [] (auto& w) { w.stage.onTitleWordsOpened (1, { "l1", "l2" }); }, { "tidyTitleWords 1 l1|l2" } },
            { "layout word", none, [] (auto& w) { w.stage.onLayoutWordTyped (2, "subtitle", "S"); }, { "typeLayoutWord 2 subtitle S" } },
            { "logo placed", none, [] (auto& w) { w.stage.onLogoPlaced ("free", 0.5f, 0.25f, 0.1f); }, { "placeLogo free 0.5 0.25 0.1" } },

            // Music bar
            { "songs", none, [] (auto& w) { w.musicBar.folderPill.onClick(); }, { "addSongs" } },
            { "song before", none, [] (auto& w) { w.musicBar.prevPill.onClick(); }, { "songPrev" } },
            { "song play", none, [] (auto& w) { w.musicBar.playPill.onClick(); }, { "songPlayPause" } },
            { "song next", none, [] (auto& w) { w.musicBar.nextPill.onClick(); }, { "songNext" } },
            { "loop", none, [] (auto& w) { w.musicBar.loopPill.onClick(); }, { "songLoopNext" } },
            { "volume", none, [] (auto& w) { w.musicBar.volumeSlider.onChange (40); }, { "songVolume 0.4" } },
            { "song seek", none, [] (auto& w) { w.musicBar.onSeek (12); }, { "songSeek 12" } },

            // Screen picker
            { "picker confirmed", none, [] (auto& w) { w.screenPicker.onDone (true); }, { "screensChanged", "screenPickerClosed" } },
            { "picker cancelled", none, [] (auto& w) { w.screenPicker.onDone (false); }, { "screenPickerClosed" } },
        };

        for (const auto& c : cases)
        {
            Scene t;
            c.setUp (t);
            c.fire (t.window);
            // Compares the full list, so an extra command or a wrong order fails too: confirming
            // screen 1 must set the screen before it reports screensChanged and then
            // screenPickerClosed.
            EXPECT_EQ (t.controller.calls, c.calls) << c.what;
        }
    }

    // Looks at the show itself after each callback. The steps share one Scene, so their order
    // counts: preview mode, once on, stays on for those that follow.
    TEST (Wiring, DirectEditsWriteTheShow)
    {
        Scene t;
        auto& show = t.show;
        auto& window = t.window;
        window.topBar.titlesPill.onClick();
        EXPECT_FALSE (show.titlesOn);

        window.stage.fitChips().onChange ("fill");
        EXPECT_TRUE (show.slides[0].fill) << "the slide on air, outside preview mode";

        show.previewMode = true;
        window.stage.fitChips().onChange ("anything");
        EXPECT_FALSE (show.slides[1].fill);
        window.stage.fitChips().onChange ("fill");
        EXPECT_TRUE (show.slides[1].fill) << "the selected slide in preview mode";

        window.pictureList.onRenameChapter (8, "Eight");
        EXPECT_EQ (show.chapters[1].name, "Eight");

        // Slide 0 (no chapter) dropped into chapter 8: it now sits in 8's block, last.
        window.pictureList.onMoveSlides (0, 0, 8);
        // By index the chapters go from none, 7, 7, 8 to 7, 7, 8, 8: the slides that were at 1 to
        // 3 move down to 0 to 2, and the dropped slide lands at 3.
        EXPECT_EQ (show.slides[0].chapter, 7);
        EXPECT_EQ (show.slides[3].chapter, 8);
        EXPECT_EQ (show.slides[2].chapter, 8);
    }

    TEST (Wiring, PagesToggleFromTheLogoAndPlaylistPills)
    {
        Scene t;
        auto& window = t.window;
        int changed = 0;
        window.side.onPageChanged = [&changed] { ++changed; };

        window.musicBar.playlistPill.onClick();
        EXPECT_EQ (window.side.page(), "music");
        window.topBar.logoPill.onClick();
        EXPECT_EQ (window.side.page(), "logo") << "the logo page replaces the music page";
        // A second click on the pill of the open page closes it. The three changes are open music,
        // swap to logo and close, so the swap counts once.
        window.topBar.logoPill.onClick();
        EXPECT_EQ (window.side.page(), "");
        EXPECT_EQ (changed, 3);
    }

    TEST (Wiring, ScreenPickerHidesTheLayersAndComesBackWithAChangeMessage)
    {
        Scene t;
        auto& show = t.show;
        auto& window = t.window;
        window.topBar.screenPill.onClick();
        EXPECT_TRUE (window.screenPicker.isVisible());
        EXPECT_TRUE (window.stage.layerHidden());

        bool refreshed = false;
        struct Listener : juce::ChangeListener
        {
            bool& flag;
            explicit Listener (bool& f) : flag (f) {}
            void changeListenerCallback (juce::ChangeBroadcaster*) override { flag = true; }
        } listener (refreshed);
        show.addChangeListener (&listener);

        window.screenPicker.onDone (false);
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return refreshed; })) << "cancelling still sends the change message";
        EXPECT_FALSE (window.screenPicker.isVisible());
        EXPECT_FALSE (window.stage.layerHidden());
        // The show keeps a plain pointer to the listener and the Scene outlives it, so it must be
        // taken off before it goes out of scope.
        show.removeChangeListener (&listener);
    }

    TEST (Wiring, ClosingTheScreenPickerShowsTheTitleCardAgainAtOnce)
    {
        // Escape sends no change message, and the picker's own pills show the
        // card before theirs arrives: each lays the card layer back itself.
        const std::function<void (GM::ControlWindow&)> closes[] = {
            [] (GM::ControlWindow& w) { EXPECT_TRUE (w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); },
            [] (GM::ControlWindow& w) { w.screenPicker.onDone (false); },
            [] (GM::ControlWindow& w) { w.screenPicker.onDone (true); },
        };

        for (const auto& close : closes)
        {
            Scene t;
            auto& title = t.show.chapters[0].title;     // chapter 7, which holds the selected slide
            title.isTemplate = true;
            title.templateId = 1;
            t.window.side.setTab ("titles");
            // The side panel takes ownership, so the test reaches the layer by reference through
            // cardLayer and must not use it once the panel is gone.
            t.window.side.setCardLayer (std::make_unique<FakeTemplateLayer>());
            auto& card = *t.window.side.cardLayer();
            // Refreshes by hand once the title, the tab and the layer are in place; the asserts
            // then make sure that the card was shown and hidden before closing is tested.
            t.window.changeListenerCallback (nullptr);
            ASSERT_TRUE (card.isVisible());

            t.window.topBar.screenPill.onClick();
            ASSERT_FALSE (card.isVisible());

            close (t.window);
            // No messages are pumped between the close and these checks, so the card has to come
            // back inside the call itself.
            EXPECT_FALSE (t.window.screenPicker.isVisible());
            EXPECT_TRUE (card.isVisible());
        }
    }

    TEST (Wiring, TitleSwitchRule)
    {
        struct Case
        {
            const char* what;
            std::function<void (GM::Show&)> setUp;
            int slide;
            juce::StringArray calls;
            // The status message expected afterwards; empty means that nothing was said.
            juce::String said;
        };

        // Slide 1 lies in chapter 7, which shows all titles, so its switch only gives a hint; that
        // chapter is the first in the list, hence CHAPTER 1. In the row with the pick of 0, 1 and
        // 3, slide 1 drops out for the same reason, which leaves setTitleShown 0,3. The pick
        // counts only if it holds the switched slide and no chapter is open; otherwise slide 3 is
        // switched alone. The value sent is the opposite of what slide 3 shows now.
        const std::vector<Case> cases = {
            { "not a slide", [] (GM::Show&) {}, 9, {}, {} },
            { "chapter with all titles: only the hint", [] (GM::Show&) {}, 1, {},
              "TAP BY PICTURE ON CHAPTER 1 FIRST - THEN EACH PICTURE HAS ITS OWN TITLE ON / OFF" },
            { "a lone picture by picture", [] (GM::Show&) {}, 3, { "setTitleShown 3 true" }, {} },
            { "a shown picture goes off", [] (GM::Show& s) { s.slides[3].titleVis = 1; }, 3, { "setTitleShown 3 false" }, {} },
            { "the pick, by picture or chapterless only, titles off on the top bar",
              [] (GM::Show& s) { s.selected = 3; s.picked = { 0, 1, 3 }; s.titlesOn = false; }, 3,
              { "setTitleShown 0,3 true" }, "TITLES ARE OFF ON THE TOP BAR - TURN THEM ON THERE TO SEE THEM ON THE TV" },
            { "the pick does not count while a chapter is open",
              [] (GM::Show& s) { s.selected = 3; s.picked = { 0, 3 }; s.openChapter = 8; }, 3, { "setTitleShown 3 true" }, {} },
            { "a picture outside the pick", [] (GM::Show& s) { s.selected = 0; s.picked = { 0 }; }, 3, { "setTitleShown 3 true" }, {} },
        };

        for (const auto& c : cases)
        {
            Scene t;
            c.setUp (t.show);
            // The row's slide number goes straight in, so 9 in a show of four slides must be
            // turned away without a command or a message.
            t.window.pictureList.onSlideTitleSwitch (c.slide);
            EXPECT_EQ (t.controller.calls, c.calls) << c.what;
            EXPECT_EQ (t.window.message(), c.said) << c.what;
        }
    }

    TEST (Wiring, TheTitlesTabsChapterPillsOpenAndDeleteChapters)
    {
        Scene t;
        t.window.side.titlePanel().onOpenChapter (8);
        EXPECT_EQ (t.show.openChapter, 8);

        // Takes no id: it deletes the chapter that is open, which is 8 from the step above.
        t.window.side.titlePanel().onDeleteChapter();
        // Asks only for this entry, because opening the chapter may have been recorded as well.
        EXPECT_TRUE (t.controller.calls.contains ("deleteChapter 8"));
        EXPECT_EQ (t.show.chapters.size(), 1u);
        EXPECT_EQ (t.show.chapters[0].id, 7);
    }
}
