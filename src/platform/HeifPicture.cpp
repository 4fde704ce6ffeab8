#include "platform/ColourProfile.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"

#include <libheif/heif.h>

// HEIC and HEIF pictures through libheif, which applies the stored rotation,
// mirroring and crop while decoding. libheif decodes a whole picture at once,
// so a primary picture beyond the picture limit gives way to its largest
// thumbnail that fits, and to nothing when there is none. The colours become
// sRGB through the picture's ICC profile, or else its stated primaries and
// transfer (nclx).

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

    namespace
    {
        /** How stated (nclx) colours become sRGB. Transfers of the video kind (BT.709, 601,
            2020) are taken as sRGB's curve, as screens show them; high dynamic range
            and unusual transfers are left as they are. */
        Colour::ToSrgb fromStated (const heif_color_profile_nclx& n)
        {
            auto curve = Colour::Curve::srgb();
            switch (n.transfer_characteristics)
            {
                case heif_transfer_characteristic_ITU_R_BT_709_5:
                case heif_transfer_characteristic_unspecified:
                case heif_transfer_characteristic_ITU_R_BT_601_6:
                case heif_transfer_characteristic_IEC_61966_2_1:
                case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
                case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:   break;
                case heif_transfer_characteristic_ITU_R_BT_470_6_System_M: curve = Colour::Curve::power (2.2); break;
                case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G: curve = Colour::Curve::power (2.8); break;
                case heif_transfer_characteristic_linear:                  curve = Colour::Curve::power (1.0); break;
                default:                                                   return {};
            }
            if (n.color_primaries == heif_color_primaries_ITU_R_BT_709_5 || n.color_primaries == heif_color_primaries_unspecified)
            {
                // sRGB's own primaries: only a curve other than sRGB's (the one
                // with a straight foot) changes anything.
                if (curve.d > 0)
                    return {};
                return Colour::ToSrgb::fromPrimaries ({ { 0.64, 0.33 }, { 0.30, 0.60 }, { 0.15, 0.06 }, { 0.3127, 0.3290 } }, curve);
            }
            return Colour::ToSrgb::fromPrimaries ({ { n.color_primary_red_x, n.color_primary_red_y },
                                                    { n.color_primary_green_x, n.color_primary_green_y },
                                                    { n.color_primary_blue_x, n.color_primary_blue_y },
                                                    { n.color_primary_white_x, n.color_primary_white_y } }, curve);
        }

        /** The picture's ICC profile when it has one, else its stated colours: those of
            the file's colour box or, for AV1, of the coded pictures. */
        Colour::ToSrgb colourDescription (const heif_image_handle* handle, const heif_image* picture)
        {
            if (const auto size = heif_image_handle_get_raw_color_profile_size (handle); size > 0)
            {
                std::vector<std::uint8_t> icc (size);
                if (heif_image_handle_get_raw_color_profile (handle, icc.data()).code != heif_error_Ok)
                    return {};
                return Colour::ToSrgb::fromIcc (icc.data(), icc.size(), Colour::Model::rgb);
            }
            heif_color_profile_nclx* stated = nullptr;
            if (heif_image_get_nclx_color_profile (picture, &stated).code != heif_error_Ok || stated == nullptr)
            {
                heif_nclx_color_profile_free (stated);
                stated = nullptr;
                if (heif_image_handle_get_nclx_color_profile (handle, &stated).code != heif_error_Ok || stated == nullptr)
                {
                    heif_nclx_color_profile_free (stated);
                    return {};
                }
            }
            auto toSrgb = fromStated (*stated);
            heif_nclx_color_profile_free (stated);
            return toSrgb;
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
        auto image = seeThrough ? Pixels::fromRgba (pixels, w, h, stride, w, h, alpha) : Pixels::fromRgb (pixels, w, h, stride, alpha);
        colourDescription (c.primary, c.picture).apply (image);   // a thumbnail shares the primary's colours
        return image;
    }
}
