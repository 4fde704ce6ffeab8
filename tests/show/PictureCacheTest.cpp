#include "show/Records.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The budgeted cache of full pictures: what it gives back when the show moves
// on, what it decodes again, at which size, and what it says of a file that
// is gone. The decoder is a stand-in that paints each file's own colour at
// the size asked for, so that every decoding is counted.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    constexpr int side = 100;                       // every stand-in picture is side x side at cover 100 x 100
    constexpr std::int64_t pictureBytes = side * side * 3;

    struct Fixture
    {
        T::TempFolder folder;
        std::atomic<int> decodings { 0 };
        std::vector<juce::Point<int>> covers;
        std::mutex coversLock;
        std::shared_ptr<PictureCache> cache;
        std::vector<Slide> slides;

        explicit Fixture (int budgetPictures, int count = 10)
        {
            cache = std::make_shared<PictureCache> (budgetPictures * pictureBytes, [this] (const PictureSource& source, juce::Point<int> cover)
            {
                ++decodings;
                {
                    const std::lock_guard<std::mutex> hold (coversLock);
                    covers.push_back (cover);
                }
                const auto n = source.file.getFileNameWithoutExtension().getIntValue();
                return T::solidImage (cover.x, cover.y, colourOf (n), juce::Image::RGB);
            });
            cache->setCover ({ side, side });
            for (int i = 0; i < count; ++i)
            {
                const auto file = folder.file (juce::String (i) + ".jpg");
                EXPECT_TRUE (file.replaceWithText ("stand-in"));
                Slide slide;
                slide.file = file;
                slide.source = cache->sourceFor (file);
                slides.push_back (slide);
            }
        }

        static juce::Colour colourOf (int n) { return juce::Colour::fromHSV ((float) n / 16.0f, 1.0f, 1.0f, 1.0f); }

        void onAir (int index) { focusPictures (slides, index, false, { side, side }); }

        bool holds (int index) const { return cache->holds (*slides[(size_t) index].source); }
    };

    TEST (PictureCache, FarSlidesGiveTheirPicturesBackAndGetThemAgainWhenShown)
    {
        Fixture f (3);
        f.onAir (0);
        for (int i : { 0, 1, 2 })
            EXPECT_TRUE (fullPicture (f.slides[(size_t) i]).isValid());
        EXPECT_EQ (f.cache->bytesHeld(), 3 * pictureBytes);

        // The show moves on to slide 5: its picture takes the place of the one
        // furthest behind, slide 0.
        f.onAir (5);
        EXPECT_TRUE (fullPicture (f.slides[5]).isValid());
        EXPECT_FALSE (f.holds (0));
        EXPECT_TRUE (f.holds (1));
        EXPECT_TRUE (f.holds (2));
        EXPECT_LE (f.cache->bytesHeld(), f.cache->budget());

        // Decoding the next slide ahead gives back the next furthest behind.
        EXPECT_TRUE (fullPicture (f.slides[6]).isValid());
        EXPECT_FALSE (f.holds (1));
        EXPECT_TRUE (f.holds (5));
        EXPECT_EQ (f.decodings.load(), 5);

        // A jump back to slide 0 decodes its picture again, in its own colour.
        f.onAir (0);
        const auto again = fullPicture (f.slides[0]);
        EXPECT_EQ (f.decodings.load(), 6);
        EXPECT_EQ (again.getPixelAt (side / 2, side / 2), Fixture::colourOf (0));
        EXPECT_TRUE (f.holds (0));
        EXPECT_FALSE (f.holds (6)) << "the slide furthest ahead of slide 0 went";

        // A slide asked for again while held is not decoded again.
        (void) fullPicture (f.slides[0]);
        (void) fullPicture (f.slides[5]);
        EXPECT_EQ (f.decodings.load(), 6);
    }

    TEST (PictureCache, SlidesAheadStayLongerThanSlidesAsFarBehind)
    {
        Fixture f (2);
        f.onAir (5);
        (void) fullPicture (f.slides[4]);
        (void) fullPicture (f.slides[6]);
        (void) fullPicture (f.slides[5]);
        EXPECT_FALSE (f.holds (4));
        EXPECT_TRUE (f.holds (6));
        EXPECT_TRUE (f.holds (5));
    }

    TEST (PictureCache, PicturesOfSlidesNoLongerInTheShowGoFirst)
    {
        Fixture f (2);
        f.onAir (0);
        (void) fullPicture (f.slides[9]);
        const auto removed = f.slides[9];
        f.slides.pop_back();
        f.onAir (0);
        (void) fullPicture (f.slides[8]);
        (void) fullPicture (f.slides[1]);
        EXPECT_FALSE (f.cache->holds (*removed.source));
        EXPECT_TRUE (f.holds (8));
        EXPECT_TRUE (f.holds (1));
    }

    TEST (PictureCache, PicturesCoverTheTvAndAreDecodedAgainForALargerOne)
    {
        Fixture f (100);
        focusPictures (f.slides, 0, false, { 1920, 1080 });
        const auto picture = fullPicture (f.slides[0]);
        EXPECT_EQ (picture.getWidth(), 1920);
        EXPECT_EQ (picture.getHeight(), 1080);
        (void) fullPicture (f.slides[0]);
        EXPECT_EQ (f.decodings.load(), 1);

        focusPictures (f.slides, 0, false, { 1280, 720 });
        EXPECT_EQ (fullPicture (f.slides[0]).getWidth(), 1920) << "a larger picture still covers a smaller TV";
        EXPECT_EQ (f.decodings.load(), 1);

        focusPictures (f.slides, 0, false, { 3840, 2160 });
        EXPECT_EQ (fullPicture (f.slides[0]).getWidth(), 3840);
        EXPECT_EQ (f.decodings.load(), 2);
    }

    TEST (PictureCache, APictureOfItsOwnIsNeverDecoded)
    {
        Fixture f (2);
        auto slide = f.slides[0];
        slide.picture = T::solidImage (8, 8, juce::Colours::red);   // pasted or put in place by the show
        EXPECT_EQ (fullPicture (slide).getPixelAt (4, 4), juce::Colours::red);
        EXPECT_EQ (f.decodings.load(), 0);
        EXPECT_FALSE (fullPicture (Slide()).isValid());
    }

    TEST (PictureCache, AMissingFileIsToldOnceAndGivesNoPicture)
    {
        Fixture f (2);
        std::vector<juce::String> told;
        const int id = f.cache->listen ([&told] (const juce::File& file) { told.push_back (file.getFileName()); });

        ASSERT_TRUE (f.slides[3].file.deleteFile());
        f.onAir (3);
        EXPECT_FALSE (fullPicture (f.slides[3]).isValid());
        EXPECT_FALSE (fullPicture (f.slides[3]).isValid()) << "asked again by the next paint";
        f.onAir (3);
        EXPECT_FALSE (fullPicture (f.slides[3]).isValid());
        EXPECT_EQ (told, std::vector<juce::String> { "3.jpg" });
        EXPECT_EQ (f.decodings.load(), 0);

        // Back on disk, it is read again on the next change of slide.
        ASSERT_TRUE (f.slides[3].file.replaceWithText ("stand-in"));
        f.onAir (3);
        EXPECT_TRUE (fullPicture (f.slides[3]).isValid());
        f.cache->stopListening (id);
    }

    TEST (PictureCacheThreads, ThreadsAskingForOnePictureShareOneDecoding)
    {
        Fixture f (4);
        f.onAir (0);
        std::vector<std::thread> threads;
        std::vector<juce::Image> got (8);
        for (size_t i = 0; i < got.size(); ++i)
            threads.emplace_back ([&f, &got, i] { got[i] = fullPicture (f.slides[i % 2]); });
        for (auto& t : threads)
            t.join();
        EXPECT_EQ (f.decodings.load(), 2);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ (got[i].getPixelAt (1, 1), Fixture::colourOf ((int) (i % 2)));
    }

    TEST (PictureCacheThreads, PicturesComeRightWhileOtherThreadsEvictAndTheShowMovesOn)
    {
        // The TV's drawing ahead, the stage's card and the message thread ask at once,
        // in a cache with room for two pictures, while the slide on air changes.
        Fixture f (2);
        std::atomic<int> wrong { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&f, &wrong, t]
            {
                for (int k = 0; k < 40; ++k)
                {
                    const int index = (t * 3 + k) % 10;
                    const auto picture = fullPicture (f.slides[(size_t) index]);
                    if (picture.getPixelAt (side / 2, side / 2) != Fixture::colourOf (index))
                        ++wrong;
                }
            });
        for (int k = 0; k < 40; ++k)
            f.onAir (k % 10);
        for (auto& t : threads)
            t.join();
        EXPECT_EQ (wrong.load(), 0);
        EXPECT_LE (f.cache->bytesHeld(), f.cache->budget());
    }

    TEST (PictureCache, CopiesOfSlidesHoldNoPixels)
    {
        // Undo snapshots and the clipboard copy slides: a copy keeps the source,
        // and the picture goes when the cache gives it back.
        Fixture f (1);
        f.onAir (0);
        auto picture = fullPicture (f.slides[0]);
        const std::vector<Slide> snapshot = f.slides;
        picture = {};
        (void) fullPicture (f.slides[1]);
        EXPECT_FALSE (f.holds (0));
        EXPECT_EQ (f.cache->bytesHeld(), pictureBytes);
        EXPECT_TRUE (fullPicture (snapshot[0]).isValid());
    }
}
