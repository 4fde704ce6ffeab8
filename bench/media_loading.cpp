// Figures for the song readers and the video probe: how long a song takes to
// open (raw MP3 and AAC are counted packet by packet on opening), to jump to a
// place in it, and to decode straight on, against its own length; and how long
// a phone-sized video takes to give its length and first frame.
// The media are made with ffmpeg in a temporary folder.

#include "platform/Platform.h"
#include "platform/SongFormats.h"

#include <chrono>
#include <cstdio>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    bool make (const juce::String& arguments, const juce::File& out)
    {
        juce::StringArray command { "ffmpeg", "-nostdin", "-v", "error", "-y" };
        command.addTokens (arguments, " ", "");
        command.add (out.getFullPathName());
        juce::ChildProcess process;
        if (! process.start (command))
            return false;
        process.readAllProcessOutput();
        return process.getExitCode() == 0 && out.getSize() > 0;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("glimmerly-bench", "");
    folder.createDirectory();

    constexpr int songSeconds = 300;
    const auto song = "-f lavfi -i sine=frequency=440:duration=" + juce::String (songSeconds) + " -ac 2 ";
    const struct { const char* name; juce::String options; } songs[] = {
        { "song.mp3", song + "-c:a libmp3lame -b:a 192k" },
        { "song.m4a", song + "-c:a aac -b:a 192k" },
        { "song.aac", song + "-c:a aac -b:a 192k" },
        { "song.caf", song + "-c:a alac" },
        { "song.ogg", song + "-c:a libopus" },
        { "song.wav", song },
    };

    juce::AudioFormatManager formats;
    GM::Platform::addSongFormats (formats);
    std::printf ("songs of %d s, stereo 44.1 kHz (48 kHz for Opus)\n", songSeconds);
    std::printf ("%-10s %-18s %10s %12s %14s %12s\n", "file", "reader", "open ms", "jump ms", "decode ms", "x real time");
    for (const auto& s : songs)
    {
        const auto file = folder.getChildFile (s.name);
        if (! make (s.options, file))
        {
            std::printf ("%-10s could not be made\n", s.name);
            continue;
        }

        auto start = Clock::now();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        const double openMs = millisecondsSince (start);
        if (reader == nullptr)
        {
            std::printf ("%-10s no reader\n", s.name);
            continue;
        }

        // Ten jumps to places spread over the song, 4096 samples read at each.
        juce::AudioBuffer<float> block (2, 4096);
        start = Clock::now();
        for (int i = 0; i < 10; ++i)
            reader->read (&block, 0, 4096, reader->lengthInSamples * ((i * 7) % 10) / 10, true, true);
        const double jumpMs = millisecondsSince (start) / 10;

        start = Clock::now();
        for (juce::int64 at = 0; at < reader->lengthInSamples; at += 4096)
            reader->read (&block, 0, 4096, at, true, true);
        const double decodeMs = millisecondsSince (start);

        std::printf ("%-10s %-18s %10.1f %12.2f %14.1f %12.0f\n", s.name, reader->getFormatName().toRawUTF8(),
                     openMs, jumpMs, decodeMs, songSeconds * 1000.0 / decodeMs);
    }

    const struct { const char* name; const char* options; } videos[] = {
        { "phone.mp4", "-f lavfi -i testsrc2=s=1920x1080:d=3:r=30 -f lavfi -i sine=duration=3 -c:v libx264 -pix_fmt yuv420p -c:a aac" },
        { "phone.mov", "-f lavfi -i testsrc2=s=3840x2160:d=2:r=30 -c:v libx264 -pix_fmt yuv420p" },
        { "camera.mts", "-f lavfi -i testsrc2=s=1920x1080:d=3:r=25 -c:v libx264 -pix_fmt yuv420p -f mpegts" },
    };
    std::printf ("\n%-11s %10s %12s %10s\n", "video", "probe ms", "poster", "length s");
    for (const auto& v : videos)
    {
        const auto file = folder.getChildFile (v.name);
        if (! make (v.options, file))
        {
            std::printf ("%-11s could not be made\n", v.name);
            continue;
        }
        const auto start = Clock::now();
        const auto info = GM::Platform::openVideo (file);
        const double probeMs = millisecondsSince (start);
        std::printf ("%-11s %10.1f %7d x %-4d %10.2f\n", v.name, probeMs, info.poster.getWidth(), info.poster.getHeight(), info.duration);
    }

    folder.deleteRecursively();
    return 0;
}
