// Opening a show with about 1 GB of media (GM_BENCH_MB sets the size, for a
// quick run): the unpacking against `unzip -q` of the same archive to the same
// disk, and the decoding of the slides' pictures on a line of its own. The
// media are made in a temporary folder, removed at the end.

#include "BenchSupport.h"
#include "showfile/ArchiveReader.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"

#include <chrono>
#include <cstdio>

namespace
{
    using namespace GM::Bench;

    // Makes slide picture `index`, whose gradient starts at hue index / 20: picture 5 starts at
    // 0.25, and the twenty pictures all differ. Returns false if the file cannot be opened or the
    // encoder fails. The stream closes on return, so the caller can then ask for the file's size.
    bool writeJpeg (const juce::File& file, int index)
    {
        // The pixels start uncleared, since fillAll paints the gradient over all of them.
        juce::Image image (juce::Image::RGB, 3000, 2000, false);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour::fromHSV ((float) index / 20.0f, 0.8f, 0.9f, 1.0f), 0, 0,
                                                 juce::Colours::black, 3000, 2000, false));
        g.fillAll();
        juce::FileOutputStream out (file);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.9f);
        return out.openedOk() && jpeg.writeImageToStream (image, out);
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Text that is not a number reads as 0 and is raised to 1, so there is a target size of at
    // least 1 MB.
    const auto megabytes = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("GM_BENCH_MB", "1024").getIntValue());
    // An unused name is picked, so the recursive deletes further down remove only what this run
    // made.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("glimmerly-bench-open", "");
    const auto media = folder.getChildFile ("media");
    media.createDirectory();
    // Each failing return below goes through here, so the temporary folder is removed and the exit
    // code is 1.
    auto fail = [&] (const char* what) { std::printf ("%s\n", what); folder.deleteRecursively(); return 1; };

    // Twenty large photographs as slides; the rest of the size in videos and
    // songs, which opening copies but does not decode (songs are measured later).
    GM::Show show;
    juce::int64 total = 0;
    for (int i = 0; i < 20; ++i)
    {
        GM::Slide s;
        s.file = media.getChildFile ("photo" + juce::String (i) + ".jpg");
        if (! writeJpeg (s.file, i))
            return fail ("could not write the pictures");
        total += s.file.getSize();
        show.slides.push_back (s);
    }
    juce::Random random (7);
    // Widened to 64 bits before the shift: 2048 MB is 2^31 bytes, one more than an int holds.
    const juce::int64 target = (juce::int64) megabytes << 20;
    // Fills what the pictures left of the target with tracks of 40 MB at most: 100 MB left gives
    // 40, 40 and 20. If the pictures alone reach the target, no track is made.
    for (int i = 0; total < target; ++i)
    {
        GM::Song s;
        s.file = media.getChildFile ("track" + juce::String (i) + ".mp3");
        const auto size = std::min<juce::int64> (target - total, 40 << 20);
        if (! writeRandom (s.file, size, random))
            return fail ("could not write the media");
        total += size;
        show.songs.push_back (s);
    }

    const auto archive = folder.getChildFile ("Show.glimmerly");
    juce::Array<juce::File> files;
    // `files` goes in empty and the archive is written from it, so the JSON has to be made first.
    const auto json = GM::showJsonText (show, files, "Show").toStdString();
    if (! GM::writeShowArchive (archive, files, json).ok)
        return fail ("could not write the show");
    std::printf ("show of %d files, %.0f MB, in %s\n", files.size(), (double) archive.getSize() / (1 << 20),
                 folder.getFullPathName().toRawUTF8());

    const auto out = folder.getChildFile ("out");
    double best = 1e9, bestUnzip = 1e9;
    // Each round times unzip and then the reader, both into an emptied folder, and keeps the
    // fastest of each. The last round's unpacked files stay in `out` for the decoding below.
    for (int round = 0; round < 3; ++round)
    {
        out.deleteRecursively();
        out.createDirectory();
        auto start = Clock::now();
        juce::ChildProcess unzip;
        // Stream flags of 0 capture no output. The time includes starting the process.
        if (! unzip.start (juce::StringArray { "unzip", "-q", archive.getFullPathName(), "-d", out.getFullPathName() }, 0))
            return fail ("unzip could not be started: is it installed?");
        // -1 waits without a time limit, so a large archive is not cut short.
        unzip.waitForProcessToFinish (-1);
        bestUnzip = std::min (bestUnzip, secondsSince (start));
        if (unzip.getExitCode() != 0)
            return fail ("unzip failed");

        out.deleteRecursively();
        out.createDirectory();
        // Started after the folder is emptied, so deleting is not counted. The time covers
        // opening, reading and parsing the JSON, and unpacking.
        start = Clock::now();
        const auto opened = GM::ShowArchive::open (archive);
        juce::String text;
        if (opened == nullptr || opened->readJson (text, {}) != GM::ReadStatus::ok)
            return fail ("the show does not open");
        juce::StringArray names;
        // Kept in a named variable because the loop walks an array that belongs to it.
        const auto parsedHere = GM::parseShowJson (text, 64);
        for (auto& f : *parsedHere["files"].getArray())
            names.add (f.toString());
        if (opened->unpack (out, names, {}) != GM::ReadStatus::ok)
            return fail ("the show does not unpack");
        best = std::min (best, secondsSince (start));
    }

    // The slides as the reading job loads them: each picture decoded once, small, for its thumbnail.
    juce::String text;
    GM::ShowArchive::open (archive)->readJson (text, {});
    const auto parsed = GM::parseShowJson (text, 64);
    juce::Array<juce::File> unpacked;
    for (auto& f : *parsed["files"].getArray())
        unpacked.add (GM::mediaFileIn (out, f.toString()));
    // Started before the reader is built, so its construction counts as decoding time.
    const auto start = Clock::now();
    GM::SlideReader reader (unpacked);
    int loaded = 0;
    // A picture without a valid thumbnail adds to the time but not to `loaded`.
    for (auto& s : *parsed["slides"].getArray())
        loaded += reader.read (s).thumb.isValid() ? 1 : 0;
    const auto decoding = secondsSince (start);

    // Both speeds divide the archive's size, not the unpacked size, by the time, so they compare
    // directly.
    const auto mb = (double) archive.getSize() / (1 << 20);
    std::printf ("%-32s %8.2f s  %7.0f MB/s\n", "unpack (best of 3)", best, mb / best);
    std::printf ("%-32s %8.2f s  %7.0f MB/s\n", "unzip -q (best of 3)", bestUnzip, mb / bestUnzip);
    // Below 1 means faster than unzip: 2.2 s against 2.0 s gives 1.1, just at the goal.
    std::printf ("%-32s %8.2f   (goal: at most 1.1)\n", "unpack / unzip", best / bestUnzip);
    // The jmax avoids dividing by zero when no picture loaded. Twenty pictures in 2 s print as 100
    // ms each.
    std::printf ("%-32s %8.2f s  (%d of 20 pictures of 3000 x 2000, %.0f ms each)\n", "picture decoding and thumbnails",
                 decoding, loaded, decoding * 1000.0 / juce::jmax (1, loaded));

    folder.deleteRecursively();
    return 0;
}
