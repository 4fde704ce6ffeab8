#pragma once

#include "show/Show.h"
#include "showfile/ShowReading.h"

namespace GM
{
    /** Puts an opened show into `show` in place of the one it held: its slides
        (the picture caches and the picks emptied), the grade, the transition,
        the chapters (ids repaired, ordered by their slides when the file keeps
        no chapter order, and by picture where they hid some titles), the
        switches, the songs (new ids; lengths and peaks come later from
        measuring), the loop mode, the crossfade, the volume, the logo, and the
        file and its name. The first slide is on air and selected, no chapter
        is open, the first song is the one to play. Whatever the show was
        running (the TV, the music) the caller has stopped first; it sends no
        change message. */
    void installOpenedShow (Show& show, const OpenedShow& opened, const juce::File& file);
}
