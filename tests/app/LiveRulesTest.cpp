/*
 * Feeds tables of cases to the functions that decide a running show: the next or previous slide,
 * whether a slide's time is up, a screen's size in pixels, the TV's screen and what the stage
 * previews. Each row builds its own input, so rows can be added or reordered freely. The on-air
 * index, the selection and the screen choice may be out of range, and the tables fix what happens
 * then.
 */
#include "app/LiveRules.h"

#include <gtest/gtest.h>

// The rules of a running show: stepping, the end of a slide's time and the
// choice of the TV's screen.

namespace
{
    struct StepCase
    {
        int onAir, count;
        bool loop;
        int next, back;     // -1: no target
    };

    TEST (LiveRules, NextAndBackWithTheLoopOnAndOffAtBothEnds)
    {
        // An index past the end acts as if it stood at the end: from 7 of 5, back gives 4 and not
        // 6, and next wraps to 0 or finds no target. An empty show gives -1 both ways, so a caller
        // has to check for it before indexing.
        const StepCase cases[] = {
            // in the middle
            { 2, 5, true, 3, 1 },
            { 2, 5, false, 3, 1 },
            // at the last slide
            { 4, 5, true, 0, 3 },
            { 4, 5, false, -1, 3 },
            // at the first slide: back wraps with the loop, else puts slide 0 on again
            { 0, 5, true, 1, 4 },
            { 0, 5, false, 1, 0 },
            // one slide
            { 0, 1, true, 0, 0 },
            { 0, 1, false, -1, 0 },
            // an empty show
            { 0, 0, true, -1, -1 },
            { 0, 0, false, -1, -1 },
            // an on-air index past the end (a show that shrank)
            { 7, 5, true, 0, 4 },
            { 7, 5, false, -1, 4 },
        };

        for (const auto& c : cases)
        {
            // Two checks share each row, so the trace names the row for whichever of them fails.
            SCOPED_TRACE (testing::Message() << "on air " << c.onAir << " of " << c.count << (c.loop ? " loop" : " no loop"));
            EXPECT_EQ (GM::nextSlide (c.onAir, c.count, c.loop), c.next);
            EXPECT_EQ (GM::backSlide (c.onAir, c.count, c.loop), c.back);
        }
    }

    struct AdvanceCase
    {
        const char* what;
        bool video;
        // A video length of 0 means it is unknown, which leaves no time limit to fall back on.
        double videoLength, seconds;
        GM::AdvanceState state;
        bool up;
    };

    // A video set to run over half a second longer than its length loops and is timed by its
    // seconds plus the transition: 5 + 0.6 = 5.6. Otherwise its end decides, with a limit in case
    // the end never comes: 4 + 0.6 + about 3 of grace falls between 7.59 and 7.61. A waiting video
    // is held whatever the other values say.
    TEST (LiveRules, WhenASlidesTimeIsUp)
    {
        using S = GM::AdvanceState;
        // elapsed, transition, player, waiting, ended
        const AdvanceCase cases[] = {
            { "picture before its time", false, 0, 10, S { 9.99, 0.6, false, false, false }, false },
            { "picture at its time", false, 0, 10, S { 10.0, 0.6, false, false, false }, true },
            { "a picture ignores a stale player", false, 0, 10, S { 3, 0.6, true, false, true }, false },
            { "video that did not open, by its seconds", true, 4, 5, S { 5, 0.6, false, false, false }, true },
            { "video that did not open, before", true, 4, 5, S { 4.9, 0.6, false, false, false }, false },
            { "looping video (5 > 4.5) not before seconds + transition", true, 4, 5, S { 5.59, 0.6, true, false, true }, false },
            { "looping video at seconds + transition", true, 4, 5, S { 5.6, 0.6, true, false, false }, true },
            { "4.4 s on a 4 s video: waits for the end", true, 4, 4.4, S { 7.59, 0.6, true, false, false }, false },
            { "4.4 s on a 4 s video that never ends: moves on after length, transition and grace",
              true, 4, 4.4, S { 7.61, 0.6, true, false, false }, true },
            { "a stalled video 20 s into a 4 s video moves on", true, 4, 4.4, S { 20, 0.6, true, false, false }, true },
            { "a video of unknown length waits for its end", true, 0, 0.3, S { 100, 0.6, true, false, false }, false },
            { "4.4 s on a 4 s video: moves on at the end", true, 4, 4.4, S { 1, 0.6, true, false, true }, true },
            { "exactly half a second more does not loop", true, 9.4, 9.9, S { 12, 0.6, true, false, false }, false },
            { "a waiting video never moves on", true, 4, 5, S { 100, 0.6, true, true, true }, false },
            { "a waiting short video neither", true, 4, 4.4, S { 100, 0.6, true, true, true }, false },
        };

        for (const auto& c : cases)
        {
            GM::Slide slide;
            slide.video = c.video;
            slide.videoLength = c.videoLength;
            slide.seconds = c.seconds;
            EXPECT_EQ (GM::timeIsUp (slide, c.state), c.up) << c.what;
        }

        // The border itself does not loop: 9.4 + 0.5 = 9.9 stays a single run, while 10 is past
        // it.
        GM::Slide looping;
        looping.video = true;
        looping.videoLength = 9.4;
        looping.seconds = 10;
        EXPECT_TRUE (GM::videoLoops (looping));
        looping.seconds = 9.9;
        EXPECT_FALSE (GM::videoLoops (looping));
    }

    TEST (LiveRules, AScreenRowTakesItsPixelsFromBoundsAndScale)
    {
        struct Case
        {
            GM::Platform::Screen screen;
            const char* name;
            int width, height;
        };

        // Pixels are each side times the scale, rounded to the nearest: 101 x 1.25 = 126.25 gives
        // 126 and 99 x 1.25 = 123.75 gives 124. An empty name is replaced by a general one.
        const Case cases[] = {
            { { "LAPTOP", { 0, 0, 1920, 1080 }, 1.0, true }, "LAPTOP", 1920, 1080 },
            { { "Retina", { 0, 0, 1440, 900 }, 2.0, true }, "Retina", 2880, 1800 },
            { { "", { 1440, -200, 1280, 720 }, 1.5, false }, "Screen", 1920, 1080 },
            // halves round away from zero: 3 x 1.5 = 4.5 -> 5, 5 x 1.5 = 7.5 -> 8
            { { "odd", { 0, 0, 3, 5 }, 1.5, false }, "odd", 5, 8 },
            { { "thin", { 0, 0, 101, 99 }, 1.25, false }, "thin", 126, 124 },
        };

        for (const auto& c : cases)
        {
            const auto row = GM::screenRow (c.screen);
            SCOPED_TRACE (c.name);
            EXPECT_EQ (row.name, c.name);
            EXPECT_EQ (row.width, c.width);
            EXPECT_EQ (row.height, c.height);
            // The bounds are passed on unscaled; only the width and height are in pixels.
            EXPECT_EQ (row.bounds, c.screen.bounds);
            EXPECT_EQ (row.isMain, c.screen.isMain);
        }
    }

    TEST (LiveRules, TheTvTakesAValidChoiceElseTheFirstScreenThatIsNotTheMainOne)
    {
        // Builds one row per flag and leaves the other fields at their defaults, since the choice
        // is tested on the main flag alone.
        auto screens = [] (std::initializer_list<bool> mains)
        {
            std::vector<GM::ScreenInfo> rows;

            for (auto isMain : mains)
            {
                GM::ScreenInfo row;
                row.isMain = isMain;
                rows.push_back (row);
            }

            return rows;
        };

        struct Case
        {
            const char* what;
            int current;
            std::vector<GM::ScreenInfo> rows;
            int chosen;
        };

        // An index inside the list is kept, even for the main screen. With no other screen to take
        // the answer is 0, also for an empty list, so the result does not prove that a row exists.
        const Case cases[] = {
            { "new show, two screens", 1, screens ({ true, false }), 1 },
            { "new show, one screen", 1, screens ({ true }), 0 },
            { "valid choice of the main screen stays", 0, screens ({ true, false }), 0 },
            { "negative", -1, screens ({ true, false }), 1 },
            { "past the end, TV third", 5, screens ({ true, true, false }), 2 },
            { "main screen listed second", 3, screens ({ false, true }), 0 },
            { "no screens at all", 1, screens ({}), 0 },
            { "no screen is the main one", 9, screens ({ false, false }), 0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::chooseTvScreen (c.current, c.rows), c.chosen) << c.what;
    }

    // The selection counts only in preview mode and within the list; otherwise the on-air index is
    // passed on unclamped, as 5 with three slides shows. A player is needed for a video in range,
    // unless the show is live and that video is the one on air.
    TEST (LiveRules, TheStageShowsTheSelectedSlideInPreviewModeAndPlaysVideosTheTvDoesNot)
    {
        struct Case
        {
            const char* what;
            bool previewMode, live;
            int selected, onAir;
            int previewed;
            bool ownPlayer;     // for the previewed slide
        };

        // Slides 0 and 2 are videos, slide 1 a picture.
        const Case cases[] = {
            { "preview mode shows the selected slide", true, false, 2, 1, 2, true },
            { "without preview mode, the slide on air", false, false, 2, 0, 0, true },
            { "the TV plays the video on air itself", false, true, 1, 0, 0, false },
            { "live, a selected video off air needs a player", true, true, 2, 0, 2, true },
            { "a picture needs no player", true, false, 1, 0, 1, false },
            { "a selected index past the end falls back to the one on air", true, false, 7, 2, 2, true },
            { "a negative selection falls back too", true, false, -1, 0, 0, true },
            { "an on-air index past the end names no slide", false, false, 0, 5, 5, false },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            show.slides.resize (3);
            show.slides[0].video = true;
            show.slides[2].video = true;
            show.previewMode = c.previewMode;
            show.live = c.live;
            show.selected = c.selected;
            show.onAir = c.onAir;

            EXPECT_EQ (GM::previewedSlide (show), c.previewed) << c.what;
            // The expected index goes in, not the result from above, so a wrong preview choice
            // does not upset this check as well.
            EXPECT_EQ (GM::stageNeedsPlayer (show, c.previewed), c.ownPlayer) << c.what;
        }
    }
}
