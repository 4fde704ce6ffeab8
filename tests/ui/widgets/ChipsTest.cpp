/*
 * Checks a row of chips by its geometry, its answers to the mouse and its pixels. The rectangles
 * from rects serve all three: they are compared with measured text widths, they tell where to
 * release the mouse, and they tell which pixels to read after painting. For that the width given
 * to rects has to match the component's own.
 */
#include "show/Palette.h"
#include "show/Fonts.h"
#include "ui/widgets/Chips.h"

#include <gtest/gtest.h>

namespace
{
    // A single click's release at p, in c's own coordinates, with no drag before it. Handing it to
    // mouseUp directly needs no window.
    juce::MouseEvent releaseAt (juce::Component& c, juce::Point<float> p)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0, 0, 0, 0, 0,
                                 &c, &c, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
    }

    // Has to use the same font as the chips, or the expected widths drift from the laid out ones.
    float widthOf (const juce::String& text) { return GM::f (13.5f, GM::ExtraBold, 0.4f).getStringWidthFloat (text); }

    TEST (Chips, WrapIntoRowsEightApart)
    {
        GM::Chips chips;
        chips.labels = { "OFF", "SONG", "LIST" };
        // A chip is its text plus 34 of padding.
        const float w0 = widthOf ("OFF") + 34, w1 = widthOf ("SONG") + 34, w2 = widthOf ("LIST") + 34;

        // Room for the first two only.
        const int width = (int) (w0 + 8 + w1 + 8 + w2 / 2);
        const auto r = chips.rects (width);
        ASSERT_EQ (r.size(), 3u);
        EXPECT_EQ (r[0], juce::Rectangle<float> (0, 0, w0, 40));
        EXPECT_EQ (r[1], juce::Rectangle<float> (w0 + 8, 0, w1, 40));
        // The third chip would end beyond the width, so it starts again at x 0, one chip height
        // and one gap down: 40 + 8 = 48.
        EXPECT_EQ (r[2], juce::Rectangle<float> (0, 48, w2, 40));

        // Chips too wide for the row each get a row of their own.
        const auto narrow = chips.rects (10);
        EXPECT_EQ (narrow[0].getPosition(), juce::Point<float> (0, 0));
        EXPECT_EQ (narrow[1].getPosition(), juce::Point<float> (0, 48));
        EXPECT_EQ (narrow[2].getPosition(), juce::Point<float> (0, 96));
    }

    TEST (Chips, ReleaseOverAChipChoosesItEveryTime)
    {
        GM::Chips chips;
        chips.labels = { "OFF", "SONG", "LIST" };
        chips.ids = { "off", "song" };      // the third chip has no id
        chips.setSize (600, 40);

        juce::StringArray chosen;
        chips.onChange = [&] (const juce::String& id) { chosen.add (id); };

        const auto r = chips.rects (600);
        chips.mouseUp (releaseAt (chips, r[1].getCentre()));
        chips.mouseUp (releaseAt (chips, r[1].getCentre()));
        chips.mouseUp (releaseAt (chips, r[2].getCentre()));
        chips.mouseUp (releaseAt (chips, { r[0].getRight() + 4, 20 }));    // between two chips
        chips.mouseUp (releaseAt (chips, { r[0].getRight(), 20 }));        // the right edge is outside

        // The same chip twice is reported twice, a chip without an id reports an empty string, and
        // the two releases outside add nothing.
        EXPECT_EQ (chosen, juce::StringArray ({ "song", "song", "" }));
        // A release reports the choice but does not select: whoever listens to onChange sets
        // selected.
        EXPECT_EQ (chips.selected, "");
    }

    TEST (Chips, TheSelectedChipIsLit)
    {
        GM::Chips chips;
        chips.labels = { "OFF", "SONG" };
        chips.ids = { "off", "song" };
        chips.selected = "song";
        chips.setSize (400, 40);

        juce::Image image (juce::Image::ARGB, 400, 40, true);
        {
            // The Graphics object ends with this block, so drawing is finished before the pixels
            // are read.
            juce::Graphics g (image);
            chips.paint (g);
        }

        const auto r = chips.rects (400);
        EXPECT_EQ (image.getPixelAt ((int) r[1].getX() + 6, 20), GM::white) << "lit: filled white";
        EXPECT_EQ (image.getPixelAt ((int) r[0].getX() + 6, 20).getAlpha(), 0) << "unlit: not filled";
    }
}
