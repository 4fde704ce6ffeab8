#include "show/Drawing.h"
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
        std::atomic<int> frameDecodings { 0 };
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
            },
            [this] (const PictureSource& source, juce::Point<int> cover)
            {
                // Two frames, the second in the next file's colour, at the size asked for.
                ++frameDecodings;
                const auto n = source.file.getFileNameWithoutExtension().getIntValue();
                auto anim = std::make_shared<Anim>();
                anim->frames = { T::solidImage (cover.x, cover.y, colourOf (n), juce::Image::RGB),
                                 T::solidImage (cover.x, cover.y, colourOf (n + 1), juce::Image::RGB) };
                anim->ends = { 0.5, 1.0 };
                anim->total = 1.0;
                return std::shared_ptr<const Anim> (std::move (anim));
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

    TEST (PictureCache, OtherPicturesOfASlideComeFromTheBudgetAtTheTvsSize)
    {
        // Slide 1 shows three pictures: its own file's and files 7 and 8.
        Fixture f (3);
        auto& slide = f.slides[1];
        slide.layout = "threePhoto";
        slide.morePictures = { {}, {} };
        slide.moreSources = { f.cache->sourceFor (f.slides[7].file), f.cache->sourceFor (f.slides[8].file) };
        slide.moreThumbs = { T::solidImage (4, 4, juce::Colours::white), {} };
        const auto holdsMore = [&] (size_t i) { return f.cache->holds (*slide.moreSources[i]); };

        f.onAir (1);
        EXPECT_EQ (morePicture (slide, 0).getPixelAt (50, 50), Fixture::colourOf (7));
        EXPECT_EQ (morePicture (slide, 1).getPixelAt (50, 50), Fixture::colourOf (8));
        EXPECT_EQ (morePicture (slide, 1).getWidth(), side) << "decoded to cover the TV, not the thumbnail";
        EXPECT_FALSE (morePicture (slide, 2).isValid());
        EXPECT_EQ (moreThumb (slide, 0).getWidth(), 4);
        EXPECT_TRUE (holdsMore (0));
        EXPECT_TRUE (holdsMore (1));

        // Far from slide 5 on air, the slide's pictures go back to the budget
        // before the pictures around slide 5...
        f.onAir (5);
        for (int i : { 5, 6, 4 })
            (void) fullPicture (f.slides[(size_t) i]);
        EXPECT_FALSE (holdsMore (0));
        EXPECT_FALSE (holdsMore (1));
        EXPECT_LE (f.cache->bytesHeld(), f.cache->budget());

        // ... and come again, at the TV's new size, when it is shown.
        const auto before = f.decodings.load();
        focusPictures (f.slides, 1, false, { 2 * side, 2 * side });
        const auto again = morePicture (slide, 0);
        EXPECT_EQ (again.getWidth(), 2 * side);
        EXPECT_EQ (again.getPixelAt (side, side), Fixture::colourOf (7));
        EXPECT_EQ (f.decodings.load(), before + 1);

        // A picture the operator put in a slot is the slide's own: it wins and is never decoded.
        slide.morePictures[1] = T::solidImage (8, 8, juce::Colours::red);
        EXPECT_EQ (morePicture (slide, 1).getPixelAt (4, 4), juce::Colours::red);
        EXPECT_EQ (moreThumb (slide, 1).getWidth(), 8);
        EXPECT_EQ (f.decodings.load(), before + 1);
    }

    TEST (PictureCache, AMovingPictureIsOneEntryOfTheBudgetAndPlaysOnWhileHeld)
    {
        Fixture f (4);
        auto& moving = f.slides[2];
        moving.anim = timesOf (Anim { {}, { 0.5, 1.0 }, 1.0, {} }, f.cache->framesSourceFor (moving.file));
        ASSERT_TRUE (isMoving (moving));

        f.onAir (2);
        auto frames = movingFrames (moving);
        ASSERT_NE (frames, nullptr);
        ASSERT_EQ (frames->frames.size(), 2u);
        EXPECT_EQ (frames->frames[0].getWidth(), side) << "frames cover the TV";
        EXPECT_EQ (frames->frames[1].getPixelAt (50, 50), Fixture::colourOf (3));
        EXPECT_EQ (f.cache->bytesHeld(), 2 * pictureBytes) << "every frame is charged";
        EXPECT_EQ (movingFrames (moving), frames) << "held: not decoded again";
        EXPECT_EQ (f.frameDecodings.load(), 1);
        EXPECT_EQ (firstFrame (moving).getPixelAt (50, 50), Fixture::colourOf (2)) << "the still comes without the frames";
        EXPECT_EQ (f.frameDecodings.load(), 1);

        // Far from the slide on air the frames go back to the budget; the copy
        // the TV holds while they play stays whole.
        f.onAir (7);
        for (int i : { 7, 8, 6, 9 })
            (void) fullPicture (f.slides[(size_t) i]);
        EXPECT_FALSE (f.cache->holds (*moving.anim->source));
        EXPECT_LE (f.cache->bytesHeld(), f.cache->budget());
        EXPECT_EQ (frameAt (*frames, 0.75).getPixelAt (50, 50), Fixture::colourOf (3));

        // Shown again, they are decoded again.
        f.onAir (2);
        frames = movingFrames (moving);
        ASSERT_NE (frames, nullptr);
        EXPECT_EQ (f.frameDecodings.load(), 2);
        EXPECT_TRUE (f.cache->holds (*moving.anim->source));
    }

    TEST (PictureCache, AMovingPictureWhoseFileIsGoneHasNoFramesAndIsTold)
    {
        Fixture f (4);
        auto& moving = f.slides[3];
        moving.anim = timesOf (Anim { {}, { 0.5, 1.0 }, 1.0, {} }, f.cache->framesSourceFor (moving.file));
        std::vector<juce::File> told;
        const auto id = f.cache->listen ([&] (const juce::File& file) { told.push_back (file); });
        ASSERT_TRUE (moving.file.deleteFile());
        f.onAir (3);
        EXPECT_EQ (movingFrames (moving), nullptr);
        EXPECT_EQ (f.frameDecodings.load(), 0);
        ASSERT_EQ (told.size(), 1u);
        EXPECT_EQ (told[0], moving.file);
        f.cache->stopListening (id);
    }
}

#include "platform/Stopping.h"

#include <condition_variable>

namespace
{
    /** A cache whose decoder holds each decode until the test lets it go, and
        then, like the real loaders, gives up with nothing when its thread was
        asked to stop. */
    struct StoppableDecodes
    {
        T::TempFolder folder;
        std::mutex lock;
        std::condition_variable changed;
        int started = 0;
        bool released = false;
        std::atomic<int> decodings { 0 };
        std::shared_ptr<PictureCache> cache = std::make_shared<PictureCache> (
            std::int64_t (1) << 24, [this] (const PictureSource&, juce::Point<int>)
            {
                ++decodings;
                std::unique_lock<std::mutex> hold (lock);
                ++started;
                changed.notify_all();
                changed.wait (hold, [this] { return released; });
                return Platform::stopping() ? juce::Image() : T::solidImage (8, 8, juce::Colours::red, juce::Image::RGB);
            });
        PictureSourcePtr source;

        StoppableDecodes()
        {
            const auto file = folder.file ("good.jpg");
            EXPECT_TRUE (file.replaceWithText ("stand-in"));
            source = cache->sourceFor (file);
        }

        void waitStarted (int n)
        {
            std::unique_lock<std::mutex> hold (lock);
            ASSERT_TRUE (changed.wait_for (hold, std::chrono::seconds (60), [&] { return started >= n; }));
        }

        void release()
        {
            const std::lock_guard<std::mutex> hold (lock);
            released = true;
            changed.notify_all();
        }
    };

    TEST (PictureCacheThreads, ADecodeThatWasStoppedIsNoFailure)
    {
        for (const bool othersWait : { false, true })
        {
            StoppableDecodes d;
            std::vector<juce::String> told;
            const int id = d.cache->listen ([&told] (const juce::File& file) { told.push_back (file.getFileName()); });

            // The TV's helper decodes the next slide; the TV is left meanwhile.
            std::atomic<bool> stop { false };
            juce::Image stopped { juce::Image::RGB, 1, 1, true };
            std::thread helper ([&]
            {
                const Platform::StopCheck check = [&stop] { return stop.load(); };
                const Platform::StopScope scope (check);
                stopped = d.source->picture();
            });
            d.waitStarted (1);

            // The stage asks for the same picture and waits for that decode.
            juce::Image waited;
            std::thread stage;
            if (othersWait)
                stage = std::thread ([&] { waited = d.source->picture(); });

            stop = true;
            d.release();
            helper.join();
            if (othersWait)
                stage.join();

            EXPECT_FALSE (stopped.isValid()) << othersWait;
            EXPECT_TRUE (told.empty()) << "no COULD NOT BE OPENED about a good file";
            if (othersWait)
            {
                EXPECT_EQ (waited.getPixelAt (1, 1), juce::Colours::red) << "the one waiting decodes it afresh";
                EXPECT_EQ (d.decodings.load(), 2);
            }
            else
            {
                EXPECT_FALSE (d.cache->holds (*d.source));
                EXPECT_EQ (d.source->picture().getPixelAt (1, 1), juce::Colours::red) << "the next ask decodes it";
                EXPECT_EQ (d.decodings.load(), 2);
            }
            EXPECT_TRUE (told.empty());
            d.cache->stopListening (id);
        }
    }
}

#include <future>
#include <optional>
#include <stdexcept>

namespace
{
    /** The picture (or the frames) of a source, asked for on a thread of its own;
        null when the ask has not returned within a minute. The thread holds the
        cache, so one that never returns cannot outlive it. */
    std::optional<bool> askedGave (const PictureSourcePtr& source)
    {
        auto promise = std::make_shared<std::promise<bool>>();
        auto result = promise->get_future();
        std::thread ([source, promise]
        {
            try
            {
                promise->set_value (source->moving ? source->frames() != nullptr : source->picture().isValid());
            }
            catch (...)
            {
                promise->set_exception (std::current_exception());
            }
        }).detach();
        if (result.wait_for (std::chrono::seconds (60)) != std::future_status::ready)
            return std::nullopt;
        return result.get();
    }

    TEST (PictureCacheThreads, ADecoderThatThrowsLeavesAFailureThatIsToldNotAnEntryDecodingForGood)
    {
        struct Case { const char* what; bool moving; std::function<void()> raise; };
        const Case cases[] = {
            { "picture out of memory", false, [] { throw std::bad_alloc(); } },
            { "picture library error", false, [] { throw std::runtime_error ("damaged"); } },
            { "frames out of memory",  true,  [] { throw std::bad_alloc(); } },
            { "frames, not a std::exception", true, [] { throw 42; } },
        };
        for (const auto& c : cases)
        {
            T::TempFolder folder;
            std::atomic<bool> throws { true };
            std::atomic<int> decodings { 0 };
            const auto raiseOr = [&] (auto made)
            {
                ++decodings;
                if (throws)
                    c.raise();
                return made;
            };
            auto cache = std::make_shared<PictureCache> (std::int64_t (1) << 24,
                [&] (const PictureSource&, juce::Point<int>)
                { return raiseOr (T::solidImage (8, 8, juce::Colours::red, juce::Image::RGB)); },
                [&] (const PictureSource&, juce::Point<int>)
                {
                    auto anim = std::make_shared<Anim>();
                    anim->frames = { T::solidImage (8, 8, juce::Colours::red), T::solidImage (8, 8, juce::Colours::blue) };
                    anim->ends = { 0.5, 1.0 };
                    anim->total = 1.0;
                    return raiseOr (std::shared_ptr<const Anim> (std::move (anim)));
                });
            const auto file = folder.file ("photo.jpg");
            ASSERT_TRUE (file.replaceWithText ("stand-in"));
            const auto source = c.moving ? cache->framesSourceFor (file) : cache->sourceFor (file);
            std::vector<juce::File> told;
            const int id = cache->listen ([&told] (const juce::File& f) { told.push_back (f); });

            const auto first = askedGave (source);
            ASSERT_TRUE (first.has_value()) << c.what;
            EXPECT_FALSE (*first) << c.what << ": no picture";
            const auto again = askedGave (source);
            ASSERT_TRUE (again.has_value()) << c.what << ": the next ask does not wait for a decode that ended long ago";
            EXPECT_FALSE (*again) << c.what;
            EXPECT_FALSE (cache->holds (*source)) << c.what;
            EXPECT_EQ (told, std::vector<juce::File> { file }) << c.what << ": said once, as a file that could not be opened";
            EXPECT_EQ (decodings.load(), 1) << c.what << ": a failure, not tried again at every paint";

            // As with any failure, the file is tried again when the show moves on.
            throws = false;
            cache->focus ({ source }, 0, false);
            const auto later = askedGave (source);
            ASSERT_TRUE (later.has_value()) << c.what;
            EXPECT_TRUE (*later) << c.what;
            EXPECT_TRUE (cache->holds (*source)) << c.what;
            cache->stopListening (id);
        }
    }
}
