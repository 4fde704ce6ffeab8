/*
 * Drives LiveOutput and StagePreview directly, with scripted players and surfaces that record
 * calls and let a test set readiness and failure by hand. Both take ownership of one player
 * together with its slide index; a failure is reported once per player, and dropping the player
 * resets the index to -1. The TV side also holds a waiting video back until the transition is over
 * and the surface is ready, delays redraws after edits and counts nested key handlers.
 */
#include "app/LiveOutput.h"
#include "app/StagePreview.h"

#include "LiveSupport.h"

// The TV's and the stage's players, reached without a controller.

namespace
{
    using GM::Test::ScriptedPlayer;
    using GM::Test::ScriptedScreen;

    /** Gives the TV a scripted player for slide; the test keeps the player. */
    ScriptedPlayer& scripted (GM::LiveOutput& tv, int slide, bool waiting)
    {
        auto player = std::make_unique<ScriptedPlayer>();
        // The reference is taken before the move and is usable only as long as the output keeps
        // this player.
        auto& p = *player;
        tv.putVideo (std::move (player), slide, waiting);
        return p;
    }

    /** Gives the stage a scripted player for slide; the test keeps the player. */
    ScriptedPlayer& scripted (GM::StagePreview& stage, int slide)
    {
        auto player = std::make_unique<ScriptedPlayer>();
        auto& p = *player;
        stage.putVideo (std::move (player), slide);
        return p;
    }

    // The file is named but not created here, so opening it is expected to fail.
    GM::Slide videoSlide (const juce::String& name)
    {
        GM::Slide slide;
        slide.video = true;
        slide.file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
        slide.videoLength = 4;
        slide.seconds = 4;
        return slide;
    }

    TEST (LiveOutput, AFailedPlayerIsReportedOnceAndAnotherPlayerAgain)
    {
        GM::LiveOutput tv;
        EXPECT_FALSE (tv.failureToSay()) << "no player";

        auto& first = scripted (tv, -1, false);
        EXPECT_FALSE (tv.failureToSay());
        first.hasFailed = true;
        EXPECT_TRUE (tv.failureToSay());
        EXPECT_FALSE (tv.failureToSay()) << "said once";

        GM::Show show;
        show.slides.push_back (videoSlide ("no such video 1f2e3d.mov"));
        tv.openWindow (std::make_unique<GM::TvWindow> (show));
        // A failed open still drops the player before it, so first must not be used from here on.
        EXPECT_FALSE (tv.openVideo (0, show.slides[0], show.grade)) << "a missing file plays nothing";
        EXPECT_EQ (tv.video(), nullptr);
        EXPECT_FALSE (tv.videoWaiting());

        // The mark that a failure was said has to go with its player: left over from first, it
        // would silence this one.
        auto& second = scripted (tv, 0, false);
        second.hasFailed = true;
        EXPECT_TRUE (tv.failureToSay()) << "the failure said belonged to the player before";
    }

    TEST (LiveOutput, DroppingTheVideoLeavesTheSurfaceFirst)
    {
        GM::Show show;
        GM::LiveOutput tv;
        tv.dropVideo();   // without a window or a player
        EXPECT_EQ (tv.videoSlide(), -1);

        auto& window = tv.openWindow (std::make_unique<GM::TvWindow> (show));
        auto screen = std::make_unique<ScriptedScreen>();
        auto& surface = *screen;
        window.screen = std::move (screen);

        auto& player = scripted (tv, 2, true);
        // The surface holds a plain pointer to a player it does not own. If dropVideo freed the
        // player without clearing it, the pointer would be left dangling.
        surface.player = &player;

        tv.dropVideo();
        EXPECT_EQ (surface.player, nullptr);
        EXPECT_EQ (tv.video(), nullptr);
        EXPECT_EQ (tv.videoSlide(), -1);
        EXPECT_FALSE (tv.videoWaiting());
    }

    TEST (LiveOutput, AWaitingVideoStartsOnceTheChangeIsOverAndTheSurfaceIsReady)
    {
        GM::Show show;
        GM::LiveOutput tv;
        auto& window = tv.openWindow (std::make_unique<GM::TvWindow> (show));
        auto screen = std::make_unique<ScriptedScreen>();
        auto& surface = *screen;
        window.screen = std::move (screen);
        auto& output = window.output;
        output.goTo (-1, 10);   // nothing held, no transition: the title starts at 10
        ASSERT_EQ (output.titleStartedAt(), 10);

        auto& player = scripted (tv, -1, true);
        surface.isReady = true;

        // The first argument is the current time, the second whether the show plays. At 9.9 the
        // title's start at 10 is still ahead, so even a ready surface does not start the video.
        EXPECT_FALSE (tv.startVideoWhenDue (9.9, true)) << "the change still runs";
        surface.isReady = false;
        EXPECT_FALSE (tv.startVideoWhenDue (10.5, true)) << "the surface is not ready";
        EXPECT_TRUE (player.calls.isEmpty());

        surface.isReady = true;
        // Starting also clears the waiting mark, which is why the call at 11 does nothing more.
        EXPECT_TRUE (tv.startVideoWhenDue (10.5, false));
        EXPECT_FALSE (tv.videoWaiting());
        EXPECT_TRUE (output.isVideoShowing());
        EXPECT_EQ (player.calls, juce::StringArray ("restart")) << "held paused when the show does not play";
        EXPECT_FALSE (tv.startVideoWhenDue (11, true)) << "it started already";
    }

    TEST (LiveOutput, ARedrawAskedForIsDueOnceEditsHavePaused)
    {
        GM::LiveOutput tv;
        EXPECT_EQ (tv.refreshAt(), -1);
        EXPECT_FALSE (tv.takeRefreshDue (100)) << "nothing asked";

        tv.askRefresh (10);
        tv.askRefresh (11);   // a later edit moves the redraw on
        // 11.1 is over a second after the first request but just 0.1 after the second, so the
        // later one counts; at 11.3 the pause of 0.3 is long enough. A refused take leaves the
        // time in place.
        EXPECT_FALSE (tv.takeRefreshDue (11.1));
        EXPECT_EQ (tv.refreshAt(), 11);
        EXPECT_TRUE (tv.takeRefreshDue (11.3));
        EXPECT_EQ (tv.refreshAt(), -1);
        EXPECT_FALSE (tv.takeRefreshDue (12)) << "taken once";
    }

    TEST (LiveOutput, TheSlideIndexesKeptAreThePlayersAndTheWindows)
    {
        GM::Show show;
        GM::LiveOutput tv;
        // The index is kept even with no player, so an order change can be followed without one.
        tv.putVideo (nullptr, 3, false);

        tv.followOrderChange (GM::OrderChange::moved (3, 4, 6));   // no window
        EXPECT_EQ (tv.videoSlide(), 4);

        auto& window = tv.openWindow (std::make_unique<GM::TvWindow> (show));
        window.output.goTo (1, -1);
        ASSERT_EQ (window.output.shownSlide(), 1);
        // Slide 1 moves to 2, so index 4 lies outside the range that shifts.
        tv.followOrderChange (GM::OrderChange::moved (1, 2, 6));
        EXPECT_EQ (window.output.shownSlide(), 2);
        EXPECT_EQ (tv.videoSlide(), 4) << "a slide the change did not move keeps its index";

        tv.closeWindow();
        EXPECT_EQ (tv.window(), nullptr);
    }

    TEST (LiveOutput, AKeyIsHandledUntilItsLastHandlerReturns)
    {
        GM::LiveOutput tv;
        EXPECT_FALSE (tv.handlingKey());
        tv.keyStarts();
        // Two starts stand for one handler running inside another. The count goes 1, 2, 1, 0,
        // where a plain flag would already be cleared by the first keyEnds.
        tv.keyStarts();
        tv.keyEnds();
        EXPECT_TRUE (tv.handlingKey());
        tv.keyEnds();
        EXPECT_FALSE (tv.handlingKey());
    }

    TEST (StagePreview, APlayerIsRegradedOnlyWhenTheGradeChanged)
    {
        GM::StagePreview stage;
        stage.followGrade (GM::Grade());   // no player: nothing to do

        auto& player = scripted (stage, 1);
        EXPECT_TRUE (stage.plays (1));
        EXPECT_FALSE (stage.plays (2));

        GM::Grade grade;
        grade.brightness = 30;
        stage.followGrade (grade);
        // An equal grade must cause no second call, so the list below holds a single entry.
        stage.followGrade (grade);
        EXPECT_EQ (player.calls, juce::StringArray ("grade"));
        EXPECT_TRUE (GM::sameGrade (stage.playerGrade(), grade));
    }

    TEST (StagePreview, AFileThatCannotPlayLeavesNoPlayer)
    {
        GM::Show show;
        show.slides.push_back (videoSlide ("no such video 5a4b3c.mov"));

        GM::StagePreview stage;
        auto& before = scripted (stage, 0);
        before.hasFailed = true;
        EXPECT_TRUE (stage.failureToSay());

        EXPECT_FALSE (stage.openVideo (0, show));
        EXPECT_EQ (stage.video(), nullptr);
        EXPECT_EQ (stage.videoSlide(), -1);
        EXPECT_FALSE (stage.plays (0));

        // The slide index is 0 again, so the reset follows the player and not the slide.
        auto& after = scripted (stage, 0);
        after.hasFailed = true;
        EXPECT_TRUE (stage.failureToSay()) << "a new player's failure is said again";

        stage.dropVideo();
        EXPECT_EQ (stage.video(), nullptr);
    }

    TEST (StagePreview, DroppingThePlayerPausesItFirst)
    {
        // A player that hands its calls out as it goes.
        struct Watched : ScriptedPlayer
        {
            explicit Watched (juce::StringArray& c) : seen (c) {}
            // A destructor's body runs before the base's members are destroyed, so the recorded
            // calls can still be copied out here.
            ~Watched() override { seen = calls; }
            juce::StringArray& seen;
        };

        GM::StagePreview stage;
        juce::StringArray calls;

        // The array is declared after the stage and dies before it, so the player has to be
        // dropped within the test, or its destructor would write to a dead array.
        stage.putVideo (std::make_unique<Watched> (calls), 3);
        stage.dropVideo();
        EXPECT_EQ (calls, juce::StringArray ("pause"));
        EXPECT_EQ (stage.videoSlide(), -1);
    }
}
