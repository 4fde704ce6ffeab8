#pragma once

#include "show/Show.h"

namespace GM::Test
{
    /** The show the context menu tests build on: five slides named s0..s4,
        0 loose, 1 and 2 in chapter 7 (all titles), 3 in chapter 8 (by
        picture), 4 a loose video; slide 0 selected and on air. */
    inline void menuScene (GM::Show& show)
    {
        show.slides.resize (5);
        for (int i = 0; i < 5; ++i)
            show.slides[(size_t) i].name = "s" + juce::String (i);
        show.slides[1].chapter = show.slides[2].chapter = 7;     // all titles
        show.slides[3].chapter = 8;                             // by picture
        show.slides[4].video = true;
        GM::Chapter seven;
        seven.id = 7;
        seven.on = true;
        GM::Chapter eight;
        eight.id = 8;
        eight.byPicture = true;
        show.chapters = { seven, eight };
        show.selected = 0;
        show.onAir = 0;
    }
}
