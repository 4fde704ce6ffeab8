#include "show/FrameScaler.h"
#include "show/GradeWorkers.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Each canvas column and row gets its two source neighbours and an 8-bit
// weight once; a row then blends two pixels at a time in 16-bit lanes.

namespace GM
{
    juce::Rectangle<double> placedPicture (int w, int h, int cw, int ch, bool fill)
    {
        const auto sx = (double) cw / w, sy = (double) ch / h;
        const auto s = fill ? std::max (sx, sy) : std::min (sx, sy);
        return { cw / 2.0 - w * s / 2, ch / 2.0 - h * s / 2, w * s, h * s };
    }

    namespace
    {
        /** One axis: the canvas positions that the picture covers, and for each
            the two source indexes and the weight of the second (0..256). */
        struct Axis
        {
            int first = 0, end = 0;             // covered canvas positions first..end-1
            std::vector<int> i0, i1, weight;

            Axis (double start, double length, int sourceSize, int canvasSize)
            {
                const auto scale = length / sourceSize;
                first = std::clamp ((int) std::ceil (start - 0.5), 0, canvasSize);
                end = std::clamp ((int) std::ceil (start + length - 0.5), first, canvasSize);
                const auto n = (size_t) (end - first);
                i0.resize (n);
                i1.resize (n);
                weight.resize (n);

                for (size_t k = 0; k < n; ++k)
                {
                    const auto u = ((double) first + (double) k + 0.5 - start) / scale - 0.5;
                    const auto lower = std::floor (u);
                    const int a = (int) lower;
                    i0[k] = std::clamp (a, 0, sourceSize - 1);
                    i1[k] = std::clamp (a + 1, 0, sourceSize - 1);
                    weight[k] = std::clamp ((int) std::lround ((u - lower) * 256), 0, 256);
                }
            }
        };

        inline __m128i blend (__m128i a, __m128i b, __m128i wb)
        {
            // (a x (256 - w) + b x w + 128) >> 8, lanes of 16 bits; no lane passes 65535.
            const __m128i wa = _mm_sub_epi16 (_mm_set1_epi16 (256), wb);
            const __m128i sum = _mm_add_epi16 (_mm_add_epi16 (_mm_mullo_epi16 (a, wa), _mm_mullo_epi16 (b, wb)),
                                               _mm_set1_epi16 (128));
            return _mm_srli_epi16 (sum, 8);
        }

        inline __m128i two (const juce::uint32* row, int a, int b)
        {
            return _mm_unpacklo_epi8 (_mm_setr_epi32 ((int) row[a], (int) row[b], 0, 0), _mm_setzero_si128());
        }

        void scaleRow (juce::uint32* out, int canvasWidth, const Axis& xs,
                       const juce::uint32* top, const juce::uint32* bottom, int wy)
        {
            std::fill (out, out + xs.first, 0xff000000u);
            std::fill (out + xs.end, out + canvasWidth, 0xff000000u);

            const __m128i wyv = _mm_set1_epi16 ((short) wy);
            const __m128i opaque = _mm_set1_epi32 ((int) 0xff000000u);
            const int n = xs.end - xs.first;
            int k = 0;

            for (; k + 2 <= n; k += 2)
            {
                const int a0 = xs.i0[(size_t) k], a1 = xs.i0[(size_t) k + 1];
                const int b0 = xs.i1[(size_t) k], b1 = xs.i1[(size_t) k + 1];
                const short w0 = (short) xs.weight[(size_t) k], w1 = (short) xs.weight[(size_t) k + 1];
                const __m128i wx = _mm_setr_epi16 (w0, w0, w0, w0, w1, w1, w1, w1);
                const __m128i upper = blend (two (top, a0, a1), two (top, b0, b1), wx);
                const __m128i lower = blend (two (bottom, a0, a1), two (bottom, b0, b1), wx);
                const __m128i mixed = _mm_or_si128 (_mm_packus_epi16 (blend (upper, lower, wyv), _mm_setzero_si128()), opaque);
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + xs.first + k), mixed);
            }

            for (; k < n; ++k)
            {
                const int a = xs.i0[(size_t) k], b = xs.i1[(size_t) k];
                const short w = (short) xs.weight[(size_t) k];
                const __m128i wx = _mm_set1_epi16 (w);
                const __m128i upper = blend (two (top, a, a), two (top, b, b), wx);
                const __m128i lower = blend (two (bottom, a, a), two (bottom, b, b), wx);
                const __m128i mixed = _mm_or_si128 (_mm_packus_epi16 (blend (upper, lower, wyv), _mm_setzero_si128()), opaque);
                out[xs.first + k] = (juce::uint32) _mm_cvtsi128_si32 (mixed);
            }
        }

        /** One canvas row of opaque black, in four or three bytes a pixel. */
        void blackRow (const juce::Image::BitmapData& out, int y, int width)
        {
            if (out.pixelFormat == juce::Image::RGB)
                std::memset (out.getLinePointer (y), 0, (size_t) width * 3);
            else
                std::fill_n (reinterpret_cast<juce::uint32*> (out.getLinePointer (y)), width, 0xff000000u);
        }
    }

    void packOpaqueRow (juce::uint8* out, const juce::uint32* row, int width)
    {
        // Each store writes four bytes; the next pixel overwrites the fourth.
        static_assert (sizeof (juce::PixelRGB) == 3);
        int x = 0;

        for (; x + 1 < width; ++x)
            std::memcpy (out + 3 * x, row + x, 4);

        if (x < width)
            std::memcpy (out + 3 * x, row + x, 3);
    }

    void unpackOpaqueRow (juce::uint32* row, const juce::uint8* in, int width)
    {
        // Each pixel is one four-byte load whose fourth byte (the next pixel's
        // first) the alpha covers; the last one is put together from its three
        // bytes. A three-byte memcpy into a word would stay a copy through the
        // stack under some compilers.
        int x = 0;

        for (; x + 1 < width; ++x)
        {
            juce::uint32 pixel;
            std::memcpy (&pixel, in + 3 * x, 4);
            row[x] = pixel | 0xff000000u;
        }

        if (x < width)
        {
            const auto* p = in + 3 * x;
            row[x] = (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | 0xff000000u;
        }
    }

    void scaleInto (juce::Image& canvas, const juce::Image& picture, bool fill)
    {
        if (! canvas.isValid())
            return;

        const juce::Image::BitmapData out (canvas, juce::Image::BitmapData::writeOnly);
        const int cw = canvas.getWidth(), ch = canvas.getHeight();

        if (! picture.isValid())
        {
            for (int y = 0; y < ch; ++y)
                blackRow (out, y, cw);
            return;
        }

        // Four bytes a pixel in the canvas's order; other formats are converted once here.
        const juce::Image source = picture.getFormat() == juce::Image::ARGB ? picture
                                                                            : picture.convertedToFormat (juce::Image::ARGB);
        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        const int w = source.getWidth(), h = source.getHeight();
        const auto place = placedPicture (w, h, cw, ch, fill);
        const Axis xs (place.getX(), place.getWidth(), w, cw);
        const Axis ys (place.getY(), place.getHeight(), h, ch);

        const bool threeBytes = canvas.getFormat() == juce::Image::RGB;

        const auto rows = [&] (int y0, int y1)
        {
            std::vector<juce::uint32> row (threeBytes ? (size_t) cw : 0);

            for (int y = y0; y < y1; ++y)
            {
                if (y < ys.first || y >= ys.end)
                {
                    blackRow (out, y, cw);
                    continue;
                }

                const auto k = (size_t) (y - ys.first);
                auto* line = threeBytes ? row.data() : reinterpret_cast<juce::uint32*> (out.getLinePointer (y));
                scaleRow (line, cw, xs, reinterpret_cast<const juce::uint32*> (in.getLinePointer (ys.i0[k])),
                          reinterpret_cast<const juce::uint32*> (in.getLinePointer (ys.i1[k])), ys.weight[k]);

                if (threeBytes)
                    packOpaqueRow (out.getLinePointer (y), row.data(), cw);
            }
        };

        // Bands of at least 64 rows, so that a small canvas stays on this thread.
        const int bands = std::clamp (ch / 64, 1, GradeWorkers::shared().helpers() + 1);
        GradeWorkers::shared().run (bands, [&] (int i) { rows (ch * i / bands, ch * (i + 1) / bands); });
    }
}
