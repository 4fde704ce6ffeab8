#pragma once

namespace GM
{
    class ControlWindow;

    /** Connects the side panel's callbacks, its tab widgets and its pages to
        the controller's commands. Called once by the control window's
        constructor. */
    void wireSide (ControlWindow& window);

    /** The HOLD = ORIGINAL pill's state change: the show's flag follows the
        pill being held down, with one change message when the flag changes. */
    void holdChanged (ControlWindow& window);
}
