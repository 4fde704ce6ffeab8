#include "platform/FfmpegPictures.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"

// Animated PNG through FFmpeg's APNG demuxer and decoder, which compose each
// frame with its disposal and blending. The decoder keeps whole canvases, so a
// canvas must fit the work limit; frames are shrunk to fit the kept budget.

namespace GM::Platform::Formats
{
    namespace
    {
        /** The frame count in the animation control chunk, which must come before the first IDAT; 0 without one. */
        int storedFrameCount (const juce::File& file)
        {
            juce::FileInputStream in (file);
            if (! in.openedOk() || ! in.setPosition (8))
                return 0;
            for (int chunk = 0; chunk < 10000; ++chunk)
            {
                std::uint8_t head[8];
                if (in.read (head, 8) != 8)
                    return 0;
                const auto length = (std::int64_t) juce::ByteOrder::bigEndianInt (head);
                if (std::memcmp (head + 4, "acTL", 4) == 0)
                {
                    std::uint8_t body[4];
                    return in.read (body, 4) == 4 ? (int) std::min<std::uint32_t> (juce::ByteOrder::bigEndianInt (body), 1u << 30) : 0;
                }
                if (std::memcmp (head + 4, "IDAT", 4) == 0 || ! in.setPosition (in.getPosition() + length + 4))
                    return 0;
            }
            return 0;
        }
    }

    bool pngIsAnimated (const juce::File& file)
    {
        return storedFrameCount (file) >= 2;
    }

    Frames apngFrames (const juce::File& file, const FrameAsk& ask)
    {
        const int count = std::min (storedFrameCount (file), ask.maxFrames);
        if (count < 2)
            return {};
        Ffmpeg::Request request;
        request.demuxer = "apng";
        request.maxFrames = count;
        request.maxDecodePixels = Pixels::maxWorkPixels;
        request.alpha = true;
        request.sizeFor = [count, ask] (int w, int h) { return frameSize (w, h, count, ask); };
        request.finish = [ask] (const juce::Image& frame) { return askedFrame (frame, ask); };
        return Ffmpeg::decode (file, request);
    }
}
