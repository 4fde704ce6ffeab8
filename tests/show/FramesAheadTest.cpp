#include "show/FramesAhead.h"

#include <gtest/gtest.h>

// The rules of the moving picture's frames made ready ahead of the TV's paints:
// which frames fall due next, what a change of target drops and when a job
// starts; the job itself run here on the test's thread.

namespace
{
    /** A moving picture of `count` frames, each `each` seconds, each a plain colour. */
    std::shared_ptr<const GM::Anim> movingPicture (size_t count, double each)
    {
        auto anim = std::make_shared<GM::Anim>();

        for (size_t i = 0; i < count; ++i)
        {
            juce::Image frame (juce::Image::RGB, 40, 30, false);
            frame.clear (frame.getBounds(), juce::Colour::fromHSV ((float) i / (float) count, 1, 1, 1));
            anim->frames.push_back (frame);
            anim->ends.push_back (each * (double) (i + 1));
        }

        anim->total = each * (double) count;
        return anim;
    }

    GM::ScaleTarget targetFor (std::shared_ptr<const GM::Anim> frames, int w = 80, int h = 60)
    {
        GM::ScaleTarget t;
        t.frames = std::move (frames);
        t.pixels = { w, h };
        return t;
    }
}

TEST (FramesAhead, FramesDueNextComeInTheOrderTheyFallDue)
{
    struct Case
    {
        const char* what;
        size_t count;
        double each, elapsed;
        size_t shown;
        std::vector<size_t> due;
    };

    const Case cases[] = {
        { "from the start, the shown frame left out", 4, 0.1, 0.0, 0, { 1, 2 } },
        { "the loop wraps to its first frames", 4, 0.1, 0.35, 3, { 0, 1 } },
        { "a frame shorter than a paint's step is skipped", 4, 0.01, 0.0, 0, { 3, 2 } },
        { "long frames: none other falls due within the window", 2, 100.0, 0.0, 0, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (GM::framesDueNext (*movingPicture (c.count, c.each), c.elapsed, c.shown), c.due) << c.what;
}

TEST (FramesAhead, AJobStartsOnceWhileFramesAreMissing)
{
    GM::FramesAhead ahead;
    EXPECT_FALSE (ahead.want ({ 0, 1 })) << "nothing to scale without a moving picture";

    ahead.retarget (targetFor (movingPicture (4, 0.1)));
    EXPECT_TRUE (ahead.want ({ 0, 1 }));
    EXPECT_TRUE (ahead.running);
    EXPECT_FALSE (ahead.want ({ 0, 1 })) << "one job at a time";

    ahead.running = false;
    ahead.stopped = true;
    EXPECT_FALSE (ahead.want ({ 2 })) << "a stopped view starts nothing";
}

namespace
{
    /** Four frames of a moving picture made ready by the job, run on the test's thread. */
    struct FramesAheadJob : ::testing::Test
    {
        /** Aims at the moving picture, wants these frames and runs the job. */
        void scale (std::vector<size_t> frames)
        {
            ahead->retarget (targetFor (anim));
            ASSERT_TRUE (ahead->want (std::move (frames)));
            GM::FramesAhead::work (ahead, cache);
        }

        GM::Show cache;
        std::shared_ptr<GM::FramesAhead> ahead = std::make_shared<GM::FramesAhead>();
        std::shared_ptr<const GM::Anim> anim = movingPicture (4, 0.1);
    };
}

TEST_F (FramesAheadJob, TheJobScalesTheWantedFramesToTheTarget)
{
    scale ({ 2, 3 });
    EXPECT_FALSE (ahead->running);
    ASSERT_EQ (ahead->ready.size(), 2u);

    for (const auto& s : ahead->ready)
    {
        EXPECT_TRUE (s.index == 2 || s.index == 3);
        EXPECT_EQ (s.canvas.getBounds(), juce::Rectangle<int> (80, 60));
        EXPECT_EQ (s.canvas.getFormat(), juce::Image::RGB);
        EXPECT_EQ (s.canvas.getPixelAt (40, 30), anim->frames[s.index].getPixelAt (20, 15));
    }

    // A frame no longer wanted is dropped; its canvas is kept for another.
    EXPECT_FALSE (ahead->want ({ 3 })) << "the frame wanted is ready";
    ASSERT_EQ (ahead->ready.size(), 1u);
    EXPECT_EQ (ahead->ready.front().index, 3u);
    EXPECT_EQ (ahead->spare.size(), 1u);
}

TEST_F (FramesAheadJob, AChangeOfTargetDropsWhatWasScaledForTheOld)
{
    scale ({ 1, 2 });
    ASSERT_EQ (ahead->ready.size(), 2u);

    // The same size, another placement: the canvases wait for the new frames.
    auto filled = targetFor (anim);
    filled.fill = true;
    ahead->retarget (filled);
    EXPECT_TRUE (ahead->ready.empty());
    EXPECT_TRUE (ahead->wanted.empty());
    EXPECT_EQ (ahead->spare.size(), 2u);

    // The same target again changes nothing.
    ahead->retarget (filled);
    EXPECT_EQ (ahead->spare.size(), 2u);

    // Another size: no canvas fits any more.
    ahead->retarget (targetFor (anim, 160, 90));
    EXPECT_TRUE (ahead->spare.empty());
}
