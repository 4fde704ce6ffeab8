#pragma once

#include "app/ControlView.h"
#include "app/Controller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace GM
{
    /** The menu bar's menus: "Show", "Edit", "Music" and "Window". Each item
        runs its own action; the key texts, from the key table, only show the keys. */
    namespace MenuBar
    {
        /** The four menu names, in order. */
        juce::StringArray names();

        /** What the menus reach beyond the controller (the Window menu's
            items and the Show menu's Quit); each is looked up when it runs. */
        struct WindowActions
        {
            std::function<void()> showControlWindow;
            std::function<void()> goLive;
            std::function<void()> quit;
        };

        /** The menu of that name (any other name gives the Window menu); empty
            without the controller or the control window. */
        juce::PopupMenu build (const juce::String& name, Controller* controller, ControlView* window,
                               const WindowActions& windowActions);
    }
}
