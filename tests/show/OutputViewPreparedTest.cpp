#include "show/Drawing.h"
#include "show/Logo.h"
#include "show/OutputView.h"
#include "show/SlideDrawing.h"
#include "show/DrawingSupport.h"
#include "GradingSupport.h"
#include "show/HeldDecode.h"

#include <gtest/gtest.h>

#include <thread>

// What the TV prepares off its paint (a moving picture's graded frames, the
// next slide drawn ahead, the stage copy) against what it drew on the spot
// before: the same pixels, or within a level or three for the frame scaler.

namespace
{
    using GM::OutputView;
    constexpr int W = 192, H = 108;

    juce::Image smooth (int w, int h, juce::Colour a, juce::Colour b)
    {
        juce::Image picture (juce::Image::ARGB, w, h, true);
        juce::Graphics g (picture);
        g.setGradientFill ({ a, 0, 0, b, (float) w, (float) h, false });
        g.fillAll();
        return picture;
    }

    std::shared_ptr<const GM::Anim> threeSmoothFrames()
    {
        auto anim = std::make_shared<GM::Anim>();
        anim->frames = { smooth (80, 60, juce::Colours::red, juce::Colours::blue),
                         smooth (80, 60, juce::Colours::green, juce::Colours::yellow),
                         smooth (80, 60, juce::Colours::white, juce::Colours::purple) };
        anim->ends = { 0.1, 0.2, 0.3 };
        anim->total = 0.3;
        return anim;
    }

    int worstDifference (const juce::Image& a, const juce::Image& b)
    {
        int worst = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                    std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            }
        return worst;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        return a.getBounds() == b.getBounds() && worstDifference (a, b) == 0;
    }

    /** Waits (up to a few seconds) for the background to have done something. */
    template <typename Done>
    bool waitFor (Done done)
    {
        for (int i = 0; i < 1000 && ! done(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        return done();
    }

    struct OutputViewPrepared : GM::Test::WithFonts
    {
        OutputViewPrepared()
        {
            GM::Test::builtInLuts();
            GM::Slide a, b;
            a.picture = GM::Test::randomPicture (96, 54, 1);
            b.picture = GM::Test::randomPicture (120, 90, 2);
            show.slides = { a, b };
            show.grade.look = "golden";
            view.setSize (W, H);
        }

        juce::Image paintAt (double clock)
        {
            view.paintAt (clock);
            juce::Image image (juce::Image::ARGB, W, H, true);
            juce::Graphics g (image);
            view.paint (g);
            return image;
        }

        /** The paint of a moving frame as it was made on the spot: the frame
            graded with the show's grade, drawn over black. */
        juce::Image frameTheOldWay (const juce::Image& frame, bool fill)
        {
            juce::Image image (juce::Image::ARGB, W, H, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            GM::drawPicture (g, GM::gradeImage (frame, show.grade), image.getBounds().toFloat(), fill);
            return image;
        }

        juce::Image slideDrawnNow (int index)
        {
            juce::Image image (juce::Image::ARGB, W, H, true);
            juce::Graphics g (image);
            GM::drawSlide (g, show, index, image.getBounds().toFloat(), false, false, 0);
            return image;
        }

        bool framesGraded (const GM::Anim& anim)
        {
            for (const auto& frame : anim.frames)
                if (show.gradedIfReady (frame).isNull())
                    return false;
            return true;
        }

        GM::Show show;
        OutputView view { show };
    };

    TEST_F (OutputViewPrepared, MovingFramesPaintAsTheyDidGradedInThePaint)
    {
        show.transition = "cut";   // the second round starts without a change from the first

        for (bool fill : { false, true })
        {
            show.slides[0].anim = threeSmoothFrames();
            show.slides[0].picture = show.slides[0].anim->frames[0];
            show.slides[0].fill = fill;
            view.goTo (0, 10);

            // Painted on the first pass: whatever the background has graded by
            // then, the frame shown is the one due once it is graded.
            for (double t : { 10.05, 10.15, 10.25, 10.35 })
            {
                const auto& frame = show.slides[0].anim->frames[GM::frameIndexAt (*show.slides[0].anim, t - 10)];
                ASSERT_TRUE (waitFor ([&] { return show.gradedIfReady (frame).isValid(); }));
                EXPECT_LE (worstDifference (paintAt (t), frameTheOldWay (frame, fill)), 3) << t << (fill ? " fill" : " fit");
            }
        }
    }

    TEST_F (OutputViewPrepared, FramesTakeUpAGradeChangedDuringTheFirstPass)
    {
        auto anim = threeSmoothFrames();
        show.slides[0].anim = anim;
        show.slides[0].picture = anim->frames[0];
        view.goTo (0, 10);
        const auto firstFrame = frameTheOldWay (anim->frames[0], false);
        const auto secondFrame = frameTheOldWay (anim->frames[1], false);
        EXPECT_LE (worstDifference (paintAt (10.02), firstFrame), 3);

        show.grade.look = "bw";
        show.grade.brightness = 30;

        // The paint asks for the new grade; until it is ready the frame shown
        // stays: the first frame, or the second in the old grade if the
        // background had graded it before the change.
        const auto held = paintAt (10.12);
        EXPECT_TRUE (worstDifference (held, firstFrame) <= 3 || worstDifference (held, secondFrame) <= 3);

        ASSERT_TRUE (waitFor ([&] { paintAt (10.12); return framesGraded (*anim); }));

        for (double t : { 10.12, 10.22, 10.32 })
        {
            const auto& frame = anim->frames[GM::frameIndexAt (*anim, t - 10)];
            EXPECT_LE (worstDifference (paintAt (t), frameTheOldWay (frame, false)), 3) << t;
        }

        // The refresh after the edit keeps the phase and the new grade.
        view.goTo (0, -100);
        EXPECT_LE (worstDifference (paintAt (10.15), frameTheOldWay (anim->frames[1], false)), 3);
    }

    TEST_F (OutputViewPrepared, AFrameGradedOverByAnotherGradeIsGradedAgain)
    {
        auto anim = threeSmoothFrames();
        show.slides[0].anim = anim;
        show.slides[0].picture = anim->frames[0];
        view.goTo (0, 10);
        ASSERT_TRUE (waitFor ([&] { return framesGraded (*anim); }));
        (void) paintAt (10.05);   // the first frame is on the TV

        // Another grader (a pre-grading job with an older grade) writes last.
        GM::Grade other;
        other.look = "bw";
        (void) show.graded (anim->frames[2], other);

        const auto expected = frameTheOldWay (anim->frames[2], false);
        EXPECT_TRUE (waitFor ([&] { return worstDifference (paintAt (10.25), expected) <= 3; }));
    }

    TEST_F (OutputViewPrepared, AMovingPictureKeepsMovingUngradedUntilItsGradedFramesCome)
    {
        // The TV's helper is held up by the next slide's long decode, so no
        // frame of the moving picture is graded meanwhile. The moving picture is
        // a file's, as the program makes them: its still and its frames come
        // from the picture cache, decoded already, and its still is graded.
        GM::Test::TempFolder folder;
        const auto file = folder.file ("next.jpg"), moving = folder.file ("moving.gif");
        ASSERT_TRUE (file.replaceWithText ("stand-in") && moving.replaceWithText ("stand-in"));
        GM::Test::HeldDecode next (GM::Test::randomPicture (120, 90, 3));
        show.slides[1].picture = {};
        show.slides[1].source = next.cache->sourceFor (file);

        const auto anim = threeSmoothFrames();
        const auto frames = std::make_shared<GM::PictureCache> (std::int64_t (64) << 20,
            [anim] (const GM::PictureSource&, juce::Point<int>) { return anim->frames[0].createCopy(); },
            [anim] (const GM::PictureSource&, juce::Point<int>) { return anim; });
        auto& slide = show.slides[0];
        slide.picture = {};
        slide.source = frames->sourceFor (moving);
        slide.anim = GM::timesOf (*anim, frames->framesSourceFor (moving));
        juce::Image still;
        std::thread ([&] { still = slide.source->picture(); (void) slide.anim->source->frames(); }).join();
        (void) show.graded (still);
        show.transition = "cut";
        view.prepare (1);
        ASSERT_TRUE (next.started());

        view.goTo (0, 10);
        const auto ungraded = [] (const juce::Image& frame)
        {
            juce::Image image (juce::Image::ARGB, W, H, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            GM::drawPicture (g, frame, image.getBounds().toFloat(), false);
            return image;
        };

        for (const auto& frame : anim->frames)
            ASSERT_GT (worstDifference (ungraded (frame), frameTheOldWay (frame, false)), 3) << "the look shows";

        // The first frame is the still drawn in the look; the others play as
        // they are, round and round, while the grading waits.
        ASSERT_NE (view.heldSlide().frames, nullptr);
        ASSERT_TRUE (view.heldWhole());
        EXPECT_LE (worstDifference (paintAt (10.05), frameTheOldWay (anim->frames[0], false)), 3);
        for (double t : { 10.15, 10.25, 10.35, 10.45, 10.55 })
        {
            const auto& frame = anim->frames[GM::frameIndexAt (*anim, t - 10)];
            EXPECT_LE (worstDifference (paintAt (t), ungraded (frame)), 3) << t;
        }
        ASSERT_EQ (next.decodesReturned(), 0) << "the grading was still waiting";
        EXPECT_FALSE (framesGraded (*anim));

        // Once graded frames come they play in the look, and a late one never
        // brings the raw colours back: the frame on the TV waits for it.
        next.release();
        ASSERT_TRUE (waitFor ([&] { (void) paintAt (10.65); return framesGraded (*anim); }));
        for (double t : { 10.75, 10.85, 10.95 })
        {
            const auto& frame = anim->frames[GM::frameIndexAt (*anim, t - 10)];
            EXPECT_LE (worstDifference (paintAt (t), frameTheOldWay (frame, false)), 3) << t;
        }

        show.grade.look = "bw";
        for (double t : { 11.05, 11.15, 11.25 })
        {
            const auto& frame = anim->frames[GM::frameIndexAt (*anim, t - 10)];
            EXPECT_GT (worstDifference (paintAt (t), ungraded (frame)), 3) << t << ": no raw frame once the look is on";
        }
    }

    struct AheadCase
    {
        bool fill;
        const char* look;
        const char* transition;     // a change runs before the frames start, or none
    };

    struct OutputViewScaledAhead : OutputViewPrepared, testing::WithParamInterface<AheadCase> {};

    TEST_P (OutputViewScaledAhead, FramesScaledAheadShowTheFrameDueAtItsTime)
    {
        const auto c = GetParam();
        show.grade.look = c.look;
        show.transition = c.transition;
        show.transitionSeconds = 0.2;
        const auto anim = threeSmoothFrames();
        show.slides[0].anim = anim;
        show.slides[0].picture = anim->frames[0];
        show.slides[0].fill = c.fill;
        view.goTo (1, 9);
        view.goTo (0, 10);
        (void) paintAt (10.05);   // the first frame, or the change

        // Each frame is taken by the paint it falls due in, and the next wait.
        for (const auto& [t, due] : { std::pair { 10.25, 2 }, std::pair { 10.35, 0 }, std::pair { 10.45, 1 } })
        {
            const auto k = due;
            ASSERT_TRUE (waitFor ([&] { return view.scaledAhead ((size_t) k); })) << t;
            EXPECT_LE (worstDifference (paintAt (t), frameTheOldWay (anim->frames[(size_t) k], c.fill)), 3) << t;
            EXPECT_FALSE (view.scaledAhead ((size_t) k)) << t;
        }
    }

    INSTANTIATE_TEST_SUITE_P (Cases, OutputViewScaledAhead, testing::Values (
        AheadCase { false, "golden", "cut" },
        AheadCase { true, "golden", "dissolve" },    // scaled ahead for the change's end
        AheadCase { false, "none", "dissolve" }));   // ungraded frames

    TEST_F (OutputViewPrepared, AGradeChangeWhilePlayingNeverShowsFramesScaledInTheOldGrade)
    {
        show.transition = "cut";
        const auto anim = threeSmoothFrames();
        show.slides[0].anim = anim;
        show.slides[0].picture = anim->frames[0];
        view.goTo (0, 10);
        const auto oldFirst = frameTheOldWay (anim->frames[0], false);
        EXPECT_LE (worstDifference (paintAt (10.05), oldFirst), 3);
        ASSERT_TRUE (waitFor ([&] { return view.scaledAhead (1); }));

        show.grade.look = "bw";
        show.grade.brightness = 30;

        // The frame on the TV stays until the new grade's successor is ready.
        EXPECT_LE (worstDifference (paintAt (10.15), oldFirst), 3);
        const auto newSecond = frameTheOldWay (anim->frames[1], false);
        EXPECT_TRUE (waitFor ([&] { return worstDifference (paintAt (10.15), newSecond) <= 3; }));
    }

    TEST_F (OutputViewPrepared, TheSlideDrawnAheadIsTheSlideDrawnOnTheSpot)
    {
        for (const juce::String layout : { "photo", "photoTitle" })
        {
            show.slides[1].layout = layout;
            show.slides[1].title = "Ahead";
            view.goTo (0, 10);
            view.prepare (1);

            if (layout == "photo")
                ASSERT_TRUE (waitFor ([&] { return view.prepared(); }));
            else
                EXPECT_FALSE (view.prepared());   // text is drawn on the message thread only

            view.goTo (1, 20);
            EXPECT_FALSE (view.prepared());
            EXPECT_TRUE (samePixels (view.heldSlide().picture, slideDrawnNow (1))) << layout;
        }
    }

    TEST_F (OutputViewPrepared, ASlideChangedAfterItWasDrawnAheadIsDrawnAgain)
    {
        using Edit = std::function<void (GM::Show&)>;
        const std::vector<std::pair<const char*, Edit>> edits {
            { "fill", [] (GM::Show& s) { s.slides[1].fill = true; } },
            { "picture", [] (GM::Show& s) { s.slides[1].picture = GM::Test::randomPicture (120, 90, 9); } },
            { "grade", [] (GM::Show& s) { s.grade.look = "bw"; } },
            { "layout", [] (GM::Show& s) { s.slides[1].layout = "two"; } },
        };

        for (const auto& [what, edit] : edits)
        {
            show.slides[1].fill = false;
            show.slides[1].layout = "photo";
            show.grade.look = "golden";
            view.goTo (0, 10);
            view.prepare (1);
            ASSERT_TRUE (waitFor ([&] { return view.prepared(); }));
            const auto before = slideDrawnNow (1);

            edit (show);
            view.goTo (1, 20);
            const auto after = slideDrawnNow (1);
            EXPECT_FALSE (samePixels (before, after)) << what;
            EXPECT_TRUE (samePixels (view.heldSlide().picture, after)) << what;
        }
    }

    TEST_F (OutputViewPrepared, ARefreshOfAnUnchangedSlideKeepsItsPicture)
    {
        view.goTo (0, 10);
        const auto drawn = view.heldSlide().picture;
        view.goTo (0, -100);
        EXPECT_EQ (view.heldSlide().picture.getPixelData(), drawn.getPixelData());

        show.slides[0].fill = true;
        view.goTo (0, -100);
        EXPECT_NE (view.heldSlide().picture.getPixelData(), drawn.getPixelData());
        EXPECT_TRUE (samePixels (view.heldSlide().picture, slideDrawnNow (0)));
    }

    TEST_F (OutputViewPrepared, TheOutgoingPictureAndTheStageCopyAreDrawnAsBefore)
    {
        GM::Chapter chapter;
        chapter.id = 1;
        chapter.name = "Opening";
        chapter.on = true;
        chapter.title.style = "title";
        chapter.title.colour = juce::Colours::white;
        chapter.title.accent = juce::Colours::white;
        show.chapters = { chapter };
        show.slides[0].chapter = 1;
        show.logo.anim = GM::stillAnim (GM::Test::twoTone (100, 50, juce::Colours::white, {}, juce::Colours::white));

        for (bool titled : { true, false })
        {
            show.titlesOn = titled;
            view.goTo (0, 10);

            // The stage copy: the held slide stretched, its title complete and the logo.
            juce::Image stage (juce::Image::ARGB, 520, 292, true);
            {
                juce::Graphics g (stage);
                const auto area = stage.getBounds().toFloat();
                g.fillAll (juce::Colours::black);
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.drawImage (view.heldSlide().picture, area, juce::RectanglePlacement::stretchToFit);
                view.drawHeldTitle (g, view.heldSlide(), 0, area, 1000);
                GM::drawLogoWith (g, view.heldSlide().logo, area, 0);
            }
            EXPECT_TRUE (samePixels (view.composite(), stage));
            EXPECT_TRUE (samePixels (view.composite(), stage));   // made again from the kept stage-sized slide

            // The outgoing picture of the next change: the held slide with its title complete.
            juce::Image from (juce::Image::ARGB, W, H, true);
            {
                juce::Graphics g (from);
                const auto area = from.getBounds().toFloat();
                g.drawImage (view.heldSlide().picture, area, juce::RectanglePlacement::stretchToFit);
                view.drawHeldTitle (g, view.heldSlide(), 0, area, 1000);
            }
            view.goTo (1, 20);
            // The title comes from its settled layer: a few levels of rounding.
            EXPECT_LE (worstDifference (view.outgoingPicture(), from), titled ? 3 : 0) << (titled ? "titled" : "untitled");
        }
    }
}

namespace
{
    // Once its entry has played, a built-in title is drawn from a layer made
    // once: paints and the outgoing picture look as the title drawn anew does.
    TEST_F (OutputViewPrepared, ASettledTitlePaintsAsItDrewAnew)
    {
        GM::Chapter chapter;
        chapter.id = 1;
        chapter.name = "Opening night";
        chapter.on = true;
        chapter.title.colour = juce::Colours::white;
        chapter.title.accent = juce::Colours::orange;
        show.chapters = { chapter };
        show.slides[0].chapter = 1;
        show.slides[1].chapter = 1;
        show.transition = "cut";

        const struct { const char* style; const char* anim; } looks[] = {
            { "title", "fade" }, { "lower", "slide" }, { "box", "pop" }, { "line", "type" },
            { "cinema", "none" }, { "end", "fade" }, { "caption", "type" },
        };

        for (const auto& look : looks)
        {
            SCOPED_TRACE (juce::String (look.style) + " " + look.anim);
            show.chapters[0].title.style = look.style;
            show.chapters[0].title.anim = look.anim;
            view.goTo (0, 10);
            ASSERT_TRUE (view.heldSlide().textTitle);

            juce::Image anew (juce::Image::ARGB, W, H, true);
            {
                juce::Graphics g (anew);
                const auto area = anew.getBounds().toFloat();
                g.fillAll (juce::Colours::black);
                g.drawImage (view.heldSlide().picture, area, juce::RectanglePlacement::stretchToFit);
                view.drawHeldTitle (g, view.heldSlide(), 0, area, 1000);
            }

            const auto settled = paintAt (10 + 3);
            // Drawn through a layer: a few levels of rounding.
            EXPECT_LE (worstDifference (settled, anew), 3);
            EXPECT_LE (worstDifference (paintAt (10 + 4), anew), 3);   // the same layer again

            view.goTo (1, 20);
            EXPECT_LE (worstDifference (view.outgoingPicture(), anew), 3);
        }

        // Words changed on the slide on air: its refresh shows the new words.
        show.chapters[0].title.style = "title";
        show.chapters[0].title.anim = "fade";
        view.goTo (0, 30);
        const auto before = paintAt (33);
        show.chapters[0].name = "Closing";
        view.goTo (0, -100);
        EXPECT_GT (worstDifference (paintAt (40), before), 40);
    }
}

#include <sys/resource.h>

namespace
{
    // The sanitizer's allocator keeps freed blocks in quarantine and writes
    // shadow memory for each block: under it every allocation is fresh pages,
    // and page faults count its work, not the program's.
#if defined(__has_feature)
  #if __has_feature(address_sanitizer)
    constexpr bool faultsCountTheProgram = false;
  #else
    constexpr bool faultsCountTheProgram = true;
  #endif
#else
    constexpr bool faultsCountTheProgram = true;
#endif

    /** Page faults taken by the calling thread so far. */
    long faultsOfThisThread()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    }

    // The first change has no earlier outgoing picture to copy the titled
    // slide into: its copy is made in the background beforehand, so that the
    // change does not write a whole screen's worth of fresh pages. Starting a
    // process (as the web engine does for its pages) leaves every page written
    // before it to be faulted in again on the next write: the timer step that
    // follows has the copy written again in the background.
    TEST_F (OutputViewPrepared, TheFirstChangeFindsItsOutgoingPictureCopiedAhead)
    {
        constexpr int tvW = 1920, tvH = 1080;
        constexpr long picturePages = (long) tvW * tvH * 3 / 4096;

        GM::Chapter chapter;
        chapter.id = 1;
        chapter.name = "Opening";
        chapter.on = true;
        show.chapters = { chapter };
        show.slides[0].chapter = 1;
        show.slides[0].picture = GM::Test::randomPicture (tvW, tvH, 3);
        show.slides[1].picture = GM::Test::randomPicture (tvW, tvH, 4);
        view.setSize (tvW, tvH);

        view.goTo (0, 10);
        ASSERT_TRUE (view.heldSlide().textTitle);
        view.prepare (1);
        ASSERT_TRUE (waitFor ([this] { return view.prepared(); }));
        (void) paintAt (10 + 3);   // the TV shows the title settled

        juce::Image expected (juce::Image::ARGB, tvW, tvH, true);
        {
            juce::Graphics g (expected);
            const auto area = expected.getBounds().toFloat();
            g.drawImageAt (view.heldSlide().picture, 0, 0);
            view.drawHeldTitle (g, view.heldSlide(), 0, area, 1000);
        }

        juce::ChildProcess process;
        ASSERT_TRUE (process.start ("true"));
        process.waitForProcessToFinish (10000);
        view.warmAhead();
        ASSERT_TRUE (waitFor ([this] { return view.helperIdle(); }));

        const auto before = faultsOfThisThread();
        view.goTo (1, 20);
        const auto faults = faultsOfThisThread() - before;

        // Not even the title's part of the picture is faulted in at the change.
        if (faultsCountTheProgram)
            EXPECT_LT (faults, picturePages / 20);

        // What went out is the held slide with its title complete.
        EXPECT_LE (worstDifference (view.outgoingPicture(), expected), 3);
    }
}
