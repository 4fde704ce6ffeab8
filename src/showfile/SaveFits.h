#pragma once

#include "showfile/ShowReading.h"

// Whether an opened show can be saved again. The writer writes every key of
// every slide, chapter and song, and a file may give a slide as {}: a show
// can be written larger than it was read, and past what the reader (and so
// the writer's own check) takes. What the program opens, it must be able to
// save, so such a show is refused when it is opened.

namespace GM
{
    /** Bytes kept free in a saved show.json for the name of the file it is
        saved as ("showName": 255 bytes, none escaped in more than six). */
    constexpr juce::int64 showNameReserve = 2048;

    /** The fewest bytes one slide adds to a saved show.json, whatever its values. */
    juce::int64 leastSavedSlideBytes();

    /** True when a save of the opened show, under any file name, writes a
        show.json that the reader takes within these limits. Any thread. */
    bool savesWithinLimits (const OpenedShow& opened, const juce::File& file, const ReadLimits& limits);
}
