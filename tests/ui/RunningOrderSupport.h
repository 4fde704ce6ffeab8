#pragma once

#include "show/Show.h"

#include <utility>
#include <vector>

namespace GM::Test
{
    /** A picture with a left-to-right change of colour, so that a thumbnail shows
        which way it faces and whether it was graded. */
    inline juce::Image gradientPicture (juce::Colour left, juce::Colour right, int w = 640, int h = 360)
    {
        juce::Image image (juce::Image::RGB, w, h, true);
        juce::Graphics g (image);
        g.setGradientFill ({ left, 0, 0, right, (float) w, 0, false });
        g.fillAll();
        return image;
    }

    /** Fills the show: `loose` slides without a chapter first, then for each
        (chapter id, slide count) a chapter named "Chapter <id>" with that many
        slides. Slides are named "Slide <n>", n counting from 1; none has a picture. */
    inline void buildShow (GM::Show& show, int loose, const std::vector<std::pair<int, int>>& chapters)
    {
        show.slides.clear();
        show.chapters.clear();

        auto addSlide = [&show] (int chapter)
        {
            GM::Slide slide;
            slide.name = "Slide " + juce::String ((int) show.slides.size() + 1);
            slide.chapter = chapter;
            show.slides.push_back (slide);
        };

        for (int i = 0; i < loose; ++i)
            addSlide (-1);

        for (const auto& [id, count] : chapters)
        {
            GM::Chapter chapter;
            chapter.id = id;
            chapter.name = "Chapter " + juce::String (id);
            show.chapters.push_back (chapter);
            show.nextChapterId = std::max (show.nextChapterId, id + 1);

            for (int i = 0; i < count; ++i)
                addSlide (id);
        }
    }
}
