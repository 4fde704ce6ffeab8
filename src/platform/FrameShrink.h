#pragma once

#include <juce_graphics/juce_graphics.h>

namespace GM::Platform
{
    /** A video frame no wider than maxWidth (0: any width), keeping its shape:
        the frame itself when it is narrow enough, else a smaller copy. RGB
        frames are shrunk here quickly (halved by 2 x 2 averages while more
        than twice too wide, then bilinear), since the stage asks for one
        every few ticks on the message thread; other formats go through JUCE. */
    juce::Image shrinkToWidth (const juce::Image& frame, int maxWidth);
}
