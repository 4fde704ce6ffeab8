/*
 * Loads an animation as a list of frames and delays, picking the reader by the file's content.
 * Both loadFrames overloads fill in an ask and pass it through framesAsked, which sets up the stop
 * check and turns an exception into an empty result, to framesOf. The readers come back here for
 * frameSize and askedFrame, which decide the size and format of the frames they keep.
 */
#include "platform/LoadFailure.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <cmath>

// The frames of moving pictures: GIF through giflib, animated WebP through
// libwebp, APNG through FFmpeg. At most 900 frames are read; all of them
// together fit the kept-pixels budget, so long or large animations come
// smaller. A delay under 0.02 s (or none) shows as 0.1 s, as browsers do.

namespace GM::Platform
{
    namespace
    {
        constexpr int mostFrames = 900;
        constexpr double shortestDelay = 0.02, standInDelay = 0.1;

        Frames framesOf (const juce::File& file, Formats::FrameAsk ask)
        {
            const auto extension = file.getFileExtension().toLowerCase();
            // The extension only admits the file; the reader follows from sniff, so a GIF named
            // .png is still read as a GIF.
            if (! file.existsAsFile() || ! juce::StringArray { ".gif", ".png", ".apng", ".webp" }.contains (extension))
                return {};

            ask.maxFrames = mostFrames;
            Frames frames;
            switch (Formats::sniff (file))
            {
                case Formats::Kind::gif:  frames = Formats::gifFrames (file, ask); break;
                case Formats::Kind::webp: frames = Formats::webpFrames (file, ask); break;
                case Formats::Kind::png:
                    if (Formats::pngIsAnimated (file))
                        frames = Formats::apngFrames (file, ask);
                    break;
                default: break;
            }

            // A single frame is not an animation, and a stop discards the frames already read.
            if (frames.frames.size() < 2 || frames.frames.size() != frames.delays.size() || stopping())
                return {};
            // Written as a negation so that a NaN delay is replaced too. 0.01 becomes 0.1, while
            // 0.02 stays.
            for (auto& delay : frames.delays)
                if (! (delay >= shortestDelay))
                    delay = standInDelay;
            return frames;
        }

        Frames framesAsked (const juce::File& file, const Formats::FrameAsk& ask, const StopCheck& stop)
        {
            const StopScope scope (stop);
            return nothingOnThrow ([&] { return framesOf (file, ask); });
        }
    }

    juce::Point<int> Formats::frameSize (std::int64_t w, std::int64_t h, std::int64_t n, const FrameAsk& ask)
    {
        // The caller's limit can lower the shared budget but not raise it. With 30000000 bytes,
        // opaque frames and n = 100, the share is 100000 pixels a frame.
        const auto bytes = ask.keptBytes > 0 ? std::min (ask.keptBytes, Pixels::keptBytes) : Pixels::keptBytes;
        const auto share = bytes / (ask.opaque ? 3 : 4) / std::max<std::int64_t> (1, n);
        const auto kept = Pixels::fitWithin (w, h, std::min (share, Pixels::maxPicturePixels));
        const auto cover = ask.cover;
        if (cover.x <= 0 || cover.y <= 0 || w <= 0 || h <= 0)
            return kept;
        // The larger ratio makes both sides reach the cover: 1000 x 500 over 200 x 200 gives 0.4,
        // hence 400 x 200. The small subtraction below keeps floating-point error from adding a
        // pixel to an exact size.
        const double scale = std::max ((double) cover.x / (double) w, (double) cover.y / (double) h);
        if (scale >= 1)
            return kept;
        const auto covering = juce::Point<int> (std::max (1, (int) std::ceil ((double) w * scale - 1e-6)),
                                                std::max (1, (int) std::ceil ((double) h * scale - 1e-6)));
        return covering.x < kept.x ? covering : kept;
    }

    juce::Image Formats::askedFrame (const juce::Image& frame, const FrameAsk& ask)
    {
        return ask.opaque && frame.getFormat() != juce::Image::RGB ? frame.convertedToFormat (juce::Image::RGB) : frame;
    }

    Frames loadFrames (const juce::File& file, const StopCheck& stop)
    {
        return framesAsked (file, {}, stop);
    }

    Frames loadFrames (const juce::File& file, juce::Point<int> cover, std::int64_t mostBytes, const StopCheck& stop)
    {
        Formats::FrameAsk ask;
        ask.cover = cover;
        ask.keptBytes = mostBytes;
        // Three bytes a pixel instead of four let the same budget hold a third more pixels.
        ask.opaque = true;
        return framesAsked (file, ask, stop);
    }
}
