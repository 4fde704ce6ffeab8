#include "show/Transitions.h"
#include "show/FrameScaler.h"
#include "show/GradeWorkers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace GM
{
    juce::uint8 alphaByte (float a)
    {
        if (! (a > 0))
            return 0;
        if (a >= 1)
            return 255;
        return (juce::uint8) juce::roundToInt (255 * a);
    }

    namespace
    {
        /** Draws a picture stretched to the area, scaled by s about the area's
            centre and shifted by dx, at an opacity. */
        void place (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                    float opacity, float s = 1, float dx = 0)
        {
            if (! image.isValid())
                return;

            const auto sx = area.getWidth() / (float) image.getWidth();
            const auto sy = area.getHeight() / (float) image.getHeight();

            g.setOpacity (opacity);
            g.drawImageTransformed (image,
                                    juce::AffineTransform::scale (sx * s, sy * s)
                                        .translated (area.getX() + (1 - s) * area.getWidth() / 2 + dx,
                                                     area.getY() + (1 - s) * area.getHeight() / 2));
        }

       #if defined (__SSE2__)
        /** `from` over black and then `to` at an alpha, in one pass over two
            pictures of one size (ARGB, or RGB read as opaque), with the arithmetic of JUCE's own image fill
            (channels scaled in 1/256 steps), rows y0..y1-1. Four pixels at a
            time. The result is opaque: an RGB `out` holds it whole. */
        void mixRows (const juce::Image::BitmapData& from, const juce::Image::BitmapData& to,
                      const juce::Image::BitmapData& out, juce::uint8 alpha, int y0, int y1)
        {
            const auto threeBytes = out.pixelFormat == juce::Image::RGB;
            std::vector<juce::uint32> row (threeBytes ? (size_t) out.width : 0);

            // A drawn slide is RGB: its rows are read as opaque ARGB.
            const auto fromThree = from.pixelFormat == juce::Image::RGB, toThree = to.pixelFormat == juce::Image::RGB;
            std::vector<juce::uint32> fromRow (fromThree ? (size_t) out.width : 0), toRow (toThree ? (size_t) out.width : 0);
            const auto lineOf = [&] (const juce::Image::BitmapData& bits, bool three, std::vector<juce::uint32>& unpacked, int y)
            {
                if (! three)
                    return reinterpret_cast<const juce::uint32*> (bits.getLinePointer (y));

                unpackOpaqueRow (unpacked.data(), bits.getLinePointer (y), out.width);
                return static_cast<const juce::uint32*> (unpacked.data());
            };
            const auto level = (255 * (alpha + 1)) >> 8;
            const auto scale = _mm_set1_epi16 ((short) (level < 0xfe ? level : 256));
            const auto full = _mm_set1_epi16 (256);
            const auto opaque = _mm_set1_epi32 ((int) 0xff000000u);   // `from` over black is opaque
            const auto zero = _mm_setzero_si128();

            const auto half = [&] (__m128i f, __m128i t)
            {
                t = _mm_srli_epi16 (_mm_mullo_epi16 (t, scale), 8);
                auto ta = _mm_shufflelo_epi16 (t, _MM_SHUFFLE (3, 3, 3, 3));
                ta = _mm_shufflehi_epi16 (ta, _MM_SHUFFLE (3, 3, 3, 3));
                const auto keep = _mm_sub_epi16 (full, ta);
                return _mm_add_epi16 (t, _mm_srli_epi16 (_mm_mullo_epi16 (f, keep), 8));
            };

            for (int y = y0; y < y1; ++y)
            {
                auto* f = lineOf (from, fromThree, fromRow, y);
                auto* t = lineOf (to, toThree, toRow, y);
                auto* o = threeBytes ? row.data() : reinterpret_cast<juce::uint32*> (out.getLinePointer (y));
                int x = 0;

                for (; x + 4 <= out.width; x += 4)
                {
                    const auto fv = _mm_or_si128 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (f + x)), opaque);
                    const auto tv = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (t + x));
                    const auto lo = half (_mm_unpacklo_epi8 (fv, zero), _mm_unpacklo_epi8 (tv, zero));
                    const auto hi = half (_mm_unpackhi_epi8 (fv, zero), _mm_unpackhi_epi8 (tv, zero));
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (o + x), _mm_packus_epi16 (lo, hi));
                }

                for (; x < out.width; ++x)
                {
                    const auto fv = _mm_or_si128 (_mm_cvtsi32_si128 ((int) f[x]), opaque);
                    const auto tv = _mm_cvtsi32_si128 ((int) t[x]);
                    const auto mixed = half (_mm_unpacklo_epi8 (fv, zero), _mm_unpacklo_epi8 (tv, zero));
                    o[x] = (juce::uint32) _mm_cvtsi128_si32 (_mm_packus_epi16 (mixed, mixed));
                }

                if (threeBytes)
                    packOpaqueRow (out.getLinePointer (y), o, out.width);
            }
        }

        /** A dissolve between two ARGB or RGB pictures of one size, mixed in one pass into
            a picture (reused between calls on a thread) that is then drawn once:
            the same pixels as drawing `from` and then `to` over black, for half
            the work. The mix is opaque, so it is kept in RGB, which JUCE draws
            as a plain copy. Bands of rows go to the helper threads. Null when
            the pictures do not allow it. */
        juce::Image mixed (const juce::Image& from, const juce::Image& to, float opacity)
        {
            const auto mixable = [] (const juce::Image& picture) { return picture.isARGB() || picture.isRGB(); };

            if (! from.isValid() || from.getBounds() != to.getBounds() || ! mixable (from) || ! mixable (to))
                return {};

            thread_local juce::Image scratch;

            if (scratch.getBounds() != from.getBounds() || scratch.getReferenceCount() > 1)
                scratch = juce::Image (juce::Image::RGB, from.getWidth(), from.getHeight(), false);

            const juce::Image::BitmapData f (from, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData t (to, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData o (scratch, juce::Image::BitmapData::writeOnly);
            const auto alpha = juce::Colours::black.withAlpha (opacity).getAlpha();
            const auto h = from.getHeight();

            // Bands of at least 64 rows, so that a small picture stays on this thread.
            const int bands = std::clamp (h / 64, 1, GradeWorkers::shared().helpers() + 1);
            GradeWorkers::shared().run (bands, [&] (int i) { mixRows (f, t, o, alpha, h * i / bands, h * (i + 1) / bands); });
            return scratch;
        }
       #else
        juce::Image mixed (const juce::Image&, const juce::Image&, float) { return {}; }
       #endif

        void cover (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float a)
        {
            g.setColour (colour.withAlpha (alphaByte (a)));
            g.fillRect (area);
        }
    }

    void drawTransition (juce::Graphics& g, const juce::Image& from, const juce::Image& to,
                         const juce::String& id, float t, juce::Rectangle<float> area)
    {
        const auto p = t > 0 ? std::min (t, 1.0f) : 0.0f;   // NaN counts as the start
        const auto e = p < 0.5f ? 2 * p * p : 1 - (2 - 2 * p) * (2 - 2 * p) / 2;

        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setColour (juce::Colours::black);
        g.fillRect (area);

        if (id == "cut" || p >= 1)
        {
            place (g, to, area, 1);
        }
        else if (id == "dissolve")
        {
            if (const auto both = mixed (from, to, e); both.isValid())
            {
                place (g, both, area, 1);
            }
            else
            {
                place (g, from, area, 1);
                place (g, to, area, e);
            }
        }
        else if (id == "flash" || id == "black")
        {
            place (g, p < 0.5f ? from : to, area, 1);
            cover (g, area, id == "flash" ? juce::Colours::white : juce::Colours::black,
                   p < 0.5f ? 2 * p : 2 * (1 - p));
        }
        else if (id == "whip")
        {
            // Two faint copies trail each picture along the motion.
            const auto swing = 70 * std::sin (juce::MathConstants<float>::pi * p);

            for (int k = 2; k >= 0; --k)
            {
                const auto opacity = k > 0 ? 0.3f : 1.0f;
                place (g, from, area, opacity, 1, -e * area.getWidth() - (float) k * swing);
                place (g, to, area, opacity, 1, (1 - e) * area.getWidth() + (float) k * swing);
            }
        }
        else
        {
            place (g, to, area, 1, 1.25f - 0.25f * e);
            cover (g, area, juce::Colours::black, 1 - e);
            place (g, from, area, 1 - e, 1 + 0.6f * e);
        }

        g.setOpacity (1.0f);
    }
}
