#pragma once

#include <juce_core/juce_core.h>

// The program's name and version: the top bar shows them, and every saved show
// file records the version that wrote it.

namespace GM
{
    inline const juce::String appName { "GLIMMERLY" };
    inline const juce::String appBrand { "by ZOLT" };
    inline const juce::String version { "1.0.12" };
}
