#include "show/Grading.h"
#include "show/GradeWorkers.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#if defined(__linux__)
 #include <sys/mman.h>
#endif

// Pixels go through the grade four at a time, channel by channel in SSE
// registers (SSE2 only, so any x86-64 runs it). The LUT is the exception: each
// pixel reads its eight grid points as whole (blue, green, red) quads and
// interpolates them in one register, then the four results are transposed back.
// Effects that depend only on the position (vignette, corners, dust, grain) are
// computed once per row, or once per noise cell, not per pixel.

namespace GM
{
    bool Grade::isOriginal() const
    {
        return changesNothing (*this, LutBank::get());
    }

    namespace
    {
        bool lutApplies (const Grade& grade, const LutBank& bank)
        {
            return grade.lut >= 0 && grade.lut < bank.count && grade.lutAmount > 0;
        }

        const Look& lookById (const juce::String& id)
        {
            for (const auto& look : looks())
                if (look.id == id)
                    return look;
            return looks().front();
        }
    }

    GradeMath::GradeMath (const Grade& g, const LutBank& bank)
        : look (lookById (g.look)), grade (g), useLut (lutApplies (g, bank))
    {
        look.bri *= 1.0f + g.brightness / 200.0f;
        look.con *= 1.0f + g.contrast / 200.0f;
        look.sat *= std::max (0.0f, 1.0f + g.saturation / 100.0f);
        look.gain[0] *= 1.0f + 0.12f * (g.warmth / 100.0f);
        look.gain[2] *= 1.0f - 0.12f * (g.warmth / 100.0f);
    }

    bool changesNothing (const Grade& g, const LutBank& bank)
    {
        return g.look == "none" && g.brightness == 0 && g.contrast == 0 && g.saturation == 0
               && g.warmth == 0 && ! lutApplies (g, bank);
    }

    bool sameGrade (const Grade& a, const Grade& b)
    {
        return a.look == b.look && a.brightness == b.brightness && a.contrast == b.contrast
               && a.saturation == b.saturation && a.warmth == b.warmth && a.lut == b.lut
               && a.lutAmount == b.lutAmount;
    }

    int gradeThreadCount (int hardwareThreads)
    {
        return std::clamp (hardwareThreads, 1, 16);
    }

    int gradeBandCount (int hardwareThreads, long long pixels)
    {
        constexpr long long pixelsPerThread = 65536;
        const long long wanted = std::max (1LL, pixels / pixelsPerThread);
        return (int) std::min ((long long) gradeThreadCount (hardwareThreads), wanted);
    }

    int softenRadius (float soften, int h)
    {
        return (int) std::round (soften * 1.6f * ((float) h / 1080.0f));
    }

    int splitShift (int w)
    {
        return (int) std::round ((float) w * 0.0025f);
    }

    namespace
    {
        // The per-pixel helpers must inline into the row loops to keep their
        // values in registers.
        #define GM_HOT inline __attribute__ ((always_inline))

        constexpr int grid = LutBank::gridSize;

        enum class Sampling { plain, split, soften };

        /** One LUT grid point as (blue, green, red, 0), loaded whole. */
        struct alignas (16) Quad
        {
            float c[4];
        };

        /** Everything the workers share, read-only once set up. */
        struct Job
        {
            const juce::uint8* src = nullptr;
            int srcLine = 0;
            int srcPixel = 4;               // 4: premultiplied ARGB, 3: RGB
            juce::uint8* dst = nullptr;
            int dstLine = 0;
            int w = 0, h = 0;

            int radius = 0;                 // softening
            int shift = 0;                  // channel split

            const Quad* lut = nullptr;      // grid points, red fastest
            float amount = 0;

            float gain[3] {};               // red, green, blue gain x brightness
            float sat = 1, con = 1, fade = 0;
            bool split = false;
            float shadow[3] {}, highlight[3] {};
            float sepia = 0;

            bool scanlines = false;
            float dust = 0, vignette = 0, corners = 0, grain = 0;
        };

        /** Four pixels, channel by channel, each 0..1. */
        struct Px4
        {
            __m128 r, g, b;
        };

        /** A pixel as (blue, green, red, alpha) bytes, unpremultiplied, packed as in memory. */
        GM_HOT juce::uint32 readPixel (const Job& job, int x, int y)
        {
            const juce::uint8* p = job.src + (size_t) y * (size_t) job.srcLine + (size_t) x * (size_t) job.srcPixel;
            if (job.srcPixel == 3)
                return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | 0xff000000u;

            juce::uint32 v;
            std::memcpy (&v, p, 4);
            const juce::uint32 a = v >> 24;
            if (a == 255)
                return v;
            if (a == 0)
                return 0;
            const auto un = [a] (juce::uint32 c) { return std::min (255u, c * 255u / a); };
            return un (v & 0xff) | (un ((v >> 8) & 0xff) << 8) | (un ((v >> 16) & 0xff) << 16) | (a << 24);
        }

        /** The pixels at columns x0 .. x0 + 3 (each clamped to the picture) of row y,
            unpremultiplied and packed as in memory. */
        GM_HOT __m128i load4 (const Job& job, int x0, int y)
        {
            if (job.srcPixel == 4 && x0 >= 0 && x0 + 3 < job.w)
            {
                const auto* p = job.src + (size_t) y * (size_t) job.srcLine + (size_t) x0 * 4;
                const __m128i v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
                const __m128i alpha = _mm_set1_epi32 ((int) 0xff000000u);
                if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_and_si128 (v, alpha), alpha)) == 0xffff)
                    return v;   // opaque: nothing to unpremultiply
            }
            const int w1 = job.w - 1;
            const auto at = [&] (int x) { return (int) readPixel (job, std::clamp (x, 0, w1), y); };
            return _mm_setr_epi32 (at (x0), at (x0 + 1), at (x0 + 2), at (x0 + 3));
        }

        GM_HOT Px4 unpack (__m128i v)
        {
            // A multiplication rather than a division by 255: several times the
            // throughput, within a unit in the last place of the quotient.
            const __m128i byte = _mm_set1_epi32 (0xff);
            const __m128 scale = _mm_set1_ps (1.0f / 255.0f);
            return { _mm_mul_ps (_mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi32 (v, 16), byte)), scale),
                     _mm_mul_ps (_mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi32 (v, 8), byte)), scale),
                     _mm_mul_ps (_mm_cvtepi32_ps (_mm_and_si128 (v, byte)), scale) };
        }

        template <Sampling sampling>
        GM_HOT Px4 sample4 (const Job& job, int x, int y)
        {
            if constexpr (sampling == Sampling::split)
            {
                // Red from k columns right, blue from k columns left.
                const __m128i centre = load4 (job, x, y);
                const __m128i red = load4 (job, x + job.shift, y);
                const __m128i blue = load4 (job, x - job.shift, y);
                return unpack (_mm_or_si128 (_mm_or_si128 (_mm_and_si128 (red, _mm_set1_epi32 (0x00ff0000)),
                                                           _mm_and_si128 (centre, _mm_set1_epi32 (0x0000ff00))),
                                             _mm_and_si128 (blue, _mm_set1_epi32 (0x000000ff))));
            }
            else if constexpr (sampling == Sampling::soften)
            {
                const int s = job.radius;
                const Px4 c = unpack (load4 (job, x, y));
                const Px4 l = unpack (load4 (job, x - s, y));
                const Px4 r = unpack (load4 (job, x + s, y));
                const Px4 u = unpack (load4 (job, x, std::max (y - s, 0)));
                const Px4 d = unpack (load4 (job, x, std::min (y + s, job.h - 1)));
                const __m128 six = _mm_set1_ps (6.0f);
                const auto mix = [six] (__m128 c0, __m128 l0, __m128 r0, __m128 u0, __m128 d0)
                {
                    const __m128 sum = _mm_add_ps (_mm_add_ps (_mm_add_ps (c0, c0), l0), r0);
                    return _mm_div_ps (_mm_add_ps (_mm_add_ps (sum, u0), d0), six);
                };
                return { mix (c.r, l.r, r.r, u.r, d.r), mix (c.g, l.g, r.g, u.g, d.g), mix (c.b, l.b, r.b, u.b, d.b) };
            }
            else
            {
                return unpack (load4 (job, x, y));
            }
        }

        GM_HOT __m128 lerp (__m128 a, __m128 b, __m128 t)
        {
            return _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), t));
        }

        GM_HOT __m128 clamp01 (__m128 v)
        {
            // max first: a NaN becomes 0
            return _mm_min_ps (_mm_max_ps (v, _mm_setzero_ps()), _mm_set1_ps (1.0f));
        }

        /** Where four colours fall in the LUT's grid. */
        struct Cells
        {
            alignas (16) int base[4];                   // lower grid point
            alignas (16) int dr[4], dg[4], db[4];       // steps to the upper ones (0 at the top)
            __m128 fr, fg, fb;                          // fractions
        };

        /** One pixel's LUT colour as (blue, green, red, 0), interpolated along red,
            then green, then blue. */
        template <int j>
        GM_HOT __m128 lookUpOne (const Quad* lut, const Cells& cells)
        {
            const Quad* p = lut + cells.base[j];
            const int dr = cells.dr[j], dg = cells.dg[j], db = cells.db[j];
            const __m128 fr = _mm_shuffle_ps (cells.fr, cells.fr, _MM_SHUFFLE (j, j, j, j));
            const __m128 fg = _mm_shuffle_ps (cells.fg, cells.fg, _MM_SHUFFLE (j, j, j, j));
            const __m128 fb = _mm_shuffle_ps (cells.fb, cells.fb, _MM_SHUFFLE (j, j, j, j));
            const auto at = [p] (int i) { return _mm_load_ps (p[i].c); };
            const __m128 c00 = lerp (at (0), at (dr), fr);
            const __m128 c10 = lerp (at (dg), at (dg + dr), fr);
            const __m128 c01 = lerp (at (db), at (db + dr), fr);
            const __m128 c11 = lerp (at (db + dg), at (db + dg + dr), fr);
            return lerp (lerp (c00, c10, fg), lerp (c01, c11, fg), fb);
        }

        GM_HOT Px4 lookUp (const Quad* lut, const Px4& c)
        {
            const __m128 top = _mm_set1_ps ((float) (grid - 1));
            const __m128 fr = _mm_mul_ps (clamp01 (c.r), top);
            const __m128 fg = _mm_mul_ps (clamp01 (c.g), top);
            const __m128 fb = _mm_mul_ps (clamp01 (c.b), top);
            const __m128i ir = _mm_cvttps_epi32 (fr), ig = _mm_cvttps_epi32 (fg), ib = _mm_cvttps_epi32 (fb);

            Cells cells;
            cells.fr = _mm_sub_ps (fr, _mm_cvtepi32_ps (ir));
            cells.fg = _mm_sub_ps (fg, _mm_cvtepi32_ps (ig));
            cells.fb = _mm_sub_ps (fb, _mm_cvtepi32_ps (ib));
            const auto times33 = [] (__m128i v) { return _mm_add_epi32 (_mm_slli_epi32 (v, 5), v); };
            _mm_store_si128 (reinterpret_cast<__m128i*> (cells.base),
                             _mm_add_epi32 (times33 (_mm_add_epi32 (times33 (ib), ig)), ir));
            // The upper index is the lower one + 1, or the lower one itself at the top.
            const __m128i last = _mm_set1_epi32 (grid - 1);
            _mm_store_si128 (reinterpret_cast<__m128i*> (cells.dr), _mm_and_si128 (_mm_cmplt_epi32 (ir, last), _mm_set1_epi32 (1)));
            _mm_store_si128 (reinterpret_cast<__m128i*> (cells.dg), _mm_and_si128 (_mm_cmplt_epi32 (ig, last), _mm_set1_epi32 (grid)));
            _mm_store_si128 (reinterpret_cast<__m128i*> (cells.db), _mm_and_si128 (_mm_cmplt_epi32 (ib, last), _mm_set1_epi32 (grid * grid)));

            __m128 q0 = lookUpOne<0> (lut, cells), q1 = lookUpOne<1> (lut, cells);
            __m128 q2 = lookUpOne<2> (lut, cells), q3 = lookUpOne<3> (lut, cells);
            _MM_TRANSPOSE4_PS (q0, q1, q2, q3);
            return { q2, q1, q0 };
        }

        /** Luma: red, green and blue weighted 0.299, 0.587 and 0.114, added in that order. */
        GM_HOT __m128 luma (const Px4& c)
        {
            return _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_set1_ps (0.299f), c.r), _mm_mul_ps (_mm_set1_ps (0.587f), c.g)),
                               _mm_mul_ps (_mm_set1_ps (0.114f), c.b));
        }

        /** A hash of a and b in 0..1: the fractional part of a scaled sine of their weighted sum. */
        inline float noise (float a, float b)
        {
            const float z = std::sin (a * 12.9898f + b * 78.233f) * 43758.547f;
            return z - std::floor (z);
        }

        /** A worker's per-column values and the per-row factors it refills as it goes. */
        struct Rows
        {
            explicit Rows (const Job& job)
                : w (job.w), padded ((size_t) ((job.w + 3) & ~3))
            {
                u.resize (padded);
                du2.resize (padded);
                for (size_t x = 0; x < padded; ++x)
                {
                    u[x] = ((float) x + 0.5f) / (float) w;
                    const float d = u[x] - 0.5f;
                    du2[x] = d * d;
                }
                if (job.vignette != 0)
                    vignette.resize (padded);
                if (job.corners > 0)
                    corners.resize (padded);
                if (job.grain > 0)
                    grain.resize (padded);
                if (job.dust > 0)
                {
                    dustMul.resize (padded);
                    dustAdd.resize (padded);
                }
            }

            void prepare (const Job& job, int y)
            {
                const float v = ((float) y + 0.5f) / (float) job.h;
                const float py = (1.0f - v) * 1080.0f;
                if (! vignette.empty())
                    fillVignette (job.vignette, v);
                if (! corners.empty())
                    fillCorners (job.corners, v);
                if (! grain.empty())
                    fillGrain (job.grain, py);
                if (! dustMul.empty())
                    fillDust (job.dust, py);
                scan = job.scanlines ? 0.93f + 0.07f * std::sin ((1.0f - v) * 540.0f * 1.6f) : 1.0f;
            }

            void fillVignette (float strength, float v)
            {
                const float dv = v - 0.5f;
                const __m128 dv2 = _mm_set1_ps (dv * dv);
                const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
                const __m128 inner = _mm_set1_ps (0.35f), width = _mm_set1_ps (0.9f - 0.35f);
                const __m128 safe = _mm_set1_ps (0.12f);    // below 0.35 squared: no darkening
                const __m128 s = _mm_set1_ps (strength);
                for (size_t x = 0; x < padded; x += 4)
                {
                    const __m128 d2 = _mm_add_ps (_mm_loadu_ps (&du2[x]), dv2);
                    if (_mm_movemask_ps (_mm_cmplt_ps (d2, safe)) == 0xf)
                    {
                        _mm_storeu_ps (&vignette[x], one);
                        continue;
                    }
                    __m128 t = _mm_div_ps (_mm_sub_ps (_mm_sqrt_ps (d2), inner), width);
                    t = _mm_min_ps (_mm_max_ps (t, zero), one);
                    const __m128 smooth = _mm_mul_ps (_mm_mul_ps (t, t), _mm_sub_ps (_mm_set1_ps (3.0f), _mm_add_ps (t, t)));
                    _mm_storeu_ps (&vignette[x], _mm_sub_ps (one, _mm_mul_ps (smooth, s)));
                }
            }

            void fillCorners (float strength, float v)
            {
                const float b = std::max (0.0f, std::abs (2.0f * v - 1.0f) - 0.9f);
                for (size_t x = 0; x < padded; ++x)
                {
                    const float a = std::max (0.0f, std::abs (2.0f * u[x] - 1.0f) - 0.84f);
                    const float e = (a > 0 || b > 0) ? std::clamp (7.0f * std::sqrt (a * a + b * b), 0.0f, 1.0f) : 0.0f;
                    corners[x] = 1.0f - strength * e;
                }
            }

            void fillGrain (float strength, float py)
            {
                const float cellY = std::floor (py);
                if (cellY == grainRow)
                    return;
                grainRow = cellY;
                float lastCell = -1, value = 0;
                for (size_t x = 0; x < padded; ++x)
                {
                    const float cellX = std::floor (u[x] * 1920.0f);
                    if (cellX != lastCell)
                    {
                        lastCell = cellX;
                        value = (noise (cellX, cellY) - 0.5f) * strength;
                    }
                    grain[x] = value;
                }
            }

            void fillDust (float strength, float py)
            {
                const float darkY = std::floor (py / 4.0f) + 59.0f;
                const float brightY = std::floor (py / 4.9f) + 35.0f;
                if (darkY == dustDarkRow && brightY == dustBrightRow)
                    return;
                dustDarkRow = darkY;
                dustBrightRow = brightY;
                float lastDark = -1, lastBright = -1, mul = 1, add = 0;
                for (size_t x = 0; x < padded; ++x)
                {
                    const float px = u[x] * 1920.0f;
                    const float darkX = std::floor (px / 4.0f) + 35.0f;
                    const float brightX = std::floor (px / 4.9f) + 22.0f;
                    if (darkX != lastDark)
                    {
                        lastDark = darkX;
                        mul = noise (darkX, darkY) >= 0.9985f ? 1.0f - 0.8f * strength : 1.0f;
                    }
                    if (brightX != lastBright)
                    {
                        lastBright = brightX;
                        add = noise (brightX, brightY) >= 0.9992f ? 0.6f * strength : 0.0f;
                    }
                    dustMul[x] = mul;
                    dustAdd[x] = add;
                }
            }

            int w;
            size_t padded;
            std::vector<float> u, du2, vignette, corners, grain, dustMul, dustAdd;
            float scan = 1;
            float grainRow = -1, dustDarkRow = -1, dustBrightRow = -1;
        };

        /** The colour steps after the LUT: gain and brightness, saturation and contrast,
            split tone, sepia and fade. */
        struct Colour
        {
            explicit Colour (const Job& job)
                : gr (_mm_set1_ps (job.gain[0])), gg (_mm_set1_ps (job.gain[1])), gb (_mm_set1_ps (job.gain[2])),
                  sat (_mm_set1_ps (job.sat)), con (_mm_set1_ps (job.con)),
                  keep (_mm_set1_ps (1.0f - job.fade)), fade (_mm_set1_ps (job.fade)),
                  split (job.split),
                  sr (_mm_set1_ps (job.shadow[0])), sg (_mm_set1_ps (job.shadow[1])), sb (_mm_set1_ps (job.shadow[2])),
                  hr (_mm_set1_ps (job.highlight[0])), hg (_mm_set1_ps (job.highlight[1])), hb (_mm_set1_ps (job.highlight[2])),
                  sepiaOn (job.sepia > 0), sepia (_mm_set1_ps (job.sepia))
            {
            }

            GM_HOT void apply (Px4& c) const
            {
                const __m128 half = _mm_set1_ps (0.5f), one = _mm_set1_ps (1.0f);
                c.r = _mm_mul_ps (c.r, gr);
                c.g = _mm_mul_ps (c.g, gg);
                c.b = _mm_mul_ps (c.b, gb);

                const __m128 y = luma (c);
                const auto satCon = [&] (__m128 v) { return _mm_add_ps (_mm_mul_ps (_mm_sub_ps (lerp (y, v, sat), half), con), half); };
                c.r = satCon (c.r);
                c.g = satCon (c.g);
                c.b = satCon (c.b);

                if (split)
                {
                    const __m128 t = clamp01 (luma (c));
                    const __m128 s = _mm_sub_ps (one, t);
                    c.r = _mm_add_ps (c.r, _mm_add_ps (_mm_mul_ps (s, sr), _mm_mul_ps (t, hr)));
                    c.g = _mm_add_ps (c.g, _mm_add_ps (_mm_mul_ps (s, sg), _mm_mul_ps (t, hg)));
                    c.b = _mm_add_ps (c.b, _mm_add_ps (_mm_mul_ps (s, sb), _mm_mul_ps (t, hb)));
                }
                if (sepiaOn)
                {
                    const __m128 l = luma (c);
                    c.r = lerp (c.r, _mm_mul_ps (_mm_set1_ps (1.07f), l), sepia);
                    c.g = lerp (c.g, _mm_mul_ps (_mm_set1_ps (0.86f), l), sepia);
                    c.b = lerp (c.b, _mm_mul_ps (_mm_set1_ps (0.62f), l), sepia);
                }
                c.r = _mm_add_ps (_mm_mul_ps (c.r, keep), fade);
                c.g = _mm_add_ps (_mm_mul_ps (c.g, keep), fade);
                c.b = _mm_add_ps (_mm_mul_ps (c.b, keep), fade);
            }

            __m128 gr, gg, gb, sat, con, keep, fade;
            bool split;
            __m128 sr, sg, sb, hr, hg, hb;
            bool sepiaOn;
            __m128 sepia;
        };

        GM_HOT void scale (Px4& c, __m128 f)
        {
            c.r = _mm_mul_ps (c.r, f);
            c.g = _mm_mul_ps (c.g, f);
            c.b = _mm_mul_ps (c.b, f);
        }

        GM_HOT void offset (Px4& c, __m128 f)
        {
            c.r = _mm_add_ps (c.r, f);
            c.g = _mm_add_ps (c.g, f);
            c.b = _mm_add_ps (c.b, f);
        }

        /** Clamped, scaled to 0..255, rounded to nearest (ties to even) and packed as
            opaque ARGB pixels. */
        GM_HOT __m128i pack (const Px4& c)
        {
            const __m128 full = _mm_set1_ps (255.0f);
            const __m128i r = _mm_cvtps_epi32 (_mm_mul_ps (clamp01 (c.r), full));
            const __m128i g = _mm_cvtps_epi32 (_mm_mul_ps (clamp01 (c.g), full));
            const __m128i b = _mm_cvtps_epi32 (_mm_mul_ps (clamp01 (c.b), full));
            return _mm_or_si128 (_mm_or_si128 (_mm_slli_epi32 (r, 16), _mm_slli_epi32 (g, 8)),
                                 _mm_or_si128 (b, _mm_set1_epi32 ((int) 0xff000000u)));
        }

        template <Sampling sampling, bool useLut>
        void gradeRows (const Job& job, int y0, int y1)
        {
            Rows rows (job);
            const Colour colour (job);
            const __m128 amount = _mm_set1_ps (job.amount);

            for (int y = y0; y < y1; ++y)
            {
                rows.prepare (job, y);
                const __m128 scan = _mm_set1_ps (rows.scan);
                auto* out = reinterpret_cast<juce::uint32*> (job.dst + (size_t) y * (size_t) job.dstLine);

                for (int x = 0; x < job.w; x += 4)
                {
                    Px4 c = sample4<sampling> (job, x, y);

                    if constexpr (useLut)
                    {
                        const Px4 l = lookUp (job.lut, c);
                        c = { lerp (c.r, l.r, amount), lerp (c.g, l.g, amount), lerp (c.b, l.b, amount) };
                    }

                    colour.apply (c);

                    if (job.scanlines)
                        scale (c, scan);
                    if (! rows.dustMul.empty())
                    {
                        scale (c, _mm_loadu_ps (&rows.dustMul[(size_t) x]));
                        offset (c, _mm_loadu_ps (&rows.dustAdd[(size_t) x]));
                    }
                    if (! rows.vignette.empty())
                        scale (c, _mm_loadu_ps (&rows.vignette[(size_t) x]));
                    if (! rows.corners.empty())
                        scale (c, _mm_loadu_ps (&rows.corners[(size_t) x]));
                    if (! rows.grain.empty())
                        offset (c, _mm_loadu_ps (&rows.grain[(size_t) x]));

                    const __m128i pixels = pack (c);
                    if (x + 4 <= job.w)
                    {
                        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + x), pixels);
                    }
                    else
                    {
                        alignas (16) juce::uint32 last[4];
                        _mm_store_si128 (reinterpret_cast<__m128i*> (last), pixels);
                        std::memcpy (out + x, last, (size_t) (job.w - x) * 4);
                    }
                }
            }
        }

        using RowGrader = void (*) (const Job&, int, int);

        /** Asks for a new big picture's memory in huge pages before it is first
            written: a fresh 4 KB page costs a fault each, and on a large picture
            those faults take longer than the grading itself. */
        void preferHugePages ([[maybe_unused]] juce::uint8* data, [[maybe_unused]] size_t size)
        {
           #if defined(__linux__) && defined(MADV_HUGEPAGE)
            constexpr size_t huge = (size_t) 2 << 20;
            const auto first = ((uintptr_t) data + huge - 1) & ~(uintptr_t) (huge - 1);
            const auto last = ((uintptr_t) data + size) & ~(uintptr_t) (huge - 1);
            if (size >= 4 * huge && last > first)
                madvise (reinterpret_cast<void*> (first), last - first, MADV_HUGEPAGE);   // only a hint
           #endif
        }

        template <Sampling sampling>
        RowGrader pickGrader (bool useLut)
        {
            return useLut ? &gradeRows<sampling, true> : &gradeRows<sampling, false>;
        }

        #undef GM_HOT
    }

    juce::Image gradeImage (const juce::Image& picture, const Grade& grade, const LutBank& bank)
    {
        if (picture.isNull())
            return {};
        if (changesNothing (grade, bank))
            return picture;

        const GradeMath m (grade, bank);
        const auto& look = m.look;

        // ARGB and RGB pictures are read as they are; anything else as ARGB.
        const juce::Image source = (picture.getFormat() == juce::Image::ARGB || picture.getFormat() == juce::Image::RGB)
                                       ? picture
                                       : picture.convertedToFormat (juce::Image::ARGB);
        const int w = source.getWidth(), h = source.getHeight();
        juce::Image result (juce::Image::ARGB, w, h, false);

        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

        preferHugePages (out.data, (size_t) out.lineStride * (size_t) h);

        Job job;
        job.src = in.data;
        job.srcLine = in.lineStride;
        job.srcPixel = in.pixelStride;
        job.dst = out.data;
        job.dstLine = out.lineStride;
        job.w = w;
        job.h = h;
        job.radius = softenRadius (look.soften, h);
        job.shift = splitShift (w);
        for (int i = 0; i < 3; ++i)
        {
            job.gain[i] = look.gain[(size_t) i] * look.bri;
            job.shadow[i] = look.shadow[(size_t) i];
            job.highlight[i] = look.highlight[(size_t) i];
        }
        job.sat = look.sat;
        job.con = look.con;
        job.fade = look.fade;
        job.split = look.split > 0.5f;
        job.sepia = look.sepia;
        job.scanlines = look.vhs > 0.5f;
        job.dust = look.dust;
        job.vignette = look.vignette;
        job.corners = look.corners;
        job.grain = look.grain;

        // The LUT as one aligned quad per grid point, so that a point is one load.
        std::unique_ptr<Quad[]> quads;
        if (m.useLut)
        {
            constexpr int points = grid * grid * grid;
            quads.reset (new Quad[points]);
            const float* lut = bank.lut (grade.lut);
            for (int i = 0; i < points; ++i)
                quads[(size_t) i] = { { lut[i * 3 + 2], lut[i * 3 + 1], lut[i * 3], 0.0f } };
            job.lut = quads.get();
            job.amount = grade.lutAmount;
        }

        RowGrader grader;
        if (look.vhs > 0.5f)
            grader = pickGrader<Sampling::split> (m.useLut);
        else if (job.radius >= 1)
            grader = pickGrader<Sampling::soften> (m.useLut);
        else
            grader = pickGrader<Sampling::plain> (m.useLut);

        // Row bands on the program's helper threads and this one; a small
        // picture gets fewer bands, as handing out a band costs more than it saves.
        const int n = gradeBandCount ((int) std::thread::hardware_concurrency(), (long long) w * h);
        const auto bandStart = [h, n] (int i) { return (int) ((long long) i * h / n); };
        GradeWorkers::shared().run (n, [&] (int i)
        {
            const int y0 = bandStart (i), y1 = bandStart (i + 1);
            if (y0 < y1)
                grader (job, y0, y1);
        });

        return result;
    }
}
