#include "platform/PixelRows.h"

#include <algorithm>
#include <cmath>

namespace GM::Platform::Pixels
{
    bool sourceSizeIsSane (std::int64_t w, std::int64_t h)
    {
        return w > 0 && h > 0 && w <= maxSourceSide && h <= maxSourceSide && w * h <= maxSourcePixels;
    }

    juce::Point<int> fitWithin (std::int64_t w, std::int64_t h, std::int64_t maxPixels)
    {
        if (w <= 0 || h <= 0)
            return {};
        if (w * h <= maxPixels)
            return { (int) w, (int) h };
        const double s = std::sqrt ((double) maxPixels / ((double) w * (double) h));
        auto tw = std::max<std::int64_t> (1, (std::int64_t) std::floor ((double) w * s));
        auto th = std::max<std::int64_t> (1, (std::int64_t) std::floor ((double) h * s));
        while (tw * th > maxPixels && (tw > 1 || th > 1))   // rounding of very long thin shapes
        {
            if (tw >= th) --tw; else --th;
        }
        return { (int) std::min (tw, w), (int) std::min (th, h) };
    }

    juce::Image blank (bool alpha, int w, int h)
    {
        if (w <= 0 || h <= 0)
            return {};
        return juce::Image (alpha ? juce::Image::ARGB : juce::Image::RGB, w, h, true, juce::SoftwareImageType());
    }

    RowShrinker::RowShrinker (juce::Image& target, int sourceWidth_, int sourceHeight_)
        : image (target),
          data (image, juce::Image::BitmapData::writeOnly),
          sourceWidth (sourceWidth_), sourceHeight (sourceHeight_),
          same (target.getWidth() == sourceWidth_ && target.getHeight() == sourceHeight_),
          alpha (target.getFormat() == juce::Image::ARGB)
    {
        jassert (target.getWidth() <= sourceWidth && target.getHeight() <= sourceHeight);
        if (! same)
        {
            columnOf.resize ((size_t) sourceWidth);
            for (int x = 0; x < sourceWidth; ++x)
                columnOf[(size_t) x] = (int) ((std::int64_t) x * image.getWidth() / sourceWidth);
            sums.assign ((size_t) image.getWidth() * 4, 0);
            counts.assign ((size_t) image.getWidth(), 0);
        }
    }

    inline void RowShrinker::put (int x, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
    {
        auto* p = line + (std::ptrdiff_t) x * data.pixelStride;
        if (alpha)
            reinterpret_cast<juce::PixelARGB*> (p)->setARGB ((juce::uint8) a, (juce::uint8) r, (juce::uint8) g, (juce::uint8) b);
        else
            reinterpret_cast<juce::PixelRGB*> (p)->setARGB (255, (juce::uint8) (r + 255 - a),
                                                            (juce::uint8) (g + 255 - a), (juce::uint8) (b + 255 - a));
    }

    void RowShrinker::add (const std::uint8_t* rgba, bool premultiplied)
    {
        if (nextRow >= sourceHeight)
            return;

        if (same)
        {
            bandRow = nextRow++;
            line = data.getLinePointer (bandRow);
            for (int x = 0; x < sourceWidth; ++x, rgba += 4)
            {
                const std::uint32_t a = rgba[3];
                if (premultiplied)
                    put (x, a, std::min<std::uint32_t> (rgba[0], a), std::min<std::uint32_t> (rgba[1], a),
                         std::min<std::uint32_t> (rgba[2], a));
                else
                    put (x, a, (rgba[0] * a + 127) / 255, (rgba[1] * a + 127) / 255, (rgba[2] * a + 127) / 255);
            }
            return;
        }

        const int row = (int) ((std::int64_t) nextRow * image.getHeight() / sourceHeight);
        if (row != bandRow)
        {
            flush();
            bandRow = row;
        }
        for (int x = 0; x < sourceWidth; ++x, rgba += 4)
        {
            const auto t = (size_t) columnOf[(size_t) x];
            const std::uint64_t a = rgba[3], scale = premultiplied ? 255 : a;
            sums[t * 4 + 0] += std::min<std::uint64_t> (rgba[0] * scale, a * 255);
            sums[t * 4 + 1] += std::min<std::uint64_t> (rgba[1] * scale, a * 255);
            sums[t * 4 + 2] += std::min<std::uint64_t> (rgba[2] * scale, a * 255);
            sums[t * 4 + 3] += a;
            ++counts[t];
        }
        if (++nextRow == sourceHeight)
            flush();
    }

    void RowShrinker::flush()
    {
        if (bandRow < 0 || same)
            return;
        line = data.getLinePointer (bandRow);
        const int width = image.getWidth();
        for (int x = 0; x < width; ++x)
        {
            auto* s = &sums[(size_t) x * 4];
            const auto n = std::max<std::uint32_t> (1, counts[(size_t) x]);
            const double perValue = 1.0 / (255.0 * n), perAlpha = 1.0 / n;
            put (x, (std::uint32_t) ((double) s[3] * perAlpha + 0.5),
                 (std::uint32_t) ((double) s[0] * perValue + 0.5),
                 (std::uint32_t) ((double) s[1] * perValue + 0.5),
                 (std::uint32_t) ((double) s[2] * perValue + 0.5));
        }
        std::fill (sums.begin(), sums.end(), 0);
        std::fill (counts.begin(), counts.end(), 0);
    }

    juce::Image fromRgba (const std::uint8_t* rgba, int w, int h, std::ptrdiff_t stride,
                          int targetW, int targetH, bool alpha)
    {
        auto image = blank (alpha, std::min (targetW, w), std::min (targetH, h));
        if (! image.isValid())
            return {};
        RowShrinker rows (image, w, h);
        for (int y = 0; y < h; ++y)
            rows.add (rgba + stride * y);
        return image;
    }

    juce::Image overWhite (const juce::Image& image)
    {
        if (image.getFormat() != juce::Image::ARGB)
            return image;
        auto out = blank (false, image.getWidth(), image.getHeight());
        const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dst (out, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = *reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (x, y));
                const auto under = (juce::uint8) (255 - p.getAlpha());
                reinterpret_cast<juce::PixelRGB*> (dst.getPixelPointer (x, y))
                    ->setARGB (255, (juce::uint8) (p.getRed() + under), (juce::uint8) (p.getGreen() + under),
                               (juce::uint8) (p.getBlue() + under));
            }
        return out;
    }

    juce::Image orient (const juce::Image& image, int orientation)
    {
        if (orientation < 2 || orientation > 8 || ! image.isValid())
            return image;

        const int w = image.getWidth(), h = image.getHeight();
        const bool swap = orientation >= 5;
        juce::Image out (image.getFormat(), swap ? h : w, swap ? w : h, false, juce::SoftwareImageType());
        const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dst (out, juce::Image::BitmapData::writeOnly);
        const int bytes = src.pixelStride;

        // For each stored pixel (x, y), where it lands in the upright picture.
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                int ux = x, uy = y;
                switch (orientation)
                {
                    case 2: ux = w - 1 - x; break;                      // mirrored
                    case 3: ux = w - 1 - x; uy = h - 1 - y; break;      // upside down
                    case 4: uy = h - 1 - y; break;                      // mirrored upside down
                    case 5: ux = y; uy = x; break;                      // transposed
                    case 6: ux = h - 1 - y; uy = x; break;              // turned right
                    case 7: ux = h - 1 - y; uy = w - 1 - x; break;      // transversed
                    case 8: ux = y; uy = w - 1 - x; break;              // turned left
                    default: break;
                }
                std::memcpy (dst.getPixelPointer (ux, uy), src.getPixelPointer (x, y), (size_t) bytes);
            }
        }
        return out;
    }
}
