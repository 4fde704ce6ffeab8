#include "show/Titles.h"
#include "show/Fonts.h"
#include "show/FontFamilies.h"
#include "show/Tables.h"

namespace GM::TL
{
    namespace
    {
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
            return juce::Font (local, weight >= 700 ? "Bold" : "Regular", 14.0f).withPointHeight (size);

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
        {
            // The shadow reaches at most its radius past the glyphs. JUCE draws it
            // through an alpha clip as large as the context's clip, so narrowing
            // the clip to where it can reach gives the same pixels for far less work.
            const auto radius = std::max (1, juce::roundToInt (shadowRadius));
            juce::Graphics::ScopedSaveState saved (g);

            if (g.reduceClipRegion (path.getBounds().getSmallestIntegerContainer().expanded (radius + 2)))
                juce::DropShadow (shadowColour, radius, {}).drawForPath (g, path);
        }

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
