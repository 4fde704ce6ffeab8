/*
 * Refits the content at every resize and paints the whole area black, as an opaque component must.
 */
#include "app/ScaledHolder.h"

namespace GM
{
    ScaledHolder::ScaledHolder (juce::Component& shown)
        : content (&shown)
    {
        shown.setVisible (true);
        addChildComponent (shown);
        setOpaque (true);
    }

    void ScaledHolder::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colours::black);
    }

    juce::AffineTransform ScaledHolder::fit (float width, float height)
    {
        // The tighter side decides: 1920 x 1080 gives min (1.143, 1.029), so the design is 1728
        // wide with 96 left free on each side.
        const float s = std::min (width / (float) designWidth, height / (float) designHeight);

        return juce::AffineTransform::scale (s)
            .translated ((width - (float) designWidth * s) / 2, (height - (float) designHeight * s) / 2);
    }

    void ScaledHolder::resized()
    {
        if (content != nullptr)
            content->setTransform (fit ((float) getWidth(), (float) getHeight()));
    }
}
