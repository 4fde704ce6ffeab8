#include "ui/widgets/YSlider.h"

#include "show/Palette.h"
#include "show/Fonts.h"

#include <cmath>

namespace GM
{
    namespace
    {
        constexpr float trackStart = 140.0f;
        constexpr float trackEndGap = 94.0f;   // the track ends this far before the right edge
        constexpr float valueWidth = 80.0f;
    }

    YSlider::YSlider (const juce::String& labelText, const juce::String& suffixText,
                      double lowest, double highest, double defaultVal, bool halves)
        : label (labelText), suffix (suffixText), min (lowest), max (highest),
          value (defaultVal), defaultValue (defaultVal), halfSteps (halves)
    {
    }

    float YSlider::trackWidth (float width)
    {
        return std::max (0.0f, width - trackStart - trackEndGap);
    }

    double YSlider::valueAt (float x, float width) const
    {
        const float track = trackWidth (width);

        // A slider with no track has nowhere to point at: keep the value
        // rather than divide by its zero width.
        if (track <= 0.0f)
            return value;

        const double p = juce::jlimit (0.0, 1.0, double (x - trackStart) / double (track));
        const double v = min + (max - min) * p;
        const double step = halfSteps ? 0.5 : 1.0;
        const double stepped = std::round (v / step) * step;

        // A range whose ends are not on the step (0.1 to 2 in half steps)
        // would otherwise round its left end to 0, below its lowest value.
        return juce::jlimit (std::min (min, max), std::max (min, max), stepped);
    }

    void YSlider::setFromMouse (const juce::MouseEvent& e)
    {
        value = valueAt (e.position.x, (float) getWidth());
        repaint();

        if (onChange)
            onChange (value);
    }

    void YSlider::mouseDown (const juce::MouseEvent& e) { setFromMouse (e); }
    void YSlider::mouseDrag (const juce::MouseEvent& e) { setFromMouse (e); }

    void YSlider::mouseDoubleClick (const juce::MouseEvent&)
    {
        value = defaultValue;
        repaint();

        if (onChange)
            onChange (value);
    }

    juce::String YSlider::valueText() const
    {
        if (format)
            return format (value);

        juce::String text;

        if (halfSteps)
        {
            text = juce::String (value, 1);
        }
        else
        {
            char buffer[64];
            std::snprintf (buffer, sizeof (buffer), "%.6g", value == 0 ? 0.0 : value);
            text = buffer;
        }

        if (min < 0 && value > 0)
            text = "+" + text;

        return text + suffix;
    }

    void YSlider::paint (juce::Graphics& g)
    {
        const float w = (float) getWidth();
        const float h = (float) getHeight();
        const float cy = std::max (0.0f, h) / 2.0f;
        const float track = trackWidth (w);

        g.setColour (juce::Colour (0xd9ffffff));
        g.setFont (f (14, W::ExtraBold, 0.5f));
        g.drawText (label, juce::Rectangle<float> (0, 0, 130, h), juce::Justification::centredLeft, true);

        g.setColour (white);
        g.setFont (f (16, W::ExtraBold, 0));
        g.drawText (valueText(), juce::Rectangle<float> (w - valueWidth, 0, valueWidth, h),
                    juce::Justification::centredRight, true);

        g.setColour (juce::Colour (0x2effffff));
        g.fillRoundedRectangle (trackStart, cy - 3, track, 6, 3);

        // A range of no width has no place along the track: draw at its start.
        // A value outside the range (a slide kept 600 s, on a 30 s slider) is
        // drawn at the track's end, not over the value text.
        const double span = max - min;
        const double z = (min < 0 && span != 0) ? (0 - min) / span : 0.0;
        const double at = span != 0 ? juce::jlimit (0.0, 1.0, (value - min) / span) : 0.0;
        const float from = trackStart + track * (float) std::min (z, at);
        const float to = trackStart + track * (float) std::max (z, at);

        g.setColour (yellow);
        g.fillRoundedRectangle (from, cy - 3, to - from, 6, 3);

        g.setColour (white);
        g.fillEllipse (trackStart + track * (float) at - 12, cy - 12, 24, 24);
    }
}
