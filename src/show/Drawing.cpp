/*
 * Places pictures and text in float rectangles and picks an animation's frame by time. frameAt
 * leaves the choice to frameIndexAt; drawPicture and textBlock both go through roundedArea, so a
 * picture's clip and a text's box cover the same whole pixels for the same area.
 */
#include "show/Drawing.h"
#include "show/DrawnText.h"

#include <cmath>

namespace GM
{
    juce::Rectangle<int> roundedArea (juce::Rectangle<float> area)
    {
        return { juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                 juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()) };
    }

    size_t frameIndexAt (const Anim& anim, double t)
    {
        // The two lists may differ in length; the shorter one bounds the search, so the index
        // found is valid in both.
        const auto count = std::min (anim.frames.size(), anim.ends.size());

        if (anim.frames.size() < 2 || ! (anim.total > 0) || count == 0)
            return 0;

        // With ends 0.1 and 0.3 and a total of 0.3, t = 0.75 wraps to 0.15 and gives index 1.
        const auto u = std::fmod (t, anim.total);

        for (size_t i = 0; i < count; ++i)
            if (anim.ends[i] > u)
                return i;

        return count - 1;
    }

    juce::Image frameAt (const Anim& anim, double t)
    {
        // frameIndexAt answers 0 even without frames, so the empty case has to stop here.
        if (anim.frames.empty())
            return {};

        return anim.frames[frameIndexAt (anim, t)];
    }

    void drawPicture (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, bool fill)
    {
        if (! image.isValid() || ! (area.getWidth() > 0) || ! (area.getHeight() > 0))
            return;

        const auto iw = (float) image.getWidth();
        const auto ih = (float) image.getHeight();
        const auto sx = area.getWidth() / iw;
        const auto sy = area.getHeight() / ih;
        // A 400 x 200 picture in a 200 x 200 area has ratios 0.5 and 1: filling takes 1 and crops
        // the sides, fitting takes 0.5 and leaves bands.
        const auto scale = fill ? std::max (sx, sy) : std::min (sx, sy);

        juce::Graphics::ScopedSaveState saved (g);

        if (! g.reduceClipRegion (roundedArea (area)))
            return;

        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (image,
                                juce::AffineTransform::scale (scale)
                                    .translated (area.getCentreX() - iw * scale / 2,
                                                 area.getCentreY() - ih * scale / 2));
    }

    void textBlock (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Colour colour,
                    juce::Rectangle<float> area, juce::Justification justification, int maxLines)
    {
        if (text.isEmpty())
            return;

        g.setColour (colour);
        g.setFont (font);
        g.drawFittedText (drawnText (text, maxLines), roundedArea (area), justification, maxLines, 0.85f);
    }
}
