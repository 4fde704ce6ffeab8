// How long one 1920 x 1080 TV picture takes to draw in the middle of a
// dissolve, with a built-in title and the logo over it, from pictures that
// are already rendered and graded. Prints milliseconds per picture and the
// share of the controller's 33 ms timer step (the goal is at most 0.25).

#include "show/Fonts.h"
#include "show/Logo.h"
#include "show/Titles.h"
#include "show/Transitions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
    constexpr int width = 1920, height = 1080;
    constexpr double step = 33.0;

    juce::Image picture (juce::Colour a, juce::Colour b)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.setGradientFill ({ a, 0, 0, b, (float) width, (float) height, false });
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.4f));
        g.fillEllipse (600, 200, 700, 700);
        return image;
    }

    GM::Logo logo()
    {
        juce::Image frame (juce::Image::ARGB, 400, 200, true);
        juce::Graphics g (frame);
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (0, 0, 400, 200, 40);
        GM::Logo l;
        l.anim = GM::stillAnim (frame);
        l.opacity = 0.8f;
        return l;
    }

    struct Scene
    {
        const char* name;
        juce::String style, anim;
        double titleTime;
        bool transition, title, logo;
    };

    double timeOf (const Scene& scene, const juce::Image& from, const juce::Image& to, const GM::Logo& lg, int rounds)
    {
        juce::Image out (juce::Image::ARGB, width, height, true);
        GM::TextLook look;
        look.style = scene.style;
        look.anim = scene.anim;
        const juce::Rectangle<float> area (0, 0, (float) width, (float) height);

        auto once = [&]
        {
            juce::Graphics g (out);

            if (scene.transition)
                GM::drawTransition (g, from, to, "dissolve", 0.5f, area);

            if (scene.title)
                GM::drawTextLook (g, look, "Summer Tour 2026", "Live at the Riverside", scene.titleTime, area, 5);

            if (scene.logo)
                GM::drawLogoWith (g, lg, area, 0.5);
        };

        for (int i = 0; i < 5; ++i)   // warm the glyph and typeface caches
            once();

        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < rounds; ++i)
            once();

        return (juce::Time::getMillisecondCounterHiRes() - start) / rounds;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    const auto from = picture (juce::Colour (0xff203040), juce::Colour (0xffd08040));
    const auto to = picture (juce::Colour (0xff402030), juce::Colour (0xff40a0d0));
    const auto lg = logo();

    const Scene scenes[] {
        { "dissolve alone", "title", "none", 10, true, false, false },
        { "dissolve + title + logo", "title", "none", 10, true, true, true },
        { "dissolve + fading title + logo", "title", "fade", 0.3, true, true, true },
        { "dissolve + popping lower third + logo", "lower", "pop", 0.3, true, true, true },
        { "dissolve + cinema title + logo", "cinema", "slide", 0.3, true, true, true },
    };

    std::printf ("one %d x %d TV picture, one core, pictures already graded\n", width, height);
    double worst = 0;

    for (const auto& scene : scenes)
    {
        const auto ms = timeOf (scene, from, to, lg, 60);
        worst = std::max (worst, ms);
        std::printf ("  %-40s %7.2f ms   %.3f of the %.0f ms step\n", scene.name, ms, ms / step, step);
    }

    std::printf ("worst: %.2f ms per picture, ratio %.3f of the %.0f ms step (goal <= 0.25): %s\n",
                 worst, worst / step, step, worst / step <= 0.25 ? "met" : "NOT MET");

    GM::Fonts::get().release();
    return 0;
}
