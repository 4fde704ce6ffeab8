#include "app/LiveOutput.h"
#include "app/StagePreview.h"

#include "LiveSupport.h"

// The TV's and the stage's players, reached without a controller.

namespace
{
    using GM::Test::ScriptedPlayer;
    using GM::Test::ScriptedScreen;

    /** Puts a scripted player into a part's slot; the test keeps the player. */
    ScriptedPlayer& scripted (std::unique_ptr<GM::Platform::VideoPlayer>& slot)
    {
        auto player = std::make_unique<ScriptedPlayer>();
        auto& p = *player;
        slot = std::move (player);
        return p;
    }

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

        auto& first = scripted (tv.videoSlot());
        EXPECT_FALSE (tv.failureToSay());
        first.hasFailed = true;
        EXPECT_TRUE (tv.failureToSay());
        EXPECT_FALSE (tv.failureToSay()) << "said once";

        GM::Show show;
        show.slides.push_back (videoSlide ("no such video 1f2e3d.mov"));
        tv.windowSlot() = std::make_unique<GM::TvWindow> (show);
        EXPECT_FALSE (tv.openVideo (0, show.slides[0], show.grade)) << "a missing file plays nothing";
        EXPECT_EQ (tv.videoSlot(), nullptr);
        EXPECT_FALSE (tv.videoWaitingSlot());

        auto& second = scripted (tv.videoSlot());
        second.hasFailed = true;
        EXPECT_TRUE (tv.failureToSay()) << "the failure said belonged to the player before";
    }

    TEST (LiveOutput, DroppingTheVideoLeavesTheSurfaceFirst)
    {
        GM::Show show;
        GM::LiveOutput tv;
        tv.dropVideo();   // without a window or a player
        EXPECT_EQ (tv.videoSlideSlot(), -1);

        tv.windowSlot() = std::make_unique<GM::TvWindow> (show);
        auto screen = std::make_unique<ScriptedScreen>();
        auto& surface = *screen;
        tv.windowSlot()->screen = std::move (screen);

        auto& player = scripted (tv.videoSlot());
        surface.player = &player;
        tv.videoSlideSlot() = 2;
        tv.videoWaitingSlot() = true;

        tv.dropVideo();
        EXPECT_EQ (surface.player, nullptr);
        EXPECT_EQ (tv.videoSlot(), nullptr);
        EXPECT_EQ (tv.videoSlideSlot(), -1);
        EXPECT_FALSE (tv.videoWaitingSlot());
    }

    TEST (LiveOutput, AWaitingVideoStartsOnceTheChangeIsOverAndTheSurfaceIsReady)
    {
        GM::Show show;
        GM::LiveOutput tv;
        tv.windowSlot() = std::make_unique<GM::TvWindow> (show);
        auto screen = std::make_unique<ScriptedScreen>();
        auto& surface = *screen;
        tv.windowSlot()->screen = std::move (screen);
        auto& output = tv.windowSlot()->output;
        output.titleStart = 10;

        auto& player = scripted (tv.videoSlot());
        tv.videoWaitingSlot() = true;
        surface.isReady = true;

        EXPECT_FALSE (tv.startVideoWhenDue (9.9, true)) << "the change still runs";
        surface.isReady = false;
        EXPECT_FALSE (tv.startVideoWhenDue (10.5, true)) << "the surface is not ready";
        EXPECT_TRUE (player.calls.isEmpty());

        surface.isReady = true;
        EXPECT_TRUE (tv.startVideoWhenDue (10.5, false));
        EXPECT_FALSE (tv.videoWaitingSlot());
        EXPECT_TRUE (output.videoShowing);
        EXPECT_EQ (player.calls, juce::StringArray ("restart")) << "held paused when the show does not play";
        EXPECT_FALSE (tv.startVideoWhenDue (11, true)) << "it started already";
    }

    TEST (LiveOutput, AKeyIsHandledUntilItsLastHandlerReturns)
    {
        GM::LiveOutput tv;
        EXPECT_FALSE (tv.handlingKey());
        tv.keyStarts();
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

        auto& player = scripted (stage.videoSlot());
        stage.videoSlideSlot() = 1;
        EXPECT_TRUE (stage.plays (1));
        EXPECT_FALSE (stage.plays (2));

        GM::Grade grade;
        grade.brightness = 30;
        stage.followGrade (grade);
        stage.followGrade (grade);
        EXPECT_EQ (player.calls, juce::StringArray ("grade"));
        EXPECT_TRUE (GM::sameGrade (stage.playerGrade(), grade));
    }

    TEST (StagePreview, AFileThatCannotPlayLeavesNoPlayer)
    {
        GM::Show show;
        show.slides.push_back (videoSlide ("no such video 5a4b3c.mov"));

        GM::StagePreview stage;
        auto& before = scripted (stage.videoSlot());
        before.hasFailed = true;
        EXPECT_TRUE (stage.failureToSay());
        stage.videoSlideSlot() = 0;

        EXPECT_FALSE (stage.openVideo (0, show));
        EXPECT_EQ (stage.videoSlot(), nullptr);
        EXPECT_EQ (stage.videoSlideSlot(), -1);
        EXPECT_FALSE (stage.plays (0));

        auto& after = scripted (stage.videoSlot());
        after.hasFailed = true;
        EXPECT_TRUE (stage.failureToSay()) << "a new player's failure is said again";

        stage.dropVideo();
        EXPECT_EQ (stage.videoSlot(), nullptr);
    }

    TEST (StagePreview, DroppingThePlayerPausesItFirst)
    {
        // A player that hands its calls out as it goes.
        struct Watched : ScriptedPlayer
        {
            explicit Watched (juce::StringArray& c) : seen (c) {}
            ~Watched() override { seen = calls; }
            juce::StringArray& seen;
        };

        GM::StagePreview stage;
        juce::StringArray calls;

        stage.videoSlot() = std::make_unique<Watched> (calls);
        stage.videoSlideSlot() = 3;
        stage.dropVideo();
        EXPECT_EQ (calls, juce::StringArray ("pause"));
        EXPECT_EQ (stage.videoSlideSlot(), -1);
    }
}
