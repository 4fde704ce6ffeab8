/*
 * Turns grey and RGB TIFF pictures into 8-bit RGBA rows and shrinks them into a JUCE image.
 * layoutOf checks the tags and fills a Layout, on which both reads and read rest. Bands then
 * fetches the stored rows, unitSamples turns one row into floats where 1 is full scale, and read
 * joins colours and alpha and passes the row to the shrinker. The calls need their order: setUp
 * before load, load before row, and rows from the top down. A failure at any step gives up the
 * whole picture, so the result is then a null image.
 */
#include "platform/TiffSamples.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace GM::Platform::Formats::TiffSamples
{
    namespace
    {
        /** The band buffers of one picture together: more is taken as damage. */
        constexpr std::uint64_t mostBandBytes = std::uint64_t (256) << 20;

        // Filled by layoutOf and constant from then on: Bands sizes its buffers from it and keeps
        // a reference, so it has to outlive them.
        struct Layout
        {
            std::uint32_t width = 0, height = 0;
            std::uint16_t bits = 0, format = SAMPLEFORMAT_UINT, samples = 0, planar = PLANARCONFIG_CONTIG;
            int colours = 0;                // 1 for grey, 3 for RGB
            int alphaAt = -1;               // the sample that holds alpha, or -1
            bool premultiplied = false;
            bool inverted = false;          // grey with white at 0
            double low = 0, high = 1;       // what floating-point samples span

            bool contiguous() const { return planar == PLANARCONFIG_CONTIG; }
            // Interleaved RGBA counts as one plane of 4 samples, the same picture in separate
            // planes as 4 planes of 1, so the size formulas below serve both.
            int planes() const { return contiguous() ? 1 : samples; }
            int samplesInPlane() const { return contiguous() ? samples : 1; }
        };

        // Must stay in step with unitSamples, whose last branches take whatever is left as 32-bit
        // integers or doubles. A 24-bit integer, for one, is refused here.
        bool kindKnown (std::uint16_t bits, std::uint16_t format)
        {
            switch (format)
            {
                case SAMPLEFORMAT_UINT:
                case SAMPLEFORMAT_VOID:   return (bits >= 1 && bits <= 16) || bits == 32;
                case SAMPLEFORMAT_INT:    return bits == 8 || bits == 16 || bits == 32;
                case SAMPLEFORMAT_IEEEFP: return bits == 16 || bits == 32 || bits == 64;
                default:                  return false;
            }
        }

        // On false the layout may be half filled and must not be used.
        bool layoutOf (TIFF* tiff, Layout& l)
        {
            std::uint16_t photometric = 0, extraCount = 0;
            std::uint16_t* extra = nullptr;
            // The defaulted calls supply the standard's value for a tag the file leaves out.
            // Photometric, width and height are asked for plainly, so a file without one of them
            // is refused.
            if (TIFFGetFieldDefaulted (tiff, TIFFTAG_BITSPERSAMPLE, &l.bits) == 0
                || TIFFGetFieldDefaulted (tiff, TIFFTAG_SAMPLESPERPIXEL, &l.samples) == 0
                || TIFFGetFieldDefaulted (tiff, TIFFTAG_PLANARCONFIG, &l.planar) == 0
                || TIFFGetFieldDefaulted (tiff, TIFFTAG_SAMPLEFORMAT, &l.format) == 0
                || TIFFGetFieldDefaulted (tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) == 0
                || TIFFGetField (tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 0
                || TIFFGetField (tiff, TIFFTAG_IMAGEWIDTH, &l.width) == 0
                || TIFFGetField (tiff, TIFFTAG_IMAGELENGTH, &l.height) == 0)
                return false;
            // contiguous() takes anything but CONTIG as separate planes, so other values have to
            // stop here.
            if (l.planar != PLANARCONFIG_CONTIG && l.planar != PLANARCONFIG_SEPARATE)
                return false;

            switch (photometric)
            {
                case PHOTOMETRIC_MINISWHITE: l.inverted = true; l.colours = 1; break;
                case PHOTOMETRIC_MINISBLACK: l.colours = 1; break;
                case PHOTOMETRIC_RGB:        l.colours = 3; break;
                default:                     return false;
            }
            // With fewer samples than colours, the pixel loop in read would reach beyond its
            // pixel.
            if (l.samples < l.colours || l.samples > 16 || ! kindKnown (l.bits, l.format))
                return false;

            // The first sample past the colours is alpha, whatever its stated kind
            // (an unspecified one too, as other readers take it); further ones are
            // left out.
            if (l.samples > l.colours)
            {
                // RGB with 5 samples gets alpha at sample 3, and sample 4 is ignored.
                l.alphaAt = l.colours;
                // Only a first extra sample marked as associated counts as premultiplied; in other
                // cases the colours are taken as straight.
                l.premultiplied = extraCount >= 1 && extra != nullptr && extra[0] == EXTRASAMPLE_ASSOCALPHA;
            }

            if (l.format == SAMPLEFORMAT_IEEEFP)
            {
                // Floating-point samples span 0 to 1 unless the file states its range.
                double low = 0, high = 0;
                // Both ends must be present, finite and in order, since unitSamples divides by
                // high - low; otherwise the span stays 0 to 1.
                if (TIFFGetField (tiff, TIFFTAG_SMINSAMPLEVALUE, &low) != 0
                    && TIFFGetField (tiff, TIFFTAG_SMAXSAMPLEVALUE, &high) != 0
                    && std::isfinite (low) && std::isfinite (high) && high > low)
                {
                    l.low = low;
                    l.high = high;
                }
            }
            return true;
        }

        // Widens a 16-bit float: 1 sign bit, 5 exponent bits, 10 mantissa bits. 0x3C00 has
        // exponent 15 and mantissa 0, so it gives 1024 * 2^-10 = 1.
        float fromHalf (std::uint16_t h)
        {
            const float sign = (h & 0x8000) != 0 ? -1.0f : 1.0f;
            const int exponent = (h >> 10) & 0x1f, mantissa = h & 0x3ff;
            // Zero and the subnormals have no implied leading bit, so the mantissa counts in steps
            // of 2^-24.
            if (exponent == 0)
                return sign * std::ldexp ((float) mantissa, -24);
            // Infinities and NaN pass through as they are; toByte brings them into range later.
            if (exponent == 31)
                return mantissa != 0 ? std::nanf ("") : sign * HUGE_VALF;
            // 0x400 puts back the implied leading bit; 25 is the exponent bias of 15 plus the 10
            // mantissa bits.
            return sign * std::ldexp ((float) (mantissa | 0x400), exponent - 25);
        }

        template <typename Stored>
        Stored storedAt (const std::uint8_t* row, size_t i)
        {
            // Copied bytewise, because reading the byte buffer through a cast pointer would break
            // the aliasing and alignment rules.
            Stored value;
            std::memcpy (&value, row + i * sizeof (Stored), sizeof (Stored));   // libtiff hands them out in our byte order
            return value;
        }

        /** The first `count` samples of a packed row, each as a share of its full scale. */
        void unitSamples (const std::uint8_t* row, size_t count, const Layout& l, float* out)
        {
            if (l.format == SAMPLEFORMAT_IEEEFP)
            {
                // With a span of -1 to 3, a sample of 1 becomes (1 + 1) * 0.25 = 0.5. Samples
                // outside the span land below 0 or above 1 and are not clamped here.
                const double low = l.low, scale = 1.0 / (l.high - l.low);
                for (size_t i = 0; i < count; ++i)
                {
                    const double v = l.bits == 16 ? (double) fromHalf (storedAt<std::uint16_t> (row, i))
                                   : l.bits == 32 ? (double) storedAt<float> (row, i)
                                                  : storedAt<double> (row, i);
                    out[i] = (float) ((v - low) * scale);
                }
                return;
            }

            if (l.format == SAMPLEFORMAT_INT)
            {
                // Signed samples: the picture is their positive half; below zero is black.
                switch (l.bits)
                {
                    // Dividing by the largest positive value makes 127 exactly 1, while -128 ends
                    // slightly below -1. The 32-bit case divides as double, since a float cannot
                    // hold all its digits.
                    case 8:  for (size_t i = 0; i < count; ++i) out[i] = (float) storedAt<std::int8_t> (row, i) / 127.0f; break;
                    case 16: for (size_t i = 0; i < count; ++i) out[i] = (float) storedAt<std::int16_t> (row, i) / 32767.0f; break;
                    default: for (size_t i = 0; i < count; ++i) out[i] = (float) ((double) storedAt<std::int32_t> (row, i) / 2147483647.0); break;
                }
                return;
            }

            switch (l.bits)
            {
                case 8:  for (size_t i = 0; i < count; ++i) out[i] = (float) row[i] / 255.0f; return;
                case 16: for (size_t i = 0; i < count; ++i) out[i] = (float) storedAt<std::uint16_t> (row, i) / 65535.0f; return;
                case 32: for (size_t i = 0; i < count; ++i) out[i] = (float) ((double) storedAt<std::uint32_t> (row, i) / 4294967295.0); return;
                default: break;
            }

            // Other depths are packed from the high bit of each byte on, row by row.
            const unsigned bits = l.bits;
            // The largest value of this depth: 15 for 4 bits, so a sample of 6 becomes 0.4.
            const double full = (double) ((std::uint64_t (1) << bits) - 1);
            std::uint64_t at = 0;
            for (size_t i = 0; i < count; ++i, at += bits)
            {
                std::uint64_t value = 0;
                // Collects the sample bit by bit, high bit first, across byte borders. At 12 bits
                // the bytes AB CD EF hold ABC and DEF: the second starts at bit 12, in the low
                // half of byte 1.
                for (unsigned b = 0; b < bits; ++b)
                {
                    const auto bit = at + b;
                    value = (value << 1) | ((row[bit >> 3] >> (7 - (bit & 7))) & 1u);
                }
                out[i] = (float) ((double) value / full);
            }
        }

        // Clamps before the cast, as converting a float outside the byte's range is undefined. The
        // added half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        std::uint8_t toByte (float v)
        {
            if (v >= 1.0f)
                return 255;
            return v > 0.0f ? (std::uint8_t) (v * 255.0f + 0.5f) : 0;   // NaN falls here too
        }

        /** Stored rows a band at a time: a scanline, a strip of each plane, or a row of tiles. */
        class Bands
        {
        public:
            Bands (TIFF* t, const Layout& layout) : tiff (t), l (layout) {}

            // Picks the mode, checks libtiff's sizes against the layout and allocates the buffers.
            // After false the object must not be used.
            bool setUp()
            {
                rowBytes = TIFFScanlineSize64 (tiff);   // of one plane when the samples lie in planes
                // The least a row can take: 10 grey pixels of 12 bits are 120 bits, or 15 bytes. A
                // shorter row would send unitSamples past the buffer's end.
                const auto rowBits = (std::uint64_t) l.width * (std::uint64_t) l.samplesInPlane() * l.bits;
                if (rowBytes == 0 || rowBytes < (rowBits + 7) / 8)
                    return false;

                if (TIFFIsTiled (tiff))
                {
                    std::uint32_t th = 0;
                    TIFFGetField (tiff, TIFFTAG_TILEWIDTH, &tileWidth);
                    TIFFGetField (tiff, TIFFTAG_TILELENGTH, &th);
                    tileRowBytes = TIFFTileRowSize64 (tiff);
                    // Tiles are placed by whole bytes, so a tile's row must end on one.
                    const auto tileRowBits = (std::uint64_t) tileWidth * l.samplesInPlane() * l.bits;
                    // A missing tag leaves its 0 and is refused; a zero width would also keep
                    // loadTiles from ever advancing. A 12-pixel tile of 1-bit grey is refused too,
                    // as its row ends in mid-byte.
                    if (tileWidth == 0 || th == 0 || tileRowBits % 8 != 0 || tileRowBytes < tileRowBits / 8)
                        return false;
                    mode = Mode::tiles;
                    bandRows = th;
                    const auto tileBytes = TIFFTileSize64 (tiff);
                    // loadTiles copies up to th rows out of one tile, so the tile buffer must hold
                    // them all.
                    if (tileBytes < tileRowBytes * th || tileBytes > mostBandBytes)
                        return false;
                    tile.resize ((size_t) tileBytes);
                }
                else if (l.contiguous())
                {
                    mode = Mode::scanlines;
                    // Holds for strips of any height, since libtiff's scanline reader finds the
                    // strip itself.
                    bandRows = 1;
                }
                else
                {
                    std::uint32_t perStrip = 0;
                    TIFFGetFieldDefaulted (tiff, TIFFTAG_ROWSPERSTRIP, &perStrip);
                    mode = Mode::strips;
                    // The tag's default is a huge number that means one strip for the whole
                    // picture, so it is cut to the height.
                    bandRows = std::clamp<std::uint32_t> (perStrip, 1, l.height);
                }

                const auto planeBytes = rowBytes * bandRows;
                // Every plane counts towards the limit, including those that are not allocated
                // below.
                if (planeBytes * (std::uint64_t) l.planes() > mostBandBytes)
                    return false;
                planes.resize ((size_t) l.planes());
                // Unneeded planes keep an empty buffer, so row must not be asked for them.
                for (int p = 0; p < l.planes(); ++p)
                    if (needed (p))
                        planes[(size_t) p].resize ((size_t) planeBytes);
                return true;
            }

            /** Makes stored row y ready; false when it cannot be read. */
            bool load (std::uint32_t y)
            {
                // Nothing is loaded at first, so the first call always reads. A failed read still
                // leaves the band marked as loaded, so the caller must stop at the first false.
                if (y >= first && y < first + rowsLoaded)
                    return true;
                // Bands start at multiples of bandRows and the last may be short: with 100 rows in
                // bands of 32, row 96 gives first = 96 and 4 rows.
                first = y - y % bandRows;
                rowsLoaded = std::min (bandRows, l.height - first);
                switch (mode)
                {
                    // Compressed strips can only be decoded in sequence, which is why read goes
                    // through the rows in rising order.
                    case Mode::scanlines: return TIFFReadScanline (tiff, planes[0].data(), y, 0) >= 0;
                    case Mode::strips:    return loadStrips();
                    case Mode::tiles:     return loadTiles();
                }
                return false;
            }

            // Valid only for a row of the band last loaded; loading another band overwrites the
            // bytes behind the pointer.
            const std::uint8_t* row (int plane, std::uint32_t y) const
            {
                return planes[(size_t) plane].data() + (size_t) (y - first) * rowBytes;
            }

        private:
            bool needed (int plane) const
            {
                return l.contiguous() || plane < l.colours || plane == l.alphaAt;
            }

            bool loadStrips()
            {
                // Asks only for the rows that exist, as the last strip may be shorter. Getting
                // fewer bytes counts as failure, or rows of the previous band would show through.
                const auto bytes = (tmsize_t) (rowBytes * rowsLoaded);
                for (int p = 0; p < l.planes(); ++p)
                    if (needed (p) && TIFFReadEncodedStrip (tiff, TIFFComputeStrip (tiff, first, (std::uint16_t) p),
                                                            planes[(size_t) p].data(), bytes) < bytes)
                        return false;
                return true;
            }

            bool loadTiles()
            {
                const auto bitsPerPixel = (std::uint64_t) l.samplesInPlane() * l.bits;
                for (std::uint32_t x = 0; x < l.width; x += tileWidth)
                    for (int p = 0; p < l.planes(); ++p)
                    {
                        if (! needed (p))
                            continue;
                        if (TIFFReadTile (tiff, tile.data(), x, first, 0, (std::uint16_t) p) < 0)
                            return false;
                        // Comes out whole because setUp accepts only tile rows that end on a byte:
                        // at x = 512 with 48 bits per pixel it is 3072.
                        const auto offset = (size_t) (x * bitsPerPixel / 8);
                        // Cuts the padding of the rightmost tile. For 16-bit grey 300 wide in
                        // tiles of 256, the second tile starts at byte 512 of 600, so 88 of its
                        // 512 bytes are copied.
                        const auto n = (size_t) std::min<std::uint64_t> (tileRowBytes, rowBytes - offset);
                        for (std::uint32_t r = 0; r < rowsLoaded; ++r)
                            std::memcpy (planes[(size_t) p].data() + r * rowBytes + offset,
                                         tile.data() + r * tileRowBytes, n);
                    }
                return true;
            }

            enum class Mode { scanlines, strips, tiles };

            TIFF* const tiff;
            const Layout& l;
            Mode mode = Mode::scanlines;
            std::uint64_t rowBytes = 0, tileRowBytes = 0;
            std::uint32_t tileWidth = 0, bandRows = 1, first = 0, rowsLoaded = 0;
            std::vector<std::vector<std::uint8_t>> planes;
            std::vector<std::uint8_t> tile;
        };
    }

    // Looks at the tags alone and decodes nothing; read checks the layout again for itself.
    bool reads (TIFF* tiff)
    {
        Layout l;
        // Plain 8-bit integers take the direct rows or libtiff's RGBA reader, except
        // grey with alpha, which that reader hands out straight among premultiplied
        // colours.
        return layoutOf (tiff, l) && ! (l.bits == 8 && l.format == SAMPLEFORMAT_UINT && (l.colours == 3 || l.alphaAt < 0));
    }

    juce::Image read (TIFF* tiff, bool alpha, const bool& damaged)
    {
        Layout l;
        // The size is checked before setUp, which allocates by width and height.
        if (! layoutOf (tiff, l) || ! Pixels::sourceSizeIsSane (l.width, l.height))
            return {};
        Bands bands (tiff, l);
        if (! bands.setUp())
            return {};

        const auto target = Pixels::fitWithin (l.width, l.height, Pixels::maxPicturePixels);
        auto image = Pixels::blank (alpha, target.x, target.y);
        if (! image.isValid())
            return {};

        const size_t w = l.width;
        std::vector<float> units (w * (size_t) l.samplesInPlane());
        // Four slots of one row each, for red, green, blue and alpha; used only when the samples
        // lie in planes.
        std::vector<float> planeUnits (l.contiguous() ? 0 : w * 4);
        std::vector<std::uint8_t> rgba (w * 4);
        Pixels::RowShrinker rows (image, (int) l.width, (int) l.height);
        for (std::uint32_t y = 0; y < l.height; ++y)
        {
            // The flag is asked after load, so damage reported while this band was being decoded
            // still counts.
            if (stopping() || ! bands.load (y) || damaged)
                return {};

            // Sample s of pixel x lies at units[x * step + offset[s]].
            size_t step = 0, offset[4] = {};
            // Grey names sample 0 three times; alpha is -1 when there is none.
            const int wanted[4] = { 0, l.colours == 3 ? 1 : 0, l.colours == 3 ? 2 : 0, l.alphaAt };
            if (l.contiguous())
            {
                unitSamples (bands.row (0, y), units.size(), l, units.data());
                step = l.samples;
                // A missing alpha becomes offset 0, which is never read because the pixel loop
                // then uses 1.
                for (int s = 0; s < 4; ++s)
                    offset[s] = (size_t) std::max (0, wanted[s]);
            }
            else
            {
                step = 1;
                for (int s = 0; s < 4; ++s)
                {
                    // A repeated plane shares the slot already decoded, so grey with alpha unpacks
                    // two planes and gets the offsets 0, 0, 0 and 3w.
                    if (wanted[s] < 0 || (s > 0 && wanted[s] == wanted[s - 1]))
                    {
                        offset[s] = offset[std::max (0, s - 1)];
                        continue;
                    }
                    unitSamples (bands.row (wanted[s], y), w, l, planeUnits.data() + (size_t) s * w);
                    offset[s] = (size_t) s * w;
                }
            }
            const float* in = l.contiguous() ? units.data() : planeUnits.data();

            for (size_t x = 0; x < w; ++x)
            {
                // In interleaved RGBA the step is 4, so the green of pixel 2 lies at units[2 * 4 +
                // 1].
                const float* pixel = in + x * step;
                auto* out = rgba.data() + x * 4;
                const float a = l.alphaAt >= 0 ? pixel[offset[3]] : 1.0f;
                for (int c = 0; c < 3; ++c)
                {
                    float v = pixel[offset[c]];
                    if (l.inverted)
                        v = (l.premultiplied ? a : 1.0f) - v;
                    out[c] = toByte (v);
                }
                out[3] = toByte (a);
            }
            rows.add (rgba.data(), l.premultiplied);
        }
        return image;
    }
}
