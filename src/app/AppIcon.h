#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The program's icon for the desktop's launcher, file manager and task bar:
// the first letter of the name in the interface's heaviest weight, in the
// palette of the top bar, on a rounded black tile with the live dot.

namespace GM
{
    /** One part of the icon: a filled outline in its colour. */
    struct AppIconPart
    {
        juce::Path outline;
        juce::Colour colour;
    };

    /** The tile, the letter and the dot in a square of the given side, back
        to front. */
    std::array<AppIconPart, 3> appIconParts (float side);

    /** The icon drawn into a square image of the given side, transparent
        around the tile. Needs the built-in typefaces (Fonts::load). */
    juce::Image appIconImage (int side);

    /** The same icon as a scalable SVG picture of the given side. */
    juce::String appIconSvg (int side);
}
