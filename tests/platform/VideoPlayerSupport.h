#pragma once

#include "platform/GstVideoPlayer.h"
#include "MediaMaker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// Real video files for the player tests, made once per test program with
// ffmpeg, and helpers that run the message loop until a player gets somewhere.

namespace GM::Test
{
    /** The test videos, made on first use. */
    struct TestVideos
    {
        // 160 x 120 blue with a red block over the top-left quarter of each side, 1 s.
        juce::File h264, hevcTurned, vp9, mjpeg;
        // 256 x 16 at 30 frames a second for 3 s, one key frame: frame n shows a
        // white bar 2n + 2 pixels long from the left.
        juce::File counter;
        juce::File full, narrow;   // 1920 x 1080 and 640 x 360, 0.5 s
        juce::File white;          // 320 x 180 white, 2 s
        juce::File halves;         // 320 x 180: red left, blue right, 2 s
        juce::String problem;      // empty when all were made

        static const TestVideos& get()
        {
            static const TestVideos videos;
            return videos;
        }

    private:
        TestVideos()
        {
            const auto file = [this] (const char* name) { return folder.file (name); };
            h264 = file ("clip.mp4");
            const auto straightHevc = file ("straight.mov");
            hevcTurned = file ("turned.mov");
            vp9 = file ("clip.webm");
            mjpeg = file ("clip.avi");
            counter = file ("counter.mp4");
            full = file ("full.mp4");
            narrow = file ("narrow.mp4");
            white = file ("white.mp4");
            halves = file ("halves.mp4");

            problem = makeWithFfmpeg ("-f lavfi -i color=c=blue:s=160x120:d=1:r=25,drawbox=x=0:y=0:w=40:h=30:color=red:t=fill "
                                      "-f lavfi -i sine=frequency=440:duration=1",
                                      { { "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a aac", h264 },
                                        { "-map 0:v -c:v libx265 -x265-params log-level=error -tag:v hvc1 -pix_fmt yuv420p", straightHevc },
                                        { "-map 0:v -c:v libvpx-vp9 -deadline realtime", vp9 },
                                        { "-map 0:v -map 1:a -c:v mjpeg -q:v 3 -c:a pcm_s16le", mjpeg } });
            if (problem.isEmpty() && ! straightHevc.copyFileTo (hevcTurned))
                problem = "could not copy the HEVC file";
            if (problem.isEmpty())   // the track's matrix asks for a quarter turn clockwise
                problem = runTool ({ "exiftool", "-q", "-overwrite_original", "-Rotation=90", hevcTurned.getFullPathName() });
            if (problem.isEmpty())
                problem = makeWithFfmpeg ("-f lavfi -i color=c=black:s=256x16:r=30:d=3,format=gray,"
                                          "geq=lum='if(lt(X,2*N+2),255,0)',format=yuv420p",
                                          { { "-c:v libx264 -g 300 -crf 12 -pix_fmt yuv420p", counter } });
            if (problem.isEmpty())
                problem = makeWithFfmpeg ("-f lavfi -i testsrc2=s=1920x1080:r=30:d=0.5",
                                          { { "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", full },
                                            { "-vf scale=640:360 -c:v libx264 -preset ultrafast -pix_fmt yuv420p", narrow } });
            if (problem.isEmpty())
                problem = makeWithFfmpeg ("-f lavfi -i color=c=white:s=320x180:r=30:d=2 "
                                          "-f lavfi -i color=c=red:s=160x180:r=30:d=2 -f lavfi -i color=c=blue:s=160x180:r=30:d=2",
                                          { { "-map 0:v -c:v libx264 -crf 10 -pix_fmt yuv420p", white },
                                            { "-filter_complex [1:v][2:v]hstack[h] -map [h] -c:v libx264 -crf 10 -pix_fmt yuv420p", halves } });
        }

        TempFolder folder;
    };

    /** A player of the file as GStreamer's; fails the test when none is made. */
    inline std::unique_ptr<Platform::GstVideoPlayer> openPlayer (const juce::File& file)
    {
        auto player = Platform::makeVideoPlayer (file);
        auto* gst = dynamic_cast<Platform::GstVideoPlayer*> (player.get());
        EXPECT_NE (gst, nullptr) << file.getFileName();
        if (gst == nullptr)
            return {};
        player.release();
        return std::unique_ptr<Platform::GstVideoPlayer> (gst);
    }

    /** Writes a frame as a PNG for a person to look at, when GM_RENDERS names a folder. */
    inline void keepFrame (const juce::Image& frame, const juce::String& name)
    {
        const auto* folder = std::getenv ("GM_RENDERS");
        if (folder == nullptr || *folder == 0 || ! frame.isValid())
            return;
        const auto file = juce::File (folder).getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (frame, out);
    }

    /** How many frames the feed has had. */
    inline std::uint64_t framesSoFar (Platform::GstVideoPlayer& player) { return player.feed()->latest().serial; }

    /** Waits for the first frame; true when it came. */
    inline bool waitForFrame (Platform::GstVideoPlayer& player)
    {
        return pumpUntil ([&] { return player.frame (0).isValid(); });
    }

    /** Waits until a frame newer than `seen` shows what the test looks for
        (a frame still in flight from before may come first); true when one came. */
    template <typename Check>
    bool waitForNewFrameThat (Platform::GstVideoPlayer& player, std::uint64_t seen, Check check)
    {
        return pumpUntil ([&] { return framesSoFar (player) > seen && check (player.frame (0)); });
    }
}
