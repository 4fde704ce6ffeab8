/*
 * Asks the platform's factories and loaders for things that are not there and checks that they
 * answer with nullptr, an empty result or a false ok.
 */
#include "platform/Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    TEST (PlatformContract, VideoPlayerRefusesWhatIsNoFile)
    {
        GM::Test::TempFolder temp;
        // A default File has no path, the folder exists but holds no video data, and missing.mp4
        // was never created.
        EXPECT_EQ (GM::Platform::makeVideoPlayer (juce::File()), nullptr);
        EXPECT_EQ (GM::Platform::makeVideoPlayer (temp.folder), nullptr);
        EXPECT_EQ (GM::Platform::makeVideoPlayer (temp.file ("missing.mp4")), nullptr);
    }

    TEST (PlatformContract, NoTemplateLayerWithoutADisplay)
    {
        // These tests run with no X display, where no web engine can start.
        EXPECT_EQ (GM::Platform::makeTemplateLayer(), nullptr);
    }

    TEST (PlatformContract, LoadersGiveEmptyResultsForMissingFiles)
    {
        GM::Test::TempFolder temp;
        EXPECT_TRUE (GM::Platform::loadPictures (temp.file ("none.png"), false).empty());
        EXPECT_TRUE (GM::Platform::loadFrames (temp.file ("none.gif")).frames.empty());
        EXPECT_FALSE (GM::Platform::openVideo (temp.file ("none.mp4")).ok);
    }
}
