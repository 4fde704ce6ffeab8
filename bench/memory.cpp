// Memory of a large show of phone photos: N made-up JPEGs of 12 megapixels
// (N = 100, 250, 500) and 150 of 48 megapixels are added to the controller,
// stepped through live on a 1920 x 1080 TV (each step waits for the next slide
// to be drawn ahead, as an operator's pace allows), jumped about, saved, opened
// again and stepped once more. Each show runs in a process of its own, so that
// its peak resident memory (the kernel's high-water mark) is its own.
//
// Prints, per show, the peak resident memory beside the goal (2 GB), the
// growth per slide from 250 to 500 slides beside its goal (1 MB), and the
// slowest jump to a far slide until it is drawn on the TV beside its goal
// (250 ms): a jump puts the thumbnail on at once and the picture once the TV's
// helper has decoded it, and the jump counts until then. Distinct files are
// few (20 of each size, made with FFmpeg); the rest are hard links to them,
// each a slide of its own. A show of moving pictures (40 GIFs of 100 frames at
// 1920 x 1080, 5 distinct) runs the same way, and the show of 500 photos again
// with a colour look on, whose full-size graded copies count too.
//
// bench_memory                 every show
// bench_memory 12 100 [48 30]  only the shows named (megapixels, count; 0 for the GIFs;
//                              a negative count for the show with a colour look on)

#include "BenchSupport.h"
#include "../tests/AppCoreProbe.h"
#include "show/TvWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <unistd.h>

namespace
{
    using GM::Bench::Clock;
    using GM::Bench::pumpUntil;
    using GM::Bench::secondsSince;

    /** A figure of /proc/self/status in MB (VmHWM: the peak, VmRSS: now). */
    double statusMb (const char* field)
    {
        const auto text = juce::File ("/proc/self/status").loadFileAsString();
        for (auto& line : juce::StringArray::fromLines (text))
            if (line.startsWith (field))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
        return 0;
    }

    /** The distinct photos of one size, made once into the cache folder. */
    juce::Array<juce::File> distinctPhotos (const juce::File& cache, int megapixels)
    {
        const int w = megapixels >= 48 ? 8000 : 4000, h = megapixels >= 48 ? 6000 : 3000;
        const auto folder = cache.getChildFile ("mp" + juce::String (megapixels));
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*.jpg");
        if (files.size() < 20)
        {
            folder.createDirectory();
            juce::ChildProcess ffmpeg;
            const juce::String pattern = folder.getChildFile ("P_%02d.jpg").getFullPathName();
            ffmpeg.start (juce::StringArray { "ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                              "testsrc2=s=" + juce::String (w) + "x" + juce::String (h) + ":r=10",
                                              "-frames:v", "20", "-vf", "noise=alls=12:allf=t+u", "-q:v", "3", pattern });
            ffmpeg.readAllProcessOutput();
            ffmpeg.waitForProcessToFinish (-1);
            files = folder.findChildFiles (juce::File::findFiles, false, "*.jpg");
        }
        files.sort();
        return files;
    }

    /** The distinct moving pictures: GIFs of 100 frames at 1920 x 1080, each in other colours. */
    juce::Array<juce::File> distinctGifs (const juce::File& cache)
    {
        const auto folder = cache.getChildFile ("gif1080");
        folder.createDirectory();
        for (int i = 0; i < 5; ++i)
        {
            const auto file = folder.getChildFile ("G_" + juce::String (i) + ".gif");
            if (file.existsAsFile())
                continue;
            juce::ChildProcess ffmpeg;
            ffmpeg.start (juce::StringArray { "ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                              "testsrc2=s=1920x1080:r=10", "-frames:v", "100",
                                              "-vf", "hue=h=" + juce::String (i * 70), "-pix_fmt", "rgb8",
                                              file.getFullPathName() + ".part.gif" });
            ffmpeg.readAllProcessOutput();
            ffmpeg.waitForProcessToFinish (-1);
            juce::File (file.getFullPathName() + ".part.gif").moveFileTo (file);
        }
        auto files = folder.findChildFiles (juce::File::findFiles, false, "G_*.gif");
        files.sort();
        return files;
    }

    /** A folder of `count` photos: hard links to the distinct ones. */
    juce::File photoFolder (const juce::File& root, const juce::Array<juce::File>& distinct, int count)
    {
        const auto folder = root.getChildFile ("Photos");
        folder.createDirectory();
        for (int i = 0; i < count; ++i)
        {
            const auto name = folder.getChildFile ("IMG_" + juce::String (i).paddedLeft ('0', 4)
                                                   + distinct[i % distinct.size()].getFileExtension());
            if (::link (distinct[i % distinct.size()].getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()) != 0)
                distinct[i % distinct.size()].copyFileTo (name);
        }
        return folder;
    }

    void openTv (GM::Test::AppCoreProbe& core)
    {
        // Live as goLive makes it, on a window that stays off the desktop.
        core.putTvWindow (std::make_unique<GM::TvWindow> (core.show));
        core.tvWindow()->setSize (1920, 1080);
        core.show.live = true;
        core.goTo (core.show.onAir);
    }

    /** The TV painted once, as the message loop would after a change. */
    void paintTv (GM::Test::AppCoreProbe& core, juce::Image& screen)
    {
        juce::Graphics g (screen);
        core.tvWindow()->output.paint (g);
    }

    /** Steps through `steps` slides, each once the next is drawn ahead. */
    void stepThrough (GM::Test::AppCoreProbe& core, int steps, juce::Image& screen)
    {
        for (int i = 0; i < steps; ++i)
        {
            core.next();
            paintTv (core, screen);
            pumpUntil ([&] { return core.tvWindow()->output.prepared(); }, 10);
        }
    }

    /** The slowest of jumps to far slides, from the click until the TV is painted, in ms. */
    double slowestJump (GM::Test::AppCoreProbe& core, juce::Image& screen)
    {
        std::mt19937 random (7);
        const int n = (int) core.show.slides.size();
        double slowest = 0;
        for (int i = 0; i < 12; ++i)
        {
            const int target = (core.show.onAir + n / 3 + (int) (random() % (unsigned) std::max (1, n / 3))) % n;
            const auto start = Clock::now();
            core.goTo (target);
            paintTv (core, screen);
            pumpUntil ([&] { return core.tvWindow()->output.heldWhole(); }, 10);
            paintTv (core, screen);
            slowest = std::max (slowest, secondsSince (start) * 1000);
            pumpUntil ([&] { return core.tvWindow()->output.prepared(); }, 10);
        }
        return slowest;
    }

    /** One show in this process; prints one line. */
    int runShow (int megapixels, int shownCount)
    {
        const auto graded = shownCount < 0;
        const auto count = std::abs (shownCount);
        juce::ScopedJuceInitialiser_GUI juce;
        const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("glimmerly-bench-memory-" + juce::Uuid().toString());
        root.createDirectory();
        ::setenv ("XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        const auto cache = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmerly-bench-memory-photos");
        const auto distinct = megapixels == 0 ? distinctGifs (cache) : distinctPhotos (cache, megapixels);
        if (distinct.isEmpty())
        {
            std::printf ("the pictures could not be made (is ffmpeg installed?)\n");
            return 1;
        }
        const auto folder = photoFolder (root, distinct, count);

        double afterImport = 0, afterSteps = 0, afterSave = 0, afterOpen = 0, jump = 0, reopenedJump = 0;
        bool whole = true;
        {
            GM::Test::AppCoreProbe core { false };
            juce::String last;
            core.onSay = [&last] (const juce::String& text) { last = text; };
            juce::Image screen (juce::Image::ARGB, 1920, 1080, true);

            core.addFiles ({ folder.getFullPathName() });
            whole = pumpUntil ([&] { return last == "PICTURES ADDED" || last.contains ("COULD NOT"); }, 1800) && whole;
            afterImport = statusMb ("VmHWM:");

            if (graded)
            {
                core.show.grade.look = "golden";
                core.show.grade.brightness = 10;
                core.edited (true);
            }

            openTv (core);
            stepThrough (core, count, screen);
            jump = slowestJump (core, screen);
            afterSteps = statusMb ("VmHWM:");

            const auto target = root.getChildFile ("Big show.glimmerly");
            last = {};
            core.writeShowAsync (target, false);
            whole = pumpUntil ([&] { return last.startsWith ("SAVED") || last.contains ("COULD NOT"); }, 1800) && whole;
            afterSave = statusMb ("VmHWM:");

            last = {};
            core.readShow (target);
            whole = pumpUntil ([&] { return (int) core.show.slides.size() == count && ! last.startsWith ("OPENING"); }, 1800) && whole;
            if (graded)
            {
                core.show.grade.look = "golden";
                core.show.grade.brightness = 10;
            }
            openTv (core);
            stepThrough (core, std::min (count, 50), screen);
            reopenedJump = slowestJump (core, screen);
            afterOpen = statusMb ("VmHWM:");
            core.closeTv();
        }
        root.deleteRecursively();

        const auto name = (megapixels == 0 ? juce::String ("GIF   x ") + juce::String (count).paddedLeft (' ', 3)
                                           : juce::String (megapixels).paddedLeft (' ', 2) + " MP x " + juce::String (count).paddedLeft (' ', 3))
                          + (graded ? " look " : " plain");
        std::printf ("%s  %8.0f %8.0f %8.0f %8.0f %9.0f %9.0f%s\n", name.toRawUTF8(), afterImport, afterSteps,
                     afterSave, afterOpen, jump, reopenedJump, whole ? "" : "  (TIMED OUT)");
        std::fflush (stdout);
        return 0;
    }

    /** The highest peak of a child's line: the one after opening again. */
    double peakOf (const juce::String& line)
    {
        auto words = juce::StringArray::fromTokens (line, " ", "");
        words.removeEmptyStrings();
        return words.size() > 8 ? words[8].getDoubleValue() : 0;
    }
}

int main (int argc, char** argv)
{
    if (argc == 4 && juce::String (argv[1]) == "--one")
        return runShow (juce::String (argv[2]).getIntValue(), juce::String (argv[3]).getIntValue());

    std::vector<std::pair<int, int>> shows;
    for (int i = 1; i + 1 < argc; i += 2)
        shows.emplace_back (juce::String (argv[i]).getIntValue(), juce::String (argv[i + 1]).getIntValue());
    if (shows.empty())
        shows = { { 12, 100 }, { 12, 250 }, { 12, 500 }, { 12, -500 }, { 48, 150 }, { 0, 40 } };

    {
        // What a jump to a slide not yet decoded spends on the picture alone.
        juce::ScopedJuceInitialiser_GUI juce;
        const auto cache = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmerly-bench-memory-photos");
        for (int megapixels : { 12, 48 })
        {
            const auto photos = distinctPhotos (cache, megapixels);
            std::vector<double> times;
            juce::Image picture;
            for (int i = 0; i < 5 && i < photos.size(); ++i)
            {
                const auto start = Clock::now();
                picture = GM::Platform::loadPicture (photos[i], -1, false, { 1920, 1080 });
                times.push_back (secondsSince (start) * 1000);
            }
            if (! times.empty())
                std::printf ("a %d MP photo decoded for a 1920 x 1080 TV: %d x %d in %.0f ms (median of %zu)\n", megapixels,
                             picture.getWidth(), picture.getHeight(), GM::Bench::median (times), times.size());
        }
    }

    std::printf ("peak resident memory in MB after each stage (goal: under 2048 MB); slowest jump in ms (goal: 250)\n");
    std::printf ("%-17s  %8s %8s %8s %8s %9s %9s\n", "show", "import", "live", "save", "open", "jump ms", "jump 2 ms");
    std::map<int, double> peaks12;
    for (const auto& [megapixels, count] : shows)
    {
        juce::ChildProcess child;
        child.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                         "--one", juce::String (megapixels), juce::String (count) });
        const auto line = child.readAllProcessOutput().trimEnd();
        std::printf ("%s\n", line.toRawUTF8());
        std::fflush (stdout);
        if (megapixels == 12 && count > 0)
            peaks12[count] = peakOf (line);
    }

    if (peaks12.count (250) != 0 && peaks12.count (500) != 0)
        std::printf ("growth per slide from 250 to 500 slides of 12 MP: %.2f MB (goal: at most 1 MB)\n",
                     (peaks12[500] - peaks12[250]) / 250.0);
    return 0;
}
