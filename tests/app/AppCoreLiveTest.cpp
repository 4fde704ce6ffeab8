/*
 * Each test fills the show through the fixture, calls one or two controller methods, then reads
 * the result back from core.show, from the TV window's output and from the messages collected in
 * said. Tests that need a video put a scripted player on air after goLiveHere(), since the window
 * they inspect exists only while live. A ChangeCounter is created after the setup, so it counts
 * only what the call under test sends, and take() starts the count again. The fixture's time is
 * moved by hand, which lets a start time be compared exactly.
 */
#include "LiveSupport.h"

// Putting slides on the TV, stepping, selecting, the blackout and preview mode,
// driven through the controller with a TV window that stays off the desktop.

namespace
{
    using GM::Test::ChangeCounter;
    using GM::Test::LiveFixture;

    using AppCoreLive = LiveFixture;

    // The refusal must come before the screen list is touched. The marker screen and the index 7,
    // which fits no one-entry list, would both be lost if goLive() looked for screens first.
    TEST_F (AppCoreLive, GoingLiveWithoutSlidesSaysSoAndLeavesTheScreensAlone)
    {
        GM::ScreenInfo marker;
        marker.name = "untouched";
        core.show.screens = { marker };
        core.show.tvScreen = 7;

        core.goLive();
        EXPECT_EQ (said, juce::StringArray ("ADD PICTURES FIRST"));
        EXPECT_FALSE (core.show.live);
        EXPECT_EQ (core.tvWindow(), nullptr);
        ASSERT_EQ (core.show.screens.size(), 1u);
        EXPECT_EQ (core.show.screens[0].name, "untouched");
        EXPECT_EQ (core.show.tvScreen, 7);
    }

    // goLive() works as a switch: called while live, it closes the TV window and drops the video
    // with its slide number and waiting flag. All of that must arrive as a single change message,
    // not one per value cleared.
    TEST_F (AppCoreLive, GoingLiveAgainLeavesTheTvWithOneChangeMessage)
    {
        slides (2);
        goLiveHere();
        // These values are written straight into the show, so neither a toggle's message nor its
        // side effects mix with those of leaving.
        core.show.blackout = true;
        core.show.previewMode = true;
        core.show.onAir = 1;
        playerOnAir (true);

        ChangeCounter changes (core.show);
        core.goLive();
        EXPECT_FALSE (core.show.live);
        EXPECT_EQ (core.tvWindow(), nullptr);
        EXPECT_EQ (core.tvVideo(), nullptr);
        EXPECT_EQ (core.tvVideoSlide(), -1);
        EXPECT_FALSE (core.tvVideoWaiting());
        EXPECT_EQ (changes.take(), 1);

        // Leaving keeps the switches and the slide on air.
        EXPECT_TRUE (core.show.blackout);
        EXPECT_TRUE (core.show.previewMode);
        EXPECT_EQ (core.show.onAir, 1);
    }

    TEST_F (AppCoreLive, GoToBeforeGoingLiveChoosesTheSlideTheTvOpensWith)
    {
        slides (4);
        core.show.openChapter = 3;
        // Picks survive goTo(), whereas select() empties them. Slide 2 is both picked and the
        // target here, so being the target does not drop it from the picks either.
        core.show.picked = { 0, 2 };
        core.show.slideElapsed = 4;

        ChangeCounter changes (core.show);
        core.goTo (2);
        EXPECT_EQ (core.show.onAir, 2);
        EXPECT_EQ (core.show.selected, 2);
        EXPECT_EQ (core.show.openChapter, -1);
        EXPECT_EQ (core.show.picked, (std::vector<int> { 0, 2 })) << "the picks stay";
        EXPECT_EQ (core.show.slideElapsed, 0);
        EXPECT_EQ (core.tvWindow(), nullptr);
        EXPECT_EQ (changes.take(), 1);

        // With 4 slides the valid numbers are 0 to 3, so -1 and 4 are the nearest misses on each
        // side. A refused number must change nothing and send no message.
        for (int outside : { -1, 4, 99 })
            core.goTo (outside);

        EXPECT_EQ (core.show.onAir, 2);
        EXPECT_EQ (changes.take(), 0);
    }

    // A video is not part of the still picture the output holds, so its current frame has to be
    // fetched before the change. Without it the transition would start from something other than
    // what the audience last saw.
    TEST_F (AppCoreLive, GoToWhileLiveStartsTheChangeFromTheVideosLastFrame)
    {
        slides (3);
        makeVideo (0, 8, 5);
        withControlWindow();
        goLiveHere();
        auto& player = playerOnAir (false);
        // Orange marks the video's frame, so the outgoing picture can be told from the slide's own
        // still.
        player.current = GM::Test::solidImage (32, 18, juce::Colours::orange);
        core.tvWindow()->output.videoStarted();
        core.holdTvTemplate();

        // Moving the clock separates this change from the one at going live. Otherwise the start
        // time checked below could be left over from the opening.
        time += 3;
        core.goTo (2);

        auto& output = core.tvWindow()->output;
        EXPECT_TRUE (player.calls.contains ("frame 0")) << "the full-size frame";
        EXPECT_FALSE (output.isVideoShowing());
        EXPECT_EQ (output.shownSlide(), 2);
        EXPECT_EQ (output.transitionStartedAt(), time) << "a change with the show's transition, now";
        // The title waits for the transition to finish, so its start is the change's start plus
        // the transition's length.
        EXPECT_EQ (output.titleStartedAt(), time + core.show.transitionSeconds);
        EXPECT_EQ (output.outgoingPicture().getPixelAt (16, 9), juce::Colours::orange) << "from the video's frame";
        ASSERT_TRUE (window->stage.onAirImage().isValid());
        EXPECT_EQ (window->stage.onAirImage().getBounds(), juce::Rectangle<int> (520, 292));
        // The point (260, 146) is the middle of the 520 by 292 image, so the stage must already
        // show slide 2 there.
        EXPECT_EQ (window->stage.onAirImage().getPixelAt (260, 146), core.show.slides[2].picture.getPixelAt (8, 4));
    }

    TEST_F (AppCoreLive, NextAndBackThroughTheController)
    {
        struct Case
        {
            int count, onAir;
            bool loop;
            bool forward;
            int onAirAfter;
            bool autoPlayAfter;
        };

        // With 3 slides and loop on, next from 2 wraps to 0 and back from 0 wraps to 2. With loop
        // off both ends hold their slide, but only next at the end switches auto-play off.
        const Case cases[] = {
            { 3, 1, false, true, 2, true },
            { 3, 2, true, true, 0, true },
            { 3, 2, false, true, 2, false },     // the end: auto-play stops, the slide stays
            { 0, 0, true, true, 0, false },      // no slides: auto-play stops
            { 3, 0, true, false, 2, true },
            { 3, 0, false, false, 0, true },     // slide 0 put on again
            { 3, 2, false, false, 1, true },
            { 0, 0, true, false, 0, true },      // nothing at all
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << (c.forward ? "next" : "back") << " from " << c.onAir
                                             << " of " << c.count << (c.loop ? " with loop" : ""));
            slides (c.count);
            core.show.onAir = c.onAir;
            core.show.loopShow = c.loop;
            // Set again for every case, because an earlier one may have switched it off.
            core.show.autoPlay = true;

            ChangeCounter changes (core.show);

            if (c.forward)
                core.next();
            else
                core.back();

            EXPECT_EQ (core.show.onAir, c.onAirAfter);
            EXPECT_EQ (core.show.autoPlay, c.autoPlayAfter);
            // An empty show still gets a message from next, which switches auto-play off. Back has
            // nothing to change there and stays silent.
            EXPECT_EQ (changes.take(), (c.count == 0 && ! c.forward) ? 0 : 1);
        }
    }

    TEST_F (AppCoreLive, TheEndOfTheShowPausesTheTvVideo)
    {
        slides (2);
        makeVideo (1, 8, 5);
        core.show.onAir = 1;
        core.show.loopShow = false;
        goLiveHere();
        auto& player = playerOnAir (false);
        player.play();

        // Slide 1 is the last of two and loop is off, so there is nowhere to go. The slide stays
        // on the TV, and its video must not run on.
        core.next();
        EXPECT_FALSE (player.playing);
        EXPECT_EQ (core.show.onAir, 1);
        EXPECT_FALSE (core.show.autoPlay);

        // Back goes from 1 to 0 and puts it on the TV with a transition.
        time += 1;
        core.back();
        EXPECT_EQ (core.show.onAir, 0);
        EXPECT_EQ (core.tvWindow()->output.transitionStartedAt(), time);
    }

    TEST_F (AppCoreLive, SelectTouchesNeitherTheTvNorTheSlideOnAir)
    {
        slides (4);
        core.show.onAir = 1;
        goLiveHere();
        core.show.picked = { 2, 3 };
        core.show.openChapter = 1;
        // A value other than zero, because goTo() resets this clock and select() must not.
        core.show.slideElapsed = 2.5;
        const auto held = core.tvWindow()->output.heldSlide().picture;

        ChangeCounter changes (core.show);
        core.select (3);
        EXPECT_EQ (core.show.selected, 3);
        EXPECT_TRUE (core.show.picked.empty());
        EXPECT_EQ (core.show.openChapter, -1);
        EXPECT_EQ (core.show.onAir, 1);
        EXPECT_EQ (core.show.slideElapsed, 2.5);
        EXPECT_EQ (core.tvWindow()->output.shownSlide(), 1);
        // Comparing two juce::Image objects tests whether they share the same pixel data, so even
        // an identical picture drawn anew would fail here.
        EXPECT_EQ (core.tvWindow()->output.heldSlide().picture, held);
        EXPECT_EQ (changes.take(), 1);

        core.select (-1);
        core.select (4);
        EXPECT_EQ (core.show.selected, 3);
        EXPECT_EQ (changes.take(), 0);
    }

    // Coming back from black restarts the video only if auto-play is on and the video is not
    // waiting for its transition. The three rounds below cover both conditions met, then each one
    // missing.
    TEST_F (AppCoreLive, BlackoutPausesTheVideoAndComesBackOnlyWhenItWouldPlay)
    {
        slides (2);
        makeVideo (0, 8, 5);

        // Before going live the switch is just set.
        core.toggleBlackout();
        EXPECT_TRUE (core.show.blackout);
        core.toggleBlackout();

        goLiveHere();
        auto& player = playerOnAir (false);
        player.play();

        core.toggleBlackout();
        EXPECT_TRUE (core.show.blackout);
        EXPECT_FALSE (player.playing);

        core.toggleBlackout();
        EXPECT_TRUE (player.playing);

        // Auto-play off: back from black the video stays paused.
        core.toggleBlackout();
        core.show.autoPlay = false;
        core.toggleBlackout();
        EXPECT_FALSE (player.playing);

        // Still waiting for its transition: it stays paused too.
        core.show.autoPlay = true;
        // The forwarding player passes calls on to the same scripted player, so player.playing
        // still tells whether the video was started. The last argument marks it as waiting.
        core.putTvVideo (std::make_unique<GM::Test::ForwardingPlayer> (player), core.show.onAir, true);
        core.toggleBlackout();
        core.toggleBlackout();
        EXPECT_FALSE (player.playing);
    }

    TEST_F (AppCoreLive, LeavingPreviewModeWhileLiveRedrawsTheTvLater)
    {
        slides (2);

        core.setPreviewMode (true);
        EXPECT_TRUE (core.show.previewMode);
        core.setPreviewMode (false);
        // A value of -1 means that no redraw is planned. Only leaving preview mode while live
        // plans one, at the current time.
        EXPECT_EQ (core.tvRefreshAt(), -1) << "not live: no refresh";

        goLiveHere();
        core.setPreviewMode (true);
        EXPECT_EQ (core.tvRefreshAt(), -1);
        time += 7;
        core.setPreviewMode (false);
        EXPECT_EQ (core.tvRefreshAt(), time);
        // Switching off what is already off still says its message, which is why the list below
        // has five entries for five calls.
        core.setPreviewMode (false);

        EXPECT_EQ (said, juce::StringArray ({
            "PREVIEW MODE - CLICK A PICTURE TO SEE IT HERE, RETURN PUTS IT ON THE TV",
            "PREVIEW MODE OFF - A CLICK PUTS A PICTURE ON THE TV",
            "PREVIEW MODE - CLICK A PICTURE TO SEE IT HERE, RETURN PUTS IT ON THE TV",
            "PREVIEW MODE OFF - A CLICK PUTS A PICTURE ON THE TV",
            "PREVIEW MODE OFF - A CLICK PUTS A PICTURE ON THE TV" }));
    }
}
