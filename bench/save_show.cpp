// Saving a show with about 1 GB of media (GM_BENCH_MB sets the size, for a
// quick run) against `zip -0 -q` of the same files on the same disk, and the
// memory the save added at its peak. The media are random bytes made in a
// temporary folder beside the archives, removed at the end.

#include "BenchSupport.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowJson.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
    using namespace GM::Bench;

    /** A line of /proc/self/status in kB ("VmRSS", "VmHWM"). */
    long statusKb (const char* key)
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        return status.fromFirstOccurrenceOf (juce::String (key) + ":", false, false).trim().getLargeIntValue();
    }

    /** Starts a new peak: the kernel sets the high-water mark back to the present size. */
    void resetPeak()
    {
        juce::File ("/proc/self/clear_refs").replaceWithText ("5");
    }

    double runZip (const juce::File& folder, const juce::StringArray& names, const juce::File& out)
    {
        juce::StringArray command { "zip", "-0", "-q", out.getFullPathName() };
        command.addArray (names);
        out.deleteFile();
        // zip takes paths relative to the current folder, as the archive's names.
        const auto old = juce::File::getCurrentWorkingDirectory();
        folder.setAsCurrentWorkingDirectory();
        const auto start = Clock::now();
        juce::ChildProcess process;
        const bool started = process.start (command, 0);
        if (started)
            process.waitForProcessToFinish (-1);
        const auto seconds = secondsSince (start);
        old.setAsCurrentWorkingDirectory();
        return started && process.getExitCode() == 0 ? seconds : -1;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto megabytes = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("GM_BENCH_MB", "1024").getIntValue());
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("glimmerly-bench-save", "");
    const auto media = folder.getChildFile ("media");
    media.createDirectory();

    // A show's mix: many pictures of a few MB, a few videos, some songs.
    juce::Random random (42);
    GM::Show show;
    juce::StringArray names;
    juce::int64 total = 0;
    const juce::int64 target = (juce::int64) megabytes << 20;
    for (int i = 0; total < target; ++i)
    {
        const bool video = i % 20 == 19;
        const bool song = i % 20 == 10;
        const juce::int64 size = std::min<juce::int64> (target - total, video ? (60 << 20) : song ? (8 << 20) : (3 << 20) + i * 4096);
        const auto name = juce::String (i) + (video ? ".mp4" : song ? ".mp3" : ".jpg");
        const auto file = media.getChildFile (name);
        if (! writeRandom (file, size, random))
        {
            std::printf ("could not write the media in %s\n", folder.getFullPathName().toRawUTF8());
            folder.deleteRecursively();
            return 1;
        }
        names.add ("media/" + name);
        total += size;
        if (song)
        {
            GM::Song s;
            s.file = file;
            show.songs.push_back (s);
        }
        else
        {
            GM::Slide s;
            s.file = file;
            s.video = video;
            show.slides.push_back (s);
        }
    }

    std::printf ("show of %d files, %.0f MB of media, in %s\n", names.size(), (double) total / (1 << 20),
                 folder.getFullPathName().toRawUTF8());

    const auto ours = folder.getChildFile ("Show.glimmerly");
    const auto theirs = folder.getChildFile ("zip.zip");
    double best = 1e9, bestZip = 1e9;
    long added = 0;
    for (int round = 0; round < 3; ++round)
    {
        const auto zipSeconds = runZip (folder, names, theirs);
        if (zipSeconds < 0)
        {
            std::printf ("zip failed: is it installed?\n");
            folder.deleteRecursively();
            return 1;
        }
        bestZip = std::min (bestZip, zipSeconds);
        theirs.deleteFile();

        resetPeak();
        const auto before = statusKb ("VmRSS");
        const auto start = Clock::now();
        juce::Array<juce::File> files;
        const auto json = GM::showJsonText (show, files, "Show").toStdString();
        const auto result = GM::writeShowArchive (ours, files, json);
        const auto seconds = secondsSince (start);
        added = std::max (added, statusKb ("VmHWM") - before);
        if (! result.ok)
        {
            std::printf ("the save failed: %s\n", result.problem.toRawUTF8());
            folder.deleteRecursively();
            return 1;
        }
        best = std::min (best, seconds);
        ours.deleteFile();
    }

    std::printf ("%-28s %8.2f s  %7.0f MB/s\n", "save (best of 3)", best, (double) total / (1 << 20) / best);
    std::printf ("%-28s %8.2f s  %7.0f MB/s\n", "zip -0 -q (best of 3)", bestZip, (double) total / (1 << 20) / bestZip);
    std::printf ("%-28s %8.2f   (goal: at most 1.1)\n", "save / zip -0", best / bestZip);
    std::printf ("%-28s %8.1f MB (goal: well under 100 MB)\n", "memory the save added", (double) added / 1024.0);

    folder.deleteRecursively();
    return 0;
}
