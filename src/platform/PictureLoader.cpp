#include "platform/Platform.h"

// Pictures and PDF pages. Not decoded yet: nothing loads.

namespace GM::Platform
{
    std::vector<Loaded> loadPictures (const juce::File&, bool) { return {}; }
}
