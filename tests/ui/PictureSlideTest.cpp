#include "ui/control/PictureSlide.h"

#include <gtest/gtest.h>

// Which slide a view's picture shows while newer pictures are on their way.

namespace
{
    TEST (PictureSlide, FollowsThePicturesAsTheyLandNotAsTheyAreAskedFor)
    {
        GM::PictureSlide p;
        EXPECT_EQ (p.shown(), -1);

        p.asked (1, 4);
        EXPECT_EQ (p.shown(), -1) << "nothing landed yet";
        p.landed (1);
        EXPECT_EQ (p.shown(), 4);

        // Two more asked: the older lands first, then the newer.
        p.asked (2, 5);
        p.asked (3, 6);
        EXPECT_EQ (p.shown(), 4);
        p.landed (2);
        EXPECT_EQ (p.shown(), 5);
        p.landed (3);
        EXPECT_EQ (p.shown(), 6);

        // The newer lands first: an older one never lands after it.
        p.asked (4, 7);
        p.asked (5, 8);
        p.landed (5);
        EXPECT_EQ (p.shown(), 8);
        p.landed (4);
        EXPECT_EQ (p.shown(), 8);
    }

    TEST (PictureSlide, APictureTheViewDrewItselfIsShownAtOnceAndOlderRequestsAreForgotten)
    {
        GM::PictureSlide p;
        p.asked (1, 4);
        p.drawn (6);
        EXPECT_EQ (p.shown(), 6);
        p.landed (1);
        EXPECT_EQ (p.shown(), 6) << "a request older than the drawing";

        p.asked (2, 6);
        p.landed (2);
        EXPECT_EQ (p.shown(), 6);
    }

    TEST (PictureSlide, APictureThatDrawsAlikeMovesToItsNewPlace)
    {
        GM::PictureSlide p;
        p.asked (1, 2);
        p.landed (1);
        p.stillFor (1);                 // the slide before it was removed
        EXPECT_EQ (p.shown(), 1);

        p.asked (2, 3);
        p.stillFor (0);                 // moved again while its picture is drawn
        EXPECT_EQ (p.shown(), 1) << "the picture on show is still the old one";
        p.landed (2);
        EXPECT_EQ (p.shown(), 0);

        p.none();
        EXPECT_EQ (p.shown(), -1);
        p.landed (2);
        EXPECT_EQ (p.shown(), -1);
    }
}
