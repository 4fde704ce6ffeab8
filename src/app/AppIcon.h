#pragma once

#include <juce_graphics/juce_graphics.h>

// The program's icon for the desktop's launcher, file manager and task bar:
// the first letter of the name in the interface's heaviest weight, in the
// palette of the top bar, on a rounded black tile with the live dot.

namespace GM
{
    /** The parts of the icon in a square of the given side, each a filled
        outline in its colour, back to front. */
    struct AppIconShape
    {
        juce::Path tile, letter, dot;
        juce::Colour tileColour, letterColour, dotColour;
    };

    AppIconShape appIconShape (float side);

    /** The icon drawn into a square image of the given side, transparent
        around the tile. Needs the built-in typefaces (Fonts::load). */
    juce::Image appIconImage (int side);

    /** The same icon as a scalable SVG picture of the given side. */
    juce::String appIconSvg (int side);
}
