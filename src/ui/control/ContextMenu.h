#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace GM
{
    /** One entry of a context menu; an empty text makes a separator. */
    struct MenuItem
    {
        juce::String text;
        std::function<void()> action;
        bool enabled = true;
    };

    /** Shows the entries at the mouse without waiting, drawn by the given look
        (JUCE's default look when none); a chosen entry's action runs later from
        the message loop. Dismissing the menu runs nothing. */
    void popupMenu (const std::vector<MenuItem>& items, juce::LookAndFeel* look = nullptr);

    /** The menu popupMenu shows: entry i (from 0) has the result id i + 1; it
        is drawn by the look when one is given. */
    juce::PopupMenu buildPopupMenu (const std::vector<MenuItem>& items, juce::LookAndFeel* look = nullptr);

    /** Runs the action of the entry a menu result names; 0 and ids out of range do nothing. */
    void runMenuResult (const std::vector<MenuItem>& items, int result);
}
