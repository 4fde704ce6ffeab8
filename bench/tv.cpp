// The TV output view at 1920 x 1080: what one change of slide costs (drawing
// the slide from a 12-megapixel photo, graded, and preparing the outgoing
// picture), what one paint costs while the picture stands, during a dissolve
// and while a moving picture plays, and what the stage's copy costs. Prints
// milliseconds (medians) and each paint's share of the 33 ms timer step.
//
// A moving picture (ten 800 x 600 frames, upscaled) is painted once a step in
// real time, as the timer paints it: on its first pass, when no frame has been
// graded yet, and once it runs round again. Beside it, the same frames painted
// the way the view used to: graded in the paint and drawn by JUCE's resampler.

#include "BenchSupport.h"
#include "show/Drawing.h"
#include "show/Fonts.h"
#include "show/Grading.h"
#include "show/OutputView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace
{
    using GM::Bench::photo;

    constexpr double step = 33.0;

    double median (const std::function<void()>& work, int rounds)
    {
        std::vector<double> times;

        for (int i = 0; i < rounds; ++i)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            work();
            times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }

        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }

    struct Paced
    {
        double median = 0, slowest = 0;
    };

    /** Calls paint (seconds since the start) once every 33 ms of wall time,
        as the timer step does, for `seconds`; the median and slowest call. */
    Paced paced (double seconds, const std::function<void (double)>& paint)
    {
        std::vector<double> times;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i * step < seconds * 1000; ++i)
        {
            const auto due = start + i * step;
            while (juce::Time::getMillisecondCounterHiRes() < due)
                std::this_thread::sleep_for (std::chrono::microseconds (200));

            const auto before = juce::Time::getMillisecondCounterHiRes();
            paint ((before - start) / 1000.0);
            times.push_back (juce::Time::getMillisecondCounterHiRes() - before);
        }

        std::sort (times.begin(), times.end());
        return { times[times.size() / 2], times.back() };
    }

    std::shared_ptr<GM::Anim> tenFrames (float hue)
    {
        auto anim = std::make_shared<GM::Anim>();
        for (int i = 0; i < 10; ++i)
        {
            anim->frames.push_back (photo (juce::Colour::fromHSV (hue + (float) i / 30, 0.7f, 0.8f, 1), juce::Colours::black, 800, 600));
            anim->ends.push_back (0.1 * (i + 1));
        }
        anim->total = 1.0;
        return anim;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    GM::Show show;
    GM::Slide a, b, moving;
    a.picture = photo (juce::Colours::darkblue, juce::Colours::orange, 4032, 3024);
    b.picture = photo (juce::Colours::darkgreen, juce::Colours::pink, 4032, 3024);

    auto anim = std::make_shared<GM::Anim>();
    for (int i = 0; i < 10; ++i)
    {
        anim->frames.push_back (photo (juce::Colour::fromHSV ((float) i / 10, 0.7f, 0.8f, 1), juce::Colours::black, 800, 600));
        anim->ends.push_back (0.1 * (i + 1));
    }
    anim->total = 1.0;
    moving.picture = anim->frames.front();
    moving.anim = anim;

    GM::Chapter chapter;
    chapter.id = 1;
    chapter.name = "Opening";
    chapter.on = true;
    b.chapter = 1;
    show.chapters = { chapter };
    show.slides = { a, b, moving };
    show.grade.look = "golden";   // a look that changes pixels, so that changes grade
    show.grade.brightness = 10;
    show.logo.anim = GM::stillAnim (photo (juce::Colours::white, juce::Colours::grey, 400, 200));

    GM::OutputView view (show);
    view.setSize (1920, 1080);
    juce::Image screen (juce::Image::ARGB, 1920, 1080, true);

    auto paintAt = [&] (double clock)
    {
        view.paintAt (clock);
        juce::Graphics g (screen);
        view.paint (g);
    };

    // Changes: the first grades the photos once; later ones hit the graded cache.
    view.goTo (0, 0);
    view.goTo (1, 1);
    int next = 0;
    const auto change = median ([&] { view.goTo (next, 10 + next); next = 1 - next; }, 15);
    const auto redraw = median ([&] { view.goTo (view.shownSlide(), -100); }, 15);

    // The same change once the next slide has been drawn ahead, as the
    // controller asks for while the current one stands.
    std::vector<double> aheadTimes;
    for (int i = 0; i < 15; ++i)
    {
        const auto target = 1 - view.shownSlide();
        view.prepare (target);
        while (! view.prepared())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        const auto start = juce::Time::getMillisecondCounterHiRes();
        view.goTo (target, 20 + i);
        aheadTimes.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }
    std::sort (aheadTimes.begin(), aheadTimes.end());
    const auto changeAhead = aheadTimes[aheadTimes.size() / 2];

    view.goTo (0, 100);
    view.goTo (1, 200);
    const auto dissolve = median ([&] { paintAt (200.3); }, 30);
    const auto standing = median ([&] { paintAt (210); }, 30);
    const auto stage = median ([&] { (void) view.composite(); }, 30);

    // Moving pictures, painted in real time: the view's paint, then the old way.
    show.onAir = 2;
    const auto movingPass = [&] (bool oldWay)
    {
        auto fresh = tenFrames (oldWay ? 0.5f : 0.0f);   // nothing graded yet
        show.slides[2].anim = fresh;
        show.slides[2].picture = fresh->frames.front();
        view.goTo (2, 0);

        const auto paintFor = [&] (double t)
        {
            view.paintAt (t);
            juce::Graphics g (screen);

            if (! oldWay)
            {
                view.paint (g);
                return;
            }

            g.fillAll (juce::Colours::black);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            GM::drawPicture (g, show.graded (GM::frameAt (*fresh, t)), screen.getBounds().toFloat(), false);
        };

        const auto first = paced (1.0, paintFor);
        const auto steady = paced (2.0, [&] (double t) { paintFor (1.0 + t); });
        return std::pair { first, steady };
    };

    const auto [firstPass, steadyState] = movingPass (false);
    const auto [oldFirstPass, oldSteadyState] = movingPass (true);

    std::printf ("TV output view, 1920 x 1080, medians\n");
    std::printf ("  change of slide (12 MP photo, graded, cached)   %7.2f ms\n", change);
    std::printf ("  the same change, drawn ahead in the background  %7.2f ms\n", changeAhead);
    std::printf ("  redraw of the slide on air, picture unchanged   %7.2f ms\n", redraw);
    std::printf ("  paint during a dissolve, title and logo         %7.2f ms  (%.2f of a step)\n", dissolve, dissolve / step);
    std::printf ("  paint of the standing picture, title and logo   %7.2f ms  (%.2f of a step)\n", standing, standing / step);
    std::printf ("  stage copy, 520 x 292                           %7.2f ms\n", stage);
    std::printf ("Moving picture, 800 x 600 frames on the 1920 x 1080 TV, one paint a step in real time\n");
    std::printf ("                                 median               slowest      (goal: under 0.25 of a step)\n");
    const auto row = [] (const char* what, Paced p)
    {
        std::printf ("  %-30s %6.2f ms (%.2f)   %6.2f ms (%.2f)\n", what, p.median, p.median / step, p.slowest, p.slowest / step);
    };
    row ("first pass", firstPass);
    row ("steady state", steadyState);
    row ("first pass, graded in paint", oldFirstPass);
    row ("steady, JUCE's resampler", oldSteadyState);

    GM::Fonts::get().release();
    return 0;
}
