/*
 * Draws a page's title line and, when there is one, its subtitle line.
 */
#include "ui/side/PageHeader.h"

#include "show/Palette.h"
#include "show/Fonts.h"

namespace GM
{
    void pageHeader (juce::Graphics& g, const juce::String& title, const juce::String& subtitle, int width)
    {
        g.setColour (yellow);
        g.setFont (f (15, Bold, 0.8f));
        // Ends at width - 140, where LogoPage and PlaylistPage start their DONE pill.
        g.drawText (title, juce::Rectangle<int> (20, 24, width - 160, 26), juce::Justification::centredLeft, false);

        if (subtitle.isEmpty())
            return;

        g.setColour (juce::Colour (0x99ffffff));
        g.setFont (f (14, SemiBold, 0.3f));
        g.drawText (subtitle, juce::Rectangle<int> (20, 54, width - 40, 22), juce::Justification::centredLeft, true);
    }
}
