/*
 * Applies a colour cube and an optional overlay to 3-byte video frames. The constructor does the
 * work that depends on the grade alone: it reorders the cube and fills one table entry per byte
 * value. For a frame, apply stretches the overlay if the size has changed, then splits the rows
 * into bands that gradeRows handles on several threads. The bands share the tables, the cube and
 * the stretched overlay and write none of them, so these must be complete before the first helper
 * starts. A grade with no usable cube turns apply into a plain row copy.
 */
#include "platform/FrameGrade.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

// Each pixel reads the eight cube points around its colour as whole quads and
// interpolates all channels at once in one SSE register (trilinear, as a
// graphics card samples a 3-D texture). Byte values are placed on the cube's
// axes by tables, so the loop does no division and no rounding per channel.

namespace GM::Platform
{
    namespace
    {
        // At 256 points a side the cube holds 256 x 256 x 256 x 4 = 67108864 floats, so the
        // offsets in the tables still fit in 32-bit integers.
        constexpr int maxDimension = 256;
    }

    FrameGrade::FrameGrade (const VideoGrade& grade)
    {
        // Returning before dimension is set leaves it at 0, and that is what active() tests. Below
        // two points an axis has no pair to interpolate between, and the length check keeps later
        // lookups inside the cube.
        const int d = grade.dimension;
        if (d < 2 || d > maxDimension || grade.cube.size() != (size_t) d * (size_t) d * (size_t) d * 4)
            return;   // no cube: frames stay as they are, overlay and all

        dimension = d;
        quads.resize (grade.cube.size());
        // The first and third floats of a point change places, so that the SSE lanes come out in
        // the byte order of the frame and gradeRows needs no shuffle.
        for (size_t i = 0; i < grade.cube.size(); i += 4)
        {
            quads[i] = grade.cube[i + 2];
            quads[i + 1] = grade.cube[i + 1];
            quads[i + 2] = grade.cube[i];
            quads[i + 3] = grade.cube[i + 3];
        }

        for (int v = 0; v < 256; ++v)
        {
            const float x = (float) v * (float) (d - 1) / 255.0f;
            // The lower point stops at d - 2 so that a point above it exists. With d = 33, value
            // 128 gives x = 16.06: lower point 16, part 0.06, offsets 64 for red, 2112 for green
            // and 69696 for blue. Value 255 gives x = 32, held to point 31 with part 1, which
            // lands exactly on the last point.
            const int i0 = std::min ((int) x, d - 2);
            const float part = x - (float) i0;
            redAt[v] = i0 * 4;
            greenAt[v] = i0 * d * 4;
            blueAt[v] = i0 * d * d * 4;
            redPart[v] = part;
            greenPart[v] = part;
            bluePart[v] = part;
        }

        // stretchOverlay reads the rows as PixelARGB, so the format must be settled here.
        if (grade.overlay.isValid())
            overlay = grade.overlay.convertedToFormat (juce::Image::ARGB);
    }

    int FrameGrade::threadsFor (int pixels)
    {
        // One thread grades a 1080p frame in well under a frame's time; more
        // threads pay off only for bigger frames, and on a busy machine extra
        // threads cost more in waiting for their turn than they save.
        const int machine = std::max (1, (int) std::thread::hardware_concurrency());
        // 1280 x 720 is 921600 pixels, which divides to 0 and is raised to 1; 3840 x 2160 divides
        // to 8 and is cut to 4 or to the machine's count. That count is at least 1 even where the
        // library reports 0, so the clamp's bounds stay in order.
        return std::clamp (pixels / 1000000, 1, std::min (4, machine));
    }

    void FrameGrade::stretchOverlay (int w, int h)
    {
        // The size is noted before the overlay is looked at, so a grade without one comes here
        // once per size. It leaves stretched empty, which gradeRows takes as no overlay.
        stretchedW = w;
        stretchedH = h;
        stretched.clear();
        if (! overlay.isValid())
            return;

        // The overlay as multipliers 0..255 per channel: over an opaque frame a
        // premultiplied overlay pixel o with alpha a gives frame x (o + 255 - a) / 255.
        const int ow = overlay.getWidth(), oh = overlay.getHeight();
        std::vector<float> factors ((size_t) ow * (size_t) oh * 3);
        {
            const juce::Image::BitmapData bits (overlay, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < oh; ++y)
            {
                const auto* row = reinterpret_cast<const juce::PixelARGB*> (bits.getLinePointer (y));
                for (int x = 0; x < ow; ++x)
                {
                    const auto p = row[x];
                    // A clear overlay pixel gives 0 + 255, a factor of one. A premultiplied blue
                    // of 64 with alpha 128 gives 64 + 127 = 191, so the frame's blue is scaled by
                    // 191 / 255.
                    const float lift = 255.0f - (float) p.getAlpha();
                    float* f = &factors[((size_t) y * (size_t) ow + (size_t) x) * 3];
                    f[0] = (float) p.getBlue() + lift;
                    f[1] = (float) p.getGreen() + lift;
                    f[2] = (float) p.getRed() + lift;
                }
            }
        }

        // Stretched to the frame with bilinear sampling, pixel centres matched.
        struct Tap
        {
            int i0, i1;
            float t;
        };
        const auto taps = [] (int from, int to)
        {
            std::vector<Tap> result ((size_t) to);
            for (int i = 0; i < to; ++i)
            {
                // From 2 pixels to 4, output 1 falls at 1.5 x 2 / 4 - 0.5 = 0.25: pixels 0 and 1
                // with t = 0.25. Output 0 would fall at -0.25 and is clamped to the edge pixel.
                const float s = std::clamp (((float) i + 0.5f) * (float) from / (float) to - 0.5f, 0.0f, (float) (from - 1));
                const int i0 = (int) s;
                result[(size_t) i] = { i0, std::min (i0 + 1, from - 1), s - (float) i0 };
            }
            return result;
        };
        const auto across = taps (ow, w), down = taps (oh, h);

        stretched.resize ((size_t) w * (size_t) h);
        for (int y = 0; y < h; ++y)
        {
            const auto& ty = down[(size_t) y];
            const float* r0 = &factors[(size_t) ty.i0 * (size_t) ow * 3];
            const float* r1 = &factors[(size_t) ty.i1 * (size_t) ow * 3];
            std::uint32_t* out = &stretched[(size_t) y * (size_t) w];
            for (int x = 0; x < w; ++x)
            {
                const auto& tx = across[(size_t) x];
                // The top byte of 255 makes the fourth lane's factor one; blue goes into the
                // lowest byte, matching the lane order of the cube.
                std::uint32_t packed = 0xff000000u;
                for (int c = 0; c < 3; ++c)
                {
                    const float top = r0[tx.i0 * 3 + c] + (r0[tx.i1 * 3 + c] - r0[tx.i0 * 3 + c]) * tx.t;
                    const float bottom = r1[tx.i0 * 3 + c] + (r1[tx.i1 * 3 + c] - r1[tx.i0 * 3 + c]) * tx.t;
                    const float v = std::clamp (top + (bottom - top) * ty.t, 0.0f, 255.0f);
                    packed |= (std::uint32_t) std::lround (v) << (8 * c);
                }
                out[x] = packed;
            }
        }
    }

    void FrameGrade::gradeRows (const std::uint8_t* source, int sourceStride, std::uint8_t* out, int outStride,
                                int w, int y0, int y1) const
    {
        const float* cube = quads.data();
        const int greenStep = dimension * 4, blueStep = dimension * dimension * 4;
        const __m128 scale = _mm_set1_ps (255.0f);
        const __m128 half = _mm_set1_ps (0.5f);
        const __m128 perByte = _mm_set1_ps (1.0f / 255.0f);
        const __m128i zero = _mm_setzero_si128();

        for (int y = y0; y < y1; ++y)
        {
            const std::uint8_t* s = source + (size_t) y * (size_t) sourceStride;
            std::uint8_t* d = out + (size_t) y * (size_t) outStride;
            const std::uint32_t* over = stretched.empty() ? nullptr : &stretched[(size_t) y * (size_t) w];

            for (int x = 0; x < w; ++x, s += 3, d += 3)
            {
                const int b = s[0], g = s[1], r = s[2];
                // The lower corner of the cell around this colour. Its neighbours are 4 floats
                // further for red, greenStep for green and blueStep for blue.
                const float* p = cube + redAt[r] + greenAt[g] + blueAt[b];
                const __m128 fr = _mm_set1_ps (redPart[r]);
                const __m128 fg = _mm_set1_ps (greenPart[g]);
                const __m128 fb = _mm_set1_ps (bluePart[b]);

                const auto lerp = [] (__m128 a, __m128 c, __m128 t) { return _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (c, a), t)); };
                const auto along = [&] (const float* q) { return lerp (_mm_loadu_ps (q), _mm_loadu_ps (q + 4), fr); };

                // The first digit tells the green side and the second the blue side; red is
                // already interpolated within each of the four.
                const __m128 c00 = along (p);
                const __m128 c10 = along (p + greenStep);
                const __m128 c01 = along (p + blueStep);
                const __m128 c11 = along (p + greenStep + blueStep);
                __m128 c = lerp (lerp (c00, c10, fg), lerp (c01, c11, fg), fb);

                if (over != nullptr)
                {
                    // Two unpacks against zero widen the four bytes to four 32-bit integers, one
                    // per lane, ready to become floats.
                    const __m128i o = _mm_unpacklo_epi16 (_mm_unpacklo_epi8 (_mm_cvtsi32_si128 ((int) over[x]), zero), zero);
                    c = _mm_mul_ps (c, _mm_mul_ps (_mm_cvtepi32_ps (o), perByte));
                }

                // Adding a half before truncating rounds to nearest. The packs below saturate, so
                // a cube value of 1.2 (306) ends as 255 and a negative one as 0.
                const __m128i i = _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (c, scale), half));
                const __m128i bytes = _mm_packus_epi16 (_mm_packs_epi32 (i, i), zero);
                const auto packed = (std::uint32_t) _mm_cvtsi128_si32 (bytes);

                // The four-byte store needs pixels written left to right. The last pixel of a row
                // writes three bytes, because a fourth could fall past the buffer or into a row
                // that another thread is writing.
                if (x + 1 < w)
                    std::memcpy (d, &packed, 4);   // the fourth byte is the next pixel's, written next
                else
                    std::memcpy (d, &packed, 3);
            }
        }
    }

    void FrameGrade::apply (const std::uint8_t* source, int sourceStride, juce::Image& out, int threads)
    {
        const int w = out.getWidth(), h = out.getHeight();
        const juce::Image::BitmapData bits (out, juce::Image::BitmapData::writeOnly);

        if (! active())
        {
            for (int y = 0; y < h; ++y)
                std::memcpy (bits.getLinePointer (y), source + (size_t) y * (size_t) sourceStride, (size_t) w * 3);
            return;
        }

        // Done on the calling thread before any helper exists, since the helpers read stretched
        // without a lock.
        if (w != stretchedW || h != stretchedH)
            stretchOverlay (w, h);

        const int n = std::clamp (threads, 1, std::max (1, h));
        // Neighbouring bands share a boundary, so no row is missed or done twice: 10 rows on 3
        // threads split at 0, 3, 6 and 10. The product is taken in 64 bits.
        const auto rowsOf = [h, n] (int k) { return (int) ((long long) h * k / n); };
        std::vector<std::thread> helpers;
        helpers.reserve ((size_t) n - 1);
        // The calling thread keeps band 0. The helpers hold a reference to bits and pointers into
        // both pictures, so they must be joined before this method returns.
        for (int k = 1; k < n; ++k)
            helpers.emplace_back ([=, &bits] { gradeRows (source, sourceStride, bits.data, bits.lineStride, w, rowsOf (k), rowsOf (k + 1)); });
        gradeRows (source, sourceStride, bits.data, bits.lineStride, w, 0, rowsOf (1));
        for (auto& helper : helpers)
            helper.join();
    }
}
