#include "show/OutputView.h"
#include "show/DrawingSupport.h"

#include "platform/MediaTools.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

// The TV drawing slides whose pictures are decoded only when needed, through
// a cache that holds two of them: jumps about the show put the right picture
// on, drawn from a picture at least the TV's size, never from the thumbnail.

namespace
{
    namespace T = GM::Test;

    constexpr int photoW = 4000, photoH = 3000;

    /** Two halves of a photo, left and right, meeting at its middle. */
    struct Halves
    {
        juce::Colour left, right;
        const char* leftName;
        const char* rightName;
    };

    const Halves halves[] = {
        { juce::Colours::red, juce::Colours::blue, "red", "blue" },
        { juce::Colour (0xff00ff00), juce::Colours::yellow, "green", "yellow" },
        { juce::Colours::blue, juce::Colours::red, "blue", "red" },
        { juce::Colours::yellow, juce::Colour (0xff00ff00), "yellow", "green" },
        { juce::Colours::white, juce::Colours::red, "white", "red" },
    };

    juce::Image halvesPicture (const Halves& h, int w, int height)
    {
        return T::twoTone (w, height, h.left, { w / 2, 0, w - w / 2, height }, h.right).convertedToFormat (juce::Image::RGB);
    }

    bool writeJpeg (const juce::File& file, const juce::Image& image)
    {
        juce::FileOutputStream out (file);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.9f);
        return out.openedOk() && jpeg.writeImageToStream (image, out);
    }

    struct OutputViewPictures : T::WithFonts
    {
        OutputViewPictures()
        {
            for (size_t i = 0; i < std::size (halves); ++i)
            {
                const auto file = folder.file ("photo" + juce::String ((int) i) + ".jpg");
                EXPECT_TRUE (writeJpeg (file, halvesPicture (halves[i], photoW, photoH)));
                GM::Slide slide;
                slide.file = file;
                slide.source = cache->sourceFor (file);
                slide.thumb = halvesPicture (halves[i], 32, 24);
                show.slides.push_back (slide);
            }
            view.setSize (1920, 1080);
        }

        /** The TV after a jump to the slide: its two halves in the right colours,
            and an edge between them as sharp as the full picture draws it. A
            picture drawn from the 32-pixel thumbnail blurs it across dozens of pixels. */
        void expectJumpShows (int index)
        {
            view.goTo (index, -1);

            // The change decodes nothing here: the thumbnail stands in, in the
            // right colours, until the background has decoded the picture.
            if (! view.heldWhole())
            {
                EXPECT_EQ (T::colourAt (view.heldSlide().picture, 600, 540), halves[(size_t) index].leftName) << index;
                EXPECT_EQ (T::colourAt (view.heldSlide().picture, 1300, 540), halves[(size_t) index].rightName) << index;
            }
            ASSERT_TRUE (T::pumpUntil ([&] { return view.heldWhole(); }, 60000)) << index;

            const auto& tv = view.heldSlide().picture;
            ASSERT_EQ (tv.getBounds(), juce::Rectangle<int> (0, 0, 1920, 1080));
            const auto& h = halves[(size_t) index];
            // The 4:3 photo fits the 16:9 TV between x = 240 and 1680; its middle is at 960.
            EXPECT_EQ (T::colourAt (tv, 600, 540), h.leftName) << index;
            EXPECT_EQ (T::colourAt (tv, 1300, 540), h.rightName) << index;
            EXPECT_EQ (T::colourAt (tv, 957, 540), h.leftName) << "sharp edge, slide " << index;
            EXPECT_EQ (T::colourAt (tv, 963, 540), h.rightName) << "sharp edge, slide " << index;
            EXPECT_EQ (T::colourAt (tv, 100, 540), "black") << index;
        }

        bool holds (int index) const { return cache->holds (*show.slides[(size_t) index].source); }

        T::TempFolder folder;
        // Room for two pictures decoded for the TV (2000 x 1500, 3 bytes a pixel) and no more.
        std::shared_ptr<GM::PictureCache> cache = std::make_shared<GM::PictureCache> (
            20'000'000, [] (const GM::PictureSource& s, juce::Point<int> cover)
            { return GM::Platform::loadPicture (s.file, s.page, s.video, cover); });
        GM::Show show;
        GM::OutputView view { show };
    };

    TEST_F (OutputViewPictures, JumpsShowTheRightPictureSharpWithinTheBudget)
    {
        expectJumpShows (0);
        const auto decoded = fullPicture (show.slides[0]);
        EXPECT_GE (decoded.getWidth(), 1920) << "at least the TV's size";
        EXPECT_LT (decoded.getWidth(), photoW) << "decoded small, as the TV needs";

        expectJumpShows (4);
        EXPECT_TRUE (holds (0));
        EXPECT_TRUE (holds (4));

        // A third picture passes the budget: slide 0, furthest from slide 2, gives its picture back.
        expectJumpShows (2);
        EXPECT_FALSE (holds (0));
        EXPECT_LE (cache->bytesHeld(), cache->budget());

        // ...and gets it again when it is shown.
        expectJumpShows (0);
        EXPECT_TRUE (holds (0));
        EXPECT_FALSE (holds (4));
        EXPECT_LE (cache->bytesHeld(), cache->budget());
    }

    TEST_F (OutputViewPictures, TheNextSlideIsDecodedAheadWhateverItsLayout)
    {
        show.slides[1].layout = "photoTitle";
        show.slides[1].title = "Words";
        view.goTo (0, -1);
        for (int next : { 1, 2 })
        {
            EXPECT_FALSE (holds (next));
            view.prepare (next);
            EXPECT_TRUE (T::pumpUntil ([&] { return holds (next); })) << next;
        }
        EXPECT_TRUE (T::pumpUntil ([&] { return view.prepared(); }));
        expectJumpShows (2);
    }

    TEST_F (OutputViewPictures, ASlideWhoseFileIsGoneIsDrawnWithoutItAndToldOnce)
    {
        int told = 0;
        const int id = cache->listen ([&told] (const juce::File&) { ++told; });
        ASSERT_TRUE (show.slides[1].file.deleteFile());
        view.goTo (1, -1);
        ASSERT_TRUE (T::pumpUntil ([&] { return view.heldWhole(); }, 60000));
        EXPECT_EQ (T::colourAt (view.heldSlide().picture, 960, 540), "black");
        view.goTo (1, -1);
        ASSERT_TRUE (T::pumpUntil ([&] { return view.heldWhole(); }, 60000));
        EXPECT_EQ (told, 1);
        expectJumpShows (3);
        cache->stopListening (id);
    }
}
