/*
 * Answers the questions of a running show from the values passed in, keeping no state and changing
 * nothing in the show. The slide functions work on plain indexes, with -1 for no slide, and check
 * them against the slide count before use. timeIsUp builds on videoLoops and previewVideoVolume on
 * tvVideoVolume, so a change to either helper changes both answers.
 */
#include "app/LiveRules.h"

#include <cmath>

namespace GM
{
    int nextSlide (int onAir, int count, bool loop)
    {
        if (count <= 0)
            return -1;

        // An index below -1 counts as -1, so a show with nothing on air begins at slide 0.
        const auto target = std::max (onAir, -1) + 1;

        if (target < count)
            return target;

        return loop ? 0 : -1;
    }

    int backSlide (int onAir, int count, bool loop)
    {
        if (count <= 0)
            return -1;

        // An index past the end is pulled in first: 9 with 4 slides gives 3, the last one.
        if (onAir > 0)
            return std::min (onAir, count) - 1;

        return loop ? count - 1 : 0;
    }

    int previewedSlide (const Show& show)
    {
        const auto selectedIsSlide = show.selected >= 0 && show.selected < (int) show.slides.size();
        return show.previewMode && selectedIsSlide ? show.selected : show.onAir;
    }

    bool stageNeedsPlayer (const Show& show, int i)
    {
        const auto isVideo = i >= 0 && i < (int) show.slides.size() && show.slides[(size_t) i].video;
        return isVideo && ! (show.live && i == show.onAir);
    }

    bool videoLoops (const Slide& slide)
    {
        // With a video of 10 s, a slide of 10.5 s still plays it once and one of 10.6 s loops it.
        return slide.seconds > slide.videoLength + 0.5;
    }

    float tvVideoVolume (const Slide& slide)
    {
        return slide.videoSound ? slide.videoVolume : 0.0f;
    }

    float previewVideoVolume (const Show& show, const Slide& slide)
    {
        return show.live ? 0.0f : tvVideoVolume (slide);
    }

    bool timeIsUp (const Slide& slide, const AdvanceState& state)
    {
        if (slide.video && state.hasPlayer)
        {
            if (state.waiting)
                return false;

            if (videoLoops (slide))
                return state.elapsed >= slide.seconds + state.transitionSeconds;

            // A known length bounds the wait, so a player that stalls for good
            // never holds a show that runs by itself.
            const auto overrun = slide.videoLength > 0
                                 && state.elapsed >= slide.videoLength + state.transitionSeconds + videoOverrunGrace;
            // Without a reported end, a 10 s video with a 1 s transition moves on at 14 s.
            return state.ended || overrun;
        }

        return state.elapsed >= slide.seconds;
    }

    ScreenInfo screenRow (const Platform::Screen& screen)
    {
        ScreenInfo info;
        info.name = screen.name.isNotEmpty() ? screen.name : juce::String ("Screen");
        info.bounds = screen.bounds;
        // A width of 1280 at a scale of 1.5 gives 1920 pixels.
        info.width = (int) std::lround (screen.bounds.getWidth() * screen.scale);
        info.height = (int) std::lround (screen.bounds.getHeight() * screen.scale);
        info.isMain = screen.isMain;
        return info;
    }

    int chooseTvScreen (int current, const std::vector<ScreenInfo>& screens)
    {
        const auto count = (int) screens.size();

        if (current >= 0 && current < count)
            return current;

        for (int i = 0; i < count; ++i)
            if (! screens[(size_t) i].isMain)
                return i;

        return 0;
    }
}
