#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tiffio.h>

// TIFF scans through libtiff's RGBA reader, a band of rows at a time so that a
// huge scan is shrunk while it is read. Rows are read in their stored order and
// turned upright afterwards by the orientation tag, which covers all eight
// orientations. The first page of a multi-page file is the picture.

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

    juce::Image tiffPicture (const juce::File& file, bool alpha)
    {
        Tiff t (file);
        char message[1024] = {};
        if (t.tiff == nullptr || t.damaged || TIFFRGBAImageOK (t.tiff, message) == 0)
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
        return Pixels::orient (image, orientation);
    }
}
