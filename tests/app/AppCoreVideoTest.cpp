/*
 * Drives the controller's video and grading commands on a show of four slides and reads the
 * results back from the player, the stage, the TV window and the collected messages. A test puts a
 * slide on air, calls a command such as videoFor, ensurePreviewVideo, videoSeek, playPause or
 * edited, and checks what changed. The TV player needs a TV window, so goLiveOn comes before
 * videoFor. Frames, seeks and gradings finish after the command returns, so those results are
 * awaited with pumpUntil. The two PreGrading tests use no controller and check which pictures of a
 * slide are handed on for grading.
 */
#include "AppCoreProbe.h"
#include "ui/control/ControlWindow.h"

#include "platform/VideoPlayerSupport.h"
#include "show/GradingSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

// The controller's TV and preview players, its video commands, the landing of
// direct edits and pre-grading; real players on small files, no display.

namespace
{
    using GM::Platform::GstVideoPlayer;
    using GM::Test::TestVideos;
    using GM::Test::pumpMessages;
    using GM::Test::pumpUntil;

    // The length is given by the caller and not read from the file, so tests can set lengths the
    // clip doesn't have. Nothing checks that the file exists either, which lets slide 3 name a
    // missing one.
    GM::Slide videoSlide (const juce::File& file, double length)
    {
        GM::Slide slide;
        slide.file = file;
        slide.video = true;
        slide.videoLength = length;
        slide.picture = GM::Test::solidImage (160, 120, juce::Colours::blue, juce::Image::RGB);
        return slide;
    }

    // The graded cache is searched by the address of a picture's pixels, so each slide needs an
    // image of its own and not a shared one.
    GM::Slide pictureSlide (juce::Colour colour)
    {
        GM::Slide slide;
        slide.picture = GM::Test::solidImage (64, 36, colour, juce::Image::RGB);
        return slide;
    }

    // Member order matters here: window is built from core, so core is declared first and
    // destroyed last.
    class AppCoreVideo : public testing::Test
    {
    protected:
        AppCoreVideo() : window (core.show, core)
        {
            EXPECT_EQ (videos.problem, juce::String());
            GM::Test::builtInLuts();
            core.controlWindow = &window;
            // Messages are collected in order. Tests compare the whole joined list, so an extra or
            // repeated message fails as well as a missing one.
            core.onSay = [this] (const juce::String& text) { said.add (text); };
            // Time stands still unless a test assigns clockNow, so a time the controller notes can
            // be compared exactly.
            core.setClock ([this] { return clockNow; });

            // The tests refer to these slides by index, so a new slide belongs at the end.
            auto& slides = core.show.slides;
            slides.push_back (videoSlide (videos.h264, 1.0));                   // 0
            slides.push_back (pictureSlide (juce::Colours::green));             // 1
            slides.push_back (videoSlide (videos.white, 2.0));                  // 2
            slides.push_back (videoSlide (temp.file ("gone.mp4"), 3.0));        // 3: missing
            // A volume unlikely to come from anywhere else: a player found at 0.4 took it from
            // this slide.
            slides[2].videoVolume = 0.4f;
        }

        ~AppCoreVideo() override
        {
            // The window is destroyed before core, which would otherwise hold a pointer to a dead
            // window during its own destruction.
            core.controlWindow = nullptr;
        }

        /** The TV window as going live leaves it, with its video surface. */
        void goLiveOn (int slide)
        {
            // The screen is made from the window, so the window has to be in place first. The
            // show's fields are set directly and no player is asked for: a test that wants one
            // calls videoFor itself.
            core.putTvWindow (std::make_unique<GM::TvWindow> (core.show));
            core.tvWindow()->setSize (320, 180);
            core.tvWindow()->screen = GM::Platform::makeVideoScreen (*core.tvWindow());
            core.show.live = true;
            core.show.onAir = slide;
        }

        /** Three picture slides of their own colours, the first on air. */
        GM::Show& threePictures()
        {
            auto& show = core.show;
            // The fixture's video slides go, so that the next slide is a picture with something to
            // grade.
            show.slides.clear();
            for (int i = 0; i < 3; ++i)
                show.slides.push_back (pictureSlide (juce::Colour::fromHSV ((float) i / 3, 0.8f, 0.9f, 1.0f)));
            show.onAir = 0;
            return show;
        }

        // Gives null when there is no player. The pointer lasts only as long as the controller
        // keeps that player, so tests ask again after a command instead of holding on to it.
        GstVideoPlayer* tvPlayer() const { return dynamic_cast<GstVideoPlayer*> (core.tvVideo()); }
        GstVideoPlayer* previewPlayer() const { return dynamic_cast<GstVideoPlayer*> (core.previewVideo()); }

        const TestVideos& videos = TestVideos::get();
        GM::Test::TempFolder temp;
        GM::Test::AppCoreProbe core { false };
        GM::ControlWindow window;
        juce::StringArray said;
        double clockNow = 100;
    };

    //==============================================================================
    TEST_F (AppCoreVideo, TvVideoIsMadeGradedAndShownButNotStarted)
    {
        goLiveOn (2);
        // A grade that visibly differs from a fresh one, so the comparison below can't succeed on
        // two untouched grades.
        core.show.grade.saturation = -100;
        core.show.slides[2].fill = true;
        core.show.slides[2].seconds = 2.4;   // 2.4 < 2.0 + 0.5: no loop
        core.videoFor (2);

        auto* player = tvPlayer();
        ASSERT_NE (player, nullptr);
        EXPECT_EQ (core.tvVideoSlide(), 2);
        EXPECT_TRUE (core.tvVideoWaiting());
        // Having a player is not the same as showing it: the output stays on its picture until the
        // video is started.
        EXPECT_FALSE (core.tvWindow()->output.isVideoShowing());
        EXPECT_TRUE (GM::sameGrade (core.tvPlayerGrade(), core.show.grade));
        // The expected value is 0.4f widened to double, about 0.400000006. A player set from a
        // plain 0.4 would not match it.
        EXPECT_DOUBLE_EQ (player->volume(), 0.4f);
        EXPECT_FALSE (player->isLooping());
        EXPECT_FALSE (player->isPlaying());
        EXPECT_TRUE (said.isEmpty());

        // The surface shows this player: ready once its first frame is in.
        ASSERT_TRUE (pumpUntil ([&] { return core.tvWindow()->screen->ready(); }));

        // A slide a little longer than its video loops it; sound off is volume 0.
        core.show.slides[2].seconds = 2.6;
        core.show.slides[2].videoSound = false;
        // Calling videoFor again for the same slide applies its new settings: 2.6 is over 2.0 +
        // 0.5 = 2.5, so this time the player loops.
        core.videoFor (2);
        ASSERT_NE (tvPlayer(), nullptr);
        EXPECT_TRUE (tvPlayer()->isLooping());
        EXPECT_TRUE (tvPlayer()->muted());
    }

    // A video loops when its slide lasts more than 0.5 s longer than it does. For 9.4 s the border
    // is 9.9 s: exactly 9.9 doesn't loop, 9.91 does.
    TEST_F (AppCoreVideo, LoopRuleAtItsBorder)
    {
        goLiveOn (0);
        const struct { double length, seconds; bool loops; } cases[] = {
            { 9.4, 10.0, true }, { 9.4, 9.9, false }, { 9.4, 9.91, true }, { 1.0, 5.0, true }, { 1.0, 1.0, false },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.length << " s video for " << c.seconds << " s");
            // Only the stated length changes. The file played stays the same short clip, so the
            // rule must work from the slide's fields.
            core.show.slides[0].videoLength = c.length;
            core.show.slides[0].seconds = c.seconds;
            core.videoFor (0);
            ASSERT_NE (tvPlayer(), nullptr);
            EXPECT_EQ (tvPlayer()->isLooping(), c.loops);
        }
    }

    TEST_F (AppCoreVideo, APictureSlideTakesTheVideoAway)
    {
        goLiveOn (0);
        core.videoFor (0);
        // Waits for a real frame, so that there is something on the surface to take away.
        ASSERT_TRUE (pumpUntil ([&] { return core.tvWindow()->screen->ready(); }));
        // The traces a playing video leaves are set by hand: a frame, a position and the output's
        // showing state. Without them the checks below would hold even if videoFor cleared
        // nothing.
        window.stage.setTvFrame (GM::Test::solidImage (8, 8, juce::Colours::red));
        window.stage.setTvVideoPos (0.5);
        core.tvWindow()->output.videoStarted();

        core.videoFor (1);
        EXPECT_EQ (core.tvVideo(), nullptr);
        EXPECT_EQ (core.tvVideoSlide(), -1);
        EXPECT_FALSE (core.tvVideoWaiting());
        EXPECT_FALSE (core.tvWindow()->output.isVideoShowing());
        EXPECT_FALSE (window.stage.tvFrame().isValid());
        // With no TV video the position is -1, which can't be mistaken for 0, the start of a
        // video.
        EXPECT_EQ (window.stage.tvVideoPos(), -1);
        EXPECT_TRUE (core.tvWindow()->screen->ready());   // showing nothing
    }

    TEST_F (AppCoreVideo, AFileThatFailsLeavesNoPlayerOnTheSurface)
    {
        goLiveOn (0);
        core.videoFor (0);
        ASSERT_TRUE (pumpUntil ([&] { return core.tvWindow()->screen->ready(); }));
        window.stage.setTvFrame (GM::Test::solidImage (8, 8, juce::Colours::red));

        // Slide 3 names a file that was never written. The player of slide 0 must go although no
        // new one takes its place.
        core.videoFor (3);
        EXPECT_EQ (core.tvVideo(), nullptr);
        EXPECT_FALSE (core.tvVideoWaiting());
        EXPECT_EQ (said.joinIntoString ("|"), "THAT VIDEO COULD NOT BE PLAYED");
        EXPECT_FALSE (window.stage.tvFrame().isValid());   // not the last frame of the video before

        // The surface holds no frame of the player that went: it shows nothing.
        EXPECT_TRUE (core.tvWindow()->screen->ready());
        // Starts fully transparent, so a surface that paints nothing leaves alpha 0 at the centre,
        // while a left-over frame or a black fill would leave it opaque.
        juce::Image shot (juce::Image::ARGB, 320, 180, true);
        {
            juce::Graphics g (shot);
            core.tvWindow()->getChildComponent (0)->paintEntireComponent (g, false);
        }
        EXPECT_EQ (shot.getPixelAt (160, 90).getAlpha(), 0);
    }

    // goLiveOn is not called, so there is no TV window. That is an ordinary state and not a
    // failure, hence no message.
    TEST_F (AppCoreVideo, WithoutTheTvThereIsNoTvVideo)
    {
        core.videoFor (0);
        EXPECT_EQ (core.tvVideo(), nullptr);
        EXPECT_EQ (core.tvVideoSlide(), -1);
        EXPECT_TRUE (said.isEmpty());
    }

    //==============================================================================
    TEST_F (AppCoreVideo, PreviewPlayerFollowsTheSlideTheStageShows)
    {
        // Not live: the slide on air is previewed, with its own volume.
        core.show.onAir = 2;
        ASSERT_TRUE (core.ensurePreviewVideo());
        ASSERT_NE (previewPlayer(), nullptr);
        EXPECT_EQ (core.previewVideoSlide(), 2);
        EXPECT_DOUBLE_EQ (previewPlayer()->volume(), 0.4f);
        EXPECT_FALSE (previewPlayer()->isLooping());
        // Kept only to compare addresses: a second call must return the same player, or playback
        // would begin anew each time the stage asks.
        auto* first = previewPlayer();
        EXPECT_TRUE (core.ensurePreviewVideo());
        EXPECT_EQ (previewPlayer(), first);   // kept while it fits

        // Live, the slide on air plays on the TV, not on the stage.
        goLiveOn (2);
        // The stage is made to look as if the preview were playing at 1.5 s, so the reset by the
        // next call can be seen.
        window.stage.setPreviewPlaying (true);
        window.stage.setPreviewVideoPos (1.5);
        // False means there is no player for what the stage shows. The old player is dropped, and
        // the stage's play state and position are reset with it.
        EXPECT_FALSE (core.ensurePreviewVideo());
        EXPECT_EQ (core.previewVideo(), nullptr);
        EXPECT_EQ (core.previewVideoSlide(), -1);
        EXPECT_FALSE (window.stage.previewPlaying());
        EXPECT_EQ (window.stage.previewVideoPos(), 0);

        // Live in preview mode, another video slide selected: silent, whatever its sound.
        core.show.previewMode = true;
        // The TV has slide 2 on air while the stage shows slide 0, so this player is for a slide
        // the audience doesn't see.
        core.show.selected = 0;
        ASSERT_TRUE (core.ensurePreviewVideo());
        EXPECT_EQ (core.previewVideoSlide(), 0);
        EXPECT_TRUE (previewPlayer()->muted());

        // A picture selected: no player.
        core.show.selected = 1;
        EXPECT_FALSE (core.ensurePreviewVideo());
        EXPECT_EQ (core.previewVideo(), nullptr);

        // A missing file says so.
        core.show.selected = 3;
        EXPECT_FALSE (core.ensurePreviewVideo());
        EXPECT_EQ (said.joinIntoString ("|"), "THAT VIDEO COULD NOT BE PLAYED");
    }

    TEST_F (AppCoreVideo, WithoutAControlWindowThereIsNoPreview)
    {
        core.controlWindow = nullptr;
        EXPECT_FALSE (core.ensurePreviewVideo());
        EXPECT_EQ (core.previewVideo(), nullptr);
        // The play command has to cope with the missing window too, without making a player.
        core.previewVideoPlay();
        EXPECT_EQ (core.previewVideo(), nullptr);
    }

    TEST_F (AppCoreVideo, PreviewPlaysPausesAndStartsOverAtTheEnd)
    {
        core.show.onAir = 0;
        // Play makes the player itself when there is none; ensurePreviewVideo need not be called
        // first.
        core.previewVideoPlay();
        ASSERT_NE (previewPlayer(), nullptr);
        EXPECT_TRUE (previewPlayer()->isPlaying());
        EXPECT_TRUE (window.stage.previewPlaying());
        EXPECT_EQ (said[said.size() - 1], "PLAYING IN THE PREVIEW ONLY - NOT ON THE TV");

        // The same command pauses when the preview is playing.
        core.previewVideoPlay();
        EXPECT_FALSE (previewPlayer()->isPlaying());
        EXPECT_FALSE (window.stage.previewPlaying());

        // Within 0.05 s of the end it starts from the beginning.
        core.videoSeek (0.9);
        ASSERT_TRUE (pumpUntil ([&] { return previewPlayer()->position() > 0.85; }));
        // The player stands near 0.9, which is 0.1 s from the end of the 1.0 s video and not close
        // enough. The stage's position of 0.96 leaves 0.04 s, so it is the one that brings about
        // the restart.
        window.stage.setPreviewVideoPos (0.96);
        core.previewVideoPlay();
        EXPECT_TRUE (previewPlayer()->isPlaying());
        ASSERT_TRUE (pumpUntil ([&] { return previewPlayer()->position() < 0.5; }));

        // Live with the preview on a slide other than the one on air: no sound is reported.
        goLiveOn (1);
        core.show.previewMode = true;
        core.show.selected = 0;
        core.previewVideoPlay();   // pauses
        EXPECT_FALSE (window.stage.previewPlaying());
        core.previewVideoPlay();
        EXPECT_EQ (said[said.size() - 1], "PLAYING IN THE PREVIEW ONLY - NO SOUND WHILE ON AIR");
        EXPECT_TRUE (previewPlayer()->muted());
    }

    TEST_F (AppCoreVideo, SeekGoesToThePreviewOrTheTv)
    {
        // Seeking a video that is not live must not touch the TV's player.
        core.show.onAir = 2;
        // A seek also makes the preview player when there is none yet.
        core.videoSeek (1.25);
        ASSERT_NE (previewPlayer(), nullptr);
        EXPECT_EQ (window.stage.previewVideoPos(), 1.25);
        // The stage takes the new position at once, the player gets there later. The margin of
        // 0.04 s lets it stop on a frame close to 1.25.
        ASSERT_TRUE (pumpUntil ([&] { return std::abs (previewPlayer()->position() - 1.25) < 0.04; }));

        // Live on the video on air: the TV's player, and the slide's time follows it.
        goLiveOn (2);
        core.videoFor (2);
        // With the video on air in live mode this drops the preview player, so the seek below has
        // only the TV's player to go to.
        core.ensurePreviewVideo();
        core.videoSeek (0.75);
        // The slide's elapsed time moves with the video, otherwise the slide would end at the
        // wrong point of it.
        EXPECT_EQ (core.show.slideElapsed, 0.75);
        EXPECT_EQ (window.stage.tvVideoPos(), 0.75);
        ASSERT_TRUE (pumpUntil ([&] { return std::abs (tvPlayer()->position() - 0.75) < 0.04; }));

        // A picture on air: nothing to seek.
        core.show.onAir = 1;
        core.videoSeek (0.3);
        // Still the 0.75 of the earlier seek; a seek wrongly carried out would have left 0.3.
        EXPECT_EQ (core.show.slideElapsed, 0.75);

        // Before the start or not a number: the start.
        core.show.onAir = 2;
        // The position is raised to 0 and the seek still happens: were it ignored, the elapsed
        // time would stay at 0.75.
        core.videoSeek (-4);
        EXPECT_EQ (core.show.slideElapsed, 0);
    }

    TEST_F (AppCoreVideo, PlayPauseLeavesAWaitingVideoAlone)
    {
        goLiveOn (0);
        core.videoFor (0);
        // Waiting means that the player is made but not yet started.
        ASSERT_TRUE (core.tvVideoWaiting());
        EXPECT_TRUE (core.show.autoPlay);

        core.playPause();
        EXPECT_FALSE (core.show.autoPlay);
        EXPECT_FALSE (tvPlayer()->isPlaying());
        core.playPause();
        EXPECT_TRUE (core.show.autoPlay);
        EXPECT_FALSE (tvPlayer()->isPlaying());   // the timer step starts it after the transition

        // From here the video no longer waits, so playPause acts on the player as well as on
        // auto-play. Auto-play is on at this point, so the next call pauses and the one after it
        // plays.
        core.tvVideoStarted();
        core.playPause();
        EXPECT_FALSE (tvPlayer()->isPlaying());
        core.playPause();
        EXPECT_TRUE (tvPlayer()->isPlaying());

        core.show.blackout = true;   // blacked out: auto-play only
        // Auto-play was on and is switched off here, yet the player goes on running.
        core.playPause();
        EXPECT_TRUE (tvPlayer()->isPlaying());
    }

    //==============================================================================
    TEST_F (AppCoreVideo, EditInPreviewWhileLiveLeavesTheTvAlone)
    {
        goLiveOn (2);
        core.videoFor (2);
        core.show.previewMode = true;
        core.show.selected = 0;
        ASSERT_TRUE (core.ensurePreviewVideo());

        // Slide 2 is on air and slide 0 is in the preview. The volume changed is that of the slide
        // on air, which the TV must not take up yet.
        core.show.slides[2].videoVolume = 0.9f;
        core.show.grade.look = "bw";
        core.edited (true);

        // -1 says that no new TV picture has been asked for.
        EXPECT_EQ (core.tvRefreshAt(), -1);
        EXPECT_DOUBLE_EQ (tvPlayer()->volume(), 0.4f);
        EXPECT_FALSE (GM::sameGrade (core.tvPlayerGrade(), core.show.grade));
        EXPECT_TRUE (GM::sameGrade (core.previewPlayerGrade(), core.show.grade));   // the stage follows the grade

        // Out of preview mode the TV takes the edit.
        core.show.previewMode = false;
        core.edited (true);
        // The refresh carries the clock's time of the edit, here the fixture's 100.
        EXPECT_EQ (core.tvRefreshAt(), 100);
        EXPECT_DOUBLE_EQ (tvPlayer()->volume(), 0.9f);
        EXPECT_TRUE (GM::sameGrade (core.tvPlayerGrade(), core.show.grade));

        // edited(false) asks for no TV picture, but volume, loop and grade still follow.
        clockNow = 200;
        // 9 s is well over 2.0 + 0.5, so the TV's player has to start looping.
        core.show.slides[2].seconds = 9;
        core.show.grade.look = "sepia";
        core.edited (false);
        EXPECT_EQ (core.tvRefreshAt(), 100);
        EXPECT_TRUE (tvPlayer()->isLooping());
        EXPECT_TRUE (GM::sameGrade (core.tvPlayerGrade(), core.show.grade));
    }

    TEST_F (AppCoreVideo, ManyEditsKeepAtMostOneGradingJobWaiting)
    {
        auto& show = threePictures();

        // The live worker is still busy with an earlier grading.
        GM::Test::BusyPoolJob grading (core.livePool());
        ASSERT_TRUE (grading.started());

        for (int step = 1; step <= 50; ++step)
        {
            show.grade.brightness = (float) step;   // a slider drag
            core.edited (true);
            // Two is the busy job plus one waiting. If each edit simply added its own, the count
            // would reach 51 after 50 edits.
            EXPECT_LE (core.livePool().getNumJobs(), 2) << step;
        }

        grading.release();
        ASSERT_TRUE (pumpUntil ([&] { return core.livePool().getNumJobs() == 0; }));

        // The waiting job graded the next slide with the grade of the last edit.
        std::lock_guard<std::mutex> hold (show.cacheLock);
        // The key is the pixel data of the ungraded picture, and the entry notes the grade it was
        // made with. 50 shows that the waiting job took the last edit's grade and not the one
        // current when it was queued.
        const auto found = show.gradedCache.find (show.slides[1].picture.getPixelData());
        ASSERT_NE (found, show.gradedCache.end());
        EXPECT_EQ (found->second.grade.brightness, 50);
    }

    TEST_F (AppCoreVideo, NothingIsPreGradedWithAGradeThatChangesNothing)
    {
        // The next slide is then a picture, which could be graded, so only the unchanged grade
        // explains why no job is queued.
        core.show.onAir = 0;
        core.warmNext();
        EXPECT_EQ (core.pool().getNumJobs(), 0);
        EXPECT_EQ (core.livePool().getNumJobs(), 0);
    }

    TEST_F (AppCoreVideo, PreGradingIsNotHeldUpByALongSaveOrImport)
    {
        auto& show = threePictures();
        // Any change to the grade will do; with none, warmNext would queue nothing.
        show.grade.brightness = 20;

        // A save or an import that runs for the rest of this test.
        GM::Test::BusyPoolJob save (core.pool());
        ASSERT_TRUE (save.started());

        core.warmNext();
        // Takes the lock anew for each look and lets it go again, so the worker can store its
        // result between two looks.
        const auto graded = [&]
        {
            std::lock_guard<std::mutex> hold (show.cacheLock);
            return show.gradedCache.count (show.slides[1].picture.getPixelData()) == 1;
        };
        EXPECT_TRUE (pumpUntil (graded)) << "the next slide is graded while the pool is busy";
        // Only the save is left in this pool, so the grading ran in the other one.
        EXPECT_EQ (core.pool().getNumJobs(), 1);
    }

    TEST (PreGrading, PicturesOfTheNextSlide)
    {
        GM::Show show;
        const auto picture = [] (juce::Colour c) { return GM::Test::solidImage (4, 4, c); };
        for (int i = 0; i < 3; ++i)
            show.slides.push_back (pictureSlide (juce::Colours::grey));
        show.slides[1].morePictures = { picture (juce::Colours::red), picture (juce::Colours::blue) };
        auto anim = std::make_shared<GM::Anim>();
        anim->frames = { picture (juce::Colours::black), picture (juce::Colours::white), picture (juce::Colours::pink) };
        anim->ends = { 0.1, 0.2, 0.3 };
        anim->total = 0.3;
        show.slides[1].anim = anim;

        // Compares pictures by the address of their pixels, which checks that they are the very
        // same images in the same order, and not merely alike.
        const auto ids = [] (const std::vector<juce::Image>& pictures)
        {
            std::vector<const void*> result;
            for (const auto& p : pictures)
                result.push_back (p.getPixelData());
            return result;
        };
        // Reads the show afresh at each call, so the steps below only have to change onAir. An
        // empty list also stands for there being no next slide.
        const auto nextPictures = [&] { auto next = GM::nextSlideOf (show); return next ? GM::slidePicturesToGrade (*next) : std::vector<juce::Image>(); };

        show.onAir = 0;
        // The order is the slide's own picture, its further pictures, then the animation from its
        // second frame on. Frame 0 is left out because the slide's picture already serves as its
        // still.
        EXPECT_EQ (ids (nextPictures()),
                   (std::vector<const void*> { show.slides[1].picture.getPixelData(), show.slides[1].morePictures[0].getPixelData(),
                                                show.slides[1].morePictures[1].getPixelData(), anim->frames[1].getPixelData(),
                                                anim->frames[2].getPixelData() }));

        show.onAir = 2;   // the last: the first again when the show loops
        EXPECT_EQ (ids (nextPictures()), (std::vector<const void*> { show.slides[0].picture.getPixelData() }));
        show.loopShow = false;
        EXPECT_FALSE (GM::nextSlideOf (show).has_value());

        // Looping is on again, but an empty show has no first slide to go back to.
        show.slides.clear();
        show.onAir = 0;
        show.loopShow = true;
        EXPECT_FALSE (GM::nextSlideOf (show).has_value());
    }

    TEST (PreGrading, PicturesOfASlideReadFromFilesComeFromTheirCache)
    {
        // A slide made from files holds none of its pictures: they are decoded
        // into the picture cache when asked for, here off the message thread.
        GM::Test::TempFolder folder;
        // Atomic because the cache may call the decoder from another thread.
        std::atomic<int> decodings { 0 };
        // Neither decoder reads the files. The first tells the pictures apart by name, red for
        // names starting with "a" and blue for the rest; the second makes a black and a white
        // frame.
        const auto cache = std::make_shared<GM::PictureCache> (
            std::int64_t (64) << 20,
            [&] (const GM::PictureSource& s, juce::Point<int>)
            {
                ++decodings;
                return GM::Test::solidImage (8, 8, s.file.getFileName().startsWith ("a") ? juce::Colours::red : juce::Colours::blue);
            },
            [&] (const GM::PictureSource&, juce::Point<int>)
            {
                auto frames = std::make_shared<GM::Anim>();
                frames->frames = { GM::Test::solidImage (8, 8, juce::Colours::black), GM::Test::solidImage (8, 8, juce::Colours::white) };
                frames->ends = { 0.1, 0.2 };
                frames->total = 0.2;
                return std::shared_ptr<const GM::Anim> (std::move (frames));
            });
        GM::Slide slide;
        for (const auto* name : { "a.jpg", "b.jpg", "c.gif" })
            ASSERT_TRUE (folder.file (name).replaceWithText ("stand-in"));
        slide.layout = "two";
        slide.source = cache->sourceFor (folder.file ("a.jpg"));
        // An empty image keeps the place of the second picture, and the source at the same index
        // says where to get it.
        slide.morePictures = { juce::Image() };
        slide.moreSources = { cache->sourceFor (folder.file ("b.jpg")) };

        const auto pictures = GM::slidePicturesToGrade (slide);
        ASSERT_EQ (pictures.size(), 2u);
        EXPECT_EQ (pictures[0].getPixelAt (1, 1), juce::Colours::red);
        EXPECT_EQ (pictures[1].getPixelAt (1, 1), juce::Colours::blue);
        // One decoding for each picture: asking for the list must not decode the same file twice.
        EXPECT_EQ (decodings.load(), 2);

        GM::Slide moving;
        moving.source = cache->sourceFor (folder.file ("c.gif"));
        // Holds only the times. The frames come through the frames source when they are asked for.
        auto times = std::make_shared<GM::Anim>();
        times->ends = { 0.1, 0.2 };
        times->total = 0.2;
        moving.anim = GM::timesOf (*times, cache->framesSourceFor (folder.file ("c.gif")));
        const auto frames = GM::slidePicturesToGrade (moving);
        ASSERT_EQ (frames.size(), 2u) << "its still and its second frame";
        // White is the animation's second frame. Black here would mean that the first frame had
        // been added although the still already covers it.
        EXPECT_EQ (frames[1].getPixelAt (1, 1), juce::Colours::white);
    }
}
