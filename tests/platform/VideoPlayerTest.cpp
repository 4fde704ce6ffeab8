#include "app/VideoGrade.h"
#include "platform/GstVideoPlayer.h"
#include "VideoPlayerSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The GStreamer player on real files made with ffmpeg. There is no sound card
// here: every file with sound must play all the same.

namespace
{
    using GM::Test::TestVideos;
    using GM::Test::framesSoFar;
    using GM::Test::openPlayer;
    using GM::Test::pumpUntil;
    using GM::Test::waitForFrame;
    using GM::Test::waitForNewFrameThat;

    const TestVideos& videos()
    {
        const auto& made = TestVideos::get();
        EXPECT_EQ (made.problem, juce::String());
        return made;
    }

    /** The corner ("top left", "bottom right" and so on) the red block sits in, or "none". */
    juce::String redCorner (const juce::Image& frame)
    {
        const auto red = [&] (float fx, float fy)
        {
            const auto c = frame.getPixelAt ((int) (fx * (float) frame.getWidth()), (int) (fy * (float) frame.getHeight()));
            return c.getRed() > 170 && c.getBlue() < 90;
        };
        if (red (0.08f, 0.08f)) return "top left";
        if (red (0.92f, 0.08f)) return "top right";
        if (red (0.08f, 0.92f)) return "bottom left";
        if (red (0.92f, 0.92f)) return "bottom right";
        return "none";
    }

    /** The frame number a counter frame shows (its bar is 2n + 2 pixels long). */
    int counterFrame (const juce::Image& frame)
    {
        int lit = 0;
        for (int x = 0; x < frame.getWidth(); ++x)
            lit += frame.getPixelAt (x, frame.getHeight() / 2).getRed() > 128 ? 1 : 0;
        return (lit - 2) / 2;
    }

    bool isGrey (juce::Colour c)
    {
        return std::abs (c.getRed() - c.getGreen()) <= 3 && std::abs (c.getGreen() - c.getBlue()) <= 3;
    }

    //==============================================================================
    TEST (VideoPlayer, PlaysEachKindOfFileUprightAtItsSize)
    {
        const auto& made = videos();
        const struct { const juce::File& file; int w, h; const char* corner; } cases[] = {
            { made.h264, 160, 120, "top left" },         // H.264 with AAC sound
            { made.hevcTurned, 120, 160, "top right" },   // HEVC turned a quarter by its track's matrix
            { made.vp9, 160, 120, "top left" },
            { made.mjpeg, 160, 120, "top left" },        // MJPEG with PCM sound in AVI
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFileName());
            auto player = openPlayer (c.file);
            ASSERT_NE (player, nullptr);
            EXPECT_FALSE (player->ended());

            // Paused at the start, the first frame is there to show.
            ASSERT_TRUE (waitForFrame (*player));
            auto first = player->frame (0);
            EXPECT_EQ (first.getWidth(), c.w);
            EXPECT_EQ (first.getHeight(), c.h);
            EXPECT_EQ (redCorner (first), c.corner);

            const auto before = framesSoFar (*player);
            player->play();
            ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > before + 5; }));
            auto later = player->frame (0);
            GM::Test::keepFrame (later, "video-" + c.file.getFileNameWithoutExtension());
            EXPECT_EQ (later.getWidth(), c.w);
            EXPECT_EQ (redCorner (later), c.corner);
        }
    }

    TEST (VideoPlayer, PlaysEveryKindOfVideoTheProgramTakes)
    {
        GM::Test::TempFolder temp;
        const struct { const char* file; const char* options; int w, h; } kinds[] = {
            { "clip.mov",  "-map 0:v -map 1:a -c:v mpeg4 -c:a pcm_s16le", 320, 180 },
            { "clip.m4v",  "-map 0:v -c:v libx264 -pix_fmt yuv420p -f mp4", 320, 180 },
            { "clip.3gp",  "-map 0:v -c:v mpeg4", 320, 180 },
            { "clip.3g2",  "-map 0:v -c:v mpeg4", 320, 180 },
            { "clip.mts",  "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a aac -f mpegts", 320, 180 },
            { "clip.m2ts", "-map 0:v -c:v mpeg2video -f mpegts", 320, 180 },
            { "clip.mkv",  "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a libvorbis", 320, 180 },
            { "clip.mpg",  "-map 0:v -c:v mpeg2video -q:v 2 -f mpeg", 320, 180 },
            { "clip.mpeg", "-map 0:v -c:v mpeg1video -q:v 2 -f mpeg", 320, 180 },
            { "clip.wmv",  "-map 0:v -c:v wmv2", 320, 180 },
            { "clip.flv",  "-map 0:v -c:v flv", 320, 180 },
            { "clip.mxf",  "-map 0:v -c:v mpeg2video", 320, 180 },
            // PAL DV: 720 x 576 pixels that are 16/15 as wide as they are high.
            { "clip.dv",   "-map 0:v -vf scale=720:576,setsar=16/15 -c:v dvvideo -pix_fmt yuv420p", 768, 576 },
        };
        std::vector<GM::Test::Output> outputs;
        for (const auto& k : kinds)
            outputs.push_back ({ k.options, temp.file (k.file) });
        ASSERT_EQ (GM::Test::makeWithFfmpeg ("-f lavfi -i testsrc2=s=320x180:r=25:d=1 -f lavfi -i sine=duration=1", outputs), "");

        for (const auto& k : kinds)
        {
            SCOPED_TRACE (k.file);
            auto player = openPlayer (temp.file (k.file));
            ASSERT_NE (player, nullptr);
            player->play();
            ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > 3; }));
            const auto frame = player->frame (0);
            EXPECT_EQ (frame.getWidth(), k.w);
            EXPECT_EQ (frame.getHeight(), k.h);
        }
    }

    TEST (VideoPlayer, EndsWithoutLoopAndPlaysOnWithIt)
    {
        const auto& made = videos();
        {
            auto player = openPlayer (made.h264);
            ASSERT_NE (player, nullptr);
            player->play();
            ASSERT_TRUE (pumpUntil ([&] { return player->ended(); }));
            EXPECT_NEAR (player->position(), 1.0, 0.1);

            // Back to the start, paused: no longer ended, and it stays there.
            player->restart();
            EXPECT_FALSE (player->ended());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
            EXPECT_FALSE (player->ended());
            EXPECT_LT (player->position(), 0.05);
        }
        {
            auto player = openPlayer (made.h264);
            ASSERT_NE (player, nullptr);
            player->setLoop (true);
            player->play();
            // More than one pass of 25 frames, however slowly a loaded machine shows them.
            ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > 25u; }));
            EXPECT_FALSE (player->ended());
            const auto frames = framesSoFar (*player);
            ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > frames + 5; }));
            EXPECT_FALSE (player->ended());
        }
    }

    TEST (VideoPlayer, AnErrorWithoutAnEndEndsTheVideoForGood)
    {
        // Pipelines that stop on an error and never post an end of stream: bytes
        // that are no video, and a file emptied before it plays. (A video cut
        // off before its index may stall without either; the show's own rule
        // for a video well past its length covers that.)
        GM::Test::TempFolder folder;
        const auto noise = folder.file ("noise.mp4");
        {
            juce::MemoryBlock bytes (200000);
            juce::Random random (36);
            for (size_t i = 0; i < bytes.getSize(); ++i)
                static_cast<char*> (bytes.getData())[i] = (char) random.nextInt (256);
            ASSERT_TRUE (noise.replaceWithData (bytes.getData(), bytes.getSize()));
        }
        const auto emptied = folder.file ("emptied.mp4");
        ASSERT_TRUE (emptied.replaceWithText ({}));
        ASSERT_TRUE (emptied.existsAsFile());

        for (const auto& file : { noise, emptied })
        {
            SCOPED_TRACE (file.getFileName().toStdString());
            auto player = openPlayer (file);
            ASSERT_NE (player, nullptr);
            player->play();
            ASSERT_TRUE (pumpUntil ([&] { return player->ended(); }));
            EXPECT_TRUE (player->failed());
            EXPECT_TRUE (player->errorText().isNotEmpty());
            EXPECT_FALSE (player->isPlaying());

            // Asking it to start again does not bring it back.
            player->restart();
            player->play();
            EXPECT_TRUE (player->ended());
            EXPECT_TRUE (player->failed());
        }

        // A video that plays to its end has failed in nothing.
        auto good = openPlayer (videos().h264);
        ASSERT_NE (good, nullptr);
        good->play();
        ASSERT_TRUE (pumpUntil ([&] { return good->ended(); }));
        EXPECT_FALSE (good->failed());
    }

    TEST (VideoPlayer, TheSoundOutputIsProbedOnceARun)
    {
        auto first = openPlayer (videos().h264);
        auto second = openPlayer (videos().h264);
        auto third = openPlayer (videos().mjpeg);
        ASSERT_NE (third, nullptr);
        EXPECT_LE (GM::Platform::GstVideoPlayer::soundServerProbes(), 1);
    }

    TEST (VideoPlayer, SeeksToTheExactFrame)
    {
        auto player = openPlayer (videos().counter);
        ASSERT_NE (player, nullptr);
        EXPECT_EQ (player->position(), 0.0);   // not known yet, or the start
        ASSERT_TRUE (waitForFrame (*player));
        EXPECT_EQ (counterFrame (player->frame (0)), 0);

        // The file has one key frame at the start: a key-frame seek would land on frame 0.
        const struct { double to; int frame; } seeks[] = {
            { 1.0, 30 }, { 2.5, 75 }, { 0.5, 15 }, { -3, 0 }, { 1.2, 36 },
            { std::numeric_limits<double>::quiet_NaN(), 0 },
        };
        for (const auto& s : seeks)
        {
            SCOPED_TRACE (s.to);
            const auto seen = framesSoFar (*player);
            player->seek (s.to);
            const auto landed = [&] (const juce::Image& frame)
            {
                return std::abs (counterFrame (frame) - s.frame) <= 1
                    && std::abs (player->position() - s.frame / 30.0) <= 1.0 / 30;
            };
            ASSERT_TRUE (waitForNewFrameThat (*player, seen, landed))
                << "at frame " << counterFrame (player->frame (0)) << ", position " << player->position();
        }

        // Seeking while playing lands just as exactly.
        player->play();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        player->pause();
        // Pausing can still show one more frame (the sink's new paused picture),
        // before or after the seek: wait for the sought frame itself. A key-frame
        // seek would stay on frame 0 and never get there.
        player->seek (2.0);
        const auto nearSought = [&] { return std::abs (counterFrame (player->frame (0)) - 60) <= 1; };
        EXPECT_TRUE (pumpUntil (nearSought));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        EXPECT_TRUE (nearSought());   // and stays there while paused
    }

    TEST (VideoPlayer, SeekBeforeTheFirstFrameIsKept)
    {
        auto player = openPlayer (videos().counter);
        ASSERT_NE (player, nullptr);
        player->seek (1.5);   // at once, before the file has been read
        EXPECT_TRUE (pumpUntil ([&] { return std::abs (counterFrame (player->frame (0)) - 45) <= 1; }))
            << "at frame " << counterFrame (player->frame (0));
    }

    TEST (VideoPlayer, FramesAreNoWiderThanAsked)
    {
        const auto& made = videos();
        const struct { const juce::File& file; int maxWidth, w, h; } cases[] = {
            { made.full, 1280, 1280, 720 },
            { made.full, 0, 1920, 1080 },
            { made.full, 1920, 1920, 1080 },
            { made.narrow, 1280, 640, 360 },
            { made.narrow, 320, 320, 180 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFileName() + " at " + juce::String (c.maxWidth));
            auto player = openPlayer (c.file);
            ASSERT_NE (player, nullptr);
            EXPECT_FALSE (player->frame (c.maxWidth).isValid());   // nothing before the first frame
            ASSERT_TRUE (waitForFrame (*player));

            const auto frame = player->frame (c.maxWidth);
            EXPECT_EQ (frame.getWidth(), c.w);
            EXPECT_EQ (frame.getHeight(), c.h);

            // No new frame while paused: the very same picture again.
            const auto again = player->frame (c.maxWidth);
            EXPECT_EQ (again.getPixelData(), frame.getPixelData());
        }
    }

    TEST (VideoPlayer, VolumeIsClampedAndZeroMutes)
    {
        auto player = openPlayer (videos().h264);
        ASSERT_NE (player, nullptr);
        EXPECT_DOUBLE_EQ (player->volume(), 1.0);   // full volume at first
        EXPECT_FALSE (player->muted());

        const struct { float set; double volume; bool muted; } cases[] = {
            { 1.5f, 1.0, false }, { 0.5f, 0.5, false }, { 0.0f, 0.0, true }, { -1.0f, 0.0, true },
            { 1.0f, 1.0, false }, { std::numeric_limits<float>::quiet_NaN(), 0.0, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.set);
            player->setVolume (c.set);
            EXPECT_DOUBLE_EQ (player->volume(), c.volume);
            EXPECT_EQ (player->muted(), c.muted);
        }

        // With the sound muted the video plays on.
        player->play();
        ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > 10; }));
    }

    //==============================================================================
    TEST (VideoPlayer, SaturationZeroGivesGreyFrames)
    {
        auto player = openPlayer (videos().halves);
        ASSERT_NE (player, nullptr);
        ASSERT_TRUE (waitForFrame (*player));
        EXPECT_FALSE (isGrey (player->frame (0).getPixelAt (80, 90)));

        GM::Grade grey;
        grey.saturation = -100;
        const auto seen = framesSoFar (*player);
        player->setGrade (GM::videoGradeFor (grey));   // paused: the frame is graded again

        const auto bothGrey = [] (const juce::Image& f) { return isGrey (f.getPixelAt (80, 90)) && isGrey (f.getPixelAt (240, 90)); };
        EXPECT_TRUE (waitForNewFrameThat (*player, seen, bothGrey));
        auto frame = player->frame (0);
        EXPECT_TRUE (isGrey (frame.getPixelAt (80, 90))) << frame.getPixelAt (80, 90).toString();
        EXPECT_TRUE (isGrey (frame.getPixelAt (240, 90))) << frame.getPixelAt (240, 90).toString();
        // Red is lighter than blue in luma: the grey keeps that.
        EXPECT_GT (frame.getPixelAt (80, 90).getRed(), frame.getPixelAt (240, 90).getRed() + 20);

        // Playing, every frame is grey.
        player->play();
        const auto playing = framesSoFar (*player);
        ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > playing + 10; }));
        EXPECT_TRUE (isGrey (player->frame (0).getPixelAt (80, 90)));

        // A grade without a cube shows the colours again, overlay or not.
        GM::Platform::VideoGrade empty;
        empty.dimension = 48;
        empty.overlay = GM::videoOverlay (1, 1);
        player->setGrade (empty);
        const auto plain = framesSoFar (*player);
        ASSERT_TRUE (pumpUntil ([&] { return framesSoFar (*player) > plain + 6; }));   // past the frames in flight
        EXPECT_FALSE (isGrey (player->frame (0).getPixelAt (80, 90)));
        EXPECT_GT (player->frame (0).getPixelAt (2, 2).getRed(), 170);   // no darkened corner
    }

    TEST (VideoPlayer, OverlayDarkensTheCorners)
    {
        auto player = openPlayer (videos().white);
        ASSERT_NE (player, nullptr);
        ASSERT_TRUE (waitForFrame (*player));

        // A cube that changes nothing, with the vignette and corners overlay.
        GM::Platform::VideoGrade grade;
        grade.dimension = GM::videoCubeSize;
        grade.cube = GM::videoCube (GM::GradeMath (GM::Grade {}), GM::LutBank::get());
        grade.overlay = GM::videoOverlay (0.6f, 1);
        const auto seen = framesSoFar (*player);
        player->setGrade (grade);
        EXPECT_TRUE (waitForNewFrameThat (*player, seen, [] (const juce::Image& f) { return f.getPixelAt (1, 1).getBrightness() < 0.1f; }));

        const auto frame = player->frame (0);
        GM::Test::keepFrame (frame, "video-overlay");
        EXPECT_GT (frame.getPixelAt (160, 90).getBrightness(), 0.97f);   // the centre stays white
        EXPECT_LT (frame.getPixelAt (1, 1).getBrightness(), 0.1f);       // corners go dark
        EXPECT_LT (frame.getPixelAt (318, 178).getBrightness(), 0.1f);
        const auto between = frame.getPixelAt (40, 30).getBrightness();   // the vignette on its way out
        EXPECT_LT (between, 0.97f);
        EXPECT_GT (between, 0.6f);
    }

    //==============================================================================
    TEST (VideoPlayer, SurfaceTurnsBlackWhenItsPlayerGoesWhilePlaying)
    {
        juce::Component tv;
        tv.setSize (320, 180);
        auto screen = GM::Platform::makeVideoScreen (tv);
        const auto shot = [&]
        {
            juce::Image image (juce::Image::ARGB, 320, 180, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            tv.paintEntireComponent (g, false);
            return image;
        };

        auto player = openPlayer (videos().halves);
        ASSERT_NE (player, nullptr);
        player->play();
        screen->show (player.get(), true);
        ASSERT_TRUE (pumpUntil ([&] { return screen->ready(); }));
        auto playing = shot();
        EXPECT_TRUE (pumpUntil ([&] { playing = shot(); return playing.getPixelAt (40, 90).getRed() > 170; }));
        EXPECT_GT (playing.getPixelAt (40, 90).getRed(), 170);    // red half
        EXPECT_GT (playing.getPixelAt (280, 90).getBlue(), 170);  // blue half

        player.reset();
        EXPECT_TRUE (screen->ready());
        auto after = shot();
        EXPECT_TRUE (pumpUntil ([&] { after = shot(); return after.getPixelAt (40, 90) == juce::Colours::black; }));
        EXPECT_EQ (after.getPixelAt (40, 90), juce::Colours::black);
        EXPECT_EQ (after.getPixelAt (280, 90), juce::Colours::black);
    }
}
