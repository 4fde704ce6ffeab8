#include "show/Transitions.h"

#include <cmath>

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
            place (g, from, area, 1);
            place (g, to, area, e);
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
