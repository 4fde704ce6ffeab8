/*
 * Paints a header, places the DONE button and, when the panel reports that no layer exists, writes
 * a notice in the free space.
 */
#include "ui/side/GalleryPage.h"

#include "show/Palette.h"
#include "show/Fonts.h"
#include "ui/side/PageHeader.h"

namespace GM
{
    const juce::String GalleryPage::notice { "The 201 templates are not available on this computer." };

    GalleryPage::GalleryPage()
    {
        donePill.on = true;
        donePill.textHeight = 15;
        donePill.weight = Bold;
        donePill.onClick = [this]
        {
            // The callback is looked up at the click, so it may be set after construction or left
            // empty.
            if (onDone)
                onDone();
        };
        addAndMakeVisible (donePill);
    }

    GalleryPage::~GalleryPage() = default;

    void GalleryPage::paint (juce::Graphics& g)
    {
        g.fillAll (panel);
        pageHeader (g, "201 TEMPLATES", "TAP ONE FOR THIS TITLE - SCROLL FOR MORE", getWidth());

        // setNoLayer() only stores the flag, so a change shows at the next paint.
        if (layerMissing)
        {
            g.setColour (juce::Colour (0x99ffffff));
            g.setFont (f (16, SemiBold, 0));
            g.drawFittedText (notice, juce::Rectangle<int> (20, 104, getWidth() - 40, 60),
                              juce::Justification::topLeft, 2, 1.0f);
        }
    }

    void GalleryPage::resized()
    {
        // Keeps 20 px free at the right: at width 480 the button spans 340 to 460.
        donePill.setBounds (getWidth() - 140, 18, 120, 42);
    }
}
