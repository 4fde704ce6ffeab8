#include "platform/ColourProfile.h"
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"
#include "platform/TiffSamples.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

// TIFF scans through libtiff. The common layouts (8-bit RGB, RGBA and grey in
// strips) are read a row at a time straight into the picture; grey and RGB
// samples of any other depth or kind (1 to 32-bit integers, signed or not,
// floating point; in strips or tiles, interleaved or in planes), and grey
// with alpha, are read a band at a time by TiffSamples, which turns them into
// 8 bits; everything else (palettes, YCbCr, CMYK, Lab) goes through libtiff's
// RGBA reader, a band of rows at a time so that a huge scan is shrunk while it
// is read. Rows are read in their stored order and turned upright afterwards
// by the orientation tag, which covers all eight orientations; an ICC profile
// turns the colours into sRGB. The first page of a multi-page file is the
// picture.

namespace GM::Platform::Formats
{
    namespace
    {
        /** libtiff's complaints, kept quiet; errors, and values it could not read, mark the file damaged. */
        int complaint (TIFF*, void* damaged, const char*, const char* format, va_list args)
        {
            char text[512] = {};
            std::vsnprintf (text, sizeof (text), format, args);
            if (std::strstr (text, "IO error") != nullptr || std::strstr (text, "Read error") != nullptr)
                *static_cast<bool*> (damaged) = true;
            return 1;
        }

        int error (TIFF*, void* damaged, const char*, const char*, va_list)
        {
            *static_cast<bool*> (damaged) = true;
            return 1;
        }

        struct Tiff
        {
            explicit Tiff (const juce::File& file)
            {
                if (TIFFOpenOptions* options = TIFFOpenOptionsAlloc())
                {
                    TIFFOpenOptionsSetMaxSingleMemAlloc (options, tmsize_t (256) << 20);
                    TIFFOpenOptionsSetErrorHandlerExtR (options, error, &damaged);
                    TIFFOpenOptionsSetWarningHandlerExtR (options, complaint, &damaged);
                    tiff = TIFFOpenExt (file.getFullPathName().toRawUTF8(), "r", options);
                    TIFFOpenOptionsFree (options);
                }
            }
            ~Tiff()
            {
                if (begun)
                    TIFFRGBAImageEnd (&reader);
                if (tiff != nullptr)
                    TIFFClose (tiff);
            }
            Tiff (const Tiff&) = delete;
            Tiff& operator= (const Tiff&) = delete;

            bool damaged = false;   // before tiff: libtiff holds its address
            TIFF* tiff = nullptr;
            TIFFRGBAImage reader {};
            bool begun = false;
        };
    }

    namespace
    {
        enum class Layout { other, grey, rgb, rgbaStraight, rgbaPremultiplied };

        /** The stored layout, when it is one read here row by row. */
        Layout layoutOf (TIFF* tiff)
        {
            std::uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, extraCount = 0;
            std::uint16_t* extra = nullptr;
            if (TIFFIsTiled (tiff) || TIFFGetFieldDefaulted (tiff, TIFFTAG_BITSPERSAMPLE, &bits) == 0
                || TIFFGetFieldDefaulted (tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) == 0
                || TIFFGetFieldDefaulted (tiff, TIFFTAG_PLANARCONFIG, &planar) == 0
                || TIFFGetField (tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 0
                || TIFFGetFieldDefaulted (tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) == 0
                || bits != 8 || planar != PLANARCONFIG_CONTIG)
                return Layout::other;
            if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1)
                return Layout::grey;
            if (photometric != PHOTOMETRIC_RGB)
                return Layout::other;
            if (samples == 3 && extraCount == 0)
                return Layout::rgb;
            if (samples == 4 && extraCount == 1 && extra != nullptr)
            {
                if (extra[0] == EXTRASAMPLE_ASSOCALPHA)
                    return Layout::rgbaPremultiplied;
                if (extra[0] == EXTRASAMPLE_UNASSALPHA)
                    return Layout::rgbaStraight;
            }
            return Layout::other;
        }

        /** Rows of a common layout read one at a time and written into the image. */
        bool readRows (Tiff& t, Layout layout, juce::Image& image)
        {
            const int w = image.getWidth(), h = image.getHeight();
            const auto bytes = TIFFScanlineSize64 (t.tiff);
            const int samples = layout == Layout::grey ? 1 : layout == Layout::rgb ? 3 : 4;
            if (bytes < (std::uint64_t) w * (std::uint64_t) samples)
                return false;
            std::vector<std::uint8_t> row ((size_t) bytes);
            std::vector<std::uint8_t> rgba (samples == 4 ? (size_t) w * 4 : 0);
            Pixels::RowShrinker rows (image, w, h);   // see-through rows only
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            const int step = data.pixelStride;
            for (int y = 0; y < h; ++y)
            {
                if (stopping())
                    return false;
                if (TIFFReadScanline (t.tiff, row.data(), (std::uint32_t) y, 0) < 0 || t.damaged)
                    return false;
                if (samples == 4)
                {
                    rows.add (row.data(), layout == Layout::rgbaPremultiplied);
                    continue;
                }
                const auto* in = row.data();
                auto* out = data.getLinePointer (y);
                for (int x = 0; x < w; ++x, in += samples, out += step)
                {
                    // JUCE keeps B G R (and A after them).
                    out[0] = in[samples == 3 ? 2 : 0];
                    out[1] = in[samples == 3 ? 1 : 0];
                    out[2] = in[0];
                    if (step == 4)
                        out[3] = 255;
                }
            }
            return true;
        }
    }

    namespace
    {
        /** How the picture's colours become sRGB, from the ICC profile it carries. */
        Colour::ToSrgb colourDescription (TIFF* tiff)
        {
            std::uint32_t size = 0;
            void* bytes = nullptr;
            std::uint16_t photometric = 0;
            if (TIFFGetField (tiff, TIFFTAG_ICCPROFILE, &size, &bytes) == 0 || bytes == nullptr
                || TIFFGetField (tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 0)
                return {};
            switch (photometric)
            {
                case PHOTOMETRIC_MINISBLACK:
                case PHOTOMETRIC_MINISWHITE: return Colour::ToSrgb::fromIcc (bytes, size, Colour::Model::grey);
                case PHOTOMETRIC_RGB:
                case PHOTOMETRIC_PALETTE:
                case PHOTOMETRIC_YCBCR:      return Colour::ToSrgb::fromIcc (bytes, size, Colour::Model::rgb);
                default:                     return {};   // inks and Lab: the RGBA reader makes its own RGB of them
            }
        }

        /** The picture in sRGB, upright. */
        juce::Image finished (juce::Image image, const Colour::ToSrgb& toSrgb, int orientation)
        {
            toSrgb.apply (image);
            return Pixels::orient (image, orientation);
        }
    }

    juce::Image tiffPicture (const juce::File& file, bool alpha)
    {
        Tiff t (file);
        char message[1024] = {};
        if (t.tiff == nullptr || t.damaged)
            return {};
        const auto toSrgb = colourDescription (t.tiff);

        if (const auto layout = layoutOf (t.tiff); layout != Layout::other)
        {
            std::uint32_t w = 0, h = 0;
            std::uint16_t orientation = ORIENTATION_TOPLEFT;
            TIFFGetField (t.tiff, TIFFTAG_IMAGEWIDTH, &w);
            TIFFGetField (t.tiff, TIFFTAG_IMAGELENGTH, &h);
            TIFFGetFieldDefaulted (t.tiff, TIFFTAG_ORIENTATION, &orientation);
            if (Pixels::sourceSizeIsSane (w, h) && (std::int64_t) w * h <= Pixels::maxPicturePixels)
            {
                auto image = Pixels::uncleared (alpha, (int) w, (int) h);
                if (! readRows (t, layout, image) || t.damaged)
                    return {};
                return finished (image, toSrgb, orientation);
            }
        }

        if (TiffSamples::reads (t.tiff))
        {
            std::uint16_t orientation = ORIENTATION_TOPLEFT;
            TIFFGetFieldDefaulted (t.tiff, TIFFTAG_ORIENTATION, &orientation);
            auto image = TiffSamples::read (t.tiff, alpha, t.damaged);
            if (! image.isValid() || t.damaged)
                return {};
            return finished (image, toSrgb, orientation);
        }

        if (TIFFRGBAImageOK (t.tiff, message) == 0)
            return {};
        t.begun = TIFFRGBAImageBegin (&t.reader, t.tiff, 1, message) != 0;
        if (! t.begun)
            return {};

        const std::int64_t w = t.reader.width, h = t.reader.height;
        if (! Pixels::sourceSizeIsSane (w, h))
            return {};
        const int orientation = t.reader.orientation;
        t.reader.req_orientation = t.reader.orientation;   // stored order: no flips by the reader

        const auto target = Pixels::fitWithin (w, h, Pixels::maxPicturePixels);
        auto image = Pixels::blank (alpha, target.x, target.y);
        if (! image.isValid())
            return {};
        {
            Pixels::RowShrinker rows (image, (int) w, (int) h);
            const auto band = (int) std::clamp<std::int64_t> ((std::int64_t (4) << 20) / w, 1, h);
            std::vector<std::uint32_t> raster ((size_t) (w * band));
            std::vector<std::uint8_t> rgba ((size_t) w * 4);
            for (std::int64_t y = 0; y < h; y += band)
            {
                if (stopping())
                    return {};
                const auto n = (int) std::min<std::int64_t> (band, h - y);
                t.reader.row_offset = (int) y;
                t.reader.col_offset = 0;
                if (TIFFRGBAImageGet (&t.reader, raster.data(), (std::uint32_t) w, (std::uint32_t) n) == 0)
                    return {};
                for (int r = 0; r < n; ++r)
                {
                    const auto* in = raster.data() + (size_t) r * (size_t) w;
                    for (std::int64_t x = 0; x < w; ++x)
                    {
                        rgba[(size_t) x * 4 + 0] = (std::uint8_t) TIFFGetR (in[x]);
                        rgba[(size_t) x * 4 + 1] = (std::uint8_t) TIFFGetG (in[x]);
                        rgba[(size_t) x * 4 + 2] = (std::uint8_t) TIFFGetB (in[x]);
                        rgba[(size_t) x * 4 + 3] = (std::uint8_t) TIFFGetA (in[x]);
                    }
                    rows.add (rgba.data(), true);   // libtiff hands out premultiplied alpha
                }
            }
        }
        if (t.damaged)
            return {};
        return finished (image, toSrgb, orientation);
    }
}
