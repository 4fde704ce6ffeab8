/*
 * Decodes WebP data either to its first frame or to a list of frames with their delays in seconds.
 * Both paths go through Decoder, check usable() before they rely on the canvas size, and turn each
 * composed canvas into an image of a size worked out beforehand. A decoding failure gives an empty
 * result.
 */
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <webp/demux.h>

// Animated WebP through libwebp's animation decoder, which hands out each
// frame fully composed on the canvas; an ICCP chunk turns every frame's
// colours into sRGB. The decoder keeps two canvases, so a
// canvas must fit the work limit; frames are shrunk to fit the kept budget.

namespace GM::Platform::Formats
{
    namespace
    {
        constexpr std::int64_t largestFile = std::int64_t (512) << 20;

        // Owns the libwebp decoder but not the bytes it reads, so the MemoryBlock must outlive it;
        // webpFrames declares its block first for that reason.
        struct Decoder
        {
            explicit Decoder (const juce::MemoryBlock& bytes)
            {
                WebPAnimDecoderOptions options;
                if (WebPAnimDecoderOptionsInit (&options) == 0)
                    return;
                options.color_mode = MODE_RGBA;
                options.use_threads = 0;
                WebPData data { static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize() };
                decoder = WebPAnimDecoderNew (&data, &options);
                // A decoder whose info cannot be read is dropped at once, so a non-null decoder
                // means info is filled in.
                if (decoder != nullptr && WebPAnimDecoderGetInfo (decoder, &info) == 0)
                {
                    WebPAnimDecoderDelete (decoder);
                    decoder = nullptr;
                }
            }
            ~Decoder()
            {
                if (decoder != nullptr)
                    WebPAnimDecoderDelete (decoder);
            }
            Decoder (const Decoder&) = delete;
            Decoder& operator= (const Decoder&) = delete;

            bool usable() const
            {
                // The product is taken in 64 bits: in 32 bits, 65536 by 65536 would wrap to 0 and
                // pass the limit.
                return decoder != nullptr && Pixels::sourceSizeIsSane (info.canvas_width, info.canvas_height)
                       && (std::int64_t) info.canvas_width * info.canvas_height <= Pixels::maxWorkPixels;
            }

            WebPAnimDecoder* decoder = nullptr;
            WebPAnimInfo info {};
        };
    }

    juce::Image webpFirstFrame (const juce::MemoryBlock& bytes, std::int64_t maxPixels)
    {
        Decoder d (bytes);
        std::uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (! d.usable() || WebPAnimDecoderGetNext (d.decoder, &canvas, &timestamp) == 0)
            return {};
        const int w = (int) d.info.canvas_width, h = (int) d.info.canvas_height;
        const auto size = Pixels::fitWithin (w, h, maxPixels);
        return Pixels::fromRgba (canvas, w, h, (std::ptrdiff_t) w * 4, size.x, size.y, true);
    }

    Frames webpFrames (const juce::File& file, const FrameAsk& ask)
    {
        juce::MemoryBlock bytes;
        if (! readWhole (file, largestFile, bytes))
            return {};
        Decoder d (bytes);
        if (! d.usable())
            return {};
        // A file of 300 frames with maxFrames at 120 gives 120, and the frame size is worked out
        // for that number. Fewer than two frames is no animation and gives an empty result.
        const int count = (int) std::min<std::uint32_t> (d.info.frame_count, (std::uint32_t) ask.maxFrames);
        if (count < 2)
            return {};

        const int w = (int) d.info.canvas_width, h = (int) d.info.canvas_height;
        const auto size = frameSize (w, h, count, ask);
        const auto toSrgb = webpColours (bytes);
        Frames result;
        int previous = 0;
        while ((int) result.frames.size() < count && WebPAnimDecoderHasMoreFrames (d.decoder) != 0)
        {
            if (stopping())
                return {};
            // The canvas belongs to the decoder and holds only until the next frame is asked for,
            // so it is converted within the same turn.
            std::uint8_t* canvas = nullptr;
            int timestamp = 0;
            if (WebPAnimDecoderGetNext (d.decoder, &canvas, &timestamp) == 0)
                return {};
            auto frame = askedFrame (Pixels::fromRgba (canvas, w, h, (std::ptrdiff_t) w * 4, size.x, size.y, true), ask);
            toSrgb.apply (frame);
            result.frames.push_back (frame);
            // A timestamp is the end of its frame in milliseconds from the start: 100 and then 250
            // give delays of 0.1 and 0.15 seconds. A step backwards counts as 0.
            result.delays.push_back (std::max (0, timestamp - previous) / 1000.0);
            previous = timestamp;
        }
        return result;
    }
}
