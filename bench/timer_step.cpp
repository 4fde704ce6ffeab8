// One step of the controller's 33 ms timer with a live show of 500 slides on a
// 1920 x 1080 TV: the show advances by itself (a slide every 2 s), the TV
// animates its dissolves, an edit asks for a redraw now and then, and the
// stage gets its copy of the TV. The clock is the controller's seam, moved on
// by 0.033 s a step, so every step sees the same show time whatever the
// machine; what is measured is the wall time each step takes. Steps come 33 ms
// apart in wall time, as the real timer's do, so that work the program does
// in the background between steps (drawing the next slide ahead, grading) has
// the time it has in a show, and the TV is painted and the messages posted to
// the message loop are delivered between steps, untimed, as the message loop
// does. Painting is the message loop's work, measured in bench_tv, not the
// step's.
//
// Prints the median and the slowest step, each as a share of the 33 ms step
// (goal: the slowest under a quarter), for a plain show and for a graded one
// whose pictures were graded ahead, as the pre-grading job does; then, graded
// and plain, for shows of two-photo slides, of three-photo slides and of
// moving pictures, whose pictures are decoded from a picture cache as a show
// read from a file has them (nothing graded ahead: the TV's helper does it).

#include "../tests/AppCoreProbe.h"
#include "BenchSupport.h"
#include "app/LiveRules.h"
#include "app/TimerRules.h"
#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
    using GM::Bench::photo;

    constexpr double step = 33.0;
    constexpr int slideCount = 500;
    constexpr int pictureCount = 12;
    constexpr int steps = 1500;   // 49.5 s of show time, about 25 changes of slide
    constexpr int layoutSteps = 600;  // 19.8 s, about 10 changes, for each further kind of slide

    enum class Kind { one, two, three, moving };

    const char* nameOf (Kind kind)
    {
        switch (kind)
        {
            case Kind::one:    return "one photo a slide";
            case Kind::two:    return "two photos a slide";
            case Kind::three:  return "three photos a slide";
            case Kind::moving: return "a moving picture a slide (12 frames of 960 x 540)";
        }
        return "";
    }

    struct Figures
    {
        double median = 0, slowest = 0;                 // every step
        double slowestPlain = 0;                        // steps that draw no slide anew
        double slowestRedraw = 0;                       // steps that redraw the TV after an edit
        double medianChange = 0, slowestChange = 0;     // steps that put the next slide on
        double firstChange = 0;                         // ...the first of them, with cold caches
        int changes = 0;
    };

    /** A stand-in folder of pictures: each "file" decodes to one of the pictures,
        copied, as a decoder hands out a new picture. */
    struct Files
    {
        juce::TemporaryFile folderName;
        juce::File folder = folderName.getFile();
        std::vector<juce::Image> pictures;
        std::shared_ptr<GM::PictureCache> cache;

        explicit Files (const std::vector<juce::Image>& p) : pictures (p)
        {
            folder.createDirectory();
            cache = std::make_shared<GM::PictureCache> (GM::pictureBudget,
                [this] (const GM::PictureSource& s, juce::Point<int>)
                {
                    const auto n = s.file.getFileNameWithoutExtension().getIntValue();
                    return pictures[(size_t) n % pictures.size()].createCopy();
                },
                [this] (const GM::PictureSource& s, juce::Point<int>)
                {
                    const auto n = s.file.getFileNameWithoutExtension().getIntValue();
                    auto anim = std::make_shared<GM::Anim>();
                    for (int k = 0; k < 12; ++k)
                    {
                        anim->frames.push_back (pictures[(size_t) (n + k) % pictures.size()].rescaled (960, 540));
                        anim->ends.push_back (0.1 * (k + 1));
                    }
                    anim->total = 1.2;
                    return std::shared_ptr<const GM::Anim> (std::move (anim));
                });
        }

        ~Files() { folder.deleteRecursively(); }

        GM::PictureSourcePtr source (int n, bool moving = false)
        {
            const auto file = folder.getChildFile (juce::String (n) + (moving ? ".gif" : ".jpg"));
            if (! file.existsAsFile())
                file.replaceWithText ("stand-in");
            return moving ? cache->framesSourceFor (file) : cache->sourceFor (file);
        }
    };

    Figures run (bool graded, Kind kind = Kind::one, int stepsToRun = steps)
    {
        GM::Test::AppCoreProbe core { false };
        double now = 1000;
        core.setClock ([&now] { return now; });

        std::vector<juce::Image> pictures;

        for (int i = 0; i < pictureCount; ++i)
            pictures.push_back (photo (juce::Colour::fromHSV ((float) i / pictureCount, 0.7f, 0.8f, 1),
                                       juce::Colours::black, 1920, 1080));

        Files files (pictures);

        GM::Chapter chapter;
        chapter.id = 1;
        chapter.name = "Opening";
        chapter.on = true;
        core.show.chapters = { chapter };

        for (int i = 0; i < slideCount; ++i)
        {
            GM::Slide slide;
            slide.name = "Slide " + juce::String (i);
            slide.seconds = 2;
            slide.chapter = i < 50 ? 1 : -1;

            if (kind == Kind::one)
            {
                slide.picture = pictures[(size_t) (i % pictureCount)];
            }
            else
            {
                // Pictures of files, each slide its own, decoded when needed.
                const auto more = kind == Kind::two ? 1 : kind == Kind::three ? 2 : 0;
                slide.source = files.source (i * 3);
                slide.thumb = pictures[(size_t) (i % pictureCount)].rescaled (256, 144);
                slide.layout = kind == Kind::two ? "two" : kind == Kind::three ? "three" : "photo";
                for (int k = 1; k <= more; ++k)
                {
                    slide.morePictures.push_back ({});
                    slide.moreSources.push_back (files.source (i * 3 + k));
                    slide.moreThumbs.push_back (pictures[(size_t) ((i + k) % pictureCount)].rescaled (256, 144));
                }
                if (kind == Kind::moving)
                {
                    GM::Anim times;
                    for (int k = 0; k < 12; ++k)
                        times.ends.push_back (0.1 * (k + 1));
                    times.total = 1.2;
                    slide.anim = GM::timesOf (times, files.source (i * 3, true));
                }
            }
            core.show.slides.push_back (slide);
        }

        core.show.normalize();

        if (graded && kind != Kind::one)
        {
            core.show.grade.look = "golden";
            core.show.grade.brightness = 10;
        }
        else if (graded)
        {
            core.show.grade.look = "golden";
            core.show.grade.brightness = 10;

            for (auto& picture : pictures)
                (void) core.show.graded (picture);
        }

        GM::ControlWindow window (core.show, core);
        core.controlWindow = &window;

        // Live as goLive makes it, on a window that stays off the desktop.
        core.putTvWindow (std::make_unique<GM::TvWindow> (core.show));
        core.tvWindow()->setSize (1920, 1080);
        core.show.live = true;
        core.show.slideElapsed = 0;
        core.tvWindow()->output.goTo (core.show.onAir, now);
        core.tvWindow()->output.prepare (GM::nextSlide (core.show.onAir, slideCount, core.show.loopShow));
        core.timerRanAt (now);

        // The TV's paints while the first slide's title comes in, which the
        // message loop makes after going live.
        for (double t : { 0.0, 1.0, 2.0 })
        {
            juce::Image screen (juce::Image::ARGB, 1920, 1080, true);
            juce::Graphics g (screen);
            core.tvWindow()->output.paintAt (now + t);
            core.tvWindow()->output.paint (g);
        }

        juce::Image screen (juce::Image::ARGB, 1920, 1080, true);
        std::vector<double> times, changeTimes, plainTimes;
        Figures figures;

        const auto begin = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < stepsToRun; ++i)
        {
            now += 0.033;

            // Between steps the message loop delivers what was posted to it (the
            // TV's pictures landing from its helper, the views' refresh), untimed.
            while (juce::Time::getMillisecondCounterHiRes() < begin + i * step)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            if (i % 200 == 100)
                core.askTvRefresh (now);   // an edit on the side panel

            const auto onAir = core.show.onAir;
            const auto redraw = GM::tvRefreshDue (now, core.tvRefreshAt());
            const auto start = juce::Time::getMillisecondCounterHiRes();
            core.timerCallback();
            const auto took = juce::Time::getMillisecondCounterHiRes() - start;
            times.push_back (took);

            // The message loop paints the TV between steps, as the timer asks;
            // that is bench_tv's figure, not this one's.
            {
                juce::Graphics g (screen);
                core.tvWindow()->output.paint (g);
            }

            if (core.show.onAir != onAir)
            {
                changeTimes.push_back (took);
                ++figures.changes;
            }
            else if (! redraw)
            {
                plainTimes.push_back (took);
            }
            else
            {
                figures.slowestRedraw = std::max (figures.slowestRedraw, took);
            }
        }

        core.controlWindow = nullptr;
        core.closeTv();

        std::sort (times.begin(), times.end());
        figures.median = times[times.size() / 2];
        figures.slowest = times.back();
        figures.slowestPlain = *std::max_element (plainTimes.begin(), plainTimes.end());
        figures.firstChange = changeTimes.empty() ? 0 : changeTimes.front();
        std::sort (changeTimes.begin(), changeTimes.end());
        figures.slowestChange = changeTimes.empty() ? 0 : changeTimes.back();
        figures.medianChange = changeTimes.empty() ? 0 : changeTimes[changeTimes.size() / 2];

        return figures;
    }

    void print (const juce::String& what, const Figures& f)
    {
        std::printf ("%s\n", what.toRawUTF8());
        std::printf ("  every step                   median %7.3f ms (%.3f of a step)   slowest %7.2f ms (%.3f of a step)\n",
                     f.median, f.median / step, f.slowest, f.slowest / step);
        std::printf ("  steps that draw nothing new                                       slowest %7.2f ms (%.3f of a step)\n",
                     f.slowestPlain, f.slowestPlain / step);
        std::printf ("  steps that redraw the TV after an edit                            slowest %7.2f ms (%.3f of a step)\n",
                     f.slowestRedraw, f.slowestRedraw / step);
        std::printf ("  steps that put the next slide on (%d): median %7.2f ms (%.3f of a step)   slowest %7.2f ms (%.3f of a step)\n",
                     f.changes, f.medianChange, f.medianChange / step, f.slowestChange, f.slowestChange / step);
        std::printf ("  the first of them                                                 %7.2f ms (%.3f of a step)\n",
                     f.firstChange, f.firstChange / step);
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    std::printf ("Timer step, live show of %d slides, TV 1920 x 1080, %d steps (goal: slowest under 0.25 of a step)\n",
                 slideCount, steps);
    const auto one = run (true);
    print ("plain colours", run (false));
    print ("graded, pictures graded ahead", one);

    // Each kind of slide beside the one-photo figure, graded and plain.
    std::printf ("\nslowest step, the first change included, graded and plain (goal: at most 0.25 of a step)\n");
    std::printf ("  %-52s graded %6.2f ms (%.3f)   first change %6.2f ms (%.3f)\n", nameOf (Kind::one),
                 one.slowest, one.slowest / step, one.firstChange, one.firstChange / step);
    for (const auto kind : { Kind::two, Kind::three, Kind::moving })
    {
        const auto gradedRun = run (true, kind, layoutSteps);
        const auto plainRun = run (false, kind, layoutSteps);
        std::printf ("  %-52s graded %6.2f ms (%.3f)   first change %6.2f ms (%.3f)   plain %6.2f ms (%.3f)   first change %6.2f ms (%.3f)\n",
                     nameOf (kind), gradedRun.slowest, gradedRun.slowest / step, gradedRun.firstChange, gradedRun.firstChange / step,
                     plainRun.slowest, plainRun.slowest / step, plainRun.firstChange, plainRun.firstChange / step);
    }

    GM::Fonts::get().release();
    return 0;
}
