// Video playback with a full grade: a 60-second 1080p30 H.264 file (made with
// ffmpeg at the start, or given as the first argument) played through the
// GStreamer player with a look, all four adjustments, a LUT and the vignette
// overlay, with the stage's copy taken every 66 ms as the controller takes it.
// It reports the frames shown and dropped and the process's CPU time per frame.
//
// Then one decoded 1080p frame is graded by itself, against FFmpeg's lut3d
// filter applying the same 48-point cube to the same frame (raw BGR in, null
// out, as many threads as ours), timed as in bench/grade.cpp: the difference
// between a run through lut3d and a run through the null filter, so that
// starting ffmpeg and reading the input cancel out.

#include "BenchSupport.h"
#include "app/VideoGrade.h"
#include "platform/FrameGrade.h"
#include "platform/GstVideoPlayer.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

namespace
{
    using namespace GM::Bench;

    constexpr int width = 1920, height = 1080;

    double cpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    /** The cube as a .cube file (red fastest, as the cube keeps it). */
    bool writeCube (const juce::File& file, const GM::VideoGradeData& grade)
    {
        juce::String text ("LUT_3D_SIZE " + juce::String (grade.dimension) + "\n");
        for (size_t i = 0; i < grade.cube.size(); i += 4)
            text << juce::String (grade.cube[i], 6) << " " << juce::String (grade.cube[i + 1], 6) << " "
                 << juce::String (grade.cube[i + 2], 6) << "\n";
        return file.replaceWithText (text);
    }

    /** Seconds for ffmpeg to pass `frames` copies of the raw frame through the filter. */
    double timeFfmpeg (const juce::File& raw, const juce::String& filter, int threads, int frames)
    {
        return timedRun ({ "ffmpeg", "-nostdin", "-v", "error", "-filter_threads", juce::String (threads),
                           "-f", "rawvideo", "-pix_fmt", "bgr24", "-s", juce::String (width) + "x" + juce::String (height),
                           "-i", raw.getFullPathName(),
                           "-vf", "loop=loop=" + juce::String (frames - 1) + ":size=1:start=0," + filter,
                           "-f", "null", "-" });
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (const auto status = GM::LutBank::get().load(); status.isNotEmpty())
    {
        std::cerr << status << "\n";
        return 1;
    }

    // --frame-only skips the playback; a file argument skips making one.
    bool frameOnly = false;
    juce::String given;
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]) == "--frame-only")
            frameOnly = true;
        else
            given = argv[i];

    const juce::TemporaryFile made (".mp4"), raw (".bgr"), cube (".cube");
    juce::File video = given.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (given) : made.getFile();
    if (given.isEmpty())
    {
        std::printf ("making a %d s 1080p30 H.264 file with AAC sound...\n", frameOnly ? 1 : 60);
        std::fflush (stdout);
        if (timedRun ({ "ffmpeg", "-nostdin", "-v", "error", "-y",
                        "-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=30:d=" + juce::String (frameOnly ? 1 : 60),
                        "-f", "lavfi", "-i", "sine=frequency=440:duration=60",
                        "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                        video.getFullPathName() }) < 0)
            return 1;
    }

    const GM::Grade grade = fullGrade();          // vignette: the overlay is in use
    const auto videoGrade = GM::videoGradeFor (grade);

    //==============================================================================
    // Playing the whole file.
    double wall = 0, cpu = 0;
    int stageCopies = 0;
    double copyTime = 0;
    GM::Platform::GstVideoPlayer::Counts counts;
    if (! frameOnly)
    {
    auto player = GM::Platform::GstVideoPlayer::open (video);
    if (player == nullptr)
    {
        std::cerr << "no player: is GStreamer installed?\n";
        return 1;
    }
    player->setGrade (videoGrade);

    auto* messages = juce::MessageManager::getInstance();
    while (! player->frame (0).isValid())
        messages->runDispatchLoopUntil (10);

    const double cpuStart = cpuSeconds();
    const auto wallStart = Clock::now();
    player->play();
    while (! player->ended() && secondsSince (wallStart) < 90)
    {
        messages->runDispatchLoopUntil (66);
        const auto start = Clock::now();
        if (player->frame (1280).isValid())
            ++stageCopies;
        copyTime += secondsSince (start);
    }
    wall = secondsSince (wallStart);
    cpu = cpuSeconds() - cpuStart;
    counts = player->counts();
    }

    //==============================================================================
    // One frame graded alone, against FFmpeg's lut3d with the same cube.
    if (timedRun ({ "ffmpeg", "-nostdin", "-v", "error", "-y", "-ss", frameOnly ? "0.5" : "10", "-i", video.getFullPathName(),
                    "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr24", raw.getFile().getFullPathName() }) < 0
        || ! writeCube (cube.getFile(), videoGrade))
        return 1;
    juce::MemoryBlock frame;
    raw.getFile().loadFileAsData (frame);
    if (frame.getSize() != (size_t) width * height * 3)
    {
        std::cerr << "the raw frame has the wrong size\n";
        return 1;
    }

    const int threads = GM::Platform::FrameGrade::threadsFor (width * height);

    // One thread alone, for the cost of the grade itself.
    std::vector<double> single;
    {
        GM::Platform::FrameGrade alone (videoGrade);
        juce::Image target (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        const auto* pixels = static_cast<const std::uint8_t*> (frame.getData());
        alone.apply (pixels, width * 3, target, 1);
        for (int i = 0; i < 9; ++i)
        {
            const auto start = Clock::now();
            alone.apply (pixels, width * 3, target, 1);
            single.push_back (secondsSince (start));
        }
    }
    GM::Platform::FrameGrade frameGrade (videoGrade);
    juce::Image out (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    const auto* bytes = static_cast<const std::uint8_t*> (frame.getData());
    frameGrade.apply (bytes, width * 3, out, threads);   // the overlay is stretched once, here
    std::vector<double> ours;
    for (int i = 0; i < 31; ++i)
    {
        const auto start = Clock::now();
        frameGrade.apply (bytes, width * 3, out, threads);
        ours.push_back (secondsSince (start));
    }

    constexpr int frames = 60;
    double trilinear = 1e9, tetrahedral = 1e9, plain = 1e9;
    for (int i = 0; i < 3; ++i)
    {
        const auto lut3d = "lut3d=file=" + cube.getFile().getFullPathName() + ":interp=";
        const double a = timeFfmpeg (raw.getFile(), lut3d + "trilinear", threads, frames);
        const double b = timeFfmpeg (raw.getFile(), lut3d + "tetrahedral", threads, frames);
        const double c = timeFfmpeg (raw.getFile(), "null", threads, frames);
        if (a < 0 || b < 0 || c < 0)
            return 1;
        trilinear = std::min (trilinear, a);
        tetrahedral = std::min (tetrahedral, b);
        plain = std::min (plain, c);
    }
    const double ffmpegTrilinear = std::max (1e-6, (trilinear - plain) / frames);
    const double ffmpegTetrahedral = std::max (1e-6, (tetrahedral - plain) / frames);
    const double ourFrame = median (ours);

    std::printf ("grade: look \"%s\", brightness %g, contrast %g, saturation %g, warmth %g, LUT %d at %g, overlay %s\n",
                 grade.look.toRawUTF8(), (double) grade.brightness, (double) grade.contrast, (double) grade.saturation,
                 (double) grade.warmth, grade.lut, (double) grade.lutAmount, videoGrade.overlay.isValid() ? "yes" : "no");
    std::printf ("playback of %s: %.1f s\n", video.getFileName().toRawUTF8(), wall);
    std::printf ("  frames shown:   %llu\n", (unsigned long long) counts.shown);
    std::printf ("  frames dropped: %llu\n", (unsigned long long) counts.dropped);
    std::printf ("  CPU per frame (decode, convert, grade, sound, all threads): %.2f ms\n",
                 cpu * 1000 / (double) std::max<std::uint64_t> (1, counts.shown));
    std::printf ("  stage copies at 1280 wide: %d, %.2f ms each on the message thread\n",
                 stageCopies, copyTime * 1000 / std::max (1, stageCopies));
    std::printf ("one 1080p frame, %d threads:\n", threads);
    std::printf ("  ours on one thread (median of %zu):             %6.2f ms\n", single.size(), median (single) * 1000);
    std::printf ("  ours (cube and overlay, median of %zu):        %6.2f ms\n", ours.size(), ourFrame * 1000);
    std::printf ("  ffmpeg lut3d trilinear (per frame of %d):      %6.2f ms\n", frames, ffmpegTrilinear * 1000);
    std::printf ("  ffmpeg lut3d tetrahedral (per frame of %d):    %6.2f ms\n", frames, ffmpegTetrahedral * 1000);
    std::printf ("  ours / ffmpeg trilinear:   %.2f\n", ourFrame / ffmpegTrilinear);
    std::printf ("  ours / ffmpeg tetrahedral: %.2f\n", ourFrame / ffmpegTetrahedral);
    return 0;
}
