#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace GM::Platform
{
    /** The newest frame of a playing video, passed from a player's decoding
        thread to the video surface below the TV. The player and the surface
        share it; the surface never holds the player itself, so the player may
        go at any time: it closes its feed when it does. */
    class VideoFeed
    {
    public:
        /** A new frame, to be shown as it is (any thread). Each frame is a picture
            of its own: the feed keeps it, so it must not be drawn into afterwards. */
        void push (juce::Image frame);

        /** The player has gone: no more frames, and the last one is let go (any thread). */
        void close();

        struct Latest
        {
            juce::Image frame;          // null before the first frame and once closed
            std::uint64_t serial = 0;   // counts the frames pushed
            bool closed = false;
        };

        /** The newest frame (any thread). */
        Latest latest() const;

    private:
        mutable std::mutex lock;
        Latest state;
    };

    /** What a player offers when it can feed the video surface. A player that
        does not is shown by the frame it has when it is shown. */
    class FeedsVideo
    {
    public:
        virtual ~FeedsVideo() = default;

        /** The feed this player pushes its frames into, for as long as it lives. */
        virtual std::shared_ptr<VideoFeed> feed() = 0;
    };
}
