/*
 * Makes one synthetic song per format, then times our decoder and an ffmpeg process in turn on the
 * same file and prints the fastest run of each with their ratio. Both the encoding and the
 * comparison go through one helper that starts a program and reports success. The format manager
 * and the clip budget are set up once and serve every decode. A failed step sets the exit code to
 * 1 and the remaining work goes on; a ratio over the goal is only printed and leaves the exit code
 * alone.
 */
#include "app/SongDecoder.h"
#include "platform/SongFormats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Decoding a 4-minute song into a clip at 48 kHz, as the music player does
// before a song plays, for MP3, M4A and FLAC files at 44.1 kHz (so the clip is
// also resampled). Beside each figure: the `ffmpeg` program decoding and
// resampling the same file to 48 kHz into its null output. Goal: under 1.2
// times ffmpeg. The files are made in a temporary folder at the start.

namespace
{
    using Clock = std::chrono::steady_clock;
    constexpr int songSeconds = 240;
    constexpr double outputRate = 48000.0;
    constexpr int runs = 3;

    double seconds (Clock::duration d) { return std::chrono::duration<double> (d).count(); }

    // True only when the program starts, ends in time and exits with 0; its error text is printed
    // otherwise.
    bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdErr))
            return false;
        // Reading to the end comes before the wait: a child that fills the error pipe would
        // otherwise block and never exit.
        const auto errors = process.readAllProcessOutput();
        const bool ok = process.waitForProcessToFinish (600000) && process.getExitCode() == 0;
        if (! ok)
            std::fprintf (stderr, "%s\n", errors.toRawUTF8());
        return ok;
    }

    /** Stereo pink noise with a tone over it: about as hard on a codec as music. */
    bool makeSong (const juce::File& file, const juce::String& codec)
    {
        const auto length = juce::String (songSeconds);
        // Inputs 0 and 1 are noise with different seeds, so left and right differ; the tone, input
        // 2, is mixed into both before they are merged to stereo.
        juce::StringArray command { "ffmpeg", "-nostdin", "-v", "error", "-y",
                                    "-f", "lavfi", "-i", "anoisesrc=d=" + length + ":c=pink:r=44100:a=0.2:seed=1",
                                    "-f", "lavfi", "-i", "anoisesrc=d=" + length + ":c=pink:r=44100:a=0.2:seed=2",
                                    "-f", "lavfi", "-i", "sine=frequency=330:duration=" + length + ":sample_rate=44100",
                                    "-filter_complex", "[0][2]amix=inputs=2[l];[1][2]amix=inputs=2[r];[l][r]amerge=inputs=2" };
        // Split at spaces, so "-c:a flac" becomes two arguments; placed after the inputs, they
        // apply to the output file.
        command.addTokens (codec, " ", "");
        command.add (file.getFullPathName());
        return run (command);
    }

    // Needs at least one time, so runs must stay above zero.
    double best (std::vector<double> times) { return *std::min_element (times.begin(), times.end()); }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("glimmerly-bench-songs-" + juce::Uuid().toString());
    folder.createDirectory();

    struct Format { const char* name; const char* extension; const char* codec; };
    const Format formats[] = {
        { "MP3 192k", "mp3", "-c:a libmp3lame -b:a 192k" },
        { "M4A (AAC 192k)", "m4a", "-c:a aac -b:a 192k" },
        { "FLAC", "flac", "-c:a flac" },
    };

    juce::AudioFormatManager manager;
    GM::Platform::addSongFormats (manager);
    auto budget = std::make_shared<GM::ClipBudget>();

    std::printf ("decoding a %d-minute 44.1 kHz stereo song into a clip at 48 kHz, best of %d runs\n",
                 songSeconds / 60, runs);
    std::printf ("  %-16s %10s %10s %8s\n", "format", "ours (s)", "ffmpeg (s)", "ratio");

    int status = 0;
    for (const auto& f : formats)
    {
        const auto file = folder.getChildFile (juce::String ("song.") + f.extension);
        if (! makeSong (file, f.codec))
        {
            std::printf ("ffmpeg could not make the %s song (scripts/install-deps installs it)\n", f.name);
            status = 1;
            continue;
        }

        std::vector<double> ours, theirs;
        for (int i = 0; i < runs; ++i)
        {
            const auto t0 = Clock::now();
            const auto result = GM::decodeSong (manager, file, outputRate, budget, {});
            ours.push_back (seconds (Clock::now() - t0));
            // The outcome is tested first, so the clip is touched only after a successful decode.
            // The length may be off by a tenth of a second: 240 s x 48000 = 11,520,000 frames,
            // give or take 4,800.
            if (result.outcome != GM::DecodedSong::Outcome::decoded
                || std::abs (result.clip->frames() - songSeconds * outputRate) > outputRate * 0.1)
            {
                std::printf ("%s: the song did not decode to its length\n", f.name);
                status = 1;
            }

            const auto t1 = Clock::now();
            // The rate is written out here and must change together with outputRate.
            if (! run ({ "ffmpeg", "-nostdin", "-v", "error", "-i", file.getFullPathName(), "-ar", "48000", "-f", "null", "-" }))
                status = 1;
            theirs.push_back (seconds (Clock::now() - t1));
        }

        std::printf ("  %-16s %10.3f %10.3f %8.2f\n", f.name, best (ours), best (theirs), best (ours) / best (theirs));
    }
    std::printf ("  goal: ratio under 1.2 (ffmpeg's figure includes starting the program)\n");

    folder.deleteRecursively();
    return status;
}
