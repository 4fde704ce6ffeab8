/*
 * Checks the rule for the longest slide time by itself, then drives a whole panel through it. The
 * panel tests write straight into the show, call refresh and read the tab's widgets or painted
 * pixels back. Nothing moves from the show to the widgets before that refresh, so each change of
 * slide or selection is followed by one. Where a test doesn't set the selection, the first slide
 * is the selected one.
 */
#include "SideSupport.h"

#include "ui/side/TabRules.h"

// The SCRIPT tab: the time slider's range and steps, the heading, the video
// sound pill, the notes and the show's switches.

namespace
{
    using GM::Test::SideFixture;

    struct ScriptTab : SideFixture {};

    // The maximum is twice the video's length, rounded up, and at least 30. A length of 20.2 gives
    // 40.4 and so 41, 15 gives exactly 30, and 12 would give 24 but stays at 30. A still picture
    // ignores its length, even 90, and a video length of zero, NaN or infinity falls back to 30.
    TEST (ScriptTimes, TheLongestTimeFollowsAVideosLength)
    {
        struct Case { bool video; double length; double maximum; };
        const Case cases[] = { { false, 0, 30 }, { false, 90, 30 }, { true, 12, 30 }, { true, 15, 30 },
                               { true, 20.2, 41 }, { true, 40, 80 }, { true, 0, 30 },
                               { true, std::numeric_limits<double>::quiet_NaN(), 30 },
                               { true, std::numeric_limits<double>::infinity(), 30 } };

        for (const auto& c : cases)
        {
            GM::Slide slide;
            slide.video = c.video;
            slide.videoLength = c.length;
            EXPECT_EQ (GM::timeMaximum (slide), c.maximum) << c.video << " " << c.length;
        }
    }

    TEST_F (ScriptTab, TheSliderTakesTheSlidesTimeAndItsRange)
    {
        addPictures (1);
        show.slides.push_back (GM::Test::videoSlide ("CLIP", 20.2));
        show.slides.push_back (GM::Test::videoSlide ("LONG", 40));
        show.slides[1].seconds = 12.5;
        show.slides[2].seconds = 95;        // above even this video's range: shown as it is

        struct Case { int selected; double maximum; double value; };
        // The picture keeps the 5 seconds a new slide starts with. The last case has its value
        // outside the range, 95 against 80, and must be neither clamped in the slider nor written
        // back to the slide.
        const Case cases[] = { { 0, 30, 5 }, { 1, 41, 12.5 }, { 2, 80, 95 } };

        for (const auto& c : cases)
        {
            show.selected = c.selected;
            side.refresh();
            EXPECT_EQ (side.scriptTab().timeSlider.max, c.maximum) << c.selected;
            EXPECT_EQ (side.scriptTab().timeSlider.min, 1) << c.selected;
            EXPECT_EQ (side.scriptTab().timeSlider.value, c.value) << c.selected;
            EXPECT_EQ (show.slides[(size_t) c.selected].seconds, c.value) << "the refresh keeps the slide's time";
        }
    }

    // The 20.2 second clip gives a range of 1 to 41, so the track spans 40 seconds in steps of a
    // half.
    TEST_F (ScriptTab, TheSliderSnapsToHalfSecondsFromOneToItsMaximum)
    {
        show.slides.push_back (GM::Test::videoSlide ("CLIP", 20.2));
        side.refresh();

        auto& slider = GM::Test::part<GM::ScriptTab> (side).timeSlider;
        std::vector<double> reported;
        // Takes the place of the handler that was there, so the values are only collected here.
        slider.onChange = [&] (double v) { reported.push_back (v); };

        // The track starts at x 140 inside the slider; its width depends on the slider's own
        // width.
        const float track = GM::YSlider::trackWidth ((float) slider.getWidth());
        slider.mouseDown (GM::Test::mouseAt (slider, { 140, 22 }));
        slider.mouseDrag (GM::Test::mouseAt (slider, { 140 + track, 22 }));
        slider.mouseDrag (GM::Test::mouseAt (slider, { 0, 22 }));
        slider.mouseDoubleClick (GM::Test::mouseAt (slider, { 300, 22 }));
        // The press at the track's start gives 1 and the drag to its end 41. Dragging on to x 0,
        // left of the track, stops at 1. The double click reports 5, the time a new picture slide
        // has.
        EXPECT_EQ (reported, (std::vector<double> { 1, 41, 1, 5 }));

        // Steps of 0.37 pixels land between the half seconds as well as near them, so the rounding
        // is tried in both directions.
        for (float x = 140; x <= 140 + track; x += 0.37f)
        {
            slider.mouseDrag (GM::Test::mouseAt (slider, { x, 22 }));
            const double raw = 1 + 40 * (x - 140) / track;
            // Halves are exact in binary, so the remainder can be compared with zero without a
            // tolerance.
            ASSERT_EQ (std::fmod (slider.value, 0.5), 0) << x;
            // The nearest half second is at most 0.25 away; the tiny extra allows for floating
            // point error. Halfway along the track raw is 21.
            ASSERT_NEAR (slider.value, raw, 0.25 + 1e-9) << x;
        }
    }

    // The place counts from one, so selection 1 reads as slide 2. showsText compares pixels, which
    // means a change of font, colour or position fails here just as a change of wording does.
    TEST_F (ScriptTab, TheHeadingNamesTheSlideAndItsPlace)
    {
        addPictures (3);
        show.selected = 1;
        side.refresh();
        auto picture = snapshot();

        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 78, 440, 22 }, "SLIDE 2 OF 3", GM::f (15, GM::Bold, 0.8f), GM::yellow));
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 100, 440, 30 }, "PICTURE 2", GM::f (22, GM::Bold, 0), GM::white));
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 322, 440, 24 }, "NOTES - ONLY YOU SEE THESE, NEVER THE TV",
                                          GM::f (13.5f, GM::Bold, 0.8f), GM::yellow));

        // No valid selection: the place reads 0 and the name line stays empty.
        show.selected = -1;
        side.refresh();
        picture = snapshot();
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 78, 440, 22 }, "SLIDE 0 OF 3", GM::f (15, GM::Bold, 0.8f), GM::yellow));
        EXPECT_EQ (GM::Test::inkIn (picture, { 20, 100, 440, 30 }, GM::panel), 0);
    }

    TEST_F (ScriptTab, VideoSoundShowsForAVideoWithItsState)
    {
        addPictures (1);
        show.slides.push_back (GM::Test::videoSlide ("CLIP", 8));

        show.selected = 0;
        side.refresh();
        EXPECT_FALSE (side.scriptTab().videoSoundPill.isVisible());

        show.selected = 1;
        side.refresh();
        EXPECT_TRUE (side.scriptTab().videoSoundPill.isVisible());
        // videoSlide leaves the sound flag alone, so this is also the state a new slide starts
        // with.
        EXPECT_TRUE (side.scriptTab().videoSoundPill.on);
        EXPECT_EQ (side.scriptTab().videoSoundPill.getButtonText(), "VIDEO SOUND ON");

        show.slides[1].videoSound = false;
        side.refresh();
        EXPECT_FALSE (side.scriptTab().videoSoundPill.on);
        EXPECT_EQ (side.scriptTab().videoSoundPill.getButtonText(), "VIDEO SOUND OFF");

        // The selected slide is still a video; the pill hides because its tab is no longer the
        // active one.
        side.setTab ("template");
        side.refresh();
        EXPECT_FALSE (side.scriptTab().videoSoundPill.isVisible());
    }

    // An invalid selection leaves the slider, the notes and the pill's text as they were, and
    // hides only the sound pill. The maximum of 60 is still twice the 30 second clip.
    TEST_F (ScriptTab, WithoutASelectionTheWidgetsKeepWhatTheyShowed)
    {
        show.slides.push_back (GM::Test::videoSlide ("CLIP", 30));
        show.slides[0].seconds = 7.5;
        show.slides[0].notes = "Wave to the band";
        show.slides[0].videoSound = false;
        side.refresh();

        // Below the list, just past its single slide, and far past it.
        for (int selected : { -1, 1, 99 })
        {
            show.selected = selected;
            side.refresh();
            EXPECT_EQ (side.scriptTab().timeSlider.value, 7.5);
            EXPECT_EQ (side.scriptTab().timeSlider.max, 60);
            EXPECT_EQ (side.notesEditor().getText(), "Wave to the band");
            EXPECT_EQ (side.scriptTab().videoSoundPill.getButtonText(), "VIDEO SOUND OFF");
            EXPECT_FALSE (side.scriptTab().videoSoundPill.isVisible());
            EXPECT_TRUE (side.scriptTab().timeSlider.isVisible()) << "the tab itself still shows";
        }
    }

    TEST_F (ScriptTab, NotesFollowTheSelectedSlide)
    {
        addPictures (2);
        show.slides[0].notes = "First line\nsecond line";
        show.slides[1].notes = "";
        side.refresh();
        EXPECT_EQ (side.notesEditor().getText(), "First line\nsecond line");

        // The second slide's notes are empty and must still replace the text, or the first slide's
        // notes would appear to belong to it.
        show.selected = 1;
        side.refresh();
        EXPECT_EQ (side.notesEditor().getText(), "");
    }

    TEST_F (ScriptTab, AutoPlayAndLoopAreLitAsTheShowHasThem)
    {
        addPictures (1);
        // Read before the test has called refresh, so both pills are lit from the start.
        EXPECT_TRUE (side.scriptTab().autoPlayPill.on);
        EXPECT_TRUE (side.scriptTab().loopPill.on);

        // On the transition tab the two pills are hidden, yet refresh must keep their state up to
        // date there too.
        for (bool autoPlay : { false, true })
            for (bool loop : { false, true })
                for (const char* tab : { "script", "transition" })
                {
                    show.autoPlay = autoPlay;
                    show.loopShow = loop;
                    side.setTab (tab);
                    side.refresh();
                    EXPECT_EQ (side.scriptTab().autoPlayPill.on, autoPlay);
                    EXPECT_EQ (side.scriptTab().loopPill.on, loop);
                }
    }
}
