#pragma once

#include "platform/Platform.h"
#include "platform/VideoFeed.h"

namespace GM::Test
{
    /** A player that does nothing but answer for its frame. */
    class StillPlayer : public GM::Platform::VideoPlayer
    {
    public:
        void play() override {}
        void pause() override {}
        void restart() override {}
        void seek (double) override {}
        double position() const override { return 0; }
        bool ended() const override { return false; }
        void setLoop (bool) override {}
        void setVolume (float) override {}
        void setGrade (const GM::Platform::VideoGrade&) override {}
        juce::Image frame (int) override { return current; }

        juce::Image current;
    };

    /** A player that hands its frames to the video surface, as a decoding one does
        from its decoding thread; push frames into `frames`. */
    class FeedingPlayer final : public StillPlayer, public GM::Platform::FeedsVideo
    {
    public:
        ~FeedingPlayer() override { frames->close(); }

        juce::Image frame (int) override { return frames->latest().frame; }
        std::shared_ptr<GM::Platform::VideoFeed> feed() override { return frames; }

        std::shared_ptr<GM::Platform::VideoFeed> frames = std::make_shared<GM::Platform::VideoFeed>();
    };
}
