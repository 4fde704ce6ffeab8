#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"

#include <libheif/heif.h>

// HEIC and HEIF pictures through libheif, which applies the stored rotation,
// mirroring and crop while decoding. libheif decodes a whole picture at once,
// so a primary picture beyond the picture limit gives way to its largest
// thumbnail that fits, and to nothing when there is none.

namespace GM::Platform::Formats
{
    namespace
    {
        struct Context
        {
            Context() : context (heif_context_alloc()) {}
            ~Context()
            {
                if (thumbnail != nullptr) heif_image_handle_release (thumbnail);
                if (primary != nullptr)   heif_image_handle_release (primary);
                if (picture != nullptr)   heif_image_release (picture);
                if (options != nullptr)   heif_decoding_options_free (options);
                if (context != nullptr)   heif_context_free (context);
            }
            Context (const Context&) = delete;
            Context& operator= (const Context&) = delete;

            heif_context* context = nullptr;
            heif_image_handle* primary = nullptr;
            heif_image_handle* thumbnail = nullptr;
            heif_image* picture = nullptr;
            heif_decoding_options* options = nullptr;
        };

        bool fits (const heif_image_handle* handle)
        {
            const std::int64_t w = heif_image_handle_get_width (handle), h = heif_image_handle_get_height (handle);
            return Pixels::sourceSizeIsSane (w, h) && w * h <= Pixels::maxPicturePixels;
        }

        /** The largest thumbnail that fits the picture limit, or null. */
        heif_image_handle* largestThumbnail (const heif_image_handle* primary)
        {
            const int count = std::clamp (heif_image_handle_get_number_of_thumbnails (primary), 0, 16);
            std::vector<heif_item_id> ids ((size_t) count);
            heif_image_handle_get_list_of_thumbnail_IDs (primary, ids.data(), count);
            heif_image_handle* best = nullptr;
            for (auto id : ids)
            {
                heif_image_handle* handle = nullptr;
                if (heif_image_handle_get_thumbnail (primary, id, &handle).code != heif_error_Ok || handle == nullptr)
                    continue;
                const auto area = [] (const heif_image_handle* h)
                { return (std::int64_t) heif_image_handle_get_width (h) * heif_image_handle_get_height (h); };
                if (fits (handle) && (best == nullptr || area (handle) > area (best)))
                    std::swap (best, handle);
                if (handle != nullptr)
                    heif_image_handle_release (handle);
            }
            return best;
        }
    }

    juce::Image heifPicture (const juce::File& file, bool alpha)
    {
        Context c;
        if (c.context == nullptr)
            return {};
        heif_context_set_max_decoding_threads (c.context, 0);   // callers already run loaders side by side
        if (heif_context_read_from_file (c.context, file.getFullPathName().toRawUTF8(), nullptr).code != heif_error_Ok
            || heif_context_get_primary_image_handle (c.context, &c.primary).code != heif_error_Ok
            || c.primary == nullptr)
            return {};

        const heif_image_handle* handle = c.primary;
        if (! fits (handle))
        {
            c.thumbnail = largestThumbnail (c.primary);
            if (c.thumbnail == nullptr)
                return {};
            handle = c.thumbnail;
        }

        c.options = heif_decoding_options_alloc();
        if (c.options == nullptr)
            return {};
        c.options->convert_hdr_to_8bit = 1;
        c.options->strict_decoding = 1;
        // An opaque picture comes as R G B and is copied into JUCE's B G R rows; one with an
        // alpha channel comes as straight R G B A.
        const bool seeThrough = heif_image_handle_has_alpha_channel (handle) != 0;
        const auto chroma = seeThrough ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
        if (heif_decode_image (handle, &c.picture, heif_colorspace_RGB, chroma, c.options).code != heif_error_Ok
            || c.picture == nullptr)
            return {};

        int stride = 0;
        const std::uint8_t* pixels = heif_image_get_plane_readonly (c.picture, heif_channel_interleaved, &stride);
        const int w = heif_image_get_width (c.picture, heif_channel_interleaved);
        const int h = heif_image_get_height (c.picture, heif_channel_interleaved);
        if (pixels == nullptr || ! Pixels::sourceSizeIsSane (w, h) || stride < w * (seeThrough ? 4 : 3))
            return {};
        if (seeThrough)
            return Pixels::fromRgba (pixels, w, h, stride, w, h, alpha);
        return Pixels::fromRgb (pixels, w, h, stride, alpha);
    }
}
