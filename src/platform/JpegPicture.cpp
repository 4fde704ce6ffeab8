#include "platform/ColourProfile.h"
#include "platform/ExifOrientation.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

// JPEG through libjpeg: its own downscaling keeps a huge picture within the
// picture limit, the EXIF orientation (read by libexif from the APP1 block)
// turns it upright, an ICC profile in APP2 blocks turns its colours into
// sRGB, and a stream that ends early counts as damage.

namespace GM::Platform::Formats
{
    namespace
    {
        struct Failure
        {
            jpeg_error_mgr manager {};
            std::jmp_buf jump {};
        };

        [[noreturn]] void fail (j_common_ptr info)
        {
            std::longjmp (reinterpret_cast<Failure*> (info->err)->jump, 1);
        }

        void message (j_common_ptr info, int level)
        {
            if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
                fail (info);
        }

        /** Everything the decoding touches, so nothing with a destructor lives between setjmp and longjmp. */
        struct Job
        {
            ~Job()
            {
                jpeg_destroy_decompress (&info);
                if (file != nullptr)
                    std::fclose (file);
            }

            jpeg_decompress_struct info {};
            Failure failure;
            std::FILE* file = nullptr;
            juce::Image image;
            std::vector<std::uint8_t> row, rgba;
            std::unique_ptr<Pixels::RowShrinker> rows;
            std::unique_ptr<Pixels::BandPlacer> placer;     // after image: it goes first
            int orientation = 1;
            juce::Point<int> cover;         // upright pixels the picture must cover; 0 x 0 for its full size
            std::vector<std::uint8_t> profile;      // the embedded ICC profile, when there is one
            bool grey = false;                      // one stored component
        };

        /** The size a stored w x h picture is decoded to so that, upright, it covers
            the job's cover box; at most `limit`, and never larger than stored. */
        juce::Point<int> coveringSize (const Job& job, std::int64_t w, std::int64_t h, juce::Point<int> limit)
        {
            if (job.cover.x <= 0 || job.cover.y <= 0)
                return limit;
            const bool swap = job.orientation >= 5 && job.orientation <= 8;
            const double cw = swap ? job.cover.y : job.cover.x, ch = swap ? job.cover.x : job.cover.y;
            // The smallest of libjpeg's eighths that covers it, kept at that size:
            // rows then go straight into the picture, with no shrinking after.
            for (std::int64_t m = 1; m < 8; ++m)
            {
                const std::int64_t ew = (w * m + 7) / 8, eh = (h * m + 7) / 8;
                if (ew >= cw && eh >= ch && ew <= limit.x && eh <= limit.y)
                    return { (int) ew, (int) eh };
            }
            return limit;
        }

        void readProfile (Job& job)
        {
            JOCTET* bytes = nullptr;
            unsigned int size = 0;
            if (jpeg_read_icc_profile (&job.info, &bytes, &size) && bytes != nullptr)
                job.profile.assign (bytes, bytes + size);
            std::free (bytes);
            job.grey = job.info.num_components == 1;
        }

        void readOrientation (Job& job)
        {
            for (auto* marker = job.info.marker_list; marker != nullptr; marker = marker->next)
                if (marker->marker == JPEG_APP0 + 1 && marker->data_length > 6
                    && std::memcmp (marker->data, "Exif\0\0", 6) == 0)
                {
                    job.orientation = exifOrientation (marker->data, marker->data_length);
                    return;
                }
        }

        /** CMYK and YCCK pictures come as CMYK; Adobe's files store the inks inverted. */
        void cmykToRgba (Job& job)
        {
            const bool inverted = job.info.saw_Adobe_marker;
            const auto* in = job.row.data();
            auto* out = job.rgba.data();
            for (JDIMENSION x = 0; x < job.info.output_width; ++x, in += 4, out += 4)
            {
                const unsigned k = inverted ? in[3] : 255u - in[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = (std::uint8_t) (((inverted ? in[c] : 255u - in[c]) * k + 127) / 255);
                out[3] = 255;
            }
        }

        // libjpeg-turbo writes JUCE's own pixel layouts (B G R, and B G R A with A = 255).
        static_assert (juce::PixelRGB::indexB == 0 && juce::PixelRGB::indexG == 1 && juce::PixelRGB::indexR == 2);
        static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexG == 1 && juce::PixelARGB::indexR == 2
                       && juce::PixelARGB::indexA == 3);

        /** A picture kept at its decoded size: libjpeg writes its rows straight into the image, or,
            for a picture stored turned, into a band that is put upright in place. */
        bool decodeStraight (Job& job, bool alpha, int w, int h)
        {
            const bool swap = job.orientation >= 5 && job.orientation <= 8;
            job.image = Pixels::uncleared (alpha, swap ? h : w, swap ? w : h);
            if (! job.image.isValid())
                return false;
            const bool turned = job.orientation >= 2 && job.orientation <= 8;
            const auto turn = Pixels::turnInto (job.image, w, h, turned ? job.orientation : 1);
            const std::ptrdiff_t bandStride = (std::ptrdiff_t) w * turn.bytes;
            // A turned picture is put upright a band of rows at a time, on a helper
            // thread while the next band decodes: the taller the band, the longer
            // the runs it writes into each upright line.
            constexpr int straightBatch = 16, turnedBatch = 64;
            const int batch = turned ? turnedBatch : straightBatch;
            if (turned)
                job.placer = std::make_unique<Pixels::BandPlacer> (turn, w, bandStride, batch);
            JSAMPROW lines[turnedBatch];
            while (job.info.output_scanline < job.info.output_height)
            {
                if (stopping())
                    return false;
                const int first = (int) job.info.output_scanline, n = std::min (batch, h - first);
                auto* band = turned ? job.placer->nextBand() : nullptr;
                for (int i = 0; i < n; ++i)
                    lines[i] = turned ? band + i * bandStride : turn.origin + (first + i) * turn.stepY;
                int got = 0;
                while (got < n)
                {
                    const auto more = (int) jpeg_read_scanlines (&job.info, lines + got, (JDIMENSION) (n - got));
                    if (more == 0)
                        return false;
                    got += more;
                }
                if (turned)
                    job.placer->place (first, got);
            }
            if (turned && ! job.placer->finish())
                return false;
            jpeg_finish_decompress (&job.info);
            job.orientation = 1;   // upright already
            return true;
        }

        bool decode (Job& job, bool alpha)
        {
            if (setjmp (job.failure.jump) != 0)
                return false;

            jpeg_create_decompress (&job.info);
            job.info.mem->max_memory_to_use = 512L << 20;   // progressive pictures keep all coefficients
            jpeg_stdio_src (&job.info, job.file);
            jpeg_save_markers (&job.info, JPEG_APP0 + 1, 0xffff);
            jpeg_save_markers (&job.info, JPEG_APP0 + 2, 0xffff);
            jpeg_read_header (&job.info, TRUE);
            readOrientation (job);
            readProfile (job);

            const std::int64_t w = job.info.image_width, h = job.info.image_height;
            if (! Pixels::sourceSizeIsSane (w, h))
                return false;
            const auto target = coveringSize (job, w, h, Pixels::fitWithin (w, h, Pixels::maxPicturePixels));

            // The smallest of libjpeg's eighths that still covers the target.
            job.info.scale_denom = 8;
            job.info.scale_num = 8;
            for (unsigned m = 1; m < 8; ++m)
                if ((w * m + 7) / 8 >= target.x && (h * m + 7) / 8 >= target.y)
                {
                    job.info.scale_num = m;
                    break;
                }

            const bool cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
            jpeg_calc_output_dimensions (&job.info);
            const bool direct = ! cmyk && (int) job.info.output_width <= target.x && (int) job.info.output_height <= target.y;
            job.info.out_color_space = cmyk ? JCS_CMYK : direct ? (alpha ? JCS_EXT_BGRA : JCS_EXT_BGR) : JCS_EXT_RGBA;
            jpeg_start_decompress (&job.info);

            const int ow = (int) job.info.output_width, oh = (int) job.info.output_height;
            if (direct)
                return decodeStraight (job, alpha, ow, oh);

            job.image = Pixels::blank (alpha, std::min (target.x, ow), std::min (target.y, oh));
            if (! job.image.isValid())
                return false;
            job.rows = std::make_unique<Pixels::RowShrinker> (job.image, ow, oh);
            job.row.resize ((size_t) ow * 4);
            job.rgba.resize (cmyk ? (size_t) ow * 4 : 0);

            while (job.info.output_scanline < job.info.output_height)
            {
                JSAMPROW line = job.row.data();
                if (stopping() || jpeg_read_scanlines (&job.info, &line, 1) != 1)
                    return false;
                if (cmyk)
                    cmykToRgba (job);
                job.rows->add (cmyk ? job.rgba.data() : job.row.data());
            }
            jpeg_finish_decompress (&job.info);
            return true;
        }
    }

    juce::Image jpegPictureCovering (const juce::File& file, bool alpha, juce::Point<int> cover)
    {
        Job job;
        job.cover = cover;
        job.info.err = jpeg_std_error (&job.failure.manager);
        job.failure.manager.error_exit = fail;
        job.failure.manager.emit_message = message;
        job.file = std::fopen (file.getFullPathName().toRawUTF8(), "rb");
        if (job.file == nullptr || ! decode (job, alpha))
            return {};
        job.rows.reset();
        // Inks (CMYK) have no conversion here: their profile describes no RGB.
        if (job.info.out_color_space != JCS_CMYK && ! job.profile.empty())
            Colour::ToSrgb::fromIcc (job.profile.data(), job.profile.size(), job.grey ? Colour::Model::grey : Colour::Model::rgb)
                .apply (job.image);
        return Pixels::orient (job.image, job.orientation);
    }

    juce::Image jpegPicture (const juce::File& file, bool alpha)
    {
        return jpegPictureCovering (file, alpha, {});
    }
}
