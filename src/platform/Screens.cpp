#include "platform/Platform.h"

// The list of screens and the TV window's care. Not read yet: no screens.

namespace GM::Platform
{
    void makeTvWindow (juce::Component&) {}

    std::vector<Screen> listScreens() { return {}; }
}
