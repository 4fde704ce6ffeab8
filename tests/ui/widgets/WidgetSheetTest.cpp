/*
 * Paints pills, chips and sliders onto one off-screen image, saves it as a PNG, then checks a few
 * areas of that image by brightness. No window is opened: the test calls the widgets' paint
 * methods directly, with the drawing origin moved for each. The checks use sheet coordinates, so
 * moving a checked widget means moving its area too.
 */
#include "show/Palette.h"
#include "show/Fonts.h"
#include "ui/widgets/Chips.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/YSlider.h"

#include <gtest/gtest.h>

// The shared widgets drawn together in the built-in typeface, written to
// captures/widgets.png beside the test program for looking at.

namespace
{
    /** The horizontal extent of dark ink in a row of a white area. */
    juce::Range<int> inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        // The scan goes column by column, so first keeps the leftmost hit and last ends on the
        // rightmost. The brightness difference is absolute, so light text on black counts as well
        // as black on white.
        int first = -1, last = -1;

        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (std::abs (image.getPixelAt (x, y).getBrightness() - background.getBrightness()) > 0.5f)
                {
                    if (first < 0)
                        first = x;
                    last = x;
                }

        // A Range leaves out its end, hence the + 1: ink in columns 60 to 119 gives 60 to 120,
        // whose midpoint is 90.
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    TEST (WidgetSheet, PillsChipsAndSlidersInTheBuiltInTypeface)
    {
        GM::Fonts::get().load();

        juce::Image sheet (juce::Image::ARGB, 700, 300, true);
        juce::Graphics g (sheet);
        g.fillAll (GM::black);

        // setOrigin adds to the current origin, so without the saved state each widget would be
        // shifted by those before it.
        auto place = [&] (juce::Component& c, int x, int y, auto draw)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y);
            draw();
            (void) c;
        };

        GM::Pill live ("GO LIVE");
        live.setSize (140, 42);
        live.on = true;
        place (live, 20, 20, [&] { live.paintButton (g, false, false); });

        GM::Pill add ("ADD PICTURES", GM::Pill::plus);
        add.setSize (190, 42);
        place (add, 180, 20, [&] { add.paintButton (g, false, false); });

        int x = 390;
        for (auto icon : { GM::Pill::play, GM::Pill::pause, GM::Pill::prev, GM::Pill::next, GM::Pill::loop,
                           GM::Pill::screen, GM::Pill::folder, GM::Pill::note })
        {
            auto* round = new GM::Pill ({}, icon);
            round->round = true;
            round->setSize (34, 34);
            place (*round, x, 24, [&] { round->paintButton (g, false, false); });
            delete round;
            // 34 pixels of button and 4 of gap: the eighth starts at 656 and ends at 690, within
            // the sheet's 700.
            x += 38;
        }

        GM::Chips chips;
        chips.labels = { "OFF", "SONG", "LIST" };
        chips.ids = { "off", "song", "list" };
        chips.selected = "list";
        chips.setSize (400, 40);
        place (chips, 20, 90, [&] { chips.paint (g); });

        GM::YSlider warmth ("WARMTH", "", -100, 100, 35);
        warmth.setSize (600, 40);
        place (warmth, 20, 160, [&] { warmth.paint (g); });

        GM::YSlider length ("LENGTH", " s", 0.1, 2, 0.6, true);
        length.setSize (600, 40);
        place (length, 20, 220, [&] { length.paint (g); });

        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getSiblingFile ("captures").getChildFile ("widgets.png");
        out.getParentDirectory().createDirectory();
        // A FileOutputStream appends to an existing file, so an old picture has to go first.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        juce::PNGImageFormat().writeImageToStream (sheet, stream);

        // The lit pill's label is set in black, centred in its body.
        const auto ink = inkIn (sheet, { 22, 30, 136, 22 }, GM::white);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_NEAR ((ink.getStart() + ink.getEnd()) / 2.0, 20 + 70, 3);

        // The slider's label and value are white text on black.
        EXPECT_FALSE (inkIn (sheet, { 20, 170, 130, 20 }, GM::black).isEmpty());
        // The value text starts 520 into the slider, which stands at 20, hence 540.
        EXPECT_FALSE (inkIn (sheet, { 540, 170, 80, 20 }, GM::black).isEmpty());
    }
}
