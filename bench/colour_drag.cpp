// A drag of the SATURATION slider on the COLOUR tab of a 200-slide show: the
// time of one step on the message thread, from the slider's value to the
// repainted control window (the grade written, the change message's refresh
// of every view, the side panel's 16 look cards regraded, the running order's
// rows in view regraded as they are painted, the stage's picture and next card,
// and the window painted). Beside it, the same step done
// the plain way: the 16 cards graded from the slide's 320-wide copy and every
// running-order thumbnail drawn again from its graded 1280-wide proxy.
// Milliseconds, medians.

#include "../tests/AppCoreProbe.h"
#include "show/Fonts.h"
#include "show/Grading.h"
#include "show/Looks.h"
#include "show/LutBank.h"
#include "show/SlideDrawing.h"
#include "ui/control/ControlWindow.h"
#include "ui/side/ColourRules.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
    constexpr int slideCount = 200;
    constexpr int steps = 40;
    constexpr double frame = 16.0;

    juce::Image photo (int k)
    {
        const auto a = juce::Colour::fromHSV ((float) (k % 17) / 17.0f, 0.7f, 0.9f, 1.0f);
        const auto b = juce::Colour::fromHSV ((float) ((k + 7) % 17) / 17.0f, 0.8f, 0.3f, 1.0f);
        juce::Image image (juce::Image::RGB, 1920, 1080, true);
        juce::Graphics g (image);
        g.setGradientFill ({ a, 0, 0, b, 1920, 1080, false });
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.fillEllipse ((float) (k % 9) * 150, 240, 600, 600);
        return image;
    }

    double median (std::vector<double> times)
    {
        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }

    double now() { return juce::Time::getMillisecondCounterHiRes(); }

    /** A frame of the message loop between two steps, as a real drag has: the
        pictures graded on helper threads land then (and are painted by the
        next step), outside the time of a step. */
    void betweenSteps() { juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) frame); }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();
    GM::LutBank::get().load();

    GM::Test::AppCoreProbe core (false);
    auto& show = core.show;
    for (int i = 0; i < slideCount; ++i)
    {
        GM::Slide slide;
        slide.name = "IMG_" + juce::String (1000 + i);
        slide.picture = photo (i);
        slide.thumb = slide.picture.rescaled (320, 180, juce::Graphics::mediumResamplingQuality);
        show.slides.push_back (slide);
    }
    show.onAir = 0;
    show.selected = 0;
    show.grade.look = "golden";

    GM::ControlWindow window (show, core);
    core.controlWindow = &window;
    window.side.setTab ("colour");
    window.changeListenerCallback (nullptr);
    juce::Image canvas (juce::Image::ARGB, 1680, 1050, true);
    { juce::Graphics g (canvas); window.paintEntireComponent (g, true); }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    // Ours: the slider's step, the refresh that its change message brings, the paint.
    std::vector<double> ours;
    for (int k = 0; k < steps; ++k)
    {
        const double start = now();
        window.side.saturationSlider().onChange (-50 + 2 * k);
        window.changeListenerCallback (nullptr);
        juce::Graphics g (canvas);
        window.paintEntireComponent (g, true);
        ours.push_back (now() - start);
        betweenSteps();
    }

    // Where one step goes, view by view.
    {
        std::vector<double> side, list, stage, paint, top;
        for (int k = 0; k < 6; ++k)
        {
            show.grade.saturation = (float) (10 + k);
            double t = now(); window.side.refresh(); side.push_back (now() - t);
            t = now(); window.pictureList.refresh(); list.push_back (now() - t);
            t = now(); window.stage.refresh(); stage.push_back (now() - t);
            t = now(); window.topBar.refresh(); window.musicBar.refresh(); top.push_back (now() - t);
            t = now(); { juce::Graphics g (canvas); window.paintEntireComponent (g, true); } paint.push_back (now() - t);
            betweenSteps();
        }
        std::printf ("  parts of one step: side panel %.2f, running order %.2f, stage %.2f, bars %.2f, paint %.2f ms\n",
                     median (side), median (list), median (stage), median (top), median (paint));
    }

    // Plain: the cards from the 320-wide copy, the thumbnails from the graded proxies.
    std::vector<double> plain;
    std::vector<juce::Image> cards, thumbs;
    for (int k = 0; k < steps / 4; ++k)
    {
        show.grade.saturation = (float) (-50 + 2 * k);
        const double start = now();
        cards.clear();
        for (const auto& look : GM::looks())
            cards.push_back (GM::gradeImage (show.slides[0].thumb, GM::lookCardGrade (show.grade, look.id)));
        thumbs.clear();
        for (int i = 0; i < slideCount; ++i)
        {
            juce::Image thumb (juce::Image::ARGB, 256, 144, true);
            juce::Graphics g (thumb);
            GM::drawSlide (g, show, i, thumb.getBounds().toFloat(), false, true, 0);
            thumbs.push_back (thumb);
        }
        plain.push_back (now() - start);
    }

    core.controlWindow = nullptr;

    std::printf ("SATURATION drag on the COLOUR tab, %d slides of 1920 x 1080, look \"golden\", %d steps\n", slideCount, steps);
    std::printf ("                                              ours      plain\n");
    std::printf ("  one step on the message thread        %9.2f  %9.2f ms  (goal under %.0f ms)\n",
                 median (ours), median (plain), frame);
    std::printf ("  slowest step                          %9.2f  %9.2f ms\n",
                 *std::max_element (ours.begin(), ours.end()), *std::max_element (plain.begin(), plain.end()));

    GM::Fonts::get().release();
    return 0;
}
