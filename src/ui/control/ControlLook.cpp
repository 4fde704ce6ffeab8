/*
 * Sets the popup menu colours on the look object itself, so they reach just the components and
 * menus given this look, and supplies the font JUCE asks for when it draws menu entries.
 */
#include "ui/control/ControlLook.h"

#include "show/Palette.h"
#include "show/Fonts.h"

namespace GM
{
    ControlLook::ControlLook()
    {
        setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff161618));
        setColour (juce::PopupMenu::textColourId, white);
        setColour (juce::PopupMenu::headerTextColourId, yellow);
        setColour (juce::PopupMenu::highlightedBackgroundColourId, yellow);
        setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000));
    }

    juce::Font ControlLook::getPopupMenuFont()
    {
        return f (15, SemiBold, 0.3f);
    }
}
