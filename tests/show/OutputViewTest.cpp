/*
 * Drives the view with clock times given by hand, so that changes, titles and moving pictures can
 * be checked at exact moments. A test edits the fixture's show, calls goTo to make the view take
 * up a slide, then reads what it holds or samples pixels from paintAt or composite. Edits to a
 * slide reach the view through a further goTo, while blackout and the slide on air are set after
 * goTo and show at the next painting. A negative time asks for the slide without a transition.
 * Parameterised cases cover the rules for titles, logos and the last frame of a video.
 */
#include "show/OutputView.h"
#include "show/DrawingSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

#include <atomic>

// The TV's picture, painted into pictures without a display. The view is
// 192 x 108 and off the desktop, so its pixel size is its size.

namespace
{
    using GM::OutputView;

    const juce::Colour red (0xffff0000), blue (0xff0000ff), green (0xff00ff00), yellow (0xffffff00),
                       white (0xffffffff), black (0xff000000);

    // The same 16:9 shape as the 1920 x 1080 slides, so a solid slide reaches the corners without
    // black sides.
    constexpr int W = 192, H = 108;

    GM::Slide solidSlide (juce::Colour colour)
    {
        GM::Slide slide;
        slide.picture = GM::Test::twoTone (1920, 1080, colour, {}, colour);
        return slide;
    }

    /** A chapter whose title is a built-in text look, white on the slides' black. */
    GM::Chapter titledChapter (int id, bool on)
    {
        GM::Chapter chapter;
        chapter.id = id;
        chapter.name = "Opening";
        chapter.on = on;
        chapter.title.style = "title";
        chapter.title.colour = white;
        chapter.title.accent = white;
        return chapter;
    }

    // The ends are running totals in seconds: red until 0.1, green until 0.2, blue until 0.3, then
    // round again. At 0.35 into the loop, 0.35 - 0.3 = 0.05 falls in red.
    std::shared_ptr<const GM::Anim> threeFrames()
    {
        auto anim = std::make_shared<GM::Anim>();
        anim->frames = { GM::Test::twoTone (160, 90, red, {}, red),
                         GM::Test::twoTone (160, 90, green, {}, green),
                         GM::Test::twoTone (160, 90, blue, {}, blue) };
        anim->ends = { 0.1, 0.2, 0.3 };
        anim->total = 0.3;
        return anim;
    }

    struct OutputViewTest : GM::Test::WithFonts
    {
        OutputViewTest()
        {
            // The view already exists here and refers to the show, so slides put in now, and edits
            // made later in a test, are what the next goTo reads.
            show.slides = { solidSlide (red), solidSlide (blue) };
            view.setSize (W, H);
        }

        /** What the TV shows at a clock time, painted over transparent pixels. */
        juce::Image paintAt (double clock)
        {
            view.paintAt (clock);
            // The image is cleared to transparent, so a pixel the view leaves alone reads as alpha
            // 0. The video test depends on this.
            juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
            juce::Graphics g (image);
            view.paint (g);
            return image;
        }

        /** Puts a white still logo of a fifth of the width in the centre. */
        void giveLogo()
        {
            // On the 192 wide view the logo is about 38 x 19 pixels, and on the 520 wide composite
            // 104 x 52. It covers the centre and stays clear of the corners, where tests look for
            // the slide.
            show.logo.anim = GM::stillAnim (GM::Test::twoTone (100, 50, white, {}, white));
            show.logo.pos = "c";
            show.logo.size = 0.2f;
        }

        // Members are built in the order they are declared, so the show must stand before the view
        // that is given it.
        GM::Show show;
        OutputView view { show };
    };

    // -1 stands for no slide and no transition. The title's start is -1000, long before any clock
    // time used in these tests.
    TEST_F (OutputViewTest, StartsWithNothingHeld)
    {
        EXPECT_EQ (view.shownSlide(), -1);
        EXPECT_EQ (view.transitionStartedAt(), -1);
        EXPECT_EQ (view.titleStartedAt(), -1000);
        EXPECT_FALSE (view.heldSlide().picture.isValid());
        EXPECT_FALSE (view.isOpaque());
    }

    TEST_F (OutputViewTest, FirstGoToShowsTheSlideAtOnceWithoutTransition)
    {
        // Without this check the test could pass for the wrong reason: if the default were a cut,
        // no transition would be expected anyway.
        ASSERT_EQ (show.transition, "dissolve");
        view.goTo (0, 10);

        EXPECT_FALSE (view.outgoingPicture().isValid());
        EXPECT_EQ (view.transitionStartedAt(), -1);
        // With no change to wait for, the title's time begins at the goTo itself rather than after
        // a transition.
        EXPECT_EQ (view.titleStartedAt(), 10);
        EXPECT_EQ (view.shownSinceTime(), 10);
        EXPECT_EQ (view.shownSlide(), 0);
        EXPECT_EQ (view.heldSlide().picture.getBounds(), juce::Rectangle<int> (W, H));

        auto tv = paintAt (10);
        EXPECT_PIXEL (tv, W / 2, H / 2, red);
        EXPECT_PIXEL (tv, 0, 0, red);
        EXPECT_PIXEL (tv, W - 1, H - 1, red);
    }

    TEST_F (OutputViewTest, ChangesToTheNextSlideOverTheTransition)
    {
        view.goTo (0, 10);
        view.goTo (1, 20);

        EXPECT_EQ (view.transitionStartedAt(), 20);
        // The title waits for the change to end: 20 plus the default length of 0.6 seconds.
        EXPECT_DOUBLE_EQ (view.titleStartedAt(), 20.6);
        ASSERT_TRUE (view.outgoingPicture().isValid());
        EXPECT_PIXEL (view.outgoingPicture(), W / 2, H / 2, red);

        // Half of 0.6 seconds in, an even mix of red and blue has about 127 of each. The bound of
        // 60 only asks that both are clearly there, whatever the exact curve.
        auto halfway = paintAt (20.3).getPixelAt (W / 2, H / 2);
        EXPECT_GT (halfway.getRed(), 60) << GM::Test::describe (halfway);
        EXPECT_GT (halfway.getBlue(), 60) << GM::Test::describe (halfway);

        EXPECT_PIXEL (paintAt (20.6), W / 2, H / 2, blue);
        EXPECT_PIXEL (paintAt (25), W / 2, H / 2, blue);
    }

    TEST_F (OutputViewTest, ACutChangesAtOnceAndStartsTheTitleThen)
    {
        show.transition = "cut";
        view.goTo (0, 10);
        view.goTo (1, 20);

        EXPECT_EQ (view.transitionStartedAt(), -1);
        EXPECT_EQ (view.titleStartedAt(), 20);
        EXPECT_PIXEL (paintAt (20), W / 2, H / 2, blue);
    }

    TEST_F (OutputViewTest, ATransitionOfNoLengthStillTakesAMoment)
    {
        show.transitionSeconds = 0;
        view.goTo (0, 10);
        view.goTo (1, 20);

        // With a length of 0 the change still runs for a short minimum: at 20.025 red is still in
        // the mix, and by 20.05 only blue is left.
        auto early = paintAt (20.025).getPixelAt (W / 2, H / 2);
        EXPECT_GT (early.getRed(), 60) << GM::Test::describe (early);
        EXPECT_PIXEL (paintAt (20.05), W / 2, H / 2, blue);
    }

    TEST_F (OutputViewTest, ANegativeTimeRedrawsTheSlideOnAirWithoutTransitionOrNewPhase)
    {
        view.goTo (0, 10);
        show.slides[0] = solidSlide (green);   // an edit, then the redraw after it
        // Slide 0 is already on, so the negative time means a redraw: the new picture is taken up,
        // but the time it went on stays 10, which keeps a moving picture in step.
        view.goTo (0, -100);

        EXPECT_EQ (view.shownSinceTime(), 10);
        EXPECT_LT (view.transitionStartedAt(), 0);
        // An age above 100 at clock 12 puts the title's start before -88, so its entrance is not
        // played again after an edit.
        EXPECT_GT (12 - view.titleStartedAt(), 100);   // the title stands complete
        EXPECT_PIXEL (paintAt (12), W / 2, H / 2, green);
    }

    TEST_F (OutputViewTest, ANegativeTimeChangesToAnotherSlideWithoutTransition)
    {
        view.goTo (0, 10);
        view.goTo (1, -100);

        // Unlike a redraw of the same slide, a change to another one takes the negative time as
        // the time it went on.
        EXPECT_EQ (view.shownSinceTime(), -100);
        EXPECT_EQ (view.shownSlide(), 1);
        EXPECT_PIXEL (paintAt (10.1), W / 2, H / 2, blue);
    }

    TEST_F (OutputViewTest, AnInvalidSlideHoldsNothing)
    {
        // The logo is given so that logoVisible could be true; it is false below because the slide
        // is invalid, not because there is no logo.
        giveLogo();
        view.goTo (0, 10);
        // There are only slides 0 and 1. The view keeps the number 7 as it was asked for, but
        // holds no picture, logo or title for it.
        view.goTo (7, 20);

        EXPECT_EQ (view.shownSlide(), 7);
        EXPECT_FALSE (view.heldSlide().picture.isValid());
        EXPECT_FALSE (view.heldSlide().logoVisible);
        EXPECT_FALSE (view.heldSlide().textTitle);

        show.onAir = 7;   // painting shows black while the slide on air is invalid
        EXPECT_PIXEL (paintAt (30), W / 2, H / 2, black);
    }

    struct VideoOutgoing
    {
        bool fill;
        // The colour expected at x = 2. Fitted, the 300 x 300 frame becomes 108 x 108 and leaves
        // (192 - 108) / 2 = 42 black pixels on each side; filled, it becomes 192 x 192, loses its
        // top and bottom, and reaches the edge in green.
        juce::Colour atLeftEdge;
    };

    class OutputViewVideo : public OutputViewTest, public testing::WithParamInterface<VideoOutgoing> {};

    TEST_P (OutputViewVideo, LeavingAPlayingVideoStartsFromItsLastFrame)
    {
        show.slides[0].video = true;
        show.slides[0].fill = GetParam().fill;
        view.goTo (0, 10);
        view.videoStarted();

        // While the video plays the view leaves its picture clear for the video below.
        EXPECT_EQ (paintAt (15).getPixelAt (W / 2, H / 2).getAlpha(), 0);

        // A square green frame: filled it covers the 16:9 view, fitted it leaves black sides.
        view.changeFromVideoFrame (GM::Test::twoTone (300, 300, green, {}, green));
        // The frame is handed over before the video stops and has to outlast the stop, because the
        // goTo after it makes the outgoing picture from it.
        view.videoStopped();
        view.goTo (1, 20);

        ASSERT_TRUE (view.outgoingPicture().isValid());
        auto start = paintAt (20);   // the change begins with the last frame alone
        EXPECT_PIXEL (start, W / 2, H / 2, green);
        EXPECT_PIXEL (start, 2, H / 2, GetParam().atLeftEdge);
        EXPECT_FALSE (view.videoStillFrame().isValid()) << "the last frame is used once";
    }

    INSTANTIATE_TEST_SUITE_P (FillOrFit, OutputViewVideo,
                              testing::Values (VideoOutgoing { true, green }, VideoOutgoing { false, black }));

    // The frame is chosen by the clock less the time the slide went on: at 10.15 that is 0.15,
    // which lies between 0.1 and 0.2 and gives green.
    TEST_F (OutputViewTest, PlaysMovingFramesOfAPhotoFromWhenItWentOn)
    {
        show.slides[0].anim = threeFrames();
        view.goTo (0, 10);
        ASSERT_NE (view.heldSlide().frames, nullptr);

        EXPECT_PIXEL (paintAt (10.05), W / 2, H / 2, red);
        EXPECT_PIXEL (paintAt (10.15), W / 2, H / 2, green);
        EXPECT_PIXEL (paintAt (10.25), W / 2, H / 2, blue);
        EXPECT_PIXEL (paintAt (10.35), W / 2, H / 2, red);   // round again
        EXPECT_PIXEL (paintAt (9), W / 2, H / 2, red);       // before it went on: the first frame

        // A redraw of the same slide keeps the phase.
        view.goTo (0, -100);
        EXPECT_PIXEL (paintAt (10.15), W / 2, H / 2, green);
    }

    TEST_F (OutputViewTest, AMovingPictureNotYetDecodedShowsItsFirstFrameAndPlaysWhenItsFramesCome)
    {
        // A slide read from a file: its still and its frames come from a cache
        // whose frame decoder notes whether it ran on the message thread.
        GM::Test::TempFolder folder;
        const auto file = folder.file ("moving.gif");
        ASSERT_TRUE (file.replaceWithText ("stand-in"));
        // These are atomic because the decoders below run on background threads while the test
        // reads and sets them.
        std::atomic<int> frameDecodings { 0 };
        std::atomic<bool> onMessageThread { false };
        std::atomic<bool> framesMayCome { false };
        const auto cache = std::make_shared<GM::PictureCache> (
            std::int64_t (64) << 20,
            [&] (const GM::PictureSource&, juce::Point<int>)
            {
                // The flag is joined with its old value, so one decoding on the message thread
                // marks it for good and a later one in the background cannot clear it.
                onMessageThread = onMessageThread || juce::MessageManager::existsAndIsCurrentThread();
                return GM::Test::twoTone (160, 90, red, {}, red);
            },
            [&] (const GM::PictureSource&, juce::Point<int>)
            {
                onMessageThread = onMessageThread || juce::MessageManager::existsAndIsCurrentThread();
                // Holds the frames back until the test lets them come, so the state with only the
                // still can be checked. The wait gives up after about 60 seconds, so a failed test
                // cannot leave the thread waiting for ever.
                for (int waited = 0; waited < 60000 && ! framesMayCome; waited += 5)
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
                ++frameDecodings;
                auto frames = std::make_shared<GM::Anim> (*threeFrames());
                return std::shared_ptr<const GM::Anim> (std::move (frames));
            });
        auto& slide = show.slides[0];
        // Without a picture of its own, the slide has to get its still through the cache.
        slide.picture = {};
        slide.source = cache->sourceFor (file);
        slide.anim = GM::timesOf (*threeFrames(), cache->framesSourceFor (file));
        // A cut keeps the later checks plain: a dissolve begun at 30 would still be mixing two
        // slides at 30.15.
        show.transition = "cut";

        view.goTo (0, 10);
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return view.heldWhole(); })) << "the still comes from the background";
        // 0.15 seconds in would be green if the frames were there, so red shows that the view
        // stays on the first picture while it waits.
        EXPECT_PIXEL (paintAt (10.15), W / 2, H / 2, red) << "the first frame, before the frames are decoded";

        framesMayCome = true;
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return view.heldSlide().frames != nullptr; }));
        EXPECT_EQ (frameDecodings.load(), 1);
        // The phase counts from 10, when the slide went on, not from when its frames arrived.
        EXPECT_PIXEL (paintAt (10.15), W / 2, H / 2, green);
        EXPECT_PIXEL (paintAt (10.25), W / 2, H / 2, blue);
        EXPECT_FALSE (onMessageThread.load()) << "the frames were decoded in the background";

        // Shown again while the cache holds them, the frames play at once.
        view.goTo (1, 20);
        view.goTo (0, 30);
        // Nothing is waited for between goTo and this check, so the frames must be held by the
        // time goTo returns. The count of 1 below shows they were not decoded again.
        ASSERT_NE (view.heldSlide().frames, nullptr);
        EXPECT_PIXEL (paintAt (30.15), W / 2, H / 2, green);
        EXPECT_EQ (frameDecodings.load(), 1);
    }

    // On the layout "two" the view holds no frames, though the slide has them, so nothing moves
    // there.
    TEST_F (OutputViewTest, HoldsAMovingPictureOnAnotherLayoutAsItsDrawnStill)
    {
        show.slides[0].anim = threeFrames();
        show.slides[0].layout = "two";
        view.goTo (0, 10);
        EXPECT_EQ (view.heldSlide().frames, nullptr);
    }

    TEST_F (OutputViewTest, PaintsTheTitleOnlyOnceTheTransitionHasRun)
    {
        // Both slides are black, so the change itself adds no ink and whatever is counted comes
        // from the title.
        show.slides = { solidSlide (black), solidSlide (black) };
        show.chapters = { titledChapter (1, true) };
        show.slides[1].chapter = 1;
        view.goTo (0, 10);
        view.goTo (1, 20);

        ASSERT_TRUE (view.heldSlide().textTitle);
        EXPECT_EQ (view.heldSlide().l1, "CHAPTER 1");
        EXPECT_EQ (view.heldSlide().l2, "Opening");

        EXPECT_EQ (GM::Test::inkIn (paintAt (20.3), { W, H }, black), 0) << "no title during the change";
        EXPECT_GT (GM::Test::inkIn (paintAt (25), { W, H }, black), 20) << "the title once it has entered";
    }

    struct TitleCase
    {
        const char* name;
        bool titlesOn;
        bool chapterOn;
        bool byPicture;
        // In these cases it decides only together with byPicture, where 1 shows the title and 2
        // hides it, whatever the chapter's own switch says. ChapterOff has 1 without byPicture and
        // still shows nothing.
        int titleVis;
        // 0 takes the chapter's look and words, 1 the slide's own.
        int titleMode;
        bool templateLook;
        // The expected results. A title is held either as text for the view to paint or as a
        // template title, not as both.
        bool textTitle;
        bool templateTitle;
    };

    class OutputViewTitles : public OutputViewTest, public testing::WithParamInterface<TitleCase> {};

    TEST_P (OutputViewTitles, HoldsTheTitleTheSlideShows)
    {
        const auto& c = GetParam();
        show.titlesOn = c.titlesOn;
        show.chapters = { titledChapter (1, c.chapterOn) };
        show.chapters[0].byPicture = c.byPicture;
        show.chapters[0].title.isTemplate = c.templateLook;
        show.slides[0].chapter = 1;
        show.slides[0].titleVis = c.titleVis;
        show.slides[0].titleMode = c.titleMode;
        // Own words are set in each case, but they may appear only where titleMode is 1.
        show.slides[0].ownTitle.words.set ("l1", "Own words");

        view.goTo (0, 10);
        EXPECT_EQ (view.heldSlide().textTitle, c.textTitle);
        EXPECT_EQ (view.heldSlide().templateTitle, c.templateTitle);

        if (c.textTitle && c.titleMode == 1)
        {
            EXPECT_EQ (view.heldSlide().l1, "Own words");
        }

        // A template title is the template layer's: the view never paints it.
        if (c.templateTitle)
        {
            // The slide is solid red, so no ink against red means nothing was painted over it.
            EXPECT_EQ (GM::Test::inkIn (view.composite(), { 520, 292 }, red), 0);
        }
    }

    // TitlesSwitchedOff shows that the show's switch wins over a chapter that is on, and
    // ByPictureShown that a slide can show the title of a chapter that is off. The names become
    // part of the test names, so they must be unique and hold only letters, digits and
    // underscores.
    INSTANTIATE_TEST_SUITE_P (Cases, OutputViewTitles, testing::Values (
        TitleCase { "ChapterOn",              true,  true,  false, 0, 0, false, true,  false },
        TitleCase { "ChapterOff",             true,  false, false, 1, 0, false, false, false },
        TitleCase { "TitlesSwitchedOff",      false, true,  false, 1, 0, false, false, false },
        TitleCase { "ByPictureShown",         true,  false, true,  1, 0, false, true,  false },
        TitleCase { "ByPictureHidden",        true,  true,  true,  2, 0, false, false, false },
        TitleCase { "OwnLook",                true,  true,  false, 0, 1, false, true,  false },
        TitleCase { "ChapterTemplate",        true,  true,  false, 0, 0, true,  false, true }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (OutputViewTest, ASlideWithoutChapterShowsOnlyItsOwnLook)
    {
        show.slides[0].titleVis = 1;
        view.goTo (0, 10);
        EXPECT_FALSE (view.heldSlide().textTitle) << "no chapter, so no chapter look";

        show.slides[0].titleMode = 1;
        // A goTo to the slide already on, with a time that is not negative, also reads the slide's
        // settings afresh.
        view.goTo (0, 11);
        EXPECT_TRUE (view.heldSlide().textTitle);
    }

    struct LogoCase
    {
        const char* name;
        bool hasFile;
        bool on;
        bool hiddenOnSlide;
        // True only with a file, the show's switch on and the slide not hiding it; each of the
        // other cases breaks just one of these.
        bool visible;
    };

    class OutputViewLogo : public OutputViewTest, public testing::WithParamInterface<LogoCase> {};

    TEST_P (OutputViewLogo, ShowsTheLogoUnlessItsSwitchesHideIt)
    {
        const auto& c = GetParam();

        if (c.hasFile)
            giveLogo();

        show.logo.on = c.on;
        show.slides[0].noLogo = c.hiddenOnSlide;
        view.goTo (0, 10);

        EXPECT_EQ (view.heldSlide().logoVisible, c.visible);
        const auto expected = c.visible ? white : red;
        EXPECT_PIXEL (paintAt (11), W / 2, H / 2, expected);
        // The centre of the 520 x 292 composite, so both ways of drawing must agree on the logo.
        EXPECT_PIXEL (view.composite(), 260, 146, expected);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, OutputViewLogo, testing::Values (
        LogoCase { "Shown",         true,  true,  false, true },
        LogoCase { "SwitchedOff",   true,  false, false, false },
        LogoCase { "HiddenOnSlide", true,  true,  true,  false },
        LogoCase { "NoFile",        false, true,  false, false }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (OutputViewTest, KeepsTheLogoOverAChange)
    {
        giveLogo();
        view.goTo (0, 10);
        view.goTo (1, 20);

        auto tv = paintAt (20.3);
        // Pure white halfway through the change means the logo is painted over the mix and does
        // not fade with the slides.
        EXPECT_PIXEL (tv, W / 2, H / 2, white);
        EXPECT_PIXEL (view.outgoingPicture(), W / 2, H / 2, red) << "the logo is not part of the outgoing picture";
    }

    TEST_F (OutputViewTest, BlackoutPaintsAndCompositesBlack)
    {
        giveLogo();
        view.goTo (0, 10);
        // Set after goTo and without another one: the held slide stays as it is, and both ways of
        // drawing read the switch when they run. The white logo must vanish as well.
        show.blackout = true;

        EXPECT_EQ (GM::Test::inkIn (paintAt (11), { W, H }, black), 0);
        EXPECT_EQ (GM::Test::inkIn (view.composite(), { 520, 292 }, black), 0);
    }

    TEST_F (OutputViewTest, CompositeIsTheStageSizedPictureOfTheHeldSlide)
    {
        giveLogo();
        view.goTo (0, 10);
        view.goTo (1, 20);   // the change is still running at clock 0

        auto stage = view.composite();
        EXPECT_EQ (stage.getBounds(), juce::Rectangle<int> (520, 292));
        // The composite shows the new slide whole, without the running change. This point and the
        // next lie 10 pixels in from opposite corners, as 519 - 10 = 509 and 291 - 10 = 281,
        // outside the logo.
        EXPECT_PIXEL (stage, 10, 10, blue);
        EXPECT_PIXEL (stage, 509, 281, blue);
        EXPECT_PIXEL (stage, 260, 146, white);
    }

    TEST_F (OutputViewTest, DrawsTheSlideAgainWhenItsSizeChanges)
    {
        // A slide put on before the window has its size, then the window opens.
        show.slides[0].picture = GM::Test::twoTone (1920, 1080, red, { 960, 0, 960, 1080 }, blue);
        view.setSize (0, 0);
        view.goTo (0, 10);
        // A view of no size still holds a picture of 1 x 1, so the slide counts as held and can be
        // drawn again later.
        ASSERT_EQ (view.heldSlide().picture.getBounds(), juce::Rectangle<int> (1, 1));

        view.setSize (W, H);
        EXPECT_EQ (view.heldSlide().picture.getBounds(), juce::Rectangle<int> (W, H));
        EXPECT_EQ (view.incomingPicture().getBounds(), juce::Rectangle<int> (W, H));

        auto tv = paintAt (11);
        // The halves meet at 96, half of 192. Looking 4 pixels to either side avoids colours mixed
        // by the scaling.
        EXPECT_PIXEL (tv, W / 2 - 4, H / 2, red);
        EXPECT_PIXEL (tv, W / 2 + 4, H / 2, blue);

        // A new resolution of the same screen.
        view.setSize (2 * W, 2 * H);
        EXPECT_EQ (view.heldSlide().picture.getBounds(), juce::Rectangle<int> (2 * W, 2 * H));
        EXPECT_EQ (view.shownSinceTime(), 10) << "what is held stays, only the picture is drawn again";
    }
}
