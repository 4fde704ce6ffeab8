/*
 * Checks how a pill fits its label, first on pills built by hand and then on the pills of a whole
 * control window. The hand-built cases compare the lines, font and cut flag from labelFit() with
 * the room from labelRoom(), and one paints a pill and counts dark pixels. The window case changes
 * a show, calls the window's listener callback so that the labels follow, then walks the component
 * tree for labels that had to be cut. Fonts must be loaded before a width is measured, so the
 * fixture does that once for the suite.
 */
#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"
#include "ui/widgets/Pill.h"

#include "FakeController.h"

#include <gtest/gtest.h>

// A pill's label always stays inside its pill: as drawn when it fits, else
// smaller, else on two lines, else cut with an ellipsis; and every label the
// program puts on a pill fits its pill without being cut.

namespace
{
    class PillLabel : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { GM::Fonts::get().load(); }
    };

    // Measures in the font the fit chose, so a shrunken label is measured at its shrunken size; a
    // fit without lines gives 0.
    float widest (const GM::Pill::LabelFit& fit)
    {
        float w = 0;
        for (const auto& line : fit.lines)
            w = std::max (w, fit.font.getStringWidthFloat (line));
        return w;
    }

    TEST_F (PillLabel, ALabelThatFitsIsSetAsEver)
    {
        GM::Pill pill ("GO LIVE");
        pill.setSize (150, 46);
        const auto fit = pill.labelFit();
        EXPECT_EQ (fit.lines, juce::StringArray ({ "GO LIVE" }));
        EXPECT_FLOAT_EQ (fit.font.getHeight(), 15);
        EXPECT_FALSE (fit.shortened);
        // Compared with a font built by the same helper, so the test holds no typeface name of its
        // own.
        EXPECT_EQ (fit.font.getTypefaceName(), GM::f (15, GM::Bold, 0.4f).getTypefaceName());
    }

    TEST_F (PillLabel, LongLabelsShrinkThenBreakThenAreCut)
    {
        struct Case
        {
            const char* label;
            int w, h;
            int lines;
            bool shortened;
        };

        const Case cases[] = {
            { "SAME TITLE FOR EVERY CHAPTER", 210, 44, 1, false },                 // a little smaller
            { "ALL TITLES: ON - TAP TO TURN OFF", 212, 38, 1, false },
            { "BY PICTURE (123 OF 456) - TAP FOR ALL TITLES", 212, 38, 2, false },  // broken at the dash
            { "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT", 160, 38, 2, false },      // broken at a space
            { "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN", 120, 24, 1, true }, // too low for two lines
        };

        for (const auto& c : cases)
        {
            GM::Pill pill (c.label);
            pill.setSize (c.w, c.h);
            const auto fit = pill.labelFit();
            EXPECT_EQ (fit.lines.size(), c.lines) << c.label;
            EXPECT_EQ (fit.shortened, c.shortened) << c.label;
            EXPECT_LE (widest (fit), pill.labelRoom()) << c.label;
            // The one-line labels in this table are too wide at height 15, so their text must be
            // strictly smaller; a label on two lines may keep the full 15.
            if (c.lines == 1)
                EXPECT_LT (fit.font.getHeight(), 15.0f) << c.label;
            else
                EXPECT_LE (fit.font.getHeight(), 15.0f) << c.label;
            EXPECT_GE (fit.font.getHeight(), GM::Pill::smallestTextHeight (15)) << c.label;
            // The lines together leave at least 2 pixels of the height free: at 38 high two lines
            // may be 18 each, at 24 high just 11 each. The text check that follows ignores spaces
            // and dashes on both sides, since a line break may swallow them.
            EXPECT_LE ((float) fit.lines.size() * fit.font.getHeight(), (float) c.h - 2) << c.label;

            // Nothing of the label is lost unless it is cut.
            if (! c.shortened)
                EXPECT_EQ (fit.lines.joinIntoString (" ").removeCharacters (" -"), juce::String (c.label).removeCharacters (" -"));
            else
                EXPECT_TRUE (fit.lines[0].endsWith (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"))));
        }
    }

    TEST_F (PillLabel, ATwoLineLabelIsDrawnInsideItsPill)
    {
        GM::Pill pill ("BY PICTURE (123 OF 456) - TAP FOR ALL TITLES");
        pill.setSize (212, 38);
        pill.on = true;     // lit: black ink on white

        // 40 pixels stay free on either side, so ink that runs past the ends of the pill still
        // lands in the image and is counted. With the origin moved, the pill covers x 40 to 251 of
        // 292.
        juce::Image image (juce::Image::ARGB, 212 + 80, 38, true);
        {
            // The context goes away with this block, so the drawing is finished before the pixels
            // are read.
            juce::Graphics g (image);
            g.setOrigin (40, 0);
            pill.paintButton (g, false, false);
        }

        // Black ink only inside the white body, and some on both halves of the height.
        int top = 0, bottom = 0, outside = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Alpha sets ink apart from the transparent background, which reads as dark too;
                // brightness then sets it apart from the white body.
                const bool ink = c.getAlpha() > 200 && c.getBrightness() < 0.3f;
                if (! ink)
                    continue;
                (y < 19 ? top : bottom)++;
                // The 10 pixels at either end of the body count as outside as well, so ink has to
                // lie in x 50 to 241.
                if (x < 40 + 10 || x >= 40 + 212 - 10)
                    ++outside;
            }
        // Written out for looking at, three times the size.
        const auto folder = juce::File ("/tmp/renders/uifix");
        folder.createDirectory();
        const auto file = folder.getChildFile ("pill-two-lines.png");
        // A juce::FileOutputStream appends to a file that exists, so an older picture has to go
        // first.
        file.deleteFile();
        {
            juce::FileOutputStream stream (file);
            juce::PNGImageFormat().writeImageToStream (image.rescaled (image.getWidth() * 3, image.getHeight() * 3), stream);
        }

        EXPECT_EQ (outside, 0);
        EXPECT_GT (top, 50);
        EXPECT_GT (bottom, 50);
    }

    //==============================================================================
    /** Every pill of the control window, in the states that change their labels,
        with the labels those states give. */
    struct Window
    {
        // The members are built before this body runs, so the window starts on an empty show and
        // needs refresh() to follow. Slides 0 and 1 stand outside the chapter, 1 being the video,
        // and 2 to 5 belong to chapter 7.
        Window()
        {
            for (int i = 0; i < 6; ++i)
            {
                GM::Slide slide;
                slide.name = "IMG_" + juce::String (1000 + i);
                slide.picture = juce::Image (juce::Image::RGB, 320, 180, true);
                slide.chapter = i < 2 ? -1 : 7;
                show.slides.push_back (slide);
            }
            show.slides[1].video = true;
            GM::Chapter chapter;
            chapter.id = 7;
            chapter.name = "The ceremony";
            show.chapters = { chapter };
            show.nextChapterId = 8;
            GM::Song song;
            song.name = "A song with a rather long name.mp3";
            song.length = 200;
            show.songs = { song };
            show.selected = 0;
            show.onAir = 0;
        }

        void refresh() { window.changeListenerCallback (nullptr); }

        // Takes the component itself and then its children, depth first, whether or not they are
        // visible.
        static void collect (juce::Component& c, std::vector<GM::Pill*>& into)
        {
            if (auto* pill = dynamic_cast<GM::Pill*> (&c))
                into.push_back (pill);
            for (auto* child : c.getChildren())
                collect (*child, into);
        }

        /** Every pill that has a label and a size now, with its label cut. */
        juce::StringArray cutLabels()
        {
            std::vector<GM::Pill*> pills;
            collect (window, pills);
            juce::StringArray cut;
            for (auto* pill : pills)
            {
                if (pill->getButtonText().isEmpty() || pill->getWidth() <= 0)
                    continue;
                // Adds up over calls: a pill seen in ten states counts ten times.
                ++checked;
                const auto fit = pill->labelFit();
                if (fit.shortened || widest (fit) > pill->labelRoom())
                    cut.add (pill->getButtonText() + " (" + juce::String (pill->getWidth()) + " x " + juce::String (pill->getHeight()) + ")");
            }
            return cut;
        }

        // The order matters: the controller and the window are built from the show, so it comes
        // first and is destroyed last.
        GM::Show show;
        GM::Test::FakeController controller { show };
        GM::ControlWindow window { show, controller };
        int checked = 0;
    };

    TEST_F (PillLabel, EveryLabelOfTheProgramFitsItsPill)
    {
        Window t;
        auto& side = t.window.side;
        juce::StringArray cut;
        // Refreshes first, so that the state just set has reached the labels, and gathers the
        // misfits of all states so that one run names them together.
        const auto check = [&] (const juce::String& state)
        {
            t.refresh();
            for (const auto& label : t.cutLabels())
                cut.add (state + ": " + label);
        };

        for (const auto* tab : { "script", "template", "colour", "transition" })
        {
            side.setTab (tab);
            check (tab);
        }

        // The video slide's own pills.
        t.show.selected = 1;
        side.setTab ("script");
        check ("video");
        t.show.slides[1].videoSound = false;
        check ("video without sound");
        t.show.selected = 0;

        // The titles tab on the chapter, in each of its pill's states, with large counts.
        side.setTab ("titles");
        t.show.openChapter = 7;
        // Chapter 7 grows from 4 slides to 304; of the added ones 100 get titleVis 1 and 200 get
        // 2.
        for (int i = 0; i < 300; ++i)
        {
            GM::Slide slide;
            slide.chapter = 7;
            slide.titleVis = i % 3 == 0 ? 1 : 2;
            t.show.slides.push_back (slide);
        }
        for (const auto& [on, byPicture] : { std::pair { true, false }, { false, false }, { true, true } })
        {
            t.show.chapters[0].on = on;
            t.show.chapters[0].byPicture = byPicture;
            check (juce::String ("titles ") + (on ? "on" : "off") + (byPicture ? " by picture" : ""));
        }
        // Shows that the last state of the loop really reached the panel; otherwise the loop could
        // pass on labels that had not changed.
        EXPECT_TRUE (side.titlePanel().allTitlesPill.getButtonText().startsWith ("BY PICTURE ("));
        t.show.openChapter = -1;
        t.show.slides[2].titleMode = 1;
        t.show.selected = 2;
        check ("titles own");
        t.show.selected = 0;

        // The stage in preview mode, live, the pages.
        t.show.previewMode = true;
        t.show.live = true;
        check ("preview");
        t.show.previewMode = false;
        t.show.live = false;

        t.show.selectedSong = 0;
        for (const auto* page : { "music", "logo", "gallery" })
        {
            side.setPage (page);
            check (page);
        }
        t.show.logo.on = true;
        side.setPage ("logo");
        check ("logo on");

        // Fifteen states are checked, so this asks for more than four labelled pills in each on
        // average. A walk that found no pills would otherwise pass with an empty list.
        EXPECT_GT (t.checked, 60);
        EXPECT_TRUE (cut.isEmpty()) << cut.joinIntoString ("\n");
    }
}
