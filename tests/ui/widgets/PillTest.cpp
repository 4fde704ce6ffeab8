#include "show/Palette.h"
#include "ui/widgets/Pill.h"

#include <gtest/gtest.h>

namespace
{
    /** Pixels are stored premultiplied: a see-through colour comes back within a step or two. */
    bool near (juce::Colour a, juce::Colour b)
    {
        auto close = [] (int x, int y) { return std::abs (x - y) <= 2; };
        return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed())
            && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
    }

    juce::Image drawn (GM::Pill& pill, bool highlighted = false, bool down = false)
    {
        juce::Image image (juce::Image::ARGB, pill.getWidth(), pill.getHeight(), true);
        juce::Graphics g (image);
        pill.paintButton (g, highlighted, down);
        return image;
    }

    TEST (Pill, NeverTakesTheKeyboardFocus)
    {
        GM::Pill pill ("GO LIVE");
        EXPECT_FALSE (pill.getWantsKeyboardFocus());
        EXPECT_FALSE (pill.getMouseClickGrabsKeyboardFocus());
        EXPECT_EQ (pill.getButtonText(), "GO LIVE");
        EXPECT_EQ (pill.weight, GM::Bold);
        EXPECT_EQ (pill.textHeight, 15);
    }

    TEST (Pill, IconOutlinesStayInsideTheirBox)
    {
        const juce::Rectangle<float> box (10, 20, 30, 30);

        for (int i = 1; i <= 9; ++i)
        {
            const auto path = GM::Pill::pathFor ((GM::Pill::Ic) i, box);
            ASSERT_FALSE (path.isEmpty()) << i;

            // The loop's arrowheads reach a little past its inset, never past the box.
            EXPECT_TRUE (box.expanded (0.5f).contains (path.getBounds())) << i;
        }

        EXPECT_TRUE (GM::Pill::pathFor (GM::Pill::none, box).isEmpty());
        EXPECT_TRUE (GM::Pill::pathFor ((GM::Pill::Ic) 10, box).isEmpty());

        // A box of no width makes no shape and no failure.
        for (int i = 0; i <= 9; ++i)
            EXPECT_TRUE (GM::Pill::pathFor ((GM::Pill::Ic) i, { 5, 5, 0, 0 }).getBounds().isEmpty()) << i;

        // next mirrors prev about the box's centre line.
        const auto prev = GM::Pill::pathFor (GM::Pill::prev, box).getBounds();
        const auto next = GM::Pill::pathFor (GM::Pill::next, box).getBounds();
        EXPECT_NEAR (prev.getX() - box.getX(), box.getRight() - next.getRight(), 1e-3);
    }

    TEST (Pill, LoopArrowheadsAreSolidWhereTheyMeetTheirLines)
    {
        // Box 100: inset 20, so the lines run at y 36.8 and 63.2 and the
        // arrowheads (a = 12) overlap their ends.
        const auto loop = GM::Pill::pathFor (GM::Pill::loop, { 0, 0, 100, 100 });
        EXPECT_TRUE (loop.contains (73, 36.8f)) << "a hole in the right-pointing arrowhead";
        EXPECT_TRUE (loop.contains (27, 63.2f)) << "a hole in the left-pointing arrowhead";
        EXPECT_TRUE (loop.contains (80, 36.8f));
        EXPECT_TRUE (loop.contains (20, 63.2f));
        EXPECT_FALSE (loop.contains (50, 50));
    }

    TEST (Pill, LitIsWhiteWithBlackInkAndUnlitIsOpen)
    {
        GM::Pill pill ("SAVE");
        pill.setSize (120, 36);

        // The body is the rectangle 1, 1, 118 x 34, its corners rounded by 17.
        auto unlit = drawn (pill);
        EXPECT_EQ (unlit.getPixelAt (8, 18).getAlpha(), 0) << "not filled";
        EXPECT_GT (unlit.getPixelAt (2, 18).getAlpha(), 0) << "the outline";

        auto highlighted = drawn (pill, true);
        EXPECT_EQ (highlighted.getPixelAt (8, 18), GM::card2);

        pill.on = true;
        auto lit = drawn (pill);
        EXPECT_EQ (lit.getPixelAt (8, 18), GM::white);
        EXPECT_EQ (lit.getPixelAt (0, 0).getAlpha(), 0) << "outside the rounded corner";

        // The label is black ink on white, somewhere in the middle.
        bool inked = false;
        for (int x = 30; x < 90; ++x)
            inked = inked || lit.getPixelAt (x, 18).getBrightness() < 0.5f;
        EXPECT_TRUE (inked);

        // Lit stays lit when disabled.
        pill.setEnabled (false);
        EXPECT_EQ (drawn (pill, true, true).getPixelAt (8, 18), GM::white);
        pill.on = false;
        EXPECT_EQ (drawn (pill, true, true).getPixelAt (8, 18).getAlpha(), 0) << "a disabled pill ignores hover and press";
    }

    TEST (Pill, RoundPillsAreCircles)
    {
        GM::Pill pill ({}, GM::Pill::play);
        pill.round = true;
        pill.setSize (50, 50);

        auto image = drawn (pill);
        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "outside the circle";
        EXPECT_TRUE (near (image.getPixelAt (8, 25), GM::card2.withAlpha (0.85f)));
        EXPECT_EQ (image.getPixelAt (25, 25), GM::white) << "the icon in the middle";

        pill.on = true;
        EXPECT_EQ (drawn (pill).getPixelAt (8, 25), GM::white);
        EXPECT_EQ (drawn (pill).getPixelAt (25, 25), juce::Colour (0xff000000));
    }
}
