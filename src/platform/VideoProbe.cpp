#include "platform/Platform.h"

// A video's length and first frame. Not probed yet: no video opens.

namespace GM::Platform
{
    VideoInfo openVideo (const juce::File&) { return {}; }
}
