#include "platform/Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    TEST (PlatformContract, VideoPlayerRefusesWhatIsNoFile)
    {
        GM::Test::TempFolder temp;
        EXPECT_EQ (GM::Platform::makeVideoPlayer (juce::File()), nullptr);
        EXPECT_EQ (GM::Platform::makeVideoPlayer (temp.folder), nullptr);
        EXPECT_EQ (GM::Platform::makeVideoPlayer (temp.file ("missing.mp4")), nullptr);
    }

    TEST (PlatformContract, TemplateLayerIsAlwaysMadeAndTakesCallsAtOnce)
    {
        auto layer = GM::Platform::makeTemplateLayer();
        ASSERT_NE (layer, nullptr);
        bool answered = false;
        layer->measure ([&answered] (juce::Rectangle<float>) { answered = true; });
        layer->play (1, "{}", 1.0f, 1.0f, 0.0f, 0.0f, "repeat", 3.0f);
        GM::Test::pumpMessages (20);
        EXPECT_FALSE (answered);   // a measure before the page has loaded never answers
    }

    TEST (PlatformContract, LoadersGiveEmptyResultsForMissingFiles)
    {
        GM::Test::TempFolder temp;
        EXPECT_TRUE (GM::Platform::loadPictures (temp.file ("none.png"), false).empty());
        EXPECT_TRUE (GM::Platform::loadFrames (temp.file ("none.gif")).frames.empty());
        EXPECT_FALSE (GM::Platform::openVideo (temp.file ("none.mp4")).ok);
    }
}
