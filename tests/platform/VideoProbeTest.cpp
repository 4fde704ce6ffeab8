#include "platform/Platform.h"
#include "MediaMaker.h"

#include <gtest/gtest.h>

namespace
{
    using GM::Test::makeWithFfmpeg;

    // Blue, with a red block over its top-left quarter (a quarter of each side):
    // where the block ends up shows how the poster was turned.
    const juce::String pictureInput = "-f lavfi -i color=c=blue:s=160x120:d=1:r=25,"
                                      "drawbox=x=0:y=0:w=40:h=30:color=red:t=fill "
                                      "-f lavfi -i sine=frequency=440:duration=1";

    struct Video
    {
        const char* file;
        const char* options;
        int width, height;      // of the poster
    };

    // Every video extension the program takes. MPEG program streams get noise so
    // that their frames fill whole packets, as a real recording's do, which
    // FFmpeg needs to time such a short file.
    const Video videos[] = {
        { "clip.mp4",  "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a aac",     160, 120 },
        { "clip.mov",  "-map 0:v -map 1:a -c:v mpeg4 -c:a pcm_s16le",                  160, 120 },
        { "clip.m4v",  "-map 0:v -c:v libx264 -pix_fmt yuv420p -f mp4",               160, 120 },
        // As phones record: 10-bit HEVC in a QuickTime file.
        { "hevc.mov",  "-map 0:v -map 1:a -c:v libx265 -x265-params log-level=error -tag:v hvc1 "
                       "-pix_fmt yuv420p10le -c:a aac",                                160, 120 },
        { "clip.3gp",  "-map 0:v -c:v mpeg4",                                          160, 120 },
        { "clip.3g2",  "-map 0:v -c:v mpeg4",                                          160, 120 },
        { "clip.mts",  "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a aac -f mpegts", 160, 120 },
        { "clip.m2ts", "-map 0:v -c:v mpeg2video -f mpegts",                           160, 120 },
        { "clip.avi",  "-map 0:v -map 1:a -c:v mpeg4 -c:a pcm_s16le",                  160, 120 },
        { "clip.mkv",  "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a libvorbis", 160, 120 },
        { "clip.webm", "-map 0:v -c:v libvpx",                                         160, 120 },
        { "clip.mpg",  "-map 0:v -vf noise=alls=40:allf=t -c:v mpeg2video -q:v 2 -f mpeg", 160, 120 },
        { "clip.mpeg", "-map 0:v -vf noise=alls=40:allf=t -c:v mpeg1video -q:v 2 -f mpeg", 160, 120 },
        { "clip.wmv",  "-map 0:v -c:v wmv2",                                           160, 120 },
        { "clip.flv",  "-map 0:v -c:v flv",                                            160, 120 },
        { "clip.mxf",  "-map 0:v -c:v mpeg2video",                                     160, 120 },
        // PAL DV: 720 x 576 pixels that are 16/15 as wide as they are high.
        { "clip.dv",   "-map 0:v -vf scale=720:576,setsar=16/15 -c:v dvvideo -pix_fmt yuv420p", 768, 576 },
    };

    /** The mean colour of a part of the picture, given in fractions of its size. */
    juce::Colour meanColour (const juce::Image& image, float x0, float y0, float x1, float y1)
    {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = (int) (y0 * (float) image.getHeight()); y < (int) (y1 * (float) image.getHeight()); ++y)
            for (int x = (int) (x0 * (float) image.getWidth()); x < (int) (x1 * (float) image.getWidth()); ++x, ++n)
            {
                const auto c = image.getPixelAt (x, y);
                r += c.getRed();
                g += c.getGreen();
                b += c.getBlue();
            }
        return n == 0 ? juce::Colour() : juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
    }

    bool isRed (juce::Colour c)  { return c.getRed() > 180 && c.getGreen() < 80 && c.getBlue() < 80; }
    bool isBlue (juce::Colour c) { return c.getBlue() > 180 && c.getRed() < 80 && c.getGreen() < 80; }

    /** Which quarter corner of the poster is red: "top left", "top right", ... or "none". */
    std::string redCorner (const juce::Image& image)
    {
        const struct { const char* name; float x, y; } corners[] = {
            { "top left", 0.02f, 0.02f }, { "top right", 0.77f, 0.02f },
            { "bottom left", 0.02f, 0.77f }, { "bottom right", 0.77f, 0.77f },
        };
        std::string found = "none";
        for (const auto& corner : corners)
            if (isRed (meanColour (image, corner.x, corner.y, corner.x + 0.2f, corner.y + 0.2f)))
                found = found == "none" ? corner.name : "several";
        return found;
    }

    TEST (VideoProbe, EveryVideoFormatGivesItsLengthAndFirstFrame)
    {
        GM::Test::TempFolder temp;
        std::vector<GM::Test::Output> outputs;
        for (const auto& video : videos)
            outputs.push_back ({ video.options, temp.file (video.file) });
        ASSERT_EQ (makeWithFfmpeg (pictureInput, outputs), "");

        for (const auto& video : videos)
        {
            SCOPED_TRACE (video.file);
            const auto info = GM::Platform::openVideo (temp.file (video.file));
            ASSERT_TRUE (info.ok);
            EXPECT_NEAR (info.duration, 1.0, 0.04);
            ASSERT_TRUE (info.poster.isValid());
            EXPECT_EQ (info.poster.getWidth(), video.width);
            EXPECT_EQ (info.poster.getHeight(), video.height);
            EXPECT_EQ (info.poster.getFormat(), juce::Image::RGB);
            EXPECT_EQ (redCorner (info.poster), "top left");
            EXPECT_TRUE (isBlue (meanColour (info.poster, 0.5f, 0.5f, 0.95f, 0.95f)));
        }
    }

    TEST (VideoProbe, ATurnedPhoneVideoGivesAnUprightPoster)
    {
        GM::Test::TempFolder temp;
        const auto mp4 = temp.file ("straight.mp4"), mov = temp.file ("straight.mov");
        ASSERT_EQ (makeWithFfmpeg (pictureInput, { { "-map 0:v -map 1:a -c:v libx264 -pix_fmt yuv420p -c:a aac", mp4 },
                                                   { "-map 0:v -c:v libx265 -x265-params log-level=error -tag:v hvc1", mov } }), "");

        // The track's matrix asks for a turn clockwise; the poster shows the picture turned.
        const struct { int degrees; const char* corner; bool across; } turns[] = {
            { 90, "top right", true }, { 180, "bottom right", false }, { 270, "bottom left", true },
        };
        // One run of exiftool for all of them: each run costs more to start than its work.
        juce::StringArray exiftool { "exiftool" };
        for (const auto& source : { mp4, mov })
            for (const auto& turn : turns)
            {
                const auto file = temp.file ("turned" + juce::String (turn.degrees) + source.getFileExtension());
                ASSERT_TRUE (source.copyFileTo (file));
                if (exiftool.size() > 1)
                    exiftool.add ("-execute");
                exiftool.addArray ({ "-Rotation=" + juce::String (turn.degrees), file.getFullPathName() });
            }
        exiftool.addArray ({ "-common_args", "-q", "-overwrite_original" });
        ASSERT_EQ (GM::Test::runTool (exiftool), "");

        for (const auto& source : { mp4, mov })
        {
            for (const auto& turn : turns)
            {
                SCOPED_TRACE (source.getFileName() + " turned " + juce::String (turn.degrees));
                const auto info = GM::Platform::openVideo (temp.file ("turned" + juce::String (turn.degrees)
                                                                      + source.getFileExtension()));
                ASSERT_TRUE (info.ok);
                EXPECT_NEAR (info.duration, 1.0, 0.04);
                EXPECT_EQ (info.poster.getWidth(), turn.across ? 120 : 160);
                EXPECT_EQ (info.poster.getHeight(), turn.across ? 160 : 120);
                EXPECT_EQ (redCorner (info.poster), turn.corner);
            }
        }
    }

    /** A copy of a WebM file of VP8 frames whose key frames claim the given size
        (FFmpeg's decoder makes such a frame, filling in what the data lacks). */
    bool writeClaimedSize (const juce::File& source, int width, int height, const juce::File& out)
    {
        juce::MemoryBlock data;
        if (! source.loadFileAsData (data))
            return false;
        auto* bytes = static_cast<juce::uint8*> (data.getData());
        int patched = 0;
        for (size_t i = 0; i + 7 < data.getSize(); ++i)
        {
            if (bytes[i] != 0x9d || bytes[i + 1] != 0x01 || bytes[i + 2] != 0x2a)   // a key frame's start code
                continue;
            bytes[i + 3] = (juce::uint8) width;
            bytes[i + 4] = (juce::uint8) ((width >> 8) & 0x3f);
            bytes[i + 5] = (juce::uint8) height;
            bytes[i + 6] = (juce::uint8) ((height >> 8) & 0x3f);
            ++patched;
        }
        return patched > 0 && out.replaceWithData (data.getData(), data.getSize());
    }

    TEST (VideoProbe, WhatIsNoUsableVideoIsNotOk)
    {
        GM::Test::TempFolder temp;
        const auto mp4 = temp.file ("whole.mp4"), mkv = temp.file ("whole.mkv"), avi = temp.file ("whole.avi"),
                   webm = temp.file ("whole.webm"), m4a = temp.file ("song.m4a"), cover = temp.file ("cover.m4a");
        ASSERT_EQ (makeWithFfmpeg (pictureInput + " -f lavfi -i color=c=red:s=64x64:d=1",
                                   { { "-map 0:v -c:v libx264 -pix_fmt yuv420p", mp4 },
                                     { "-map 0:v -c:v libx264 -pix_fmt yuv420p", mkv },
                                     { "-map 0:v -c:v mpeg4", avi },
                                     { "-map 0:v -c:v libvpx", webm },
                                     { "-map 1:a -c:a aac", m4a },
                                     { "-map 1:a -map 2:v -frames:v 1 -c:a aac -c:v mjpeg -disposition:v attached_pic", cover } }), "");

        struct Case { const char* file; std::function<bool (const juce::File&)> make; bool soundOnly; };
        const Case cases[] = {
            // Sound alone, with or without a cover picture, is no video.
            { "sound.mp4",   [&] (auto& f) { return m4a.copyFileTo (f); }, true },
            { "cover.mov",   [&] (auto& f) { return cover.copyFileTo (f); }, true },
            { "empty.mp4",   [] (auto& f) { return f.create().wasOk(); }, false },
            { "noise.mov",   [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 11); }, false },
            { "noise.mts",   [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 12); }, false },
            { "noise.mpg",   [] (auto& f) { return GM::Test::writeNoise (f, 64 * 1024, 13); }, false },
            { "text.mkv",    [] (auto& f) { return f.replaceWithText (juce::String::repeatedString ("not a video\n", 500)); }, false },
            // An MP4 keeps its index at the end: without it nothing can be found.
            { "start.mp4",   [&] (auto& f) { return GM::Test::writeStart (mp4, mp4.getSize() / 2, f); }, false },
            { "head.mkv",    [&] (auto& f) { return GM::Test::writeStart (mkv, 200, f); }, false },
            { "head.avi",    [&] (auto& f) { return GM::Test::writeStart (avi, 300, f); }, false },
            // A first frame claiming 12000 x 12000 pixels (over 600 MB decoded and turned into a poster).
            { "huge.webm",   [&] (auto& f) { return writeClaimedSize (webm, 12000, 12000, f); }, false },
            // Lists that name other files (in the working folder): they are never followed.
            { "list.mov",    [] (auto& f) { return f.replaceWithText ("ffconcat version 1.0\nfile 'whole.mp4'\n"); }, false },
            { "list.ts",     [] (auto& f) { return f.replaceWithText ("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                                                      "whole.mkv\n#EXT-X-ENDLIST\n"); }, false },
        };

        const auto workingFolder = juce::File::getCurrentWorkingDirectory();
        temp.folder.setAsCurrentWorkingDirectory();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file);
            const auto file = temp.file (c.file);
            ASSERT_TRUE (c.make (file));
            const auto info = GM::Platform::openVideo (file);
            EXPECT_FALSE (info.ok);
            EXPECT_FALSE (info.poster.isValid());
            if (c.soundOnly)
            {
                EXPECT_EQ (info.duration, 0.0);
            }
        }
        workingFolder.setAsCurrentWorkingDirectory();

        // The same WebM file at its own size opens, so the refusal above is the size's.
        EXPECT_TRUE (GM::Platform::openVideo (webm).ok);
    }
}
