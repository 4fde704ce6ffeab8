/*
 * Drives the controller's periodic step and checks what it does with the time that has passed:
 * counting a slide's seconds, moving on, watching the video players, drawing delayed edits,
 * passing frames to the stage and starting titles or videos that wait for a change to end. A test
 * sets up core.show, usually goes live with goLiveHere(), then calls step() until something should
 * have happened. Scripted players and screens replace real playback: tests set flags such as
 * hasEnded or isReady and read the recorded calls. Since events fall on whole steps, measured
 * times are allowed about one step, 0.034 s, of slack.
 */
#include "LiveSupport.h"
#include "app/LiveRules.h"

#include "show/Tables.h"

// The timer step, driven by a clock the test moves on by 0.033 s a step.

namespace
{
    using GM::Test::ChangeCounter;
    using GM::Test::LiveFixture;
    using GM::Test::ScriptedPlayer;
    using GM::Test::ScriptedScreen;

    class AppCoreTimer : public LiveFixture
    {
    protected:
        // Puts a scripted screen into the TV window, which must be open. The reference is taken
        // before ownership moves to the window, so it lasts only until the TV closes or gets
        // another screen.
        ScriptedScreen& scriptedScreen()
        {
            auto screen = std::make_unique<ScriptedScreen>();
            auto& s = *screen;
            core.tvWindow()->screen = std::move (screen);
            return s;
        }

        /** A moving picture of two frames, one second a pass. */
        static std::shared_ptr<const GM::Anim> moving()
        {
            auto anim = std::make_shared<GM::Anim>();
            anim->frames = { GM::Test::solidImage (16, 9, juce::Colours::red), GM::Test::solidImage (16, 9, juce::Colours::blue) };
            // Ends are counted from the start of the pass: red until 0.5 s, blue until 1.0 s. The
            // last one equals the total.
            anim->ends = { 0.5, 1.0 };
            anim->total = 1.0;
            return anim;
        }
    };

    TEST_F (AppCoreTimer, APictureMovesOnAtTheFirstStepThatCountedItsSeconds)
    {
        slides (3);
        core.show.slides[0].seconds = 10;
        goLiveHere();

        double before = 0;

        // The limit of 11 s only ends the loop if the slide never moves on.
        while (core.show.onAir == 0 && core.show.slideElapsed < 11)
        {
            before = core.show.slideElapsed;
            step();
        }

        EXPECT_EQ (core.show.onAir, 1);
        EXPECT_LT (before, 10.0) << "not a step early";
        // At 0.033 s a step, 303 steps give 9.999 s and the next 10.032 s, so the slide must leave
        // on step 304. The 1e-9 absorbs the rounding of the repeated sum. The surplus 0.032 s is
        // not carried over to the next slide.
        EXPECT_GE (before + 0.033, 10.0 - 1e-9) << "not a step late";
        EXPECT_EQ (core.show.slideElapsed, 0) << "the next slide starts from nothing";
    }

    TEST_F (AppCoreTimer, TimeStandsStillWithoutAutoPlayInBlackoutAndOffAir)
    {
        slides (2);
        core.show.slides[0].seconds = 1;

        // Off air.
        for (int i = 0; i < 40; ++i)
            step();

        EXPECT_EQ (core.show.slideElapsed, 0);

        goLiveHere();

        for (int i = 0; i < 10; ++i)
            step();

        const auto reached = core.show.slideElapsed;
        EXPECT_NEAR (reached, 0.33, 1e-9);

        core.show.autoPlay = false;

        // Sixty steps are 1.98 s, far more than the 0.67 s the slide has left, so a clock that
        // still ran would move the show on.
        for (int i = 0; i < 60; ++i)
            step();

        EXPECT_EQ (core.show.slideElapsed, reached);

        core.show.autoPlay = true;
        core.toggleBlackout();

        for (int i = 0; i < 60; ++i)
            step();

        EXPECT_EQ (core.show.slideElapsed, reached);
        EXPECT_EQ (core.show.onAir, 0);

        // Back: it goes on from where it stood.
        core.toggleBlackout();
        step();
        EXPECT_NEAR (core.show.slideElapsed, reached + 0.033, 1e-9);
        // After 0.363 s there are 0.637 s left. Twenty more steps, 0.66 s, are the first to reach
        // the full second, which is within the slack.
        EXPECT_NEAR (stepUntilOnAirLeaves (0, 5), 1 - reached - 0.033, 0.034);
    }

    TEST_F (AppCoreTimer, ALoopingVideoStaysForItsSecondsAndTheTransition)
    {
        slides (2);
        makeVideo (0, 4, 5);   // 5 > 4.5: the video loops
        core.show.transitionSeconds = 0.6;
        goLiveHere();
        playerOnAir (false);

        const auto stayed = stepUntilOnAirLeaves (0, 10);
        EXPECT_EQ (core.show.onAir, 1);
        // The slide's 5 s plus the transition's 0.6 s; the video's own length of 4 s plays no part
        // once it loops.
        EXPECT_NEAR (stayed, 5.6, 0.034);
    }

    TEST_F (AppCoreTimer, AVideoThatDoesNotLoopMovesOnWhenItEnds)
    {
        slides (2);
        // With 4.4 s for a video of 4 s the slide stays under the 4.5 s from which it would loop,
        // so the video's end decides when to move on.
        makeVideo (0, 4, 4.4);
        goLiveHere();
        auto& player = playerOnAir (false);

        // Stops 0.1 s short of the limit at which a video that never ends is given up, so that
        // only hasEnded can cause the move that follows.
        stepUntilOnAirLeaves (0, 4 + core.show.transitionSeconds + GM::videoOverrunGrace - 0.1);
        EXPECT_EQ (core.show.onAir, 0) << "its seconds do not count";

        player.hasEnded = true;
        step();
        EXPECT_EQ (core.show.onAir, 1);
    }

    TEST_F (AppCoreTimer, AVideoThatNeverEndsMovesOnOnceWellPastItsLength)
    {
        slides (2);
        makeVideo (0, 4, 4.4);
        core.show.transitionSeconds = 0.6;
        goLiveHere();
        playerOnAir (false);   // stalled: never reports its end

        const auto stayed = stepUntilOnAirLeaves (0, 60);
        EXPECT_EQ (core.show.onAir, 1);
        // The limit counts from the video's length of 4 s, not from the slide's 4.4 s, and adds
        // the transition and the grace. The 60 s above merely bound the loop.
        EXPECT_NEAR (stayed, 4 + 0.6 + GM::videoOverrunGrace, 0.034);
    }

    TEST_F (AppCoreTimer, AVideoThatStopsOnAnErrorIsSaidOnceAndMovesOn)
    {
        slides (3);
        makeVideo (0, 4, 4.4).file = juce::File ("/shows/Opening Clip.mp4");
        goLiveHere();
        auto& player = playerOnAir (false);

        // Two steps with a healthy player show that neither the move nor the line comes before the
        // failure.
        step();
        step();
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_TRUE (said.isEmpty());

        player.hasFailed = true;
        step();
        EXPECT_EQ (core.show.onAir, 1);
        // The line has the file's name without its folder, in capitals.
        EXPECT_EQ (said, juce::StringArray { "THE VIDEO OPENING CLIP.MP4 STOPPED WITH AN ERROR" });
    }

    TEST_F (AppCoreTimer, TheStagesPreviewStopsWhenItsVideoFails)
    {
        slides (2);
        makeVideo (1, 4, 4.4).file = juce::File ("/shows/b.mov");
        withControlWindow();
        core.show.previewMode = true;
        core.show.selected = 1;
        // The fixture keeps the player and the controller gets only a wrapper that forwards to it,
        // so the test can still set hasFailed whatever the controller does with its own object.
        auto& player = *players.emplace_back (std::make_unique<GM::Test::ScriptedPlayer>());
        core.putPreviewVideo (std::make_unique<GM::Test::ForwardingPlayer> (player), 1);
        window->stage.setPreviewPlaying (true);

        for (int i = 0; i < 4; ++i)
            step();
        EXPECT_TRUE (window->stage.previewPlaying());

        player.hasFailed = true;
        // Four steps because the stage's players are not looked at on every step. The failure is
        // still spoken once, not once a step.
        for (int i = 0; i < 4; ++i)
            step();
        EXPECT_FALSE (window->stage.previewPlaying());
        EXPECT_EQ (said, juce::StringArray { "THE VIDEO B.MOV STOPPED WITH AN ERROR" });
    }

    TEST_F (AppCoreTimer, AWaitingVideoHoldsTheSlideButItsTimeRuns)
    {
        slides (2);
        makeVideo (0, 4, 5);
        goLiveHere();
        auto& player = playerOnAir (true);
        // Puts the end of the change 1000 s ahead, so the waiting video cannot start during the
        // test.
        core.tvWindow()->output.goTo (0, time + 1000);      // the change never ends here
        // For a playing video this would move the show on at the next step; while the video waits
        // it must be ignored.
        player.hasEnded = true;

        // 300 steps are 9.9 s, well past the slide's 5 s and its transition, yet the slide stays
        // and the whole time is counted.
        for (int i = 0; i < 300; ++i)
            step();

        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_NEAR (core.show.slideElapsed, 9.9, 1e-6);
        EXPECT_TRUE (core.tvVideoWaiting());
    }

    TEST_F (AppCoreTimer, AVideoSlideWithoutAPlayerMovesOnByItsSeconds)
    {
        slides (2);
        // The video lasts 40 s and the slide 3 s. No player is put on air, so the slide leaves
        // after its plain 3 s, without the transition added.
        makeVideo (0, 40, 3);
        goLiveHere();

        EXPECT_NEAR (stepUntilOnAirLeaves (0, 10), 3, 0.034);
        EXPECT_EQ (core.show.onAir, 1);
    }

    TEST_F (AppCoreTimer, TheLastSlideWithoutTheLoopStopsTheShow)
    {
        slides (2);
        core.show.loopShow = false;
        core.show.onAir = 1;
        core.show.slides[1].seconds = 1;
        goLiveHere();

        // 3.3 s for a slide of one second: it reaches its end, has nowhere to go and switches
        // auto-play off, which also freezes its elapsed time.
        for (int i = 0; i < 100; ++i)
            step();

        EXPECT_EQ (core.show.onAir, 1);
        EXPECT_FALSE (core.show.autoPlay);
        const auto stoppedAt = core.show.slideElapsed;

        for (int i = 0; i < 100; ++i)
            step();

        EXPECT_EQ (core.show.slideElapsed, stoppedAt);

        // With the loop the show starts over.
        core.show.loopShow = true;
        // Auto-play has to be set again as well, since the show switched it off itself when it
        // stopped.
        core.show.autoPlay = true;
        stepUntilOnAirLeaves (1, 2);
        EXPECT_EQ (core.show.onAir, 0);
    }

    TEST_F (AppCoreTimer, AnEditIsDrawnOnTheTvAFifthOfASecondAfterItsLast)
    {
        slides (2);
        withControlWindow();
        goLiveHere();
        auto& output = core.tvWindow()->output;
        // This time serves as the mark of a redraw: it stays the same until the output is drawn
        // anew.
        const auto shown = output.titleStartedAt();

        core.setPreviewMode (false);   // asks for a refresh, as an edit does
        const auto firstEdit = time;

        // Four steps are 0.132 s, inside the fifth of a second, so the first edit's refresh is
        // still outstanding when the second comes.
        for (int i = 0; i < 4; ++i)
            step();

        // A second edit before the refresh moves it later.
        core.setPreviewMode (false);
        const auto secondEdit = time;
        ASSERT_GT (secondEdit, firstEdit + 0.1);

        // Six steps after the second edit are 0.198 s and nothing may be drawn yet; the seventh,
        // at 0.231 s, draws. Had the first edit's time stood, the redraw would come inside this
        // loop.
        while (time - secondEdit <= 0.2)
        {
            EXPECT_EQ (output.titleStartedAt(), shown) << "drawn early, " << time - secondEdit << " s after the edit";
            step();
        }

        EXPECT_EQ (output.titleStartedAt(), -100) << "drawn anew, without a transition";
        // -1 means that no refresh is outstanding.
        EXPECT_EQ (core.tvRefreshAt(), -1);
        EXPECT_TRUE (window->stage.onAirImage().isValid());
        EXPECT_LT (time - secondEdit, 0.2 + 0.034);
    }

    TEST_F (AppCoreTimer, ARefreshWithoutATvIsDropped)
    {
        slides (1);
        core.askTvRefresh (time);
        // Longer than the fifth of a second a refresh waits, so it falls due with no TV open and
        // must be cleared, not kept for a TV opened later.
        step (0.3);
        EXPECT_EQ (core.tvRefreshAt(), -1);
    }

    TEST_F (AppCoreTimer, AWaitingVideoStartsWhenTheChangeIsOverAndItsScreenIsReady)
    {
        struct Case
        {
            const char* what;
            bool ready, autoPlay, blackout;
            // An unready screen is waited for one second beyond the change, then the video starts
            // regardless.
            double startsAfter;     // seconds after the change's end
            bool plays;
        };

        const Case cases[] = {
            { "ready screen", true, true, false, 0, true },
            { "screen never ready", false, true, false, 1.0, true },
            { "auto-play off: rewound, not played", true, false, false, 0, false },
            { "blackout: rewound, not played", true, true, true, 0, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            slides (2);
            makeVideo (1, 8, 5);
            core.show.onAir = 0;
            goLiveHere();
            auto& screen = scriptedScreen();
            screen.isReady = c.ready;

            core.goTo (1);   // with the show's transition
            // Comes after goTo(), so the waiting player belongs to the slide just put on air.
            auto& player = playerOnAir (true);
            // Set only after the change has begun, so that each row starts from the same
            // transition and differs only in what the step finds at its end.
            core.show.autoPlay = c.autoPlay;
            core.show.blackout = c.blackout;
            auto& output = core.tvWindow()->output;
            const auto changeEnds = output.titleStartedAt();
            ASSERT_GT (changeEnds, time);

            // The extra 3 s bound the loop; the latest start expected is one second after the
            // change.
            while (core.tvVideoWaiting() && time < changeEnds + 3)
                step();

            EXPECT_FALSE (core.tvVideoWaiting());
            EXPECT_GE (time, changeEnds + c.startsAfter);
            // Together with the line above, this pins the start to the first step at or after the
            // due time.
            EXPECT_LT (time, changeEnds + c.startsAfter + 0.034 + 1e-9);
            // Index 0 means that the rewind comes before anything else asked of the player,
            // including in the rows where it then stays paused. The video's picture is showing in
            // those rows too.
            EXPECT_EQ (player.calls.indexOf ("restart"), 0) << player.calls.joinIntoString (", ");
            EXPECT_EQ (player.playing, c.plays);
            EXPECT_TRUE (output.isVideoShowing());
            EXPECT_EQ (output.paintedTime(), time);

            // Closes this row's TV and undoes its switches, which would otherwise change how the
            // next row's transition starts.
            core.closeTv();
            core.show.blackout = false;
            core.show.autoPlay = true;
        }
    }

    TEST_F (AppCoreTimer, TheStageGetsVideoFramesEverySecondStepTakingTurnsWithThePreview)
    {
        slides (3);
        makeVideo (0, 8, 30);
        makeVideo (2, 8, 30);
        withControlWindow();
        goLiveHere();
        auto& tv = playerOnAir (false);
        tv.current = GM::Test::solidImage (8, 8, juce::Colours::green);
        tv.pos = 1.5;

        for (int i = 0; i < 10; ++i)
            step();

        // Ten steps bring five frames even with no preview beside the TV: the rate stays at every
        // second step instead of filling the free turns.
        EXPECT_EQ (tv.calls.size(), 5) << tv.calls.joinIntoString (", ");
        EXPECT_EQ (tv.calls[0], "frame 1280");
        EXPECT_EQ (window->stage.tvFrame(), tv.current);
        EXPECT_EQ (window->stage.tvVideoPos(), 1.5);

        // The stage previews slide 2 while the TV plays slide 0.
        core.show.previewMode = true;
        core.show.selected = 2;
        auto preview = std::make_unique<ScriptedPlayer>();
        // The controller owns this player after the move below, so the reference may be used only
        // until the preview is dropped at the end of the test.
        auto& pv = *preview;
        pv.current = GM::Test::solidImage (8, 8, juce::Colours::purple);
        pv.pos = 0.7;
        core.putPreviewVideo (std::move (preview), 2);
        tv.calls.clear();

        for (int i = 0; i < 10; ++i)
        {
            const auto tvBefore = tv.calls.size(), previewBefore = pv.calls.size();
            step();
            // Each step asks exactly one of the two players for a frame, which makes five each
            // over the ten steps.
            EXPECT_EQ ((tv.calls.size() - tvBefore) + (pv.calls.size() - previewBefore), 1) << "one copy a step";
        }

        EXPECT_EQ (tv.calls.size(), 5);
        EXPECT_EQ (pv.calls.size(), 5);
        EXPECT_EQ (window->stage.previewFrame(), pv.current);
        EXPECT_EQ (window->stage.previewVideoPos(), 0.7);

        // The preview comes to its end: the stage's play button goes off.
        window->stage.setPreviewPlaying (true);
        pv.hasEnded = true;
        // Created after the flags are set, so it counts only the change that the steps report. Two
        // steps are needed because the preview's turn comes every second step.
        ChangeCounter changes (core.show);
        step();
        step();
        EXPECT_FALSE (window->stage.previewPlaying());
        EXPECT_EQ (changes.take(), 1);

        // Another slide selected: the preview player goes.
        core.show.selected = 1;
        // From here on the preview player is gone, so the checks look at the controller and the
        // stage, not at the player.
        step();
        EXPECT_EQ (core.previewVideo(), nullptr);
        EXPECT_EQ (core.previewVideoSlide(), -1);
        EXPECT_FALSE (window->stage.previewFrame().isValid());
        EXPECT_EQ (window->stage.previewVideoPos(), 0);
    }

    TEST_F (AppCoreTimer, ThePreviewPlayerGoesWhenItsSlideIsPutOnTheTv)
    {
        slides (3);
        makeVideo (2, 8, 30);
        withControlWindow();
        goLiveHere();
        core.show.previewMode = true;
        core.show.selected = 2;
        core.putPreviewVideo (std::make_unique<ScriptedPlayer>(), 2);

        step();
        ASSERT_NE (core.previewVideo(), nullptr);

        // Written straight into the show, without goTo(), so it is the step itself that notices
        // the clash and drops the preview.
        core.show.onAir = 2;   // the same slide on the TV
        step();
        EXPECT_EQ (core.previewVideo(), nullptr);

        // Without a control window a preview never stays.
        core.show.onAir = 0;
        core.putPreviewVideo (std::make_unique<ScriptedPlayer>(), 2);
        core.controlWindow = nullptr;
        step();
        EXPECT_EQ (core.previewVideo(), nullptr);
    }

    TEST_F (AppCoreTimer, TheTvIsPaintedAnewOnlyWhileSomethingMoves)
    {
        slides (3);
        goLiveHere();
        auto& output = core.tvWindow()->output;

        // A change with a transition: the clock follows every step.
        core.goTo (1);
        step();
        EXPECT_EQ (output.paintedTime(), time);

        // A still slide drawn without a transition long ago: the clock stands.
        output.goTo (1, -100);
        ASSERT_LT (output.transitionStartedAt(), 0) << "no transition";
        const auto stood = output.paintedTime();
        step();
        EXPECT_EQ (output.paintedTime(), stood);

        // A moving picture moves the clock...
        core.show.slides[1].anim = moving();
        step();
        EXPECT_EQ (output.paintedTime(), time);

        // ...but not under a playing video, nor in blackout.
        output.videoStarted();
        const auto underVideo = output.paintedTime();
        step();
        EXPECT_EQ (output.paintedTime(), underVideo);

        output.videoStopped();
        core.show.blackout = true;
        const auto black = output.paintedTime();
        step();
        EXPECT_EQ (output.paintedTime(), black);

        // A moving logo moves it too.
        core.show.blackout = false;
        // The slide's own picture is made still again, so that the logo alone can move the clock.
        core.show.slides[1].anim = nullptr;
        core.show.logo.anim = moving();
        output.goTo (1, -100);
        ASSERT_LT (output.transitionStartedAt(), 0) << "no transition";
        // If the slide held by the output did not show the logo, the check below would not be
        // testing the logo at all.
        ASSERT_TRUE (output.heldSlide().logoVisible);
        step();
        EXPECT_EQ (output.paintedTime(), time);
    }

    TEST_F (AppCoreTimer, APendingTemplateTitlePlaysWhenTheChangeIsOver)
    {
        slides (2);
        GM::Chapter chapter;
        chapter.id = 1;
        // Slide 1 has no look of its own and follows this chapter, so the rows below change the
        // title through the chapter.
        chapter.on = true;
        chapter.title.isTemplate = true;
        chapter.title.templateId = 1;
        chapter.title.motion = "alive";
        core.show.chapters = { chapter };
        core.show.slides[1].chapter = 1;
        core.show.autoPlay = false;   // the slide stays on air throughout
        goLiveHere();
        const auto* info = GM::tplById (1);
        ASSERT_NE (info, nullptr);

        struct Case
        {
            const char* what;
            int templateId;
            bool titlesOn, blackout;
            bool plays;
        };

        const Case cases[] = {
            { "a template of the table", 1, true, false, true },
            { "an id not in the table", 9999, true, false, false },
            { "titles switched off", 1, false, false, false },
            { "in blackout", 1, true, true, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            core.show.chapters[0].title.templateId = c.templateId;
            core.show.titlesOn = c.titlesOn;
            core.show.blackout = c.blackout;
            core.show.onAir = 1;
            // Starts a change on the output directly, so that each row has a fresh one to wait for
            // without going through goTo().
            core.tvWindow()->output.goTo (1, time);
            core.holdTvTemplate();
            // Cleared after the title is put on hold, so that a fade asked for up to then does not
            // count among the calls checked below.
            layer().calls.clear();

            const auto changeEnds = core.tvWindow()->output.titleStartedAt();

            while (time + 0.033 < changeEnds)
            {
                step();
                // Holds for the rows that end up playing nothing too: whether a title plays is
                // decided only when the change is over.
                ASSERT_TRUE (core.templatePending()) << "started before the change was over";
            }

            step();
            step();
            EXPECT_FALSE (core.templatePending());

            if (c.plays)
            {
                ASSERT_EQ (layer().calls.size(), 1);
                EXPECT_TRUE (layer().calls[0].startsWith ("play 1 {")) << layer().calls[0];
                EXPECT_TRUE (layer().calls[0].endsWith (" alive " + juce::String (info->length))) << layer().calls[0];
            }
            else
            {
                EXPECT_TRUE (layer().calls.isEmpty()) << layer().calls.joinIntoString (", ");
            }
        }

        // A slide whose title is not shown plays nothing either.
        core.show.blackout = false;
        core.show.titlesOn = true;
        core.show.chapters[0].title.templateId = 1;
        // Slide 0 belongs to no chapter and has no template, so no title is shown there.
        core.show.onAir = 0;
        core.holdTvTemplate();
        layer().calls.clear();
        // One single step of two seconds, which takes the place of the stepwise wait above.
        step (2);
        EXPECT_FALSE (core.templatePending());
        EXPECT_TRUE (layer().calls.isEmpty());
    }
}
