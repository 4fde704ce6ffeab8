/*
 * Checks a slider's mouse handling, value text and drawing without a window: made-up mouse events
 * go straight to its handlers, and it paints into images whose pixels are then read. The expected
 * positions rest on one layout, a track from 140 to 506 at a width of 600. A press both sets value
 * and calls onChange, so the tests watch both.
 */
#include "show/Palette.h"
#include "ui/widgets/YSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The position is relative to the component and fixed at half its height, so only x varies
    // between calls. Tests pick the handler themselves, so a click count of 1 serves the double
    // click too.
    juce::MouseEvent pressAt (juce::Component& c, float x)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, c.getHeight() / 2.0f },
                                 {}, 0, 0, 0, 0, 0, &c, &c, juce::Time::getCurrentTime(), { x, 20.0f },
                                 juce::Time::getCurrentTime(), 1, false);
    }

    TEST (YSlider, PressesMapTheTrackOntoTheRange)
    {
        GM::YSlider slider ("BRIGHTNESS", "", -100, 100, 0);
        slider.setSize (600, 40);
        EXPECT_EQ (GM::YSlider::trackWidth (600), 366);

        int calls = 0;
        slider.onChange = [&] (double) { ++calls; };

        struct Case { float x; double value; };
        // Presses past either end are held to it. At 200 the press is 60 of 366 pixels along: -100
        // + 200 * 60 / 366 is about -67.2, rounded to -67.
        const Case cases[] = { { 140, -100 }, { 0, -100 }, { 323, 0 }, { 506, 100 }, { 590, 100 }, { 200, -67 } };

        for (const auto& c : cases)
        {
            slider.mouseDown (pressAt (slider, c.x));
            EXPECT_EQ (slider.value, c.value) << c.x;
        }

        slider.mouseDrag (pressAt (slider, 506));
        slider.mouseDrag (pressAt (slider, 506));   // unchanged, still reported
        // Six presses and two drags make 8; the press at 0 leaves the value at -100 and still
        // counts.
        EXPECT_EQ (calls, (int) std::size (cases) + 2);
    }

    TEST (YSlider, HalfStepsStayWithinARangeOffTheStep)
    {
        // The transition length: 0.1 to 2 s in half steps.
        GM::YSlider slider ("LENGTH", " s", 0.1, 2, 0.6, true);
        slider.setSize (600, 40);

        // The low end, 0.1, rounds to 0.0 on a step of 0.5, so the limit has to hold after the
        // rounding.
        slider.mouseDown (pressAt (slider, 140));
        EXPECT_DOUBLE_EQ (slider.value, 0.1) << "rounding to the step must not leave the range";

        slider.mouseDown (pressAt (slider, 506));
        EXPECT_DOUBLE_EQ (slider.value, 2.0);

        // Halfway along is 0.1 + 1.9 / 2 = 1.05, and the nearest half is 1.0.
        slider.mouseDown (pressAt (slider, 140 + 366 * 0.5f));
        EXPECT_DOUBLE_EQ (slider.value, 1.0);
    }

    TEST (YSlider, NarrowerThanItsTrackKeepsItsValue)
    {
        GM::YSlider slider ("VOLUME", "%", 0, 100, 80);
        slider.setSize (200, 40);
        EXPECT_EQ (GM::YSlider::trackWidth (200), 0);

        double reported = -1;
        slider.onChange = [&] (double v) { reported = v; };
        // With no track to measure against, dividing by its width would give infinity or NaN; the
        // press keeps 80 and still reports it.
        slider.mouseDown (pressAt (slider, 150));

        EXPECT_EQ (slider.value, 80);
        EXPECT_EQ (reported, 80);
        EXPECT_FALSE (std::isnan (reported));

        // Drawing it is harmless too.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        slider.paint (g);
    }

    TEST (YSlider, DoubleClickRestoresTheDefault)
    {
        GM::YSlider slider ("SECONDS", " s", 1, 30, 5, true);
        slider.setSize (600, 40);
        // Moves the value off its default first, to about 29.5, so a double click that did nothing
        // would be caught.
        slider.mouseDown (pressAt (slider, 500));
        ASSERT_NE (slider.value, 5);

        double reported = -1;
        slider.onChange = [&] (double v) { reported = v; };
        slider.mouseDoubleClick (pressAt (slider, 500));
        EXPECT_EQ (slider.value, 5);
        EXPECT_EQ (reported, 5);
    }

    TEST (YSlider, WritesItsValue)
    {
        struct Case { double min, max, value; bool halves; const char* suffix; const char* text; };
        // A plus sign appears where the range reaches below zero and the value is above it; zero
        // itself stays bare. Half steps show one decimal, so 5 becomes 5.0.
        const Case cases[] = {
            { 0, 100, 80, false, "", "80" },
            { 0, 100, 80, false, "%", "80%" },
            { -100, 100, 20, false, "", "+20" },
            { -100, 100, -20, false, "", "-20" },
            { -100, 100, 0, false, "", "0" },
            { 1, 30, 5, true, " s", "5.0 s" },
            { 0.1, 2, 0.5, true, " s", "0.5 s" },
            { -1, 1, 0.5, true, "", "+0.5" },
        };

        for (const auto& c : cases)
        {
            GM::YSlider slider ("X", c.suffix, c.min, c.max, c.value, c.halves);
            EXPECT_EQ (slider.valueText(), juce::String (c.text)) << c.text;
        }

        GM::YSlider formatted ("FADE", " s", 0, 10, 3);
        // The function supplies the whole text, so the suffix is left out.
        formatted.format = [] (double v) { return "ABOUT " + juce::String (v); };
        EXPECT_EQ (formatted.valueText(), "ABOUT 3");
    }

    TEST (YSlider, FillsFromZeroToTheValue)
    {
        GM::YSlider slider ("WARMTH", "", -100, 100, 50);
        slider.setSize (600, 40);
        juce::Image image (juce::Image::ARGB, 600, 40, true);
        {
            juce::Graphics g (image);
            slider.paint (g);
        }

        // Zero sits at 323, the value 50 at 414.5.
        EXPECT_EQ (image.getPixelAt (370, 20), GM::yellow);
        // The fill starts at zero, not at the track's left end, so 250 is as bare as 470 beyond
        // the thumb.
        EXPECT_NE (image.getPixelAt (250, 20), GM::yellow);
        EXPECT_EQ (image.getPixelAt (414, 20), GM::white) << "the thumb";
        EXPECT_NE (image.getPixelAt (470, 20), GM::yellow);

        // A range of no width draws without dividing by it.
        GM::YSlider flat ("FLAT", "", 5, 5, 5);
        flat.setSize (600, 40);
        juce::Graphics g (image);
        flat.paint (g);
    }

    TEST (YSlider, AValueOutsideTheRangeStaysOnTheTrack)
    {
        // The track runs from 140 to 506 on a slider 600 wide; the value text
        // takes 520 to 600.
        for (double value : { 600.0, -50.0 })
        {
            SCOPED_TRACE (value);
            GM::YSlider slider ("TIME ON TV", " s", 1, 30, 5, true);
            slider.setSize (600, 40);
            // Set directly, after construction, so the drawing itself has to limit it: 600 on a
            // range of 1 to 30 would otherwise land about 7560 pixels past 140.
            slider.value = value;
            juce::Image image (juce::Image::ARGB, 600, 40, true);
            {
                juce::Graphics g (image);
                slider.paint (g);
            }

            const auto thumbAt = value > 30 ? 506 : 140;
            EXPECT_EQ (image.getPixelAt (thumbAt, 20), GM::white) << "the thumb at the track's end";

            int ink = 0;
            for (int x = 519; x < 600; ++x)
                for (int y = 0; y < 40; ++y)
                    ink += image.getPixelAt (x, y) == GM::yellow ? 1 : 0;
            EXPECT_EQ (ink, 0) << "nothing of the track under the value text";
            EXPECT_EQ (slider.valueText(), value > 30 ? "600.0 s" : "-50.0 s") << "the text keeps the value";
        }
    }
}
