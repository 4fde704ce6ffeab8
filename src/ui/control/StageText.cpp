/*
 * Works out from the show which slide the stage displays and the texts that describe it, without
 * changing anything. stageShown() picks the slide, and the status, counter and video functions
 * build on it. stageNextSlide() counts from the slide on air instead, so selecting a slide for
 * preview does not alter what comes next.
 */
#include "ui/control/StageText.h"

#include "show/Tables.h"
#include "ui/widgets/TimeText.h"

namespace GM
{
    bool validSlide (const Show& show, int index)
    {
        return index >= 0 && index < (int) show.slides.size();
    }

    int stageShown (const Show& show)
    {
        return show.previewMode && validSlide (show, show.selected) ? show.selected : show.onAir;
    }

    bool stageOnAirView (const Show& show)
    {
        if (! show.previewMode || ! validSlide (show, show.selected))
            return true;

        return show.selected == show.onAir;
    }

    bool stageVideoShown (const Show& show)
    {
        const int s = stageShown (show);
        // A video on air while live belongs to the TV. The same slide counts as a stage video as
        // long as the show is not live.
        return validSlide (show, s) && show.slides[(size_t) s].video && ! (show.live && s == show.onAir);
    }

    juce::String stageStatusLine (const Show& show)
    {
        if (! show.previewMode)
            return show.live ? "ON THE TV NOW" : "READY - NOT ON THE TV YET";

        juce::String line = "PREVIEW - SLIDE " + juce::String (stageShown (show) + 1);

        if (show.live)
            line << (stageOnAirView (show) ? "  -  ON THE TV NOW" : "  -  RETURN PUTS IT ON THE TV");

        return line;
    }

    juce::String stageCounterLine (const Show& show, double tvVideoPos, double previewVideoPos)
    {
        const int s = stageShown (show);

        if (! validSlide (show, s))
            return {};

        const auto& slide = show.slides[(size_t) s];
        juce::String line;
        line << (s + 1) << " / " << (int) show.slides.size();

        if (stageOnAirView (show))
        {
            // A position below zero is written as zero.
            if (slide.video && show.live && s == show.onAir)
                line << "     VIDEO " << fmtTime (std::max (tvVideoPos, 0.0)) << " / " << fmtTime (slide.videoLength);

            // A pause hides the countdown, and a video has none. A slide of 8 s with 5.5 s elapsed
            // reads "NEXT IN 2.5 s"; past its time it stays at 0.0.
            if (! show.autoPlay)
                line << "     PAUSED";
            else if (! slide.video)
                line << "     NEXT IN " << juce::String (std::max (slide.seconds - show.slideElapsed, 0.0), 1) << " s";
        }

        // Never joins the TV's video part above: that one needs the shown slide to be live on air,
        // this one needs the opposite.
        if (stageVideoShown (show))
            line << "     VIDEO " << fmtTime (previewVideoPos) << " / " << fmtTime (slide.videoLength) << "  -  PREVIEW ONLY";

        return line;
    }

    int stageNextSlide (const Show& show)
    {
        if (show.slides.empty())
            return -1;

        int k = show.onAir + 1;

        // With five slides and the last on air, k is 5: it becomes 0 when the show loops, else -1.
        if (k >= (int) show.slides.size())
            k = show.loopShow ? 0 : -1;

        return validSlide (show, k) ? k : -1;
    }

    juce::String stageNextDetails (const Show& show, int next)
    {
        if (! validSlide (show, next))
            return {};

        // Stays empty when no transition has the show's id.
        juce::String transition;
        for (const auto& t : transitions())
            if (t.id == show.transition)
                transition = t.label;

        const auto& slide = show.slides[(size_t) next];

        if (slide.video)
            return "VIDEO " + fmtTime (slide.videoLength) + "   |   " + transition;

        const auto& layouts = templates();
        // A slide with an unknown layout id gets the first layout's label.
        juce::String layout = layouts.empty() ? juce::String() : layouts.front().label;
        for (const auto& t : layouts)
            if (t.id == slide.layout)
                layout = t.label;

        return layout + "   |   " + juce::String (slide.seconds, 1) + " s ON SCREEN" + "   |   " + transition;
    }
}
