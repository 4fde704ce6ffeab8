/*
 * Holds the stage's hit tests, drag arithmetic and small text and pixel readings as free functions
 * without state. Stage keeps the values from the press and passes them in with the distance
 * dragged, so each result depends on the arguments alone. Positions are in stage units, with the
 * picture's corner at (24, 64), and are stored as fractions of the picture's size a x c.
 */
#include "ui/control/StageEdits.h"

#include <climits>

namespace GM
{
    juce::String stageItemAt (juce::Rectangle<float> logoRect, juce::Rectangle<float> titleRect, juce::Point<float> p)
    {
        if (! logoRect.isEmpty())
        {
            const float x = logoRect.getX() - 4, y = logoRect.getY() - 4;
            const float w = std::max (logoRect.getWidth() + 8, 0.0f), h = std::max (logoRect.getHeight() + 8, 0.0f);

            // Left and top edges count, right and bottom do not: a logo from 100 to 150 is hit
            // from 96 up to, but not at, 154.
            if (p.x >= x && p.x < x + w && p.y >= y && p.y < y + h)
                return "logo";
        }

        if (! titleRect.isEmpty() && titleRect.contains (p))
            return "title";

        return {};
    }

    bool inSizeHandle (juce::Rectangle<float> rect, juce::Point<float> p)
    {
        const float r = rect.getRight(), b = rect.getBottom();
        return p.x >= r - 15 && p.x < r + 15 && p.y >= b - 15 && p.y < b + 15;
    }

    void dragLogo (Logo& logo, const Logo& start, juce::Rectangle<float> startRect, bool sizing,
                   juce::Point<float> d, float a, float c)
    {
        // Both sides are divisors below; a stage too small for a picture leaves the logo
        // unchanged.
        if (a <= 0 || c <= 0)
            return;

        const auto centre = startRect.getCentre();

        if (! sizing)
        {
            logo.pos = "free";
            // With a = 800, a centre at 424 dragged by 80 gives (424 + 80 - 24) / 800 = 0.6.
            logo.x = juce::jlimit (0.0f, 1.0f, (centre.x + d.x - 24) / a);
            logo.y = juce::jlimit (0.0f, 1.0f, (centre.y + d.y - 64) / c);
            return;
        }

        // Only a logo not yet free needs its position written; its centre at the press becomes the
        // position, so sizing does not make it jump.
        if (logo.pos != "free")
        {
            logo.pos = "free";
            logo.x = (centre.x - 24) / a;
            logo.y = (centre.y - 64) / c;
        }

        const float width = startRect.getWidth();
        // Only the horizontal distance counts: a logo 100 wide of size 0.1 dragged by 50 becomes
        // 150 * 0.1 / 100 = 0.15. The divisor is at least 10, so a tiny logo cannot divide by
        // zero.
        logo.size = juce::jlimit (0.02f, 0.6f, (d.x + width) * start.size / std::max (width, 10.0f));
    }

    juce::Point<float> movedTitleOffsets (float startOffX, float startOffY, juce::Point<float> d, float a, float c)
    {
        // With a = 1000, a start of 0.85 moved by 100 gives 0.95, which is held at 0.9. Without a
        // picture side the start offset stays.
        const float x = a > 0 ? startOffX + d.x / a : startOffX;
        const float y = c > 0 ? startOffY + d.y / c : startOffY;
        return { juce::jlimit (-0.9f, 0.9f, x), juce::jlimit (-0.9f, 0.9f, y) };
    }

    float sizedTitle (float startSize, float startWidth, float dx)
    {
        // The factor never falls below 0.2, even when the corner is dragged past the left edge:
        // size 3 and width 200 with dx = -190 give 0.2 * 3 = 0.6.
        return juce::jlimit (0.3f, 3.0f, startSize * std::max ((dx + startWidth) / std::max (startWidth, 10.0f), 0.2f));
    }

    int droppedTemplateId (const juce::String& text)
    {
        static const juce::String prefix ("GLIMMERLY-TEMPLATE:");

        if (! text.startsWith (prefix))
            return 0;

        // Digits only, saturating: a text from outside must not overflow the count.
        long long id = 0;
        // The value before each step is at most INT_MAX, so ten times it fits a long long. Reading
        // stops at the first other character: "12x" gives 12.
        for (auto p = text.getCharPointer() + prefix.length(); p.isDigit(); ++p)
            id = std::min (id * 10 + (*p - '0'), (long long) INT_MAX);

        return (int) id;
    }

    juce::StringArray templateWordKeys (const juce::String& codes)
    {
        juce::StringArray keys;
        keys.addTokens (codes, ",", "");
        keys.removeEmptyStrings();

        // Counted after the empty keys are gone, so "A,,B" uses two of the six places.
        if (keys.size() > 6)
            keys.removeRange (6, keys.size() - 6);

        return keys;
    }

    juce::Rectangle<float> inkBox (const juce::Image& drawn, juce::Rectangle<float> picture)
    {
        if (! drawn.isValid())
            return {};

        const juce::Image::BitmapData bits (drawn, juce::Image::BitmapData::readOnly);
        int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;

        for (int y = 0; y < bits.height; y += 2)
            for (int x = 0; x < bits.width; x += 2)
                if (bits.getPixelColour (x, y).getAlpha() >= 25)
                {
                    minX = std::min (minX, x);
                    maxX = std::max (maxX, x);
                    minY = std::min (minY, y);
                    maxY = std::max (maxY, y);
                }

        if (maxX < 0)
            return {};

        const float sx = picture.getWidth() / (float) bits.width, sy = picture.getHeight() / (float) bits.height;
        // The 2 added to the span covers the last sampled pixel and the skipped one after it; the
        // 12 is the margin of both sides.
        const juce::Rectangle<float> box (picture.getX() + (float) minX * sx - 6, picture.getY() + (float) minY * sy - 6,
                                          std::max (0.0f, (float) (maxX - minX + 2) * sx + 12),
                                          std::max (0.0f, (float) (maxY - minY + 2) * sy + 12));
        return box.getIntersection (picture);
    }
}
