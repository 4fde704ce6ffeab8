#pragma once

#include <immintrin.h>

#include <cstdint>

// The vector instructions the grader's row loop is written in: four lanes of
// SSE2 (any x86-64) or eight of AVX2. Both give every lane the very same
// operations in the same order, so both grade a pixel to the same bytes.
// Arithmetic uses the compilers' vector operators (+ - * /); min and max are
// the instructions themselves, which return the second operand for a NaN.
//
// The LUT is read as pairs: entry (r, g, b) holds the grid points (r, g, b)
// and (r, g + 1, b) as (blue, green, red, 0) twice, so that one pixel's eight
// grid points are four pair loads; red and blue are padded by one repeated
// plane, so that the upper neighbour of the last point is always there.

namespace GM
{
    /** One LUT entry: the grid point and its green neighbour. */
    struct alignas (32) LutPair
    {
        float c[8];
    };

    /** Entries of a pair table, red fastest: 34 x 33 x 34. */
    constexpr int lutPairRed = 34, lutPairGreen = 33, lutPairBlue = 34;
    constexpr int lutPairCount = lutPairRed * lutPairGreen * lutPairBlue;
    constexpr int lutPairBlueStep = lutPairRed * lutPairGreen;

    #define GM_SSE2 static inline __attribute__ ((always_inline))
    #define GM_AVX2 static inline __attribute__ ((always_inline, target ("avx2")))

    struct Sse2Lanes
    {
        using F = __m128;
        using I = __m128i;
        static constexpr int n = 4;

        GM_SSE2 F set (float v) { return _mm_set1_ps (v); }
        GM_SSE2 I seti (int v) { return _mm_set1_epi32 (v); }
        GM_SSE2 F min (F a, F b) { return _mm_min_ps (a, b); }
        GM_SSE2 F max (F a, F b) { return _mm_max_ps (a, b); }
        GM_SSE2 F load (const float* p) { return _mm_loadu_ps (p); }
        GM_SSE2 I loadi (const void* p) { return _mm_loadu_si128 (static_cast<const __m128i*> (p)); }
        GM_SSE2 void storei (void* p, I v) { _mm_storeu_si128 (static_cast<__m128i*> (p), v); }
        GM_SSE2 void storef (float* p, F v) { _mm_storeu_ps (p, v); }
        GM_SSE2 void storeInts (int* p, I v) { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), v); }
        GM_SSE2 I andi (I a, I b) { return _mm_and_si128 (a, b); }
        GM_SSE2 I ori (I a, I b) { return _mm_or_si128 (a, b); }
        GM_SSE2 I addi (I a, I b) { return _mm_add_epi32 (a, b); }
        template <int k> GM_SSE2 I shiftLeft (I v) { return _mm_slli_epi32 (v, k); }
        template <int k> GM_SSE2 I shiftRight (I v) { return _mm_srli_epi32 (v, k); }
        GM_SSE2 F toFloat (I v) { return _mm_cvtepi32_ps (v); }
        GM_SSE2 I truncate (F v) { return _mm_cvttps_epi32 (v); }
        GM_SSE2 I round (F v) { return _mm_cvtps_epi32 (v); }     // to nearest, ties to even

        /** n (blue, green, red) pixels as opaque packed ones. Reads 3n + 1 bytes. */
        GM_SSE2 I loadRgb (const unsigned char* p)
        {
            alignas (16) std::uint32_t pixels[4];
            for (int j = 0; j < 4; ++j)
            {
                std::uint32_t v;
                __builtin_memcpy (&v, p + 3 * j, 4);
                pixels[j] = v | 0xff000000u;
            }
            return _mm_load_si128 (reinterpret_cast<const __m128i*> (pixels));
        }

        /** True when every lane has all the bits of mask set. */
        GM_SSE2 bool allSet (I v, I mask)
        {
            return _mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_and_si128 (v, mask), mask)) == 0xffff;
        }

        GM_SSE2 __m128 lerp4 (__m128 a, __m128 b, __m128 t) { return a + (b - a) * t; }

        /** Each lane's LUT colour, interpolated along red, then green, then blue. */
        GM_SSE2 void lookUp (const LutPair* pairs, I entry, F fr, F fg, F fb, F& r, F& g, F& b)
        {
            alignas (16) int at[4];
            alignas (16) float tr[4], tg[4], tb[4];
            storeInts (at, entry);
            _mm_store_ps (tr, fr);
            _mm_store_ps (tg, fg);
            _mm_store_ps (tb, fb);
            __m128 q[4];
            for (int j = 0; j < 4; ++j)
            {
                const float* p = pairs[at[j]].c;
                const float* u = pairs[at[j] + lutPairBlueStep].c;
                const __m128 t = _mm_set1_ps (tr[j]), s = _mm_set1_ps (tg[j]);
                const __m128 c00 = lerp4 (_mm_load_ps (p), _mm_load_ps (p + 8), t);
                const __m128 c10 = lerp4 (_mm_load_ps (p + 4), _mm_load_ps (p + 12), t);
                const __m128 c01 = lerp4 (_mm_load_ps (u), _mm_load_ps (u + 8), t);
                const __m128 c11 = lerp4 (_mm_load_ps (u + 4), _mm_load_ps (u + 12), t);
                q[j] = lerp4 (lerp4 (c00, c10, s), lerp4 (c01, c11, s), _mm_set1_ps (tb[j]));
            }
            _MM_TRANSPOSE4_PS (q[0], q[1], q[2], q[3]);
            b = q[0];
            g = q[1];
            r = q[2];
        }
    };

    struct Avx2Lanes
    {
        using F = __m256;
        using I = __m256i;
        static constexpr int n = 8;

        GM_AVX2 F set (float v) { return _mm256_set1_ps (v); }
        GM_AVX2 I seti (int v) { return _mm256_set1_epi32 (v); }
        GM_AVX2 F min (F a, F b) { return _mm256_min_ps (a, b); }
        GM_AVX2 F max (F a, F b) { return _mm256_max_ps (a, b); }
        GM_AVX2 F load (const float* p) { return _mm256_loadu_ps (p); }
        GM_AVX2 I loadi (const void* p) { return _mm256_loadu_si256 (static_cast<const __m256i*> (p)); }
        GM_AVX2 void storei (void* p, I v) { _mm256_storeu_si256 (static_cast<__m256i*> (p), v); }
        GM_AVX2 void storef (float* p, F v) { _mm256_storeu_ps (p, v); }
        GM_AVX2 void storeInts (int* p, I v) { _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), v); }
        GM_AVX2 I andi (I a, I b) { return _mm256_and_si256 (a, b); }
        GM_AVX2 I ori (I a, I b) { return _mm256_or_si256 (a, b); }
        GM_AVX2 I addi (I a, I b) { return _mm256_add_epi32 (a, b); }
        template <int k> GM_AVX2 I shiftLeft (I v) { return _mm256_slli_epi32 (v, k); }
        template <int k> GM_AVX2 I shiftRight (I v) { return _mm256_srli_epi32 (v, k); }
        GM_AVX2 F toFloat (I v) { return _mm256_cvtepi32_ps (v); }
        GM_AVX2 I truncate (F v) { return _mm256_cvttps_epi32 (v); }
        GM_AVX2 I round (F v) { return _mm256_cvtps_epi32 (v); }

        /** As Sse2Lanes::loadRgb: pixels 0-3 and 4-7 each spread over one
            half by a byte shuffle. */
        GM_AVX2 I loadRgb (const unsigned char* p)
        {
            const __m128i first = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));       // bytes 0-15
            const __m128i rest = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p + 16));    // bytes 16-23
            const __m256i bytes = _mm256_set_m128i (_mm_alignr_epi8 (rest, first, 12), first);   // 12-23 | 0-11
            const __m256i spread = _mm256_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                                     0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
            return _mm256_or_si256 (_mm256_shuffle_epi8 (bytes, spread), _mm256_set1_epi32 ((int) 0xff000000u));
        }

        GM_AVX2 bool allSet (I v, I mask)
        {
            return _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (_mm256_and_si256 (v, mask), mask)) == -1;
        }

        GM_AVX2 __m256 lerp8 (__m256 a, __m256 b, __m256 t) { return a + (b - a) * t; }

        /** As Sse2Lanes::lookUp. A pair load holds two grid points, so red is
            interpolated for both greens at once, and green for both blues; blue
            is interpolated for lanes j and j + 4 at once. */
        GM_AVX2 void lookUp (const LutPair* pairs, I entry, F fr, F fg, F fb, F& r, F& g, F& b)
        {
            alignas (32) int at[8];
            alignas (32) float tr[8], tg[8];
            storeInts (at, entry);
            _mm256_store_ps (tr, fr);
            _mm256_store_ps (tg, fg);
            __m256 e[8];    // lane j: (the colour at the lower blue, at the upper blue)
            for (int j = 0; j < 8; ++j)
            {
                const LutPair* p = pairs + at[j];
                const LutPair* u = p + lutPairBlueStep;
                const __m256 t = _mm256_broadcast_ss (tr + j);
                const __m256 lowerBlue = lerp8 (_mm256_load_ps (p[0].c), _mm256_load_ps (p[1].c), t);   // c00, c10
                const __m256 upperBlue = lerp8 (_mm256_load_ps (u[0].c), _mm256_load_ps (u[1].c), t);   // c01, c11
                const __m256 lowerGreen = _mm256_permute2f128_ps (lowerBlue, upperBlue, 0x20);          // c00, c01
                const __m256 upperGreen = _mm256_permute2f128_ps (lowerBlue, upperBlue, 0x31);          // c10, c11
                e[j] = lerp8 (lowerGreen, upperGreen, _mm256_broadcast_ss (tg + j));
            }
            // Lanes j and j + 4 share a register (q); transposing within each
            // half gives blue, green and red for all eight.
            __m256 q[4];
            for (int j = 0; j < 4; ++j)
            {
                const __m256 lower = _mm256_permute2f128_ps (e[j], e[j + 4], 0x20);
                const __m256 upper = _mm256_permute2f128_ps (e[j], e[j + 4], 0x31);
                const __m256 t = _mm256_permutevar8x32_ps (fb, _mm256_setr_epi32 (j, j, j, j, j + 4, j + 4, j + 4, j + 4));
                q[j] = lerp8 (lower, upper, t);
            }
            const __m256 t0 = _mm256_unpacklo_ps (q[0], q[1]), t1 = _mm256_unpacklo_ps (q[2], q[3]);
            const __m256 t2 = _mm256_unpackhi_ps (q[0], q[1]), t3 = _mm256_unpackhi_ps (q[2], q[3]);
            b = _mm256_shuffle_ps (t0, t1, _MM_SHUFFLE (1, 0, 1, 0));
            g = _mm256_shuffle_ps (t0, t1, _MM_SHUFFLE (3, 2, 3, 2));
            r = _mm256_shuffle_ps (t2, t3, _MM_SHUFFLE (1, 0, 1, 0));
        }
    };

    #undef GM_SSE2
    #undef GM_AVX2
}
