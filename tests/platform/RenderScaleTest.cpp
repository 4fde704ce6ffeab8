#include "platform/RenderScale.h"

#include <gtest/gtest.h>

#include <functional>

// The render scale of a moving title follows what the engine's pictures cost.

namespace
{
    using GM::Platform::RenderScale;

    /** Pictures of a moving title, each costing what cost(scale) says, at
        the scale the chooser wants for it. */
    void render (RenderScale& sizes, int pictures, const std::function<double (double)>& cost)
    {
        for (int i = 0; i < pictures; ++i)
            sizes.landed (sizes.scale(), cost (sizes.scale()));
    }

    /** An engine whose picture costs grow with the pixels drawn. */
    std::function<double (double)> engine (double fullSizeMs)
    {
        return [fullSizeMs] (double scale) { return fullSizeMs * scale * scale; };
    }

    TEST (RenderScale, FollowsTheEnginesCostWhileMovingAndIsSharpStanding)
    {
        struct Case
        {
            const char* what;
            double fullSizeMs;
            bool startSmaller;
            double moving;
        };

        const Case cases[] = {
            { "a light title on a large page goes to full size", 8, true, 1.0 },
            { "a light title on a small page stays full", 8, false, 1.0 },
            { "a title the engine draws at 45 a second at full size stays at two thirds", 22, true, 2.0 / 3.0 },
            { "a busy title goes to two thirds", 45, false, 2.0 / 3.0 },
            { "a very busy title goes to half", 80, true, 0.5 },
            { "nothing goes below half", 400, false, 0.5 },
        };

        for (const auto& c : cases)
        {
            RenderScale sizes (RenderScale::defaultBudget, c.startSmaller);
            sizes.title ("H.play(7");
            EXPECT_EQ (sizes.scale(), 1.0) << c.what;     // standing until the page says it moves
            sizes.move();
            EXPECT_EQ (sizes.scale(), c.startSmaller ? 2.0 / 3.0 : 1.0) << c.what;
            render (sizes, 120, engine (c.fullSizeMs));
            EXPECT_DOUBLE_EQ (sizes.scale(), c.moving) << c.what;

            sizes.stand();
            EXPECT_EQ (sizes.scale(), 1.0) << c.what;
            render (sizes, 10, engine (c.fullSizeMs));   // pictures of a standing title change nothing
            EXPECT_EQ (sizes.scale(), 1.0) << c.what;
            sizes.move();
            EXPECT_DOUBLE_EQ (sizes.scale(), c.moving) << c.what;
        }
    }

    TEST (RenderScale, EachTitleStartsAtTheSizeItLastNeeded)
    {
        RenderScale sizes (RenderScale::defaultBudget, true);
        sizes.move();
        sizes.title ("H.play(55");
        render (sizes, 60, engine (90));
        EXPECT_EQ (sizes.scale(), 0.5);

        sizes.title ("H.play(19");
        EXPECT_DOUBLE_EQ (sizes.scale(), 2.0 / 3.0);    // never seen: the large page's start
        render (sizes, 60, engine (6));
        EXPECT_EQ (sizes.scale(), 1.0);

        sizes.title ("H.play(55");
        EXPECT_EQ (sizes.scale(), 0.5);
        sizes.title ("H.play(19");
        EXPECT_EQ (sizes.scale(), 1.0);
    }

    TEST (RenderScale, OneSlowPictureOrAnotherSizesPictureChangesNothing)
    {
        RenderScale sizes;
        sizes.move();
        sizes.landed (1.0, 500);            // a hiccup
        sizes.landed (1.0, 5);
        sizes.landed (0.5, 500);            // rendered before the last change of size
        EXPECT_EQ (sizes.scale(), 1.0);
    }
}
