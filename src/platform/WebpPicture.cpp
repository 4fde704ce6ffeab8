/*
 * Reads a WebP file whole into memory and makes one upright sRGB image of it. webpPicture checks
 * the header first, then takes the pixels from still or webpFirstFrame, depending on the animation
 * flag. The profile and the orientation are looked up afterwards in the same bytes, each through a
 * demuxer of its own, so the byte block has to live until the last step.
 */
#include "platform/ExifOrientation.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"

#include <webp/decode.h>
#include <webp/demux.h>

// Still WebP pictures through libwebp, which scales while decoding when a
// picture is larger than the picture limit; an animated one gives its first
// frame. An EXIF chunk's orientation turns the picture upright, and an ICCP
// chunk's profile turns its colours into sRGB.

namespace GM::Platform::Formats
{
    namespace
    {
        constexpr std::int64_t largestFile = std::int64_t (512) << 20;

        int orientationOf (const juce::MemoryBlock& bytes)
        {
            // WebPData only points into the block and owns nothing, so the block must outlive the
            // demuxer.
            WebPData data { static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize() };
            WebPDemuxer* demux = WebPDemux (&data);
            // A container that cannot be parsed counts as orientation 1, upright, just like one
            // without an EXIF chunk.
            if (demux == nullptr)
                return 1;
            int orientation = 1;
            WebPChunkIterator chunk {};
            if (WebPDemuxGetChunk (demux, "EXIF", 1, &chunk) != 0)
            {
                // The chunk's bytes are used before the iterator is released, and the iterator is
                // released before its demuxer is deleted.
                orientation = exifOrientation (chunk.chunk.bytes, chunk.chunk.size);
                WebPDemuxReleaseChunkIterator (&chunk);
            }
            WebPDemuxDelete (demux);
            return orientation;
        }

        /** libwebp decodes straight into the image in JUCE's own layout: B G R, or premultiplied B G R A. */
        juce::Image still (const juce::MemoryBlock& bytes, const WebPBitstreamFeatures& features, bool alpha)
        {
            // The output modes below fix the byte order, so a platform with another pixel layout
            // stops the build instead of swapping red and blue.
            static_assert (juce::PixelRGB::indexB == 0 && juce::PixelRGB::indexR == 2);
            static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexR == 2 && juce::PixelARGB::indexA == 3);

            const auto target = Pixels::fitWithin (features.width, features.height, Pixels::maxPicturePixels);
            WebPDecoderConfig config;
            if (WebPInitDecoderConfig (&config) == 0)
                return {};
            if (target.x < features.width || target.y < features.height)
            {
                config.options.use_scaling = 1;
                config.options.scaled_width = target.x;
                config.options.scaled_height = target.y;
            }

            // A see-through picture wanted opaque is laid over black after decoding.
            const bool withAlpha = alpha || features.has_alpha != 0;
            // The pixels need no clearing, as a successful decode writes them all and a failed one
            // drops the image.
            auto image = Pixels::uncleared (withAlpha, target.x, target.y);
            if (! image.isValid())
                return {};
            {
                const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
                config.output.colorspace = withAlpha ? MODE_bgrA : MODE_BGR;
                // The image owns the pixels: libwebp writes into them, and WebPFreeDecBuffer
                // leaves them alone.
                config.output.is_external_memory = 1;
                config.output.u.RGBA.rgba = data.data;
                config.output.u.RGBA.stride = data.lineStride;
                // Whole rows count, padding included: a stride of 400 bytes and 300 rows give
                // 120000. Both factors are widened first, so the product cannot overflow an int.
                config.output.u.RGBA.size = (size_t) data.lineStride * (size_t) target.y;
                if (WebPDecode (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), &config) != VP8_STATUS_OK)
                    return {};
            }
            WebPFreeDecBuffer (&config.output);
            return alpha ? image : Pixels::overBlack (image);
        }
    }

    Colour::ToSrgb webpColours (const juce::MemoryBlock& bytes)
    {
        WebPData data { static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize() };
        WebPDemuxer* demux = WebPDemux (&data);
        if (demux == nullptr)
            return {};
        Colour::ToSrgb toSrgb;
        WebPChunkIterator chunk {};
        if (WebPDemuxGetChunk (demux, "ICCP", 1, &chunk) != 0)
        {
            toSrgb = Colour::ToSrgb::fromIcc (chunk.chunk.bytes, chunk.chunk.size, Colour::Model::rgb);
            WebPDemuxReleaseChunkIterator (&chunk);
        }
        WebPDemuxDelete (demux);
        return toSrgb;
    }

    juce::Image webpPicture (const juce::File& file, bool alpha)
    {
        juce::MemoryBlock bytes;
        if (! readWhole (file, largestFile, bytes))
            return {};
        WebPBitstreamFeatures features {};
        // Only the header is parsed here, so a refused size costs no pixel memory.
        if (WebPGetFeatures (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), &features) != VP8_STATUS_OK
            || ! Pixels::sourceSizeIsSane (features.width, features.height))
            return {};

        juce::Image image;
        if (features.has_animation != 0)
        {
            image = webpFirstFrame (bytes, Pixels::maxPicturePixels);
            if (! alpha)
                image = Pixels::overBlack (image);
        }
        else
            image = still (bytes, features, alpha);
        webpColours (bytes).apply (image);
        return Pixels::orient (image, orientationOf (bytes));
    }
}
