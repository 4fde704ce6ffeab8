// One step of the controller's 33 ms timer with a live show of 500 slides on a
// 1920 x 1080 TV: the show advances by itself (a slide every 2 s), the TV
// animates its dissolves, an edit asks for a redraw now and then, and the
// stage gets its copy of the TV. The clock is the controller's seam, moved on
// by 0.033 s a step, so every step sees the same show time whatever the
// machine; what is measured is the wall time each step takes. Steps come 33 ms
// apart in wall time, as the real timer's do, so that work the program does
// in the background between steps (drawing the next slide ahead, grading) has
// the time it has in a show, and the TV is painted between steps, untimed, as
// the message loop paints it. Painting is the message loop's work, measured in
// bench_tv, not the step's.
//
// Prints the median and the slowest step, each as a share of the 33 ms step
// (goal: the slowest under a quarter), for a plain show and for a graded one
// whose pictures were graded ahead, as the pre-grading job does.

#include "app/AppCore.h"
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
    constexpr double step = 33.0;
    constexpr int slideCount = 500;
    constexpr int pictureCount = 12;
    constexpr int steps = 1500;   // 49.5 s of show time, about 25 changes of slide

    juce::Image photo (juce::Colour a, juce::Colour b, int w, int h)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::Graphics g (image);
        g.setGradientFill ({ a, 0, 0, b, (float) w, (float) h, false });
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.fillEllipse ((float) w / 4, (float) h / 4, (float) w / 2, (float) h / 2);
        return image;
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

    Figures run (bool graded)
    {
        GM::AppCore core { false };
        double now = 1000;
        core.setClock ([&now] { return now; });

        std::vector<juce::Image> pictures;

        for (int i = 0; i < pictureCount; ++i)
            pictures.push_back (photo (juce::Colour::fromHSV ((float) i / pictureCount, 0.7f, 0.8f, 1),
                                       juce::Colours::black, 1920, 1080));

        GM::Chapter chapter;
        chapter.id = 1;
        chapter.name = "Opening";
        chapter.on = true;
        core.show.chapters = { chapter };

        for (int i = 0; i < slideCount; ++i)
        {
            GM::Slide slide;
            slide.name = "Slide " + juce::String (i);
            slide.picture = pictures[(size_t) (i % pictureCount)];
            slide.seconds = 2;
            slide.chapter = i < 50 ? 1 : -1;
            core.show.slides.push_back (slide);
        }

        core.show.normalize();

        if (graded)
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
            core.tvWindow()->output.clock = now + t;
            core.tvWindow()->output.paint (g);
        }

        juce::Image screen (juce::Image::ARGB, 1920, 1080, true);
        std::vector<double> times, changeTimes, plainTimes;
        Figures figures;

        const auto begin = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < steps; ++i)
        {
            now += 0.033;

            while (juce::Time::getMillisecondCounterHiRes() < begin + i * step)
                std::this_thread::sleep_for (std::chrono::microseconds (200));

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

    void print (const char* what, const Figures& f)
    {
        std::printf ("%s\n", what);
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
    print ("plain colours", run (false));
    print ("graded, pictures graded ahead", run (true));

    GM::Fonts::get().release();
    return 0;
}
