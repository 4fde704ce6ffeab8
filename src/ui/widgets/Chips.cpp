/*
 * Lays labelled chips out in wrapped rows, draws them, and turns a mouse release into a selection.
 * Painting and hit testing both ask rects() for the layout at the current width, so what is drawn
 * and what can be hit agree without a stored layout. Ids and labels are matched by index, and the
 * selection is kept as an id, not as a position.
 */
#include "ui/widgets/Chips.h"

#include "show/Palette.h"
#include "show/Fonts.h"

namespace GM
{
    namespace
    {
        constexpr float gap = 8;
    }

    juce::Font Chips::font() const { return f (fontSize, W::ExtraBold, 0.4f); }

    // With fewer ids than labels, the chips past the end share the empty id, so they are all lit
    // while `selected` is empty.
    juce::String Chips::idAt (int index) const { return index < ids.size() ? ids[index] : juce::String(); }

    std::vector<juce::Rectangle<float>> Chips::rects (int width) const
    {
        const auto labelFont = font();
        std::vector<juce::Rectangle<float>> result;
        float x = 0, y = 0;

        for (const auto& text : labels)
        {
            const float w = labelFont.getStringWidthFloat (text) + pad;

            // Without x > 0, a first chip wider than the component would leave an empty row above
            // it.
            if (x > 0 && x + w > (float) width)
            {
                y += (float) chipHeight + gap;
                x = 0;
            }

            result.emplace_back (x, y, w, (float) chipHeight);
            x += w + gap;
        }

        return result;
    }

    void Chips::mouseUp (const juce::MouseEvent& e)
    {
        const auto layout = rects (getWidth());

        for (size_t i = 0; i < layout.size(); ++i)
        {
            if (layout[i].contains (e.position))
            {
                // Set before onChange runs, so a callback that reads `selected` finds the new id.
                selected = idAt ((int) i);
                repaint();

                if (onChange)
                    onChange (selected);

                return;
            }
        }
    }

    void Chips::paint (juce::Graphics& g)
    {
        const auto layout = rects (getWidth());
        g.setFont (font());

        for (size_t i = 0; i < layout.size(); ++i)
        {
            const auto r = layout[i];
            const bool lit = idAt ((int) i) == selected;
            const float radius = r.getHeight() / 2;

            if (lit)
            {
                g.setColour (white);
                g.fillRoundedRectangle (r, radius);
            }
            else
            {
                g.setColour (juce::Colour (0x59ffffff));
                // Moved in by half the 1.5 stroke, which keeps the whole outline inside r.
                g.drawRoundedRectangle (r.getX() + 0.75f, r.getY() + 0.75f,
                                        std::max (0.0f, r.getWidth() - 1.5f),
                                        std::max (0.0f, r.getHeight() - 1.5f), radius, 1.5f);
            }

            g.setColour (lit ? juce::Colour (0xff000000) : white);
            g.drawText (labels[(int) i], r, juce::Justification::centred, false);
        }
    }
}
