#pragma once

#include <juce_core/juce_core.h>

namespace GM::Test
{
    /** The page that stands in for the title page: it records the calls it
        gets, answers box() with what it saw and picks once its gallery opens. */
    inline juce::File protocolPage()
    {
        // Compiled paths are relative to the test program's build folder.
        juce::File here (__FILE__);
        if (! juce::File::isAbsolutePath (__FILE__))
            here = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile (__FILE__);
        return here.getSiblingFile ("pages").getChildFile ("template-protocol.html");
    }
}
