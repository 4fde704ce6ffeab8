#include "show/TitleText.h"
#include "show/Fonts.h"
#include "show/FontFamilies.h"
#include "show/Tables.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace GM::TL
{
    namespace
    {
        /** Passes of a three-tap average (rounded, ends averaged over two) down every
            column at once: the same values as running it column by column, but
            each row is one straight loop. */
        void blurColumns (juce::uint8* data, int width, int height, int stride, int passes)
        {
            std::vector<juce::uint8> before ((size_t) width);
            auto* prev = before.data();

            for (int pass = 0; pass < passes; ++pass)
            {
                auto* row = data;
                auto* next = data + stride;

                for (int x = 0; x < width; ++x)
                {
                    prev[x] = row[x];
                    row[x] = (juce::uint8) ((row[x] + next[x] + 1) / 3);
                }

                for (int y = 1; y < height - 1; ++y)
                {
                    row = data + y * stride;
                    next = row + stride;

                    for (int x = 0; x < width; ++x)
                    {
                        const juce::uint8 here = row[x];
                        row[x] = (juce::uint8) ((prev[x] + here + next[x] + 1) / 3);
                        prev[x] = here;
                    }
                }

                row = data + (height - 1) * stride;

                for (int x = 0; x < width; ++x)
                    row[x] = (juce::uint8) ((prev[x] + row[x] + 1) / 3);
            }
        }

        /** JUCE's drop-shadow blur of a one-channel picture: 2 x radius passes
            along the rows, then as many down the columns. */
        void blurMask (const juce::Image::BitmapData& bits, int radius)
        {
            // The rows are blurred as the columns of a turned copy.
            std::vector<juce::uint8> turned ((size_t) (bits.width * bits.height));

            for (int y = 0; y < bits.height; ++y)
                for (int x = 0; x < bits.width; ++x)
                    turned[(size_t) (x * bits.height + y)] = *bits.getPixelPointer (x, y);

            blurColumns (turned.data(), bits.height, bits.width, bits.height, 2 * radius);

            for (int y = 0; y < bits.height; ++y)
                for (int x = 0; x < bits.width; ++x)
                    *bits.getPixelPointer (x, y) = turned[(size_t) (x * bits.height + y)];

            blurColumns (bits.data, bits.width, bits.height, bits.lineStride, 2 * radius);
        }

        /** The last few shadows made. A title's shadow is the same picture in
            every paint of its entry (its path only moves with the context), on
            the TV and on the stage's copy alike, and blurring it is most of what
            drawing a title costs. */
        class ShadowCache
        {
        public:
            juce::Image find (const juce::Path& path, juce::Rectangle<int> area, juce::Colour colour, int radius)
            {
                const std::lock_guard<std::mutex> hold (lock);

                for (auto& entry : entries)
                    if (entry.area == area && entry.colour == colour && entry.radius == radius && entry.path == path)
                    {
                        entry.lastUse = ++uses;
                        return entry.tinted;
                    }

                return {};
            }

            void add (const juce::Path& path, juce::Rectangle<int> area, juce::Colour colour, int radius, juce::Image tinted)
            {
                const std::lock_guard<std::mutex> hold (lock);

                if (entries.size() >= capacity)
                    entries.erase (std::min_element (entries.begin(), entries.end(),
                                                     [] (const auto& a, const auto& b) { return a.lastUse < b.lastUse; }));

                entries.push_back ({ path, area, colour, radius, std::move (tinted), ++uses });
            }

        private:
            struct Entry
            {
                juce::Path path;
                juce::Rectangle<int> area;
                juce::Colour colour;
                int radius;
                juce::Image tinted;
                std::uint64_t lastUse;
            };

            static constexpr size_t capacity = 12;   // two lines of the titles on air, coming and on the stage
            std::mutex lock;
            std::vector<Entry> entries;
            std::uint64_t uses = 0;
        };

        ShadowCache& shadows()
        {
            static ShadowCache cache;
            return cache;
        }

        /** The drop shadow of a path as juce::DropShadow makes it (the path's
            coverage blurred by 2 x radius passes of a three-tap average, in the
            context's own units), drawn as a tinted picture: JUCE fills through an
            alpha-image clip, whose edge table costs far more than the picture. */
        void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
        {
            const auto area = path.getBounds().getSmallestIntegerContainer().expanded (radius + 1)
                                  .getIntersection (g.getClipBounds().expanded (radius + 1));

            if (area.getWidth() <= 2 || area.getHeight() <= 2)
                return;

            g.setColour (juce::Colours::black);    // pictures take the current colour's opacity

            if (auto made = shadows().find (path, area, colour, radius); made.isValid())
            {
                g.drawImageAt (made, area.getX(), area.getY());
                return;
            }

            juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
            {
                juce::Graphics m (mask);
                m.setColour (juce::Colours::white);
                m.fillPath (path, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
            }

            juce::Image tinted (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
            {
                const juce::Image::BitmapData bits (mask, juce::Image::BitmapData::readWrite);
                blurMask (bits, radius);

                const juce::Image::BitmapData out (tinted, juce::Image::BitmapData::writeOnly);
                const auto shade = colour.getPixelARGB();

                for (int y = 0; y < bits.height; ++y)
                {
                    const auto* a = bits.getLinePointer (y);
                    auto* o = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));

                    for (int x = 0; x < bits.width; ++x)
                    {
                        auto pixel = shade;
                        pixel.multiplyAlpha (a[x * bits.pixelStride]);
                        o[x] = pixel;
                    }
                }
            }

            g.drawImageAt (tinted, area.getX(), area.getY());
            shadows().add (path, area, colour, radius, tinted);
        }

        W builtInWeight (int weight)
        {
            if (weight < 500) return Regular;
            if (weight < 600) return Medium;
            if (weight < 700) return SemiBold;
            if (weight < 800) return Bold;
            if (weight < 900) return ExtraBold;
            return Black;
        }
    }

    juce::Font familyFont (const juce::String& family, int weight, float size)
    {
        // A family this computer lacks would draw nothing: such a title takes
        // the built-in typeface instead.
        const auto local = localFamily (family);

        if (family.isNotEmpty() && familyInstalled (local))
            return juce::Font (Fonts::get().familyFace (local, weight >= 700)).withPointHeight (size);

        return f (14.0f, builtInWeight (weight)).withPointHeight (size);
    }

    juce::Font font (const TextLook& look, int weight, float size)
    {
        juce::String family;

        for (const auto& row : titleFonts())    // the last matching row counts
            if (row.id == look.font)
                family = row.family;

        return familyFont (family, weight, size);
    }

    juce::Path textPath (const juce::Font& font, const juce::String& text, float x, float y, bool centred)
    {
        juce::GlyphArrangement line;
        line.addLineOfText (font, text, 0, 0);

        const auto start = centred && line.getNumGlyphs() > 0 ? x - line.getBoundingBox (0, -1, true).getWidth() / 2 : x;
        line.moveRangeOfGlyphs (0, -1, start, y + 0.32f * font.getHeightInPoints());

        juce::Path path;
        line.createPath (path);
        path.setUsingNonZeroWinding (true);
        return path;
    }

    juce::String spaced (const juce::String& text)
    {
        juce::String result;
        const auto hairSpace = juce::String::charToString ((juce::juce_wchar) 0x200a);

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            if (result.isNotEmpty())
                result << hairSpace;

            result << juce::String::charToString (p.getAndAdvance());
        }

        return result;
    }

    void fillText (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x, float y,
                   bool centred, juce::Colour colour, juce::Colour shadowColour, float shadowRadius)
    {
        if (text.isEmpty())
            return;

        const auto path = textPath (font, text, x, y, centred);

        if (shadowRadius > 0 && ! shadowColour.isTransparent())
            drawShadow (g, path, shadowColour, std::max (1, juce::roundToInt (shadowRadius)));

        g.setColour (colour);
        g.fillPath (path);
    }

    float width (const juce::Font& font, const juce::String& text)
    {
        if (text.isEmpty())
            return 0;

        juce::GlyphArrangement line;
        line.addLineOfText (font, text, 0, 0);
        return line.getBoundingBox (0, -1, true).getWidth();
    }
}
