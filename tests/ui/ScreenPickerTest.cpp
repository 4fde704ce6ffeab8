/*
 * Exercises the screen picker in two ways: static helpers are called for labels, sizes and row
 * geometry, and a sized picker receives clicks and is painted into images. The picker and the
 * tests share one Show; tests edit its screen list in place and call refresh() before looking at
 * the picker again. A row click changes the choice held inside the picker. The confirm pill hands
 * that choice to onChosen, which the fixture stores in show.tvScreen, and onDone leaves "ok" or
 * "cancel" in a list that records how the picker was left.
 */
#include "show/Palette.h"
#include "ui/control/ScreenPicker.h"

#include "ViewSupport.h"

#include <gtest/gtest.h>

namespace
{
    using namespace GM::Test;

    GM::ScreenInfo screen (const juce::String& name, int w, int h, bool isMain = false)
    {
        GM::ScreenInfo s;
        s.name = name;
        s.width = w;
        s.height = h;
        s.isMain = isMain;
        return s;
    }

    // Begins with two screens and the second one chosen. The size of 1680 x 1050 fixes the
    // coordinates the tests spell out: a 700 x 422 card lands at x = (1680 - 700) / 2 = 490 and y
    // = (1050 - 422) / 2 = 314.
    struct ScreenPickerTest : PaintedView
    {
        ScreenPickerTest()
        {
            show.screens = { screen ("Built-in", 1920, 1080, true), screen ("HDMI-1", 3840, 2160) };
            picker.setSize (1680, 1050);
            picker.onChosen = [this] (int screen) { show.tvScreen = screen; };    // as the controller does
            picker.onDone = [this] (bool ok) { done.add (ok ? "ok" : "cancel"); };
            picker.setChosen (1);
            picker.refresh();
        }

        /** The card of two screens: 422 high, centred. */
        juce::Rectangle<float> card() const { return { 490, 314, 700, 422 }; }

        // Declared before picker, which is built from it and destroyed first, so the show outlives
        // the picker.
        GM::Show show;
        GM::ScreenPicker picker { show };
        juce::StringArray done;
    };

    TEST_F (ScreenPickerTest, ConfirmLabelNamesTheChosenScreen)
    {
        struct Case
        {
            int screens;
            int chosen;
            const char* label;
        };

        // The index is zero-based and the label adds one. An index past the list is still named, 6
        // giving SCREEN 7, while an empty list gives OK for either index. Growing from 0 to 2
        // fills in default screens, so names and sizes play no part.
        for (const auto& c : { Case { 0, 1, "OK" }, Case { 0, 5, "OK" }, Case { 2, 1, "PLAY ON SCREEN 2" },
                               Case { 2, 0, "PLAY ON SCREEN 1" }, Case { 2, 6, "PLAY ON SCREEN 7" } })
        {
            show.screens.resize ((size_t) c.screens);
            EXPECT_EQ (GM::ScreenPicker::confirmLabel (show, c.chosen), c.label) << c.screens << " " << c.chosen;
        }
    }

    TEST_F (ScreenPickerTest, RowsTellSizeAndRole)
    {
        EXPECT_EQ (GM::ScreenPicker::nameLine (show.screens[1], 1), "SCREEN 2   HDMI-1");
        EXPECT_EQ (GM::ScreenPicker::nameLine (screen ("dell u2720q", 1, 1), 0), "SCREEN 1   dell u2720q") << "not upper-cased";
        EXPECT_EQ (GM::ScreenPicker::detailLine (show.screens[0]), "1920 x 1080   |   THIS COMPUTER - CONTROL WINDOW");
        EXPECT_EQ (GM::ScreenPicker::detailLine (show.screens[1]), "3840 x 2160   4K   |   SLIDESHOW FULL SCREEN");
        // One pixel short of 3840 loses the 4K mark, so at this height the limit is 3840 itself.
        EXPECT_EQ (GM::ScreenPicker::detailLine (screen ("x", 3839, 2160)), "3839 x 2160   |   SLIDESHOW FULL SCREEN");

        // The outline is 86 wide and takes its height from the screen's proportions: 86 * 1080 /
        // 1920 = 48.375. It is not capped at the row height of 84: portrait gives about 152.9, and
        // a width of 0 gives 86 * 10 / 1 = 860.
        EXPECT_FLOAT_EQ (GM::ScreenPicker::outlineHeight (show.screens[0]), 48.375f);
        EXPECT_GT (GM::ScreenPicker::outlineHeight (screen ("portrait", 1080, 1920)), 86.0f);
        EXPECT_FLOAT_EQ (GM::ScreenPicker::outlineHeight (screen ("broken", 0, 10)), 860.0f) << "a width below 2 counts as 1";
    }

    TEST_F (ScreenPickerTest, CardGrowsWithTheScreensAndHoldsThePills)
    {
        EXPECT_EQ (picker.card(), card());
        EXPECT_EQ (GM::ScreenPicker::rowIn (card(), 1), juce::Rectangle<float> (520, 520, 640, 84));
        EXPECT_EQ (picker.confirmPill.getBounds(), juce::Rectangle<int> (900, 652, 260, 54));
        EXPECT_EQ (picker.cancelPill.getBounds(), juce::Rectangle<int> (736, 652, 150, 54));
        EXPECT_TRUE (picker.confirmPill.on);
        EXPECT_FALSE (picker.cancelPill.on);
        EXPECT_EQ (picker.cancelPill.textHeight, 16);

        show.screens.clear();
        picker.refresh();
        // Each row takes 96, its own 84 plus a gap of 12, so 422 - 2 * 96 = 230. The card stays
        // centred, which moves its top to (1050 - 230) / 2 = 410.
        EXPECT_EQ (picker.card(), juce::Rectangle<float> (490, 410, 700, 230));
        EXPECT_EQ (picker.confirmPill.getButtonText(), "OK");
    }

    TEST_F (ScreenPickerTest, ClickOnARowMovesTheChoiceOnly)
    {
        // The show already holds 1, so a click that wrote through would turn it into 0 and fail
        // the check below.
        show.tvScreen = 1;
        const auto first = GM::ScreenPicker::rowIn (card(), 0);

        picker.mouseUp (mouseAt (picker, first.getCentre()));
        EXPECT_EQ (picker.chosen(), 0);
        EXPECT_EQ (picker.confirmPill.getButtonText(), "PLAY ON SCREEN 1");
        EXPECT_EQ (show.tvScreen, 1) << "only the confirm pill writes the show";
        EXPECT_TRUE (done.isEmpty());

        // The right and bottom edges of a row are outside it.
        picker.mouseUp (mouseAt (picker, { first.getRight(), first.getCentreY() }));
        picker.mouseUp (mouseAt (picker, { first.getCentreX(), first.getBottom() + 6 }));   // between the rows
        EXPECT_EQ (picker.chosen(), 0);
        EXPECT_TRUE (done.isEmpty());

        // The near edges belong to the row, so its very corner picks it.
        picker.mouseUp (mouseAt (picker, GM::ScreenPicker::rowIn (card(), 1).getTopLeft()));
        EXPECT_EQ (picker.chosen(), 1);
    }

    TEST_F (ScreenPickerTest, BackdropCancelsAndThePillsReport)
    {
        picker.mouseUp (mouseAt (picker, { 100, 100 }));
        picker.mouseUp (mouseAt (picker, { card().getRight(), 500 }));    // the card's right edge is outside
        // One pixel further left is card, not backdrop, and reports nothing: three clicks, two
        // cancels.
        picker.mouseUp (mouseAt (picker, { card().getRight() - 1, 500 }));
        EXPECT_EQ (done, juce::StringArray ({ "cancel", "cancel" }));

        // Show and choice are made to differ, so a cancel that wrote the choice would show.
        show.tvScreen = 0;
        picker.setChosen (1);
        picker.cancelPill.onClick();
        EXPECT_EQ (show.tvScreen, 0);

        picker.confirmPill.onClick();
        EXPECT_EQ (show.tvScreen, 1);
        EXPECT_EQ (done, juce::StringArray ({ "cancel", "cancel", "cancel", "ok" }));

        // With no screens the confirm pill writes the choice as it is.
        show.screens.clear();
        picker.setChosen (4);
        picker.refresh();
        picker.confirmPill.onClick();
        EXPECT_EQ (show.tvScreen, 4);
        EXPECT_EQ (done.strings.getLast(), "ok");

        // Unwired, nothing fails.
        picker.onDone = nullptr;
        picker.cancelPill.onClick();
        picker.mouseUp (mouseAt (picker, { 10, 10 }));
    }

    TEST_F (ScreenPickerTest, ChosenRowIsWhiteOnTheDimmedBackdrop)
    {
        auto image = snapshot (picker);

        const auto backdrop = image.getPixelAt (40, 40);
        EXPECT_EQ (backdrop.getAlpha(), 0xb8);
        EXPECT_TRUE (near (backdrop, juce::Colour (0xb8000000)));

        EXPECT_TRUE (near (image.getPixelAt (600, 330), juce::Colour (0xff161618))) << "the card";

        const auto row0 = GM::ScreenPicker::rowIn (card(), 0).toNearestInt();
        const auto row1 = GM::ScreenPicker::rowIn (card(), 1).toNearestInt();
        // Ten pixels in lies left of the outline, so these points read the row's fill and not its
        // ink.
        EXPECT_TRUE (near (image.getPixelAt (row0.getX() + 10, row0.getCentreY()), GM::card));
        EXPECT_TRUE (near (image.getPixelAt (row1.getX() + 10, row1.getCentreY()), GM::white)) << "chosen";

        // The outline to scale: 86 wide at x + 20, 3 thick, black ink on the chosen row.
        EXPECT_TRUE (near (image.getPixelAt (row1.getX() + 20, row1.getY() + 42), GM::black));
        EXPECT_TRUE (near (image.getPixelAt (row0.getX() + 20, row0.getY() + 42), GM::white));
        EXPECT_TRUE (near (image.getPixelAt (row0.getX() + 14, row0.getY() + 42), GM::card)) << "left of the outline";

        // The confirm pill is lit.
        EXPECT_TRUE (near (image.getPixelAt (900 + 20, 652 + 27), GM::white));
    }

    TEST_F (ScreenPickerTest, PortraitScreenDrawsATallOutline)
    {
        show.screens = { screen ("Main", 1920, 1080, true), screen ("Tall", 1080, 1920) };
        picker.refresh();
        auto image = snapshot (picker);

        // gh = 152.9: the outline's edges stand 76.4 above and below the row's centre line, past the row.
        const auto row = GM::ScreenPicker::rowIn (card(), 1).toNearestInt();
        // x + 63 is the outline's middle, 20 + 86 / 2, clear of its side strokes. The upper point
        // lies at 520 + 42 - 77 = 485, inside the first row (424 to 508), so the second row has to
        // paint over the first without being clipped to its own bounds.
        EXPECT_TRUE (near (image.getPixelAt (row.getX() + 63, row.getY() + 42 - 77), GM::black));
        EXPECT_TRUE (near (image.getPixelAt (row.getX() + 63, row.getY() + 42 + 76), GM::black));
    }
}
