// How long one 1920 x 1080 TV picture takes to draw in the middle of a
// dissolve, or held with a built-in title, with the logo over it, from
// pictures that are already rendered and graded. Prints milliseconds per
// picture and the share of the controller's 33 ms timer step (the goal is at
// most 0.25), and beside each line when the TV pays it: every step of a
// change, every step while a title stands (the title then is a layer drawn
// once), only while a title comes in, or never (a line kept to show what the
// layer saves).

#include "show/Fonts.h"
#include "show/Logo.h"
#include "show/TextLookDrawing.h"
#include "show/Transitions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <vector>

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

    /** What one paint of the TV draws. */
    struct Scene
    {
        const char* name;
        const char* paid;       // when the TV draws this
        bool transition;        // a dissolve half way, else the held slide
        juce::String style;     // a built-in title over it, or none
        juce::String anim;
        double titleTime;
        bool settledLayer;      // the title as the TV keeps it once it stands: a layer drawn once
    };

    double timeOf (const Scene& scene, const juce::Image& from, const juce::Image& to, const GM::Logo& lg, int rounds)
    {
        juce::Image out (juce::Image::ARGB, width, height, true);
        GM::TextLook look;
        look.style = scene.style;
        look.anim = scene.anim;
        const juce::Rectangle<float> area (0, 0, (float) width, (float) height);
        const juce::String l1 ("Summer Tour 2026"), l2 ("Live at the Riverside");

        // A held slide is drawn opaque (RGB), covering the screen, as the TV holds it.
        const auto slide = to.convertedToFormat (juce::Image::RGB);

        juce::Image layer;
        juce::Point<int> layerAt;
        if (scene.settledLayer)
        {
            const auto bounds = GM::textLookBounds (look, l1, l2, area, 5);
            layer = juce::Image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
            layerAt = bounds.getPosition();
            juce::Graphics lg (layer);
            lg.setOrigin (-layerAt);
            GM::drawTextLook (lg, look, l1, l2, scene.titleTime, area, 5);
        }

        auto once = [&]
        {
            juce::Graphics g (out);

            if (scene.transition)
            {
                GM::drawTransition (g, from, to, "dissolve", 0.5f, area);
            }
            else
            {
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.drawImage (slide, area, juce::RectanglePlacement::stretchToFit);
            }

            if (layer.isValid())
                g.drawImageAt (layer, layerAt.x, layerAt.y);
            else if (scene.style.isNotEmpty())
                GM::drawTextLook (g, look, l1, l2, scene.titleTime, area, 5);

            GM::drawLogoWith (g, lg, area, 0.5);
        };

        for (int i = 0; i < 5; ++i)   // warm the glyph and typeface caches
            once();

        // The median of single pictures, so that other work on the machine
        // shows less in the figure.
        std::vector<double> times;

        for (int i = 0; i < rounds; ++i)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            once();
            times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }

        std::nth_element (times.begin(), times.begin() + rounds / 2, times.end());
        return times[(size_t) rounds / 2];
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    const auto from = picture (juce::Colour (0xff203040), juce::Colour (0xffd08040));
    const auto to = picture (juce::Colour (0xff402030), juce::Colour (0xff40a0d0));
    const auto lg = logo();

    // The TV draws no live title during a change: the outgoing title is part of
    // the outgoing picture, and the new one starts when the change is over.
    const Scene scenes[] {
        { "dissolve half way + logo", "every step of a change", true, {}, {}, 0, false },
        { "held slide + settled title layer + logo", "every step while a title stands", false, "title", "none", 10, true },
        { "held slide + fading title + logo", "while the title comes in", false, "title", "fade", 0.3, false },
        { "held slide + popping lower third + logo", "while the title comes in", false, "lower", "pop", 0.3, false },
        { "held slide + title drawn whole + logo", "never: it draws the settled layer", false, "title", "none", 10, false },
        { "dissolve + live title + logo", "never: no title during a change", true, "title", "none", 10, false },
        { "dissolve + live fading title + logo", "never: no title during a change", true, "title", "fade", 0.3, false },
    };

    std::printf ("one %d x %d TV picture, one core, pictures already graded (median of 81)\n", width, height);
    std::printf ("  %-42s %10s   %-32s %s\n", "picture", "time", "share of the 33 ms step", "the TV pays it");

    for (const auto& scene : scenes)
    {
        const auto ms = timeOf (scene, from, to, lg, 81);
        std::printf ("  %-42s %7.2f ms   %.3f (goal <= 0.25)%-13s %s\n", scene.name, ms, ms / step, "", scene.paid);
    }

    GM::Fonts::get().release();
    return 0;
}
