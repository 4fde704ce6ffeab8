#include "platform/ExifOrientation.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"

#include <webp/decode.h>
#include <webp/demux.h>

// Still WebP pictures through libwebp, which scales while decoding when a
// picture is larger than the picture limit; an animated one gives its first
// frame. An EXIF chunk's orientation turns the picture upright.

namespace GM::Platform::Formats
{
    namespace
    {
        constexpr std::int64_t largestFile = std::int64_t (512) << 20;

        int orientationOf (const juce::MemoryBlock& bytes)
        {
            WebPData data { static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize() };
            WebPDemuxer* demux = WebPDemux (&data);
            if (demux == nullptr)
                return 1;
            int orientation = 1;
            WebPChunkIterator chunk {};
            if (WebPDemuxGetChunk (demux, "EXIF", 1, &chunk) != 0)
            {
                orientation = exifOrientation (chunk.chunk.bytes, chunk.chunk.size);
                WebPDemuxReleaseChunkIterator (&chunk);
            }
            WebPDemuxDelete (demux);
            return orientation;
        }

        juce::Image still (const juce::MemoryBlock& bytes, const WebPBitstreamFeatures& features, bool alpha)
        {
            const auto target = Pixels::fitWithin (features.width, features.height, Pixels::maxPicturePixels);
            WebPDecoderConfig config;
            if (WebPInitDecoderConfig (&config) == 0)
                return {};
            config.output.colorspace = MODE_RGBA;
            if (target.x < features.width || target.y < features.height)
            {
                config.options.use_scaling = 1;
                config.options.scaled_width = target.x;
                config.options.scaled_height = target.y;
            }
            if (WebPDecode (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), &config) != VP8_STATUS_OK)
                return {};
            const auto& out = config.output;
            auto image = Pixels::fromRgba (out.u.RGBA.rgba, out.width, out.height, out.u.RGBA.stride,
                                           out.width, out.height, alpha);
            WebPFreeDecBuffer (&config.output);
            return image;
        }
    }

    juce::Image webpPicture (const juce::File& file, bool alpha)
    {
        juce::MemoryBlock bytes;
        if (! readWhole (file, largestFile, bytes))
            return {};
        WebPBitstreamFeatures features {};
        if (WebPGetFeatures (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), &features) != VP8_STATUS_OK
            || ! Pixels::sourceSizeIsSane (features.width, features.height))
            return {};

        juce::Image image;
        if (features.has_animation != 0)
        {
            image = webpFirstFrame (bytes, Pixels::maxPicturePixels);
            if (! alpha)
                image = Pixels::overWhite (image);
        }
        else
            image = still (bytes, features, alpha);
        return Pixels::orient (image, orientationOf (bytes));
    }
}
