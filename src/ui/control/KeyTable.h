#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The control window's key table: which command a key press asks for. Ctrl
// stands where other systems put Command; letters match in either case. The
// window runs the command; what it does there depends on the show.

namespace GM
{
    enum class KeyCommand
    {
        none,
        // With Ctrl.
        movePickedUp, movePickedDown, undo, redo, copy, cut, paste, duplicate, pickAll, save, saveAs, open,
        // Without.
        escape, stepUp, stepDown, extendUp, extendDown, back, next, enter, songPlayPause, blackout, playPause, remove
    };

    /** The command the key asks for; none for a key the table does not hold. */
    KeyCommand keyCommand (const juce::KeyPress& key);
}
