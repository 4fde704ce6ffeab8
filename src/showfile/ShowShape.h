#pragma once

#include "show/Show.h"

// Whether a show has changed since it was last opened or saved, told by what
// a save of it would write.

namespace GM
{
    /** What a save writes, as one text: the show.json text and the media files' full paths. */
    juce::String shapeOf (const juce::String& showJson, const juce::Array<juce::File>& files);

    /** The shape of the show as a save under its own name would write it now. */
    juce::String showShape (const Show& show);
}
