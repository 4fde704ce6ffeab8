#include "AppCoreProbe.h"
#include "platform/VideoPlayerSupport.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

// A video slide on the program's own TV window, opened on the second of
// scripts/with-display's monitors: the controller gives the TV its player, the
// video plays below the picture, and the slide's title stays over it.

namespace
{
    using GM::Test::capture;

    bool isRed (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }
    bool isBlue (juce::Colour c) { return c.getBlue() > 200 && c.getRed() < 60 && c.getGreen() < 60; }
    bool isWhite (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }

    TEST (TvVideo, PlaysUnderTheTitleOnTheTvScreen)
    {
        const auto screens = GM::Platform::listScreens();
        ASSERT_EQ (screens.size(), 2u) << "needs scripts/with-display's two monitors";
        ASSERT_TRUE (GM::Test::clearScreen());
        const auto& videos = GM::Test::TestVideos::get();
        ASSERT_EQ (videos.problem, juce::String());

        GM::Test::AppCoreProbe core { false };
        auto& show = core.show;
        GM::Slide slide;
        slide.file = videos.halves;   // red on the left, blue on the right
        slide.video = true;
        slide.videoLength = 2;
        slide.seconds = 10;           // loops
        slide.picture = GM::Test::solidImage (320, 180, juce::Colours::green, juce::Image::RGB);
        slide.titleMode = 1;
        slide.titleVis = 1;
        slide.ownTitle.words.set ("l1", "GLIMMERING LIGHTS");
        slide.ownTitle.words.set ("l2", "OVER THE VIDEO");
        show.slides = { slide };
        show.onAir = 0;
        show.live = true;

        // As going live opens the TV and puts the slide on air.
        const auto tv = screens[1].bounds;
        core.putTvWindow (std::make_unique<GM::TvWindow> (show));
        core.tvWindow()->open (tv);
        core.tvWindow()->output.goTo (0, -1);
        core.videoFor (0);
        ASSERT_NE (core.tvVideo(), nullptr);
        ASSERT_TRUE (core.tvVideoWaiting());

        // As the timer step starts it once the transition is over.
        core.tvWindow()->output.videoStarted();
        core.tvWindow()->output.repaint();
        core.tvVideoStarted();
        core.tvVideo()->restart();
        core.tvVideo()->play();

        const juce::Point<int> left (tv.getX() + 200, tv.getY() + 200), right (tv.getRight() - 200, tv.getY() + 200);
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return isRed (GM::Test::colourAt (left)); }))
            << "the video never showed: " << GM::Test::colourAt (left).toString();
        // The title comes from its own web page, often a moment after the video.
        juce::Image shot;
        int white = 0, green = 0;
        const auto titleShows = [&]
        {
            shot = capture (tv);
            white = green = 0;
            for (int y = 0; y < shot.getHeight(); y += 2)
                for (int x = 0; x < shot.getWidth(); x += 2)
                {
                    const auto c = shot.getPixelAt (x, y);
                    white += isWhite (c) ? 1 : 0;
                    green += c.getGreen() > 200 && c.getRed() < 60 ? 1 : 0;
                }
            return white > 300;
        };
        EXPECT_TRUE (GM::Test::pumpUntil (titleShows)) << "no title over the video";

        GM::Test::keep (screens[0].bounds.getUnion (tv), "tv-video-title");
        EXPECT_TRUE (isRed (shot.getPixelAt (200, 200))) << shot.getPixelAt (200, 200).toString();
        EXPECT_TRUE (isBlue (shot.getPixelAt (tv.getWidth() - 200, 200))) << shot.getPixelAt (tv.getWidth() - 200, 200).toString();
        EXPECT_TRUE (isRed (shot.getPixelAt (5, tv.getHeight() - 5)));   // the video covers the screen
        EXPECT_EQ (green, 0) << "the slide's still picture shows instead of the video";

        // The slide leaves the TV: the video goes and the picture comes back.
        core.videoFor (-1);
        EXPECT_EQ (core.tvVideo(), nullptr);
        core.tvWindow()->output.videoStopped();
        core.tvWindow()->output.repaint();
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return ! isRed (GM::Test::colourAt (left)); }));
    }
}
