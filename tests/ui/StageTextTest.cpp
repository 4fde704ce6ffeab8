/*
 * Checks the functions that turn a GM::Show into the stage's strings and a stage width into its
 * rectangles, without creating or painting a component. The text tests fill a show with addSlides,
 * change a few fields and compare the whole string, so spacing and separators count too. A test
 * usually changes one show step by step, so the order of its assignments matters. Slide indexes
 * start at 0 in the show and at 1 in the text.
 */
#include "show/Tables.h"
#include "ui/control/StageLayout.h"
#include "ui/control/StageText.h"

#include "ui/StageSupport.h"

#include <gtest/gtest.h>

// What the stage writes and where its parts lie, from the show alone.

namespace
{
    using GM::Test::addSlides;

    TEST (StageText, CounterLineCountsDownTheSlideOnAir)
    {
        GM::Show show;
        addSlides (show, 10);
        show.onAir = 2;
        show.slides[2].seconds = 5;
        // The slide lasts 5 s and 2.5 s have gone, so 2.5 s remain; index 2 of 10 slides reads 3 /
        // 10.
        show.slideElapsed = 2.5;

        EXPECT_EQ (GM::stageCounterLine (show, -1, 0), "3 / 10     NEXT IN 2.5 s");

        show.slideElapsed = 7;   // past its time: never below 0
        EXPECT_EQ (GM::stageCounterLine (show, -1, 0), "3 / 10     NEXT IN 0.0 s");

        // Pausing takes the place of a picture slide's countdown, even when its time has already
        // run out.
        show.autoPlay = false;
        EXPECT_EQ (GM::stageCounterLine (show, -1, 0), "3 / 10     PAUSED");

        show.onAir = 12;         // no valid slide: no counter at all
        EXPECT_EQ (GM::stageCounterLine (show, -1, 0), "");
    }

    TEST (StageText, CounterLineOfVideos)
    {
        GM::Show show;
        addSlides (show, 4);
        auto& video = show.slides[1];
        video.video = true;
        video.videoLength = 65;

        // The TV's video, live and on air.
        show.live = true;
        show.onAir = 1;
        // For the video on air the second argument is the position: 12.4 s reads 0:12, and a
        // negative position reads 0:00.
        EXPECT_EQ (GM::stageCounterLine (show, 12.4, 0), "2 / 4     VIDEO 0:12 / 1:05");
        EXPECT_EQ (GM::stageCounterLine (show, -1, 0), "2 / 4     VIDEO 0:00 / 1:05");
        show.autoPlay = false;
        // A paused video keeps its position and gets PAUSED added after it.
        EXPECT_EQ (GM::stageCounterLine (show, 12, 0), "2 / 4     VIDEO 0:12 / 1:05     PAUSED");
        show.autoPlay = true;

        // Selected in preview mode while another slide is on the TV: the stage's own video.
        show.onAir = 0;
        show.previewMode = true;
        show.selected = 1;
        EXPECT_TRUE (GM::stageVideoShown (show));
        // The second argument, 3 s, does not count for the stage's own video; the third does, so 0
        // gives 0:00 and 61 gives 1:01.
        EXPECT_EQ (GM::stageCounterLine (show, 3, 0), "2 / 4     VIDEO 0:00 / 1:05  -  PREVIEW ONLY");
        EXPECT_EQ (GM::stageCounterLine (show, 3, 61), "2 / 4     VIDEO 1:01 / 1:05  -  PREVIEW ONLY");

        // The same video on the TV is not the stage's own.
        show.onAir = 1;
        EXPECT_FALSE (GM::stageVideoShown (show));
    }

    TEST (StageText, StatusLines)
    {
        struct Case
        {
            bool preview, live;
            int onAir, selected;
            const char* expected;
        };

        // Without preview the selection plays no part. In preview the ending depends on live and
        // on whether the named slide is the one on air.
        const Case cases[] = {
            { false, false, 0, 2, "READY - NOT ON THE TV YET" },
            { false, true, 0, 2, "ON THE TV NOW" },
            { true, false, 0, 2, "PREVIEW - SLIDE 3" },
            { true, true, 0, 2, "PREVIEW - SLIDE 3  -  RETURN PUTS IT ON THE TV" },
            { true, true, 2, 2, "PREVIEW - SLIDE 3  -  ON THE TV NOW" },
            { true, true, 1, 9, "PREVIEW - SLIDE 2  -  ON THE TV NOW" },   // no valid selection: the slide on air
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            addSlides (show, 5);
            show.previewMode = c.preview;
            show.live = c.live;
            show.onAir = c.onAir;
            show.selected = c.selected;
            EXPECT_EQ (GM::stageStatusLine (show), c.expected);
        }
    }

    TEST (StageText, NextSlideFollowsTheSlideOnAirAndLoops)
    {
        GM::Show show;
        EXPECT_EQ (GM::stageNextSlide (show), -1);

        addSlides (show, 3);
        show.onAir = 0;
        show.previewMode = true;
        // Following this selection would loop to 0, so a result of 1 shows that onAir decides.
        show.selected = 2;
        EXPECT_EQ (GM::stageNextSlide (show), 1) << "the next slide follows the one on air, also in preview";

        show.onAir = 2;
        // Index 2 is the last of 3 slides. Nothing has set loopShow yet, so this step relies on
        // its default being on.
        EXPECT_EQ (GM::stageNextSlide (show), 0);
        show.loopShow = false;
        EXPECT_EQ (GM::stageNextSlide (show), -1);
    }

    TEST (StageText, NextDetails)
    {
        GM::Show show;
        addSlides (show, 2);
        show.slides[0].layout = "quote";
        show.slides[0].seconds = 4;
        // A layout name that is not known reads as PHOTO.
        show.slides[1].layout = "no such layout";
        show.transition = "cut";

        // Taken from the table so that a reworded label does not break the test; it does require
        // "cut" to stay the first transition.
        const auto cut = GM::transitions().front().label;
        EXPECT_EQ (GM::stageNextDetails (show, 0), "QUOTE   |   4.0 s ON SCREEN   |   " + cut);
        EXPECT_EQ (GM::stageNextDetails (show, 1), "PHOTO   |   5.0 s ON SCREEN   |   " + cut);

        // A video shows its length, 125 s as 2:05, in place of both layout and seconds.
        show.slides[1].video = true;
        show.slides[1].videoLength = 125;
        // An unknown transition gives an empty label, but the separator before it stays.
        show.transition = "unknown";
        EXPECT_EQ (GM::stageNextDetails (show, 1), "VIDEO 2:05   |   ");
    }

    TEST (StageLayout, ChildrenOnTheDesign)
    {
        // The three round-trip pills stand 16 apart and share the centre line y = 562 with the fit
        // chips: 529 + 33, 524 + 38 and 543 + 19.
        const auto b = GM::stageLayout (810);
        EXPECT_EQ (b.backPill, juce::Rectangle<int> (254, 529, 180, 66));
        EXPECT_EQ (b.playPill, juce::Rectangle<int> (450, 524, 76, 76));
        EXPECT_EQ (b.nextPill, juce::Rectangle<int> (542, 529, 180, 66));
        EXPECT_EQ (b.fitChips, juce::Rectangle<int> (24, 543, 150, 38));
        EXPECT_EQ (b.previewPill, juce::Rectangle<int> (576, 608, 210, 38));
        EXPECT_EQ (b.putOnPill, juce::Rectangle<int> (286, 730, 300, 44));
        EXPECT_EQ (b.addPill, juce::Rectangle<int> (265, 348, 280, 64));
        EXPECT_EQ (b.layer, juce::Rectangle<int> (24, 64, 762, 429));

        const auto g = GM::stageGeometry (810);
        // The picture is 16:9 between margins of 24: 810 - 48 = 762 wide, and 762 * 9 / 16 =
        // 428.625 high.
        EXPECT_FLOAT_EQ (g.c, 428.625f);
        EXPECT_EQ (g.d, 492);

        // A stage too narrow for its parts gives no negative sizes.
        const auto tiny = GM::stageLayout (20);
        // The two margins alone take 48, more than the 20 given, so a plain subtraction would go
        // below 0.
        EXPECT_GE (tiny.putOnPill.getWidth(), 0);
        EXPECT_GE (tiny.layer.getWidth(), 0);
    }

    TEST (StageLayout, WordsPanelSitsAwayFromTheTitle)
    {
        // The panel is centred, (810 - 520) / 2 = 145, and keeps 16 from the picture's edge: at
        // the bottom 296 + 180 = 476 against 492, at the top 80 against 64.
        const auto g = GM::stageGeometry (810);

        // No title, or a title in the upper half: at the bottom of the picture.
        EXPECT_EQ (GM::wordsPlace (g, 2, {}), juce::Rectangle<int> (145, 492 - 124 - 72, 520, 180));
        EXPECT_EQ (GM::wordsPlace (g, 2, { 100, 80, 300, 60 }).getY(), 296);

        // A title whose centre lies below the middle: at the top.
        EXPECT_EQ (GM::wordsPlace (g, 2, { 100, 400, 300, 60 }), juce::Rectangle<int> (145, 80, 520, 180));
        EXPECT_EQ (GM::wordsPlace (g, 0, {}).getHeight(), 56);
    }
}
