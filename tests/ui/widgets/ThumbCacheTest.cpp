/*
 * Asks the cache for thumbnails and judges it by its counters, its size and the pixels it returns.
 * A request goes through two stages, reducing a picture to about the size needed and drawing the
 * slide from that copy with the grade, and drawn and reduced count them apart. The counters run on
 * through a test, so each expected number is the one before plus the new work. A sweep ends a pass
 * and drops what was not asked for during it, which is why the tests change the show between
 * passes rather than within one. The last tests check the reduction by itself and the rule for
 * when two slides draw alike.
 */
#include "show/Fonts.h"
#include "show/SlideDrawing.h"
#include "ui/widgets/ThumbCache.h"

#include "TestSupport.h"
#include "ui/RunningOrderSupport.h"

#include <gtest/gtest.h>

#include <atomic>

// The thumbnail cache: what it draws again and what it keeps, and that its
// thumbnails look like the slide drawn the plain way (from its proxy,
// graded) at the same size.

namespace
{
    using GM::Test::gradientPicture;
    using GM::Test::solidImage;

    // The largest difference in red, green or blue; alpha is left out. The channels widen to int
    // before the subtraction, so the result can go below zero and abs sees the true distance.
    int difference (juce::Colour a, juce::Colour b)
    {
        return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()) });
    }

    // Holds one show of five slides and the cache under test. Both are new for each test, so the
    // counters begin at 0.
    class ThumbCacheTest : public ::testing::Test
    {
    protected:
        // The fonts are loaded once for the suite, before any slide with text is drawn.
        static void SetUpTestSuite() { GM::Fonts::get().load(); }

        ThumbCacheTest()
        {
            GM::Test::buildShow (show, 3, { { 1, 2 } });
            // A picture of its own for each slide, so that no reduced copy can serve two of them,
            // and far larger than 256 x 144, so that there is something to reduce.
            for (size_t i = 0; i < show.slides.size(); ++i)
                show.slides[i].picture = gradientPicture (juce::Colour::fromHSV ((float) i / 5, 0.8f, 0.9f, 1.0f),
                                                          juce::Colours::black, 1600, 900);
        }

        /** One pass as the running order makes it: every slide, then a sweep. */
        void pass()
        {
            // A failed ASSERT leaves this function only, not the test that called it, and the
            // sweep is then skipped.
            for (int i = 0; i < (int) show.slides.size(); ++i)
                ASSERT_TRUE (cache.get (show, i, 256, 144).isValid()) << i;
            cache.sweep();
        }

        GM::Show show;
        GM::ThumbCache cache;
    };

    TEST_F (ThumbCacheTest, ASecondPassDrawsNothingAndAChangeDrawsOnlyWhatChanged)
    {
        pass();
        // Five slides with five pictures: each is reduced once and drawn once.
        EXPECT_EQ (cache.drawn, 5);
        EXPECT_EQ (cache.reduced, 5);

        pass();
        EXPECT_EQ (cache.drawn, 5) << "nothing changed, nothing drawn";

        // A new picture for one slide.
        show.slides[1].picture = gradientPicture (juce::Colours::white, juce::Colours::red, 1600, 900);
        pass();
        EXPECT_EQ (cache.drawn, 6);
        EXPECT_EQ (cache.reduced, 6) << "only the new picture is reduced";

        // After passes that found every thumbnail, a new layout for a slide still
        // finds its picture's reduced copy.
        pass();
        pass();
        // The layout is part of what is drawn but not of the picture, so one thumbnail is drawn
        // and none reduced: 6 becomes 7, and reduced stays at 6. For that the sweeps must have
        // kept the copy through passes in which the thumbnail alone was asked for.
        show.slides[2].layout = "photoTitle";
        show.slides[2].title = "Arrival";
        pass();
        EXPECT_EQ (cache.drawn, 7);
        EXPECT_EQ (cache.reduced, 6);

        // The layout photoTitle shows the title, so this change counts, and so does fill on
        // another slide: 7 + 2 = 9.
        show.slides[2].title = "Departure";
        show.slides[3].fill = true;
        pass();
        EXPECT_EQ (cache.drawn, 9);

        // Changes the thumbnail cannot show draw nothing.
        show.slides[0].name = "Renamed";
        show.slides[0].seconds = 9;
        show.slides[0].notes = "Say hello";
        show.slides[0].chapter = 1;
        pass();
        EXPECT_EQ (cache.drawn, 9);
    }

    TEST_F (ThumbCacheTest, AChangeOfGradeDrawsEverySlideFromTheKeptCopies)
    {
        pass();
        // An Image shares its pixels by reference count, so this one stays usable after the sweep
        // has dropped the thumbnail from the cache.
        const auto before = cache.get (show, 0, 256, 144);

        // The grade belongs to the show, so all five thumbnails are out of date at once: 5 + 5 =
        // 10.
        show.grade.look = "golden";
        show.grade.brightness = 30;
        pass();
        EXPECT_EQ (cache.drawn, 10);
        EXPECT_EQ (cache.reduced, 5) << "the reduced copies are graded again, not made again";
        pass();
        EXPECT_EQ (cache.drawn, 10);

        const auto after = cache.get (show, 0, 256, 144);
        EXPECT_GT (difference (before.getPixelAt (128, 72), after.getPixelAt (128, 72)), 10) << "the grade shows";

        // The show's own picture caches are left alone.
        EXPECT_TRUE (show.gradedCache.empty());
        EXPECT_TRUE (show.proxyCache.empty());

        // Another grade asked for directly is another thumbnail; the show's is still there.
        GM::Grade plain;
        // This form takes the grade from the caller instead of from the show. No sweep follows, so
        // both thumbnails of slide 0 stay in the cache side by side.
        const auto preview = cache.get (show, 0, 256, 144, plain);
        EXPECT_EQ (cache.drawn, 11) << "the neutral thumbnails went with the sweep";
        EXPECT_LT (difference (preview.getPixelAt (128, 72), before.getPixelAt (128, 72)), 3);
        // Compares the pixel storage and not the colours: the very image from before must come
        // back, not an equal one drawn again.
        EXPECT_EQ (cache.get (show, 0, 256, 144).getPixelData(), after.getPixelData());
    }

    TEST_F (ThumbCacheTest, ASweepLetsGoOfWhatThePassDidNotAskFor)
    {
        pass();
        EXPECT_EQ (cache.size(), 5);

        show.slides.erase (show.slides.begin(), show.slides.begin() + 3);
        pass();
        EXPECT_EQ (cache.size(), 2);

        // The thumbnail of a removed slide's picture no longer holds the picture.
        juce::Image picture = gradientPicture (juce::Colours::green, juce::Colours::blue, 800, 450);
        // The slide now shares this picture, and the pass below lets the cache take hold of it as
        // well.
        show.slides[0].picture = picture;
        pass();
        // An empty picture must still give a valid thumbnail, or the pass would stop before the
        // sweep that lets the old picture go.
        show.slides[0].picture = {};
        pass();
        EXPECT_EQ (picture.getReferenceCount(), 1) << "only this test holds the picture now";

        cache.clear();
        EXPECT_EQ (cache.size(), 0);
    }

    TEST_F (ThumbCacheTest, LooksLikeTheSlideDrawnFromItsGradedProxy)
    {
        // The grade and the two slides are chosen to cover the harder paths: two pictures side by
        // side, one of them very large, and an upright picture that fills a wide frame.
        show.grade.look = "retro";
        show.grade.warmth = 40;
        show.slides[0].layout = "two";
        show.slides[0].morePictures = { gradientPicture (juce::Colours::yellow, juce::Colours::purple, 2400, 1600) };
        show.slides[1].fill = true;
        show.slides[1].picture = gradientPicture (juce::Colours::orange, juce::Colours::teal, 900, 1600);

        for (int i = 0; i < 2; ++i)
        {
            const auto thumb = cache.get (show, i, 256, 144);

            juce::Image reference (juce::Image::ARGB, 256, 144, true);
            {
                // The block ends the Graphics object before the reference is read.
                juce::Graphics g (reference);
                GM::drawSlide (g, show, i, reference.getBounds().toFloat(), false, true, 0);
            }

            int worst = 0;
            // Samples the middle of each 16 x 16 square, 16 across and 9 down. Skipping the edges
            // of the image keeps the comparison to points inside it.
            for (int y = 8; y < 144; y += 16)
                for (int x = 8; x < 256; x += 16)
                    worst = std::max (worst, difference (thumb.getPixelAt (x, y), reference.getPixelAt (x, y)));
            // The two ways scale the pictures differently, so a small difference is allowed,
            // judged by the worst point and not the average.
            EXPECT_LE (worst, 12) << "slide " << i;
        }
    }

    TEST_F (ThumbCacheTest, AMovingPictureShowsItsFirstFrameAndTextLayoutsNeedNoPicture)
    {
        auto anim = std::make_shared<GM::Anim>();
        anim->frames = { solidImage (320, 180, juce::Colours::red), solidImage (320, 180, juce::Colours::blue) };
        anim->ends = { 0.5, 1.0 };
        anim->total = 1.0;
        show.slides[0].anim = anim;
        // The still picture is the blue frame, so a red thumbnail proves that it came from the
        // first frame of the animation.
        show.slides[0].picture = anim->frames[1];

        const auto moving = cache.get (show, 0, 256, 144);
        EXPECT_LT (difference (moving.getPixelAt (128, 72), juce::Colours::red), 3);

        // The title layout gets no picture at all, so the result has to come from the text and the
        // background alone.
        show.slides[1].layout = "title";
        show.slides[1].picture = {};
        show.slides[1].title = "Welcome";
        const auto title = cache.get (show, 1, 256, 144);
        ASSERT_TRUE (title.isValid());
        EXPECT_EQ (title.getPixelAt (4, 4), juce::Colours::black) << "drawn over black";

        // With five slides, 5 is just past the end. A slide that does not exist or a width of 0
        // gives a null image, which the caller has to check for.
        EXPECT_TRUE (cache.get (show, 5, 256, 144).isNull());
        EXPECT_TRUE (cache.get (show, -1, 256, 144).isNull());
        EXPECT_TRUE (cache.get (show, 0, 0, 144).isNull());
    }

    TEST_F (ThumbCacheTest, PicturesDecodedOnlyWhenShownComeFromTheirThumbnails)
    {
        // A three-photo slide and a moving picture read from files: the running
        // order draws them from their thumbnails and decodes nothing.
        GM::Test::TempFolder folder;
        // Counts the calls of both decoders below, and is atomic so that the count holds on
        // whichever thread they run. The picture decoder returns white, a colour none of the
        // thumbnails has, so a decoded picture would also show in the pixels.
        std::atomic<int> decodings { 0 };
        const auto pictures = std::make_shared<GM::PictureCache> (
            std::int64_t (64) << 20,
            [&] (const GM::PictureSource&, juce::Point<int>) { ++decodings; return solidImage (1600, 900, juce::Colours::white); },
            [&] (const GM::PictureSource&, juce::Point<int>) { ++decodings; return std::shared_ptr<const GM::Anim>(); });
        const auto sourceOf = [&] (const juce::String& name)
        {
            // The file holds no picture, which does not matter here: both decoders ignore the
            // source they are handed.
            const auto file = folder.file (name);
            EXPECT_TRUE (file.replaceWithText ("stand-in"));
            return pictures->sourceFor (file);
        };

        auto& three = show.slides[0];
        three.layout = "three";
        three.picture = {};
        three.source = sourceOf ("a.jpg");
        three.thumb = solidImage (320, 180, juce::Colours::red);
        // The further pictures are kept in lists that go by place: the empty picture, its source
        // and its thumbnail at 0 are all for the second photo, those at 1 for the third.
        three.morePictures = { {}, {} };
        three.moreSources = { sourceOf ("b.jpg"), sourceOf ("c.jpg") };
        three.moreThumbs = { solidImage (320, 180, juce::Colours::green), solidImage (320, 180, juce::Colours::blue) };

        auto& moving = show.slides[1];
        moving.picture = {};
        moving.source = sourceOf ("m.gif");
        moving.thumb = solidImage (320, 180, juce::Colours::yellow);
        // Times without frames: two frames ending at 0.5 and 1.0, whose pixels would have to be
        // decoded. The file is taken from moving.source, so that has to be set first.
        moving.anim = GM::timesOf (GM::Anim { {}, { 0.5, 1.0 }, 1.0, {} }, pictures->framesSourceFor (moving.source->file));

        const auto drawn = cache.get (show, 0, 256, 144);
        ASSERT_TRUE (drawn.isValid());
        const auto moved = cache.get (show, 1, 256, 144);
        EXPECT_LT (difference (moved.getPixelAt (128, 72), juce::Colours::yellow), 3);
        // Read after both thumbnails are made, so it covers the photos and the moving picture.
        EXPECT_EQ (decodings.load(), 0);

        // The thumbnail matches the slide drawn from its full pictures.
        GM::Show plain;
        // A copy of the slide with the thumbnails put in as its pictures and the sources taken
        // away, so drawing it has nothing to decode.
        plain.slides = { three };
        plain.slides[0].source = nullptr;
        plain.slides[0].picture = three.thumb;
        plain.slides[0].morePictures = three.moreThumbs;
        plain.slides[0].moreSources.clear();
        juce::Image expected (juce::Image::ARGB, 256, 144, true);
        {
            juce::Graphics g (expected);
            GM::drawSlide (g, plain, plain.slides[0], expected.getBounds().toFloat(), true, false, 0);
        }
        // One point at the left and two at the right, above and below each other.
        for (const auto& at : { juce::Point<int> (60, 72), juce::Point<int> (216, 30), juce::Point<int> (216, 110) })
            EXPECT_LT (difference (drawn.getPixelAt (at.x, at.y), expected.getPixelAt (at.x, at.y)), 8) << at.x << "," << at.y;
        // Names the colour outright, since the comparison above would also pass if both drawings
        // were wrong in the same way.
        EXPECT_LT (difference (drawn.getPixelAt (216, 110), juce::Colours::blue), 8) << "the third picture's thumbnail";
    }

    TEST (ThumbCacheReduce, CoversTheAreaAndAveragesWhatItHalves)
    {
        struct Case { int w, h, expectedW, expectedH; };
        // The larger of the two scales wins, so that both sides cover the area. 4032 x 3024 needs
        // 256 / 4032 for its width and becomes 256 x 192. 1080 x 1920 gives a height of 455.1,
        // rounded up to 456. 6000 x 400 goes by its height, 144 / 400, and stays 2160 wide. 200 x
        // 100 is too small to cover the area and is left as it is, not enlarged.
        const Case cases[] = {
            { 4032, 3024, 256, 192 },
            { 1080, 1920, 256, 456 },
            { 300, 150, 288, 144 },
            { 6000, 400, 2160, 144 },
            { 256, 144, 256, 144 },
            { 200, 100, 200, 100 },
        };

        for (const auto& c : cases)
        {
            // RGB has no alpha, and the copy has to keep the format of its picture.
            const auto picture = solidImage (c.w, c.h, juce::Colours::grey, juce::Image::RGB);
            const auto copy = GM::ThumbCache::reduceToCover (picture, 256, 144);
            EXPECT_EQ (copy.getWidth(), c.expectedW) << c.w << " x " << c.h;
            EXPECT_EQ (copy.getHeight(), c.expectedH) << c.w << " x " << c.h;
            EXPECT_EQ (copy.getFormat(), juce::Image::RGB);
        }

        // Fine black and white stripes become an even grey, not one of the two.
        juce::Image stripes (juce::Image::ARGB, 2048, 1152, true);
        // Black and white take turns from pixel to pixel in both directions. The size is 8 times
        // the target each way, three halvings, and picking single pixels on the way would give 0
        // or 255 instead of about 128.
        for (int y = 0; y < stripes.getHeight(); ++y)
            for (int x = 0; x < stripes.getWidth(); ++x)
                stripes.setPixelAt (x, y, ((x + y) & 1) ? juce::Colours::white : juce::Colours::black);

        const auto grey = GM::ThumbCache::reduceToCover (stripes, 256, 144);
        // Stops here if the size is wrong, as the points below assume a copy of 256 across. They
        // include both far corners, where averaging could run over the edge.
        ASSERT_EQ (grey.getWidth(), 256);
        for (const auto p : { juce::Point<int> (0, 0), { 100, 50 }, { 255, 143 } })
            EXPECT_NEAR (grey.getPixelAt (p.x, p.y).getRed(), 128, 2) << p.toString();

        EXPECT_TRUE (GM::ThumbCache::reduceToCover ({}, 256, 144).isNull());
    }
}

namespace
{
    /** One key for "draws the same": for each change to a slide, drawsAlike and
        the thumbnail cache agree on whether it draws anew. */
    TEST_F (ThumbCacheTest, AThumbnailIsDrawnAgainExactlyWhenTheSlideNoLongerDrawsAlike)
    {
        // One change to a slide and whether the slide still draws the same after it.
        struct Case
        {
            const char* what;
            std::function<void (GM::Slide&)> change;
            bool alike;
        };

        // Made once and captured by value below, which shares its pixels instead of copying them.
        const auto otherPicture = solidImage (1600, 900, juce::Colours::orange);

        // The same field can count or not depending on the layout: a title changes nothing on
        // "photo" but does on "photoTitle".
        const std::vector<Case> cases = {
            { "nothing", [] (GM::Slide&) {}, true },
            { "the notes", [] (GM::Slide& s) { s.notes = "say hello"; }, true },
            { "the time on screen", [] (GM::Slide& s) { s.seconds = 12; }, true },
            { "a title on a photo, which shows no text", [] (GM::Slide& s) { s.title = "Hidden"; }, true },
            { "the points on a photo", [] (GM::Slide& s) { s.points = { "a" }; }, true },
            { "fill instead of fit", [] (GM::Slide& s) { s.fill = ! s.fill; }, false },
            { "the layout", [] (GM::Slide& s) { s.layout = "title"; }, false },
            { "a video", [] (GM::Slide& s) { s.video = true; }, false },
            { "another picture", [otherPicture] (GM::Slide& s) { s.picture = otherPicture; }, false },
            { "a title on a text layout", [] (GM::Slide& s) { s.layout = "photoTitle"; s.title = "Shown"; }, false },
        };

        for (const auto& c : cases)
        {
            // Copying a slide shares its picture, so before and after differ in nothing but what
            // the change does.
            GM::Slide before = show.slides[0];
            before.layout = "photo";
            GM::Slide after = before;
            c.change (after);

            EXPECT_EQ (GM::drawsAlike (before, after), c.alike) << c.what;

            // A new cache for each case starts its count at 0: the second request adds nothing if
            // it finds the first thumbnail, giving 1, and otherwise makes it 2.
            GM::ThumbCache fresh;
            fresh.get (before, 64, 36, show.grade);
            fresh.get (after, 64, 36, show.grade);
            EXPECT_EQ (fresh.drawn, c.alike ? 1 : 2) << c.what;
        }

        // Texts count once a layout shows them.
        GM::Slide titled = show.slides[0];
        // Both slides have the text layout here, so the title is the one thing that differs,
        // unlike in the table, where the layout changes with it.
        titled.layout = "photoTitle";
        titled.title = "One";
        GM::Slide retitled = titled;
        retitled.title = "Two";
        EXPECT_FALSE (GM::drawsAlike (titled, retitled));
        // The fields that count for drawing have to tell the two apart as well, in step with
        // drawsAlike.
        EXPECT_NE (GM::drawnFieldsOf (titled), GM::drawnFieldsOf (retitled));
    }
}
