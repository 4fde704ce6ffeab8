#pragma once

#include "show/Palette.h"

// Program-wide constants: the program's name and version, and the palette.

namespace GM
{
    inline const juce::String appName { "GLIMMERLY" };
    inline const juce::String appBrand { "by ZOLT" };
    inline const juce::String version { "1.0.12" };
}
