/*
 * Keeps only the newest frame, under one mutex; once closed, later pushes are dropped and not
 * counted.
 */
#include "platform/VideoFeed.h"

namespace GM::Platform
{
    void VideoFeed::push (juce::Image frame)
    {
        std::lock_guard<std::mutex> guard (lock);

        if (state.closed)
            return;

        std::swap (state.frame, frame);   // the older frame is released after the lock
        ++state.serial;
    }

    void VideoFeed::close()
    {
        // Declared before the guard, so it is destroyed after the unlock.
        juce::Image last;   // released outside the lock
        std::lock_guard<std::mutex> guard (lock);
        last = std::move (state.frame);
        state.frame = {};
        state.closed = true;
    }

    VideoFeed::Latest VideoFeed::latest() const
    {
        std::lock_guard<std::mutex> guard (lock);
        // Copies the image handle, not its pixels.
        return state;
    }
}
