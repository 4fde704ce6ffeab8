#pragma once

#include <juce_core/juce_core.h>

namespace GM::Platform
{
    /** Writes "GLIMMERLY: <line>" and a newline to the standard error in one
        write, so lines said from several threads never run into each other.
        Safe from any thread; needs no message thread. */
    void sayOnStandardError (const juce::String& line);
}
