/*
 * Checks the tab that sets how one slide changes into the next. A table first settles which slide
 * follows the one on air; the fixture tests then set the transition, its length, the loop flag or
 * the slide on air, call refresh() and read back the widgets, the preview stills and the painted
 * text. The last two tests work the controls with mouse events and replace their callbacks, to
 * show that the panel reports a choice but leaves the show as it is.
 */
#include "SideSupport.h"
#include "TestSupport.h"

#include "show/Tables.h"
#include "ui/side/TabRules.h"

#include <set>

// The TRANSITION tab: the chips and LENGTH with what they report, the next
// slide the previews change into, and the previews themselves.

namespace
{
    using GM::Test::SideFixture;

    struct TransitionTab : SideFixture
    {
        TransitionTab() { side.setTab ("transition"); }

        /** The preview line as the tab draws it, under LENGTH. */
        bool says (const juce::String& text)
        {
            // The strip is found from the slider's present position, 34 pixels below it, so
            // refresh() has to come first when the show has changed.
            return GM::Test::showsText (snapshot(), { 20, side.transitionTab().lengthSlider.getBottom() + 34, 440, 22 }, text,
                                        GM::f (13.5f, GM::Bold, 0.8f), GM::yellow);
        }
    };

    TEST (TransitionNext, TheSlideAfterTheOneOnAir)
    {
        struct Case { int slides, onAir; bool loop; int next; };
        // A next of -1 means there is none. In a show of 5, index 4 is the last: looping goes on
        // to 0, otherwise to nothing. A single looping slide follows itself. An index outside the
        // list gives -1 even with the loop on, so a bare (onAir + 1) % slides would not do: it
        // turns -1 into 0 and divides by zero on an empty show.
        const Case cases[] = {
            { 5, 0, true, 1 }, { 5, 2, false, 3 },
            { 5, 4, true, 0 }, { 5, 4, false, -1 },
            { 1, 0, true, 0 }, { 1, 0, false, -1 },
            { 3, -1, true, -1 }, { 3, 3, true, -1 }, { 0, 0, true, -1 },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            show.slides.resize ((size_t) c.slides);
            show.onAir = c.onAir;
            show.loopShow = c.loop;
            EXPECT_EQ (GM::nextSlideAfter (show), c.next) << c.slides << " slides, on air " << c.onAir << ", loop " << c.loop;
        }
    }

    TEST_F (TransitionTab, PreviewsTheChangeIntoTheNextSlide)
    {
        addPictures (5);

        struct Case { int onAir; bool loop; const char* line; };
        // Indexes count from 0 and the painted line from 1, so index 4 of 5 with the loop on reads
        // SLIDE 5 TO 1. A null line marks the case without a next slide.
        const Case cases[] = { { 0, true, "PREVIEW - SLIDE 1 TO 2" }, { 4, true, "PREVIEW - SLIDE 5 TO 1" },
                               { 4, false, nullptr } };

        for (const auto& c : cases)
        {
            show.onAir = c.onAir;
            show.loopShow = c.loop;
            side.refresh();

            if (c.line != nullptr)
            {
                EXPECT_TRUE (says (c.line)) << c.line;
                EXPECT_EQ (side.transitionTab().previews().size(), 3u);
            }
            else
            {
                // This case runs after two that had previews, so it also shows that refresh()
                // drops the old stills.
                EXPECT_TRUE (side.transitionTab().previews().empty());
                const auto picture = snapshot();
                EXPECT_EQ (GM::Test::inkIn (picture, { 20, side.transitionTab().lengthSlider.getBottom() + 20, 440, 200 }, GM::panel), 0);
            }
        }
    }

    TEST_F (TransitionTab, ASingleLoopingSlideChangesIntoItself)
    {
        show.slides.push_back (GM::Test::pictureSlide ("ONLY", juce::Colours::darkcyan));
        side.refresh();
        EXPECT_TRUE (says ("PREVIEW - SLIDE 1 TO 1"));
        ASSERT_EQ (side.transitionTab().previews().size(), 3u);

        // Both ends of the change are the same picture, so mixing them leaves the colour at the
        // centre of each 384 x 216 still as it was.
        for (const auto& still : side.transitionTab().previews())
            EXPECT_TRUE (GM::Test::near (still.getPixelAt (192, 108), juce::Colours::darkcyan, 6));

        // The panel draws each still at full strength under its label.
        const auto shown = snapshot();
        // The stills start 32 pixels below the top of the preview line, which itself is 34 below
        // the slider.
        const int top = side.transitionTab().lengthSlider.getBottom() + 34 + 32;

        // The stills stand 150 pixels apart, so the samples fall at x 90, 240 and 390.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (GM::Test::near (shown.getPixelAt (20 + i * 150 + 70, top + 39), juce::Colours::darkcyan, 6))
                << i << ": " << GM::Test::describe (shown.getPixelAt (20 + i * 150 + 70, top + 39));
    }

    TEST_F (TransitionTab, ACutPreviewsTheNextSlideThreeTimes)
    {
        show.slides.push_back (GM::Test::pictureSlide ("A", juce::Colours::darkcyan));
        show.slides.push_back (GM::Test::pictureSlide ("B", juce::Colour (0xffff8000)));
        // A cut has no stage in between, so all three stills show the next slide. The 1.5 seconds
        // make no difference to that, and refresh() must not alter them.
        show.transition = "cut";
        show.transitionSeconds = 1.5;
        side.refresh();

        ASSERT_EQ (side.transitionTab().previews().size(), 3u);

        for (const auto& still : side.transitionTab().previews())
        {
            EXPECT_EQ (still.getBounds(), juce::Rectangle<int> (0, 0, 384, 216));
            EXPECT_TRUE (GM::Test::near (still.getPixelAt (192, 108), juce::Colour (0xffff8000), 6));
        }

        EXPECT_EQ (show.transitionSeconds, 1.5);

        // A dissolve is half way at the middle still.
        show.transition = "dissolve";
        side.refresh();
        // Index 1 is the middle still. A still stuck at either end of the change would match one
        // of the two pictures and fail below.
        const auto middle = side.transitionTab().previews()[1].getPixelAt (192, 108);
        EXPECT_FALSE (GM::Test::near (middle, juce::Colours::darkcyan, 20));
        EXPECT_FALSE (GM::Test::near (middle, juce::Colour (0xffff8000), 20));
    }

    TEST_F (TransitionTab, TheWidgetsTakeTheShowsChoice)
    {
        addPictures (2);
        show.transition = "whip";
        show.transitionSeconds = 1.2;
        side.setTab ("script");                // filled whatever the tab
        side.refresh();
        EXPECT_EQ (side.transitionTab().chips.selected, "whip");
        EXPECT_EQ (side.transitionTab().lengthSlider.value, 1.2);
        EXPECT_EQ (side.transitionTab().lengthSlider.valueText(), "1.2 s");

        // An id that no row has lights no chip and draws no description.
        show.transition = "spin";
        // The fields above can be read behind another tab, but the painted description needs this
        // tab in front.
        side.setTab ("transition");
        side.refresh();
        EXPECT_FALSE (side.transitionTab().chips.ids.contains (side.transitionTab().chips.selected));
        EXPECT_EQ (GM::Test::inkIn (snapshot(), { 20, side.transitionTab().chips.getBottom() + 16, 440, 26 }, GM::panel), 0);

        // The same strip does show a text for a known id, so the zero above does not come from
        // looking in the wrong place.
        show.transition = "flash";
        side.refresh();
        EXPECT_TRUE (GM::Test::showsText (snapshot(), { 20, side.transitionTab().chips.getBottom() + 16, 440, 26 },
                                          "Quick white flash on the change", GM::f (16, GM::SemiBold, 0), GM::white));
    }

    TEST_F (TransitionTab, AChipReportsOnlyItsChoice)
    {
        addPictures (2);
        side.refresh();
        // Counting begins after the setup and its refresh, so only what the click causes is
        // counted.
        const GM::Test::ChangeCounter messages (show);

        juce::StringArray fired;
        // These replace any callbacks set before, so the choice can end only in the list and the
        // show must keep its "dissolve" and 0.6 seconds.
        GM::Test::part<GM::TransitionTab> (side).chips.onChange = [&] (const juce::String& id) { fired.add ("chip " + id); };
        GM::Test::part<GM::TransitionTab> (side).lengthSlider.onChange = [&] (double) { fired.add ("length"); };
        side.onLayout = [&] (int, const juce::String&) { fired.add ("layout"); };

        const auto chips = side.transitionTab().chips.rects (side.transitionTab().chips.getWidth());
        ASSERT_EQ (chips.size(), 6u);
        GM::Test::part<GM::TransitionTab> (side).chips.mouseUp (GM::Test::mouseAt (GM::Test::part<GM::TransitionTab> (side).chips, chips[0].getCentre()));
        // Posted messages have to arrive before the count is read, or a late change message would
        // be missed.
        GM::Test::deliverPosted();

        EXPECT_EQ (fired, juce::StringArray ({ "chip cut" }));
        EXPECT_EQ (show.transition, "dissolve") << "the wiring writes the show, not the panel";
        EXPECT_EQ (show.transitionSeconds, 0.6);
        EXPECT_EQ (messages.count, 0);
    }

    TEST_F (TransitionTab, LengthStaysWithinItsRangeAndReportsOnlyItself)
    {
        addPictures (2);
        side.refresh();
        const GM::Test::ChangeCounter messages (show);

        auto& slider = GM::Test::part<GM::TransitionTab> (side).lengthSlider;
        std::vector<double> reported;
        slider.onChange = [&] (double v) { reported.push_back (v); };
        GM::Test::part<GM::TransitionTab> (side).chips.onChange = [&] (const juce::String&) { FAIL(); };
        side.onLayout = [] (int, const juce::String&) { FAIL(); };

        const float track = GM::YSlider::trackWidth ((float) slider.getWidth());
        std::set<double> reachable;

        // Half-pixel steps across the whole slider also pass both ends of the track. The set keeps
        // each value once, which leaves the stops 0.5 apart, with 0.1 in the place of 0.
        for (float x = 0; x <= (float) slider.getWidth(); x += 0.5f)
        {
            slider.mouseDrag (GM::Test::mouseAt (slider, { x, 22 }));
            reachable.insert (slider.value);
        }

        EXPECT_EQ (reachable, (std::set<double> { 0.1, 0.5, 1.0, 1.5, 2.0 })) << "never 0 s";

        // The track starts at x 140 and covers 0.1 to 2.0, so a fifth of the way is 0.1 + 0.2 *
        // 1.9 = 0.48, which snaps to 0.5.
        slider.mouseDown (GM::Test::mouseAt (slider, { 140 + track * 0.2f, 22 }));     // a drag position of 0.48 s
        EXPECT_EQ (slider.value, 0.5);
        // The double click gives 0.6, a value the drags above never reach, so it must bypass the
        // snapping and still be reported.
        slider.mouseDoubleClick (GM::Test::mouseAt (slider, { 200, 22 }));
        EXPECT_EQ (slider.value, 0.6);
        EXPECT_EQ (reported.back(), 0.6);

        GM::Test::deliverPosted();
        EXPECT_EQ (show.transitionSeconds, 0.6);
        EXPECT_EQ (messages.count, 0);
        EXPECT_EQ (slider.valueText(), "0.6 s");
    }
}
