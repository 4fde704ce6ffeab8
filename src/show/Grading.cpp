#include "show/Grading.h"
#include "show/GradeLanes.h"
#include "show/GradeWorkers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#if defined(__linux__)
 #include <sys/mman.h>
#endif

// Pixels go through the grade eight at a time in AVX2 registers, or four at a
// time in SSE2 ones on a processor without AVX2, channel by channel
// (GradeKernel.h, compiled once for each). The LUT is the exception: each
// pixel reads its eight grid points as whole (blue, green, red) quads, two
// neighbours a load, and interpolates them in one register, then the results
// are transposed back.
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

            const LutPair* lut = nullptr;   // see GradeLanes.h
            float amount = 0;

            float gain[3] {};               // red, green, blue gain x brightness
            float sat = 1, con = 1, fade = 0;
            bool split = false;
            float shadow[3] {}, highlight[3] {};
            float sepia = 0;

            bool scanlines = false;
            float dust = 0, vignette = 0, corners = 0, grain = 0;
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
                : w (job.w), padded ((size_t) ((job.w + 7) & ~7))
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

        #undef GM_HOT

        // The row loop twice: for SSE2, and for AVX2 with its functions marked
        // so that only the AVX2 copy uses AVX2 instructions.
        namespace sse2
        {
            using L = Sse2Lanes;
            #define GM_LANE_FN inline __attribute__ ((always_inline))
            #define GM_ROWS_FN
            #include "show/GradeKernel.h"
            #undef GM_LANE_FN
            #undef GM_ROWS_FN
        }

        namespace avx2
        {
            using L = Avx2Lanes;
            #define GM_LANE_FN inline __attribute__ ((always_inline, target ("avx2")))
            #define GM_ROWS_FN __attribute__ ((target ("avx2")))
            #include "show/GradeKernel.h"
            #undef GM_LANE_FN
            #undef GM_ROWS_FN
        }
    }

    juce::Image gradeImage (const juce::Image& picture, const Grade& grade, const LutBank& bank, GradeVectors vectors)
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

        // The LUT as pairs of aligned quads (GradeLanes.h), so that a pixel's grid
        // points are four loads.
        std::unique_ptr<LutPair[]> pairs;
        if (m.useLut)
        {
            pairs.reset (new LutPair[lutPairCount]);
            const float* lut = bank.lut (grade.lut);
            const auto point = [lut] (int r, int g, int b, float* quad)
            {
                const float* p = lut + ((std::min (b, grid - 1) * grid + std::min (g, grid - 1)) * grid + std::min (r, grid - 1)) * 3;
                quad[0] = p[2];
                quad[1] = p[1];
                quad[2] = p[0];
                quad[3] = 0.0f;
            };
            for (int b = 0; b < lutPairBlue; ++b)
                for (int g = 0; g < lutPairGreen; ++g)
                    for (int r = 0; r < lutPairRed; ++r)
                    {
                        float* entry = pairs[(size_t) ((b * lutPairGreen + g) * lutPairRed + r)].c;
                        point (r, g, b, entry);
                        point (r, g + 1, b, entry + 4);
                    }
            job.lut = pairs.get();
            job.amount = grade.lutAmount;
        }

        const bool wide = vectors == GradeVectors::widest && __builtin_cpu_supports ("avx2");
        RowGrader grader;
        if (look.vhs > 0.5f)
            grader = wide ? avx2::pickGrader<Sampling::split> (m.useLut) : sse2::pickGrader<Sampling::split> (m.useLut);
        else if (job.radius >= 1)
            grader = wide ? avx2::pickGrader<Sampling::soften> (m.useLut) : sse2::pickGrader<Sampling::soften> (m.useLut);
        else
            grader = wide ? avx2::pickGrader<Sampling::plain> (m.useLut) : sse2::pickGrader<Sampling::plain> (m.useLut);

        // Row bands on the program's helper threads and this one; a small
        // picture gets fewer threads, as handing out a band costs more than it
        // saves. Each thread's share is cut into a few bands that the threads
        // claim as they come free, so that one thread held up by another
        // program does not hold up the whole picture.
        const int threads = gradeBandCount ((int) std::thread::hardware_concurrency(), (long long) w * h);
        const int n = threads > 1 ? threads * 4 : 1;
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
