#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's key table: which command a key press asks for, and how the
// menus write those keys. Ctrl stands where other systems put Command; letters
// match in either case. The control window runs the commands (the main window
// Quit); what one does there depends on the show.

namespace GM
{
    enum class KeyCommand
    {
        none,
        // With Ctrl.
        movePickedUp, movePickedDown, undo, redo, copy, cut, paste, duplicate, pickAll, save, saveAs, open, quit,
        // Without.
        escape, stepUp, stepDown, extendUp, extendDown, back, next, enter, songPlayPause, blackout, playPause, remove
    };

    /** The command the key asks for; none for a key the table does not hold. */
    KeyCommand keyCommand (const juce::KeyPress& key);

    /** The command's keys as the menus write them ("CTRL O", "SHIFT CTRL S",
        "SPACE  or  M"); empty for none. */
    juce::String keyText (KeyCommand command);

    /** Two commands whose keys differ only in the key itself, as one text:
        "UP / DOWN", "CTRL UP / DOWN". */
    juce::String keyText (KeyCommand first, KeyCommand second);
}
