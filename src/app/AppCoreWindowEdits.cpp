#include "app/AppCore.h"

// What the control window asks of the show that is no edit of its content:
// hearing its change message, and refreshing the views once they are uncovered.

namespace GM
{
    void AppCore::listenToShow (juce::ChangeListener* listener)
    {
        show.addChangeListener (listener);
    }

    void AppCore::stopListeningToShow (juce::ChangeListener* listener)
    {
        show.removeChangeListener (listener);
    }

    void AppCore::screenPickerClosed()
    {
        show.sendChangeMessage();
    }
}
