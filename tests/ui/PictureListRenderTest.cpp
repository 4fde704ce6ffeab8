/*
 * Paints the picture list into images, saves them for a person to look at and checks a few telling
 * pixels in each. A test fills the show, refreshes the list, scrolls or drags if its state needs
 * that, and then calls write, which returns the very image it saved. The checks rest on fixed
 * geometry: a list 390 by 822 whose rows start at y 104, with a chapter header 108 high and slide
 * rows 104 high. Snapshots are taken at scale 1, so list coordinates are also pixel coordinates.
 */
#include "show/Palette.h"
#include "show/DrawingSupport.h"
#include "show/Fonts.h"
#include "ui/control/PictureList.h"

#include "ui/RunningOrderSupport.h"

#include <gtest/gtest.h>

// The running order in four states, written to captures/runorder-*.png beside
// the test program for looking at: empty, one chapter open, a long show while
// live, and a slide being dragged.

namespace
{
    // The hue repeats after 12 pictures and the place of the circle after 5, so numbers 0 to 59
    // give sixty different pictures and a slide can be told from its neighbours.
    juce::Image photo (int k)
    {
        const auto a = juce::Colour::fromHSV ((float) (k % 12) / 12.0f, 0.65f, 0.85f, 1.0f);
        const auto b = juce::Colour::fromHSV ((float) ((k + 5) % 12) / 12.0f, 0.8f, 0.35f, 1.0f);
        juce::Image image (juce::Image::RGB, 960, 640, true);
        juce::Graphics g (image);
        g.setGradientFill ({ a, 0, 0, b, 960, 640, false });
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillEllipse (200.0f + (float) (k % 5) * 90, 160, 260, 260);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (0, 470, 960, 170);
        return image;
    }

    juce::File capture (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getSiblingFile ("captures").getChildFile ("runorder-" + name + ".png");
    }

    juce::Image write (GM::PictureList& list, const juce::String& name)
    {
        const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
        const auto file = capture (name);
        // The folder has to exist before the stream opens. The old file is deleted because a JUCE
        // FileOutputStream appends to an existing one, which would leave the earlier picture at
        // the front.
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        // EXPECT and not ASSERT, since the function has to return a value; the caller can still
        // check the image when the file could not be written.
        EXPECT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
        return image;
    }

    /** Six chapters of ten slides, with a video, a moving picture, notes and own titles among them. */
    void longShow (GM::Show& show)
    {
        const char* names[] = { "Arrival", "Welcome words", "The ceremony", "Dinner", "First dance", "Credits" };
        GM::Test::buildShow (show, 0, { { 1, 10 }, { 2, 10 }, { 3, 10 }, { 4, 10 }, { 5, 10 }, { 6, 10 } });

        for (size_t c = 0; c < show.chapters.size(); ++c)
        {
            show.chapters[c].name = names[c];
            show.chapters[c].on = c == 0;
        }
        // Chapter index 2 holds slides 20 to 29. It shows titles by picture, so the titleVis set
        // on 20, 22 and 23 below picks out single slides.
        show.chapters[2].byPicture = true;

        for (size_t i = 0; i < show.slides.size(); ++i)
        {
            auto& slide = show.slides[i];
            slide.picture = photo ((int) i);
            slide.name = "IMG_" + juce::String (4200 + (int) i) + ".jpg";
            slide.seconds = 4 + (double) (i % 4);
        }

        show.slides[3].video = true;
        show.slides[3].videoLength = 83;
        show.slides[3].videoSound = false;
        show.slides[3].name = "Entrance.mov";

        auto anim = std::make_shared<GM::Anim>();
        anim->frames = { photo (40), photo (41) };
        // The ends are running times, not lengths: two frames of 0.2 s end at 0.2 and 0.4, and the
        // last end equals the total.
        anim->ends = { 0.2, 0.4 };
        anim->total = 0.4;
        show.slides[5].anim = anim;

        for (int i : { 20, 22, 23 })
            show.slides[(size_t) i].titleVis = 1;
        show.slides[22].titleMode = 1;
        show.slides[12].notes = "Thank the parents";
        show.slides[14].notes = "Music starts here";
        show.slides[24].layout = "photoTitle";
        show.slides[24].title = "Together";
    }

    class PictureListRender : public ::testing::Test
    {
    protected:
        // Runs once before the first test, so the fonts are loaded before any list is built or
        // painted.
        static void SetUpTestSuite() { GM::Fonts::get().load(); }

        PictureListRender() { list.setSize (390, 822); }

        GM::Show show;
        // Keeps a reference to the show above, which must therefore be declared first and outlive
        // it.
        GM::PictureList list { show };
    };

    TEST_F (PictureListRender, Empty)
    {
        list.refresh();
        const auto image = write (list, "empty");

        // The yellow heading with its count, the two header buttons, the hint
        // where the rows would start, and nothing below it: no rows, no cards.
        int yellowInk = 0;
        // Counts pixels near yellow within a tolerance of 40, because smoothed letter edges blend
        // into the background. The limits here are low bounds that tell text from no text, not
        // exact amounts.
        for (int y = 22; y < 48; ++y)
            for (int x = 20; x < 200; ++x)
                yellowInk += GM::Test::near (image.getPixelAt (x, y), GM::yellow, 40) ? 1 : 0;
        EXPECT_GT (yellowInk, 150);
        EXPECT_GT (GM::Test::inkIn (image, { 20, 50, 120, 16 }, GM::black), 60);      // 0 SLIDES | 0:00
        EXPECT_GT (GM::Test::inkIn (image, { 170, 24, 210, 56 }, GM::black), 400);    // + CHAPTER and +
        EXPECT_GT (GM::Test::inkIn (image, { 20, 110, 350, 70 }, GM::black), 800);
        // The area stops short of x 389, so the list's last column is not judged.
        EXPECT_EQ (GM::Test::inkIn (image, { 0, 190, 389, 632 }, GM::black), 0);
        EXPECT_EQ (GM::Test::inkIn (image, { 0, 84, 389, 24 }, GM::black), 0);
    }

    TEST_F (PictureListRender, OneChapterOpen)
    {
        // Two loose slides, then chapters of 3, 0 and 2 slides, so that the state includes a
        // chapter with no slides; the one with 3 is opened below.
        GM::Test::buildShow (show, 2, { { 1, 3 }, { 2, 0 }, { 3, 2 } });
        for (size_t i = 0; i < show.slides.size(); ++i)
            show.slides[i].picture = photo ((int) i * 3);
        show.chapters[0].name = "Getting ready";
        show.chapters[0].on = true;
        show.chapters[1].name = "";
        show.chapters[2].name = "Speeches";
        show.openChapter = 1;
        show.selected = 3;
        show.onAir = 0;
        show.loopShow = true;

        // Refreshed before the scroll so that the rows of the new show are laid out, and again
        // after it so that the image shows the new position.
        list.refresh();
        list.scrollToChapter (1);
        list.refresh();
        const auto image = write (list, "chapter-open");

        // The two loose slides take rows 0 and 1, so row 2 is the header of chapter 1. rowTop
        // already allows for the scroll, so it can be used as a pixel position.
        const auto& header = list.laidOutRows()[2];
        EXPECT_EQ (image.getPixelAt (300, (int) list.rowTop (header) + 10), GM::card2) << "the open chapter's card";
    }

    TEST_F (PictureListRender, SixtySlidesInSixChaptersWhileLive)
    {
        longShow (show);
        show.live = true;
        show.onAir = 13;
        show.selected = 14;
        show.picked = { 14, 15 };
        show.grade.look = "golden";

        list.refresh();
        list.scrollToShow (15);
        list.refresh();
        const auto image = write (list, "live");

        // The row is found by its slide number, since chapter headers take rows too and shift the
        // row index.
        for (const auto& row : list.laidOutRows())
            if (row.kind == GM::ListRow::slideRow && row.slide == 13)
                EXPECT_EQ (image.getPixelAt (28 + 186 + 5, (int) list.rowTop (row) + 77), GM::yellow) << "ON TV";
    }

    TEST_F (PictureListRender, DragInProgress)
    {
        longShow (show);
        show.onAir = 0;
        list.refresh();

        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> down (250, 104 + 108 + 104 + 40);   // slide 1
        // Slide 4's row starts at 104 + 108 + 4 x 104 = 628, so the pointer is 8 pixels into it.
        const juce::Point<float> at (250, 104 + 108 + 4 * 104 + 8);
        const auto left = juce::ModifierKeys::leftButtonModifier;
        list.mouseDown (juce::MouseEvent (source, down, left, 0, 0, 0, 0, 0, &list, &list, now, down, now, 1, false));
        // The press point is passed along with the new position, so the event carries a move of
        // 280 pixels down. No mouseUp follows, which keeps the drag open for the snapshot.
        list.mouseDrag (juce::MouseEvent (source, at, left, 0, 0, 0, 0, 0, &list, &list, now, down, now, 1, false));
        ASSERT_EQ (list.dragging().slide, 1);
        // The drop place counts rows with the chapter header as row 0, so the place before slide 4
        // is 5. The yellow bar checked below lies one pixel above that row, at y 627.
        ASSERT_EQ (list.dragging().drop, 5);

        const auto image = write (list, "drag");
        EXPECT_EQ (image.getPixelAt (200, 104 + 108 + 4 * 104 - 1), GM::yellow) << "the drop bar";
    }
}
