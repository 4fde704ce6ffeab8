/*
 * Small drawing and text helpers for the cards of the running order.
 */
#include "ui/control/ListCards.h"

#include "show/Fonts.h"

namespace GM::ListCards
{
    void drawThumb (juce::Graphics& g, const juce::Image& thumb, juce::Rectangle<float> area)
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // drawImage uses the opacity of the context, so a translucent colour set earlier would
        // otherwise fade the picture.
        g.setOpacity (1.0f);
        g.drawImage (thumb, area);
    }

    juce::Font badgeFont() { return f (11.5f, ExtraBold, 0.6f); }

    float widthOf (const juce::Font& font, const juce::String& text)
    {
        return font.getStringWidthFloat (text);
    }

    juce::String chapterWord (const Show& show)
    {
        return show.scenes ? "SCENE" : "CHAPTER";
    }
}
