#pragma once

#include "show/Show.h"
#include "ui/side/Side.h"

#include "TestSupport.h"

#include <juce_events/juce_events.h>

// Helpers for the side panel's tabs and pages.

namespace GM::Test
{
    /** A picture that shows grading: a ramp from one colour to another. */
    inline juce::Image rampPicture (juce::Colour from, juce::Colour to, int w = 640, int h = 360)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (from, 0, 0, to, (float) w, (float) h, false));
        g.fillAll();
        return image;
    }

    /** Writes a render under /tmp/renders/pages for looking at; nothing is checked. */
    inline void saveRender (const juce::Image& image, const juce::String& name)
    {
        const juce::File folder ("/tmp/renders/pages");
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** A show of n photo slides, each with its own ramp. */
    inline void addSlides (Show& show, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Slide slide;
            slide.name = "Slide " + juce::String (i + 1);
            slide.picture = rampPicture (juce::Colour::fromHSV ((float) i / (float) std::max (n, 1), 0.7f, 0.9f, 1.0f),
                                         juce::Colours::white);
            show.slides.push_back (slide);
        }
    }
}
