#include "platform/Platform.h"

// The frames of moving pictures. Not decoded yet: nothing loads.

namespace GM::Platform
{
    Frames loadFrames (const juce::File&) { return {}; }
}
