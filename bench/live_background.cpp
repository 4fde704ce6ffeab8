// The controller's 33 ms timer step during a live, graded show that plays by
// itself (a slide every 2 s on a 1920 x 1080 TV) while the pool works in the
// background: nothing, saves of the show one after the other (its 100 photos
// copied into the archive each time), or an import of a folder of 100 photos
// of 1920 x 1080. The next slide's pictures are graded ahead on the live
// show's own worker, so a save or an import in front of it on the pool must
// not leave a change of slide grading on the message thread.
//
// The clock is the controller's seam, moved on by 0.033 s a step; steps come
// 33 ms apart in wall time, and the message loop runs between them (the
// import's hand-overs, the saves' outcomes, the windows' refreshes), untimed,
// as do the TV's paints. Prints the median and the slowest step, the slowest
// but for the first change of slide (whose caches start cold, which this
// figure is not about), the same in the message thread's own processor time
// (which a loaded machine's other programs do not lengthen), and the slowest
// and first steps that put the next slide on, each as a share of the 33 ms
// step (goal: the slowest under a quarter). The files are made in a temporary
// folder, removed at the end.

#include "../tests/AppCoreProbe.h"
#include "app/LiveRules.h"
#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{
    constexpr double step = 33.0;
    constexpr int slideCount = 200;
    constexpr int photoCount = 100;
    constexpr int steps = 600;              // 20 s of show time, about 10 changes of slide
    constexpr double importLimit = 120;     // seconds an import may take before the run gives up

    bool ffmpeg (const juce::String& arguments, const juce::File& out)
    {
        juce::StringArray command { "ffmpeg", "-nostdin", "-v", "error", "-y" };
        command.addTokens (arguments, " ", "");
        command.removeEmptyStrings();
        command.add (out.getFullPathName());
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdErr))
            return false;
        process.readAllProcessOutput();
        return process.waitForProcessToFinish (-1) && process.getExitCode() == 0;
    }

    /** The message thread's own processor time in ms: unlike the wall time, a
        busy machine's other programs do not count in it. */
    double threadMs()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    enum class Background { none, saves, import };

    struct Figures
    {
        double median = 0, slowest = 0, slowestChange = 0;
        double firstChange = 0;                 // the first change, with cold caches (timed apart)
        double slowestWarm = 0;                 // every step but that one
        double slowestWork = 0;                 // ...in the message thread's own processor time
        int changes = 0, steps = 0, saves = 0;
        size_t imported = 0;
    };

    Figures run (Background background, const juce::Array<juce::File>& photos, const juce::File& folder)
    {
        GM::Test::AppCoreProbe core { false };
        double now = 1000;
        core.setClock ([&now] { return now; });

        // The photos' own pictures, decoded once, as an opened show holds them.
        std::vector<juce::Image> pictures;
        for (int i = 0; i < 12; ++i)
            pictures.push_back (juce::ImageFileFormat::loadFrom (photos[i]));

        for (int i = 0; i < slideCount; ++i)
        {
            GM::Slide slide;
            slide.name = "Slide " + juce::String (i);
            slide.picture = pictures[(size_t) (i % 12)];
            slide.file = photos[i % photos.size()];
            slide.seconds = 2;

            core.show.slides.push_back (slide);
        }

        core.show.grade.look = "golden";
        core.show.grade.brightness = 10;

        GM::ControlWindow window (core.show, core);
        window.setSize (1680, 1050);
        core.controlWindow = &window;

        core.putTvWindow (std::make_unique<GM::TvWindow> (core.show));
        core.tvWindow()->setSize (1920, 1080);
        core.show.live = true;
        core.show.slideElapsed = 0;
        core.tvWindow()->output.goTo (core.show.onAir, now);
        core.warmNext();
        core.timerRanAt (now);

        const auto target = folder.getChildFile ("Busy.show");
        const auto before = core.show.slides.size();
        bool importing = background == Background::import;
        if (importing)
            core.addFiles ({ folder.getChildFile ("Photos").getFullPathName() });

        juce::Image screen (juce::Image::ARGB, 1920, 1080, true);
        std::vector<double> times;
        Figures figures;
        const auto begin = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < steps || (importing && (juce::Time::getMillisecondCounterHiRes() - begin) < importLimit * 1000); ++i)
        {
            now += 0.033;

            // The message loop runs until the step is due.
            while (juce::Time::getMillisecondCounterHiRes() < begin + i * step)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            if (background == Background::saves && ! core.saving)
            {
                core.writeShowAsync (target, false);
                ++figures.saves;
            }

            const auto onAir = core.show.onAir;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            const auto startWork = threadMs();
            core.timerCallback();
            const auto took = juce::Time::getMillisecondCounterHiRes() - start;
            const auto work = threadMs() - startWork;
            times.push_back (took);

            const auto first = core.show.onAir != onAir && figures.changes == 0;

            if (core.show.onAir != onAir)
            {
                if (first)
                    figures.firstChange = took;
                else
                    figures.slowestChange = std::max (figures.slowestChange, took);
                ++figures.changes;
            }

            if (! first)
            {
                figures.slowestWarm = std::max (figures.slowestWarm, took);
                figures.slowestWork = std::max (figures.slowestWork, work);
            }

            {
                juce::Graphics g (screen);
                core.tvWindow()->output.paint (g);
            }

            // The import is over once its photos are in and the pool is idle.
            if (importing && core.show.slides.size() >= before + photoCount && core.pool().getNumJobs() == 0)
                importing = false;
        }

        figures.imported = core.show.slides.size() - before;
        figures.steps = (int) times.size();

        // The last save lands before the controller goes.
        while (core.saving)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        core.controlWindow = nullptr;
        core.closeTv();

        std::sort (times.begin(), times.end());
        figures.median = times[times.size() / 2];
        figures.slowest = times.back();
        return figures;
    }

    void print (const char* what, const Figures& f)
    {
        std::printf ("%s (%d steps, %d changes of slide", what, f.steps, f.changes);
        if (f.saves > 0)
            std::printf (", %d saves started", f.saves);
        if (f.imported > 0)
            std::printf (", %d slides imported", (int) f.imported);
        std::printf (")\n");
        std::printf ("  every step                 median %7.3f ms (%.3f of a step)   slowest %7.2f ms (%.3f of a step)\n",
                     f.median, f.median / step, f.slowest, f.slowest / step);
        std::printf ("  every step but the first change                                   slowest %7.2f ms (%.3f of a step)\n",
                     f.slowestWarm, f.slowestWarm / step);
        std::printf ("  ...in the message thread's own processor time                     slowest %7.2f ms (%.3f of a step)\n",
                     f.slowestWork, f.slowestWork / step);
        std::printf ("  steps that put the next slide on, after the first                 slowest %7.2f ms (%.3f of a step)\n",
                     f.slowestChange, f.slowestChange / step);
        std::printf ("  the first change (cold caches)                                            %7.2f ms (%.3f of a step)\n",
                     f.firstChange, f.firstChange / step);
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("glimmerly-bench-live-" + juce::Uuid().toString());
    const auto photosFolder = folder.getChildFile ("Photos");
    photosFolder.createDirectory();

    // Noise over a moving test picture gives each file a photo's entropy.
    if (! ffmpeg ("-f lavfi -i testsrc2=s=1920x1080:r=10 -frames:v " + juce::String (photoCount)
                  + " -vf noise=alls=12:allf=t+u -q:v 3", photosFolder.getChildFile ("IMG_%04d.jpg")))
    {
        std::printf ("the photos could not be made\n");
        folder.deleteRecursively();
        return 1;
    }

    auto photos = photosFolder.findChildFiles (juce::File::findFiles, false, "*.jpg");
    photos.sort();

    std::printf ("Timer step of a live graded show of %d slides, TV 1920 x 1080, with the pool busy "
                 "(goal: slowest under 0.25 of a step)\n", slideCount);
    print ("nothing in the background", run (Background::none, photos, folder));
    print ("saves one after the other", run (Background::saves, photos, folder));
    print ("an import of 100 photos", run (Background::import, photos, folder));

    folder.deleteRecursively();
    GM::Fonts::get().release();
    return 0;
}
