#include "platform/ColourProfile.h"
#include "platform/ExifOrientation.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <png.h>

// PNG through libpng, row by row so that a huge picture is shrunk while it is
// read (an interlaced one needs all its rows at once and must fit the picture
// limit as it is). An eXIf orientation turns the picture upright, and the
// stored colour description (an ICC profile, or primaries with a gamma) turns
// its colours into sRGB.

namespace GM::Platform::Formats
{
    namespace
    {
        [[noreturn]] void fail (png_structp png, png_const_charp)
        {
            png_longjmp (png, 1);
        }

        void quiet (png_structp, png_const_charp) {}

        struct Job
        {
            ~Job()
            {
                if (png != nullptr)
                    png_destroy_read_struct (&png, &info, nullptr);
                if (file != nullptr)
                    std::fclose (file);
            }

            png_structp png = nullptr;
            png_infop info = nullptr;
            std::FILE* file = nullptr;
            juce::Image image;
            std::vector<std::uint8_t> pixels;
            std::unique_ptr<Pixels::RowShrinker> rows;
            int orientation = 1;
            Colour::ToSrgb toSrgb;
        };

        /** The primaries PNG's cHRM states, and sRGB's, within a rounding of each other. */
        bool nearSrgb (const Colour::Primaries& p, double fileGamma)
        {
            const double srgb[] = { 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290 };
            const double stated[] = { p.red[0], p.red[1], p.green[0], p.green[1], p.blue[0], p.blue[1], p.white[0], p.white[1] };
            for (size_t i = 0; i < 8; ++i)
                if (std::abs (srgb[i] - stated[i]) > 0.01)
                    return false;
            return std::abs (fileGamma - 1 / 2.2) < 0.01;
        }

        /** How the stored colours become sRGB: the ICC profile when there is one; nothing for
            an sRGB chunk; else primaries and a gamma stated together, unless they are sRGB's
            own rounded. A gamma alone is left out: too many writers store one that does not
            match their pixels. */
        Colour::ToSrgb colourDescription (png_structp png, png_infop info)
        {
            const bool grey = (png_get_color_type (png, info) & PNG_COLOR_MASK_COLOR) == 0;
            png_charp name = nullptr;
            png_bytep profile = nullptr;
            png_uint_32 size = 0;
            int compression = 0;
            if (png_get_iCCP (png, info, &name, &compression, &profile, &size) != 0 && profile != nullptr)
                return Colour::ToSrgb::fromIcc (profile, size, grey ? Colour::Model::grey : Colour::Model::rgb);

            int intent = 0;
            if (png_get_sRGB (png, info, &intent) != 0 || grey)
                return {};

            Colour::Primaries p {};
            double fileGamma = 0;
            if (png_get_cHRM (png, info, &p.white[0], &p.white[1], &p.red[0], &p.red[1], &p.green[0], &p.green[1],
                              &p.blue[0], &p.blue[1]) == 0
                || png_get_gAMA (png, info, &fileGamma) == 0 || ! (fileGamma > 0.1 && fileGamma <= 1.0)
                || nearSrgb (p, fileGamma))
                return {};
            return Colour::ToSrgb::fromPrimaries (p, Colour::Curve::power (1 / fileGamma));
        }

        bool decode (Job& job, bool alpha)
        {
            if (setjmp (png_jmpbuf (job.png)) != 0)
                return false;

            png_init_io (job.png, job.file);
            png_set_user_limits (job.png, (png_uint_32) Pixels::maxSourceSide, (png_uint_32) Pixels::maxSourceSide);
            png_read_info (job.png, job.info);

            const std::int64_t w = png_get_image_width (job.png, job.info);
            const std::int64_t h = png_get_image_height (job.png, job.info);
            if (! Pixels::sourceSizeIsSane (w, h))
                return false;

            png_uint_32 exifSize = 0;
            png_bytep exif = nullptr;
            if (png_get_eXIf_1 (job.png, job.info, &exifSize, &exif) != 0)
                job.orientation = exifOrientation (exif, exifSize);
            job.toSrgb = colourDescription (job.png, job.info);

            // Whatever is stored, rows arrive as 8-bit RGBA.
            png_set_expand (job.png);
            png_set_strip_16 (job.png);
            png_set_gray_to_rgb (job.png);
            png_set_add_alpha (job.png, 0xff, PNG_FILLER_AFTER);
            const bool interlaced = png_get_interlace_type (job.png, job.info) != PNG_INTERLACE_NONE;
            const int passes = png_set_interlace_handling (job.png);
            png_read_update_info (job.png, job.info);
            if (png_get_rowbytes (job.png, job.info) != (size_t) w * 4)
                return false;

            const auto target = Pixels::fitWithin (w, h, Pixels::maxPicturePixels);
            if (interlaced && target.x * (std::int64_t) target.y < w * h)
                return false;
            job.image = Pixels::blank (alpha, target.x, target.y);
            if (! job.image.isValid())
                return false;

            if (interlaced)
            {
                job.pixels.assign ((size_t) (w * h * 4), 0);
                for (int pass = 0; pass < passes; ++pass)
                    for (std::int64_t y = 0; y < h; ++y)
                    {
                        if (stopping())
                            return false;
                        png_read_row (job.png, job.pixels.data() + y * w * 4, nullptr);
                    }
                job.rows = std::make_unique<Pixels::RowShrinker> (job.image, (int) w, (int) h);
                for (std::int64_t y = 0; y < h; ++y)
                    job.rows->add (job.pixels.data() + y * w * 4);
            }
            else
            {
                job.pixels.resize ((size_t) w * 4);
                job.rows = std::make_unique<Pixels::RowShrinker> (job.image, (int) w, (int) h);
                for (std::int64_t y = 0; y < h; ++y)
                {
                    if (stopping())
                        return false;
                    png_read_row (job.png, job.pixels.data(), nullptr);
                    job.rows->add (job.pixels.data());
                }
            }
            png_read_end (job.png, nullptr);   // the rest of the file, to its end chunk: a file cut short is damaged
            return true;
        }
    }

    juce::Image pngPicture (const juce::File& file, bool alpha)
    {
        Job job;
        job.file = std::fopen (file.getFullPathName().toRawUTF8(), "rb");
        if (job.file == nullptr)
            return {};
        job.png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
        if (job.png == nullptr)
            return {};
        job.info = png_create_info_struct (job.png);
        if (job.info == nullptr || ! decode (job, alpha))
            return {};
        job.rows.reset();
        job.toSrgb.apply (job.image);
        return Pixels::orient (job.image, job.orientation);
    }
}
