#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <functional>

// The pictures FFmpeg decodes for us (BMP, and the frames of APNG): one demuxer,
// one decoder, every frame converted to RGBA at the size the caller asks for.

namespace GM::Platform::Formats::Ffmpeg
{
    struct Request
    {
        const char* demuxer = nullptr;          // FFmpeg's name of the input format
        int maxFrames = 1;
        std::int64_t maxDecodePixels = 0;       // the decoder refuses larger frames
        bool alpha = true;
        std::function<juce::Point<int> (int w, int h)> sizeFor;   // the output size of a w x h frame
        std::function<juce::Image (const juce::Image&)> finish;    // applied to each frame as it comes; none: kept as it is
    };

    /** The frames with their durations in seconds (0 when none is stored); empty on any damage. */
    Frames decode (const juce::File& file, const Request& request);
}
