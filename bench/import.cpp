// Figures for importing: a folder of 100 phone-sized JPEGs (12 megapixels)
// dropped on the controller until the show holds every slide, beside djpeg
// decoding the same files one after the other; and ten 4-minute songs measured
// for length and peaks, beside ffmpeg decoding them to nothing.
// The files are made in a temporary folder, removed at the end.

#include "BenchSupport.h"
#include "../tests/AppCoreProbe.h"

#include <chrono>
#include <cstdio>

namespace
{
    using GM::Bench::Clock;
    using GM::Bench::pumpUntil;
    using GM::Bench::secondsSince;

    // True only when the program starts and exits with code 0. It blocks until the child has
    // ended, so callers can time it as a whole.
    bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdErr))
            return false;
        // Reading comes before waiting: a child that fills the pipe with messages would stall if
        // nobody emptied it.
        process.readAllProcessOutput();
        return process.waitForProcessToFinish (-1) && process.getExitCode() == 0;
    }

    // The arguments are split at every space, with no quoting, so no single argument may contain
    // one. The output path is added whole after the split, which is why "Track 1.mp3" works.
    bool ffmpeg (const juce::String& arguments, const juce::File& out)
    {
        juce::StringArray command { "ffmpeg", "-nostdin", "-v", "error", "-y" };
        command.addTokens (arguments, " ", "");
        command.removeEmptyStrings();
        command.add (out.getFullPathName());
        return run (command);
    }

    void pictures (const juce::File& folder)
    {
        constexpr int count = 100;
        const auto photos = folder.getChildFile ("Photos");
        photos.createDirectory();
        // Noise over a moving test picture gives each file a photo's entropy.
        if (! ffmpeg ("-f lavfi -i testsrc2=s=4000x3000:r=10 -frames:v " + juce::String (count)
                      + " -vf noise=alls=12:allf=t+u -q:v 3", photos.getChildFile ("IMG_%04d.jpg")))
        {
            std::printf ("the JPEGs could not be made\n");
            return;
        }
        // The search promises no order, so sorting makes djpeg take the files by number,
        // IMG_0001.jpg first.
        auto files = photos.findChildFiles (juce::File::findFiles, false, "*.jpg");
        files.sort();
        std::int64_t bytes = 0;
        for (const auto& f : files)
            bytes += f.getSize();
        std::printf ("%d JPEGs of 4000 x 3000, %.1f MB\n", files.size(), (double) bytes / 1e6);

        auto start = Clock::now();
        bool decoded = true;
        // run() stands left of the && so that a file that fails does not stop the later ones from
        // being decoded. Each file gets its own djpeg process, so the reference time includes 100
        // program starts.
        for (const auto& f : files)
            decoded = run ({ "djpeg", "-outfile", "/dev/null", f.getFullPathName() }) && decoded;
        const double reference = secondsSince (start);
        if (! decoded)
            std::printf ("djpeg failed (is libjpeg-turbo-progs installed?)\n");

        // Built before the clock starts, so setting up the core is not counted as import time.
        GM::Test::AppCoreProbe core { false };
        juce::String last;
        core.onSay = [&last] (const juce::String& text) { last = text; };
        start = Clock::now();
        core.addFiles ({ photos.getFullPathName() });
        // A message of failure ends the wait as well, so "whole" says only that the import came to
        // an end in time. The slide count printed below shows how much arrived.
        const bool whole = pumpUntil ([&] { return last == "PICTURES ADDED" || last.contains ("COULD NOT"); }, 600);
        const double ours = secondsSince (start);

        std::printf ("%-34s %10s %10s %8s\n", "", "ours s", "djpeg s", "ratio");
        // The ratio is our time over the reference: 5 s against 10 s prints 0.50, and below 1
        // means we are faster.
        std::printf ("%-34s %10.2f %10.2f %8.2f   (%zu slides%s)\n", "import 100 JPEGs until shown", ours, reference,
                     ours / reference, core.show.slides.size(), whole ? "" : ", TIMED OUT");
    }

    void songs (const juce::File& folder)
    {
        constexpr int count = 10, seconds = 240;
        const auto album = folder.getChildFile ("Album");
        album.createDirectory();
        juce::Array<juce::File> files;
        for (int i = 1; i <= count; ++i)
        {
            const auto file = album.getChildFile ("Track " + juce::String (i) + ".mp3");
            // Each song has its own tone, from 240 Hz for track 1 to 600 Hz for track 10, mixed
            // with noise.
            const auto input = "-f lavfi -i sine=frequency=" + juce::String (200 + 40 * i) + ":duration=" + juce::String (seconds)
                               + ":sample_rate=44100 -f lavfi -i anoisesrc=d=" + juce::String (seconds) + ":a=0.1";
            if (! ffmpeg (input + " -filter_complex amix=inputs=2 -ac 2 -c:a libmp3lame -b:a 192k", file))
            {
                std::printf ("the songs could not be made\n");
                return;
            }
            files.add (file);
        }

        auto start = Clock::now();
        for (const auto& f : files)
            run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", f.getFullPathName(), "-f", "null", "-" });
        const double reference = secondsSince (start);

        GM::Test::AppCoreProbe core { false };
        start = Clock::now();
        core.addAudioFiles (files);
        // The count is checked first because all_of is true for an empty list. A song whose length
        // stays 0 keeps the wait going until it times out.
        const bool whole = pumpUntil ([&]
        {
            return core.show.songs.size() == (size_t) count
                   && std::all_of (core.show.songs.begin(), core.show.songs.end(), [] (const GM::Song& s) { return s.length > 0; });
        }, 600);
        const double ours = secondsSince (start);
        // This row falls under the column headings printed by pictures(); its reference is ffmpeg,
        // not djpeg, hence the note at the end.
        std::printf ("%-34s %10.2f %10.2f %8.2f   (ffmpeg -f null%s)\n", "measure ten 4-minute MP3s", ours, reference,
                     ours / reference, whole ? "" : ", TIMED OUT");
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The random name gives each run a folder of its own, so the recursive delete at the end
    // removes only what this run made.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("glimmerly-bench-import-" + juce::Uuid().toString());
    folder.createDirectory();
    pictures (folder);
    songs (folder);
    folder.deleteRecursively();
    return 0;
}
