/*
 * Derives plain values from a slide, the show or typed text and changes none of them.
 */
#include "ui/side/TabRules.h"

#include <cmath>

namespace GM
{
    double timeMaximum (const Slide& slide)
    {
        constexpr double pictureMaximum = 30;

        // A length that is not a number (a damaged probe) offers the picture range.
        if (! slide.video || ! std::isfinite (slide.videoLength))
            return pictureMaximum;

        // A video of 20.5 s gives 41; one of 10 s gives 20 and so stays at 30.
        return std::max (pictureMaximum, std::ceil (2 * slide.videoLength));
    }

    int nextSlideAfter (const Show& show)
    {
        const int n = (int) show.slides.size();
        const int a = show.onAir;

        if (a < 0 || a >= n)
            return -1;

        if (a + 1 < n)
            return a + 1;

        return show.loopShow ? 0 : -1;
    }

    juce::StringArray pointsFromText (const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (text);

        juce::StringArray points;

        // Trimming only decides whether a line is blank; a kept line retains its own spaces.
        for (const auto& line : lines)
            if (line.trim().isNotEmpty())
                points.add (line);

        return points;
    }
}
