#pragma once

#include "platform/ColourProfile.h"
#include "platform/Platform.h"

#include <cstdint>

// One decoder per file format, each on its maintained library; PictureLoader
// and FrameLoader pick among them. Every function keeps no state between
// calls, may run on any thread, and gives a null image, an empty list or no
// frames when the file cannot be read whole.

namespace GM::Platform::Formats
{
    enum class Kind { unknown, jpeg, png, gif, webp, tiff, bmp, heif };

    /** What the file's first bytes say it is. */
    Kind sniff (const juce::File& file);

    /** The picture upright at full size (or smaller, to fit the picture limit); opaque over black unless alpha. */
    juce::Image jpegPicture (const juce::File& file, bool alpha);
    juce::Image pngPicture (const juce::File& file, bool alpha);
    juce::Image gifPicture (const juce::File& file, bool alpha);
    juce::Image webpPicture (const juce::File& file, bool alpha);
    juce::Image tiffPicture (const juce::File& file, bool alpha);
    juce::Image bmpPicture (const juce::File& file, bool alpha);
    juce::Image heifPicture (const juce::File& file, bool alpha);

    /** Every page of a PDF at the page size rule, scaled down together when they would not fit. */
    std::vector<Loaded> pdfPages (const juce::File& file, bool keepTransparency, int mostPages = 0);

    /** The pages from firstPage (from 1) on, at most mostPages of them (0: to the end), each
        covering `cover` pixels at its own shape, scaled down together when they would not fit. */
    std::vector<Loaded> pdfPagesCovering (const juce::File& file, bool keepTransparency, int firstPage, int mostPages,
                                          juce::Point<int> cover);

    /** A JPEG decoded by libjpeg's eighths only as far as it still covers `cover` upright
        (0 x 0: as jpegPicture does). */
    juce::Image jpegPictureCovering (const juce::File& file, bool alpha, juce::Point<int> cover);

    /** How the frames of a moving picture are asked for. */
    struct FrameAsk
    {
        int maxFrames = 900;
        juce::Point<int> cover;         // no frame larger than it must be to cover this; 0 x 0: no such limit
        std::int64_t keptBytes = 0;     // all frames together; 0: the kept-pixels budget
        bool opaque = false;            // each frame made opaque as it comes, so that no copy with alpha is kept
    };

    /** Frames of a moving picture with their stored delays in seconds (0 when none is stored),
        at most ask.maxFrames of them, each of the size frameSize gives; empty when the file
        cannot be read whole. */
    Frames gifFrames (const juce::File& file, const FrameAsk& ask);
    Frames webpFrames (const juce::File& file, const FrameAsk& ask);
    Frames apngFrames (const juce::File& file, const FrameAsk& ask);

    /** The first frame of an animated WebP held in memory, at most the given number of pixels, with alpha. */
    juce::Image webpFirstFrame (const juce::MemoryBlock& bytes, std::int64_t maxPixels);

    /** How the colours of a WebP held in memory become sRGB, from its ICCP chunk. */
    Colour::ToSrgb webpColours (const juce::MemoryBlock& bytes);

    /** The whole file, when it exists and holds at most maxBytes. */
    bool readWhole (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& bytes);

    /** True when a PNG file carries an animation control chunk before its pixels. */
    bool pngIsAnimated (const juce::File& file);

    /** The size each of n frames of a w x h canvas gets, so that all fit the ask's bytes (the
        kept-pixels budget unless it says less) and none is larger than its cover asks. */
    juce::Point<int> frameSize (std::int64_t w, std::int64_t h, std::int64_t n, const FrameAsk& ask = {});

    /** The frame as asked: made opaque when the ask says so. */
    juce::Image askedFrame (const juce::Image& frame, const FrameAsk& ask);
}
