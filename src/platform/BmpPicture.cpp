/*
 * Decodes a BMP file into one image at its stored size by filling in a request for the shared
 * FFmpeg decoder.
 */
#include "platform/FfmpegPictures.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"

// BMP through FFmpeg's decoder, which refuses pictures beyond the picture limit.

namespace GM::Platform::Formats
{
    juce::Image bmpPicture (const juce::File& file, bool alpha)
    {
        Ffmpeg::Request request;
        request.demuxer = "bmp_pipe";
        request.maxFrames = 1;
        request.maxDecodePixels = Pixels::maxPicturePixels;
        request.alpha = alpha;
        request.sizeFor = [] (int w, int h) { return juce::Point<int> (w, h); };
        auto frames = Ffmpeg::decode (file, request);
        // An empty frame list gives a null image, so callers must check isValid().
        return frames.frames.empty() ? juce::Image() : frames.frames.front();
    }
}
