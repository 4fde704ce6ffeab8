#pragma once

#include "show/Show.h"
#include "showfile/ShowReading.h"

#include <functional>
#include <memory>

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

    /** An opened show put together beside the live one, with what a save of
        it would write: making it takes time in proportion to the show, taking
        it over does not. */
    struct PreparedShow
    {
        Show show;                          // as installOpenedShow would leave the live show, song ids aside
        juce::Array<juce::File> files;      // the media files a save would write
        juce::String shape;                 // shapeOf what a save would write
    };

    /** Puts the opened show together as installOpenedShow does, away from the
        live show: any thread. It takes the opened slides and lets go of the
        parsed text, which leaves `opened` without either. Null when
        shouldStop, asked between its steps, said to stop. */
    std::unique_ptr<PreparedShow> prepareOpenedShow (OpenedShow& opened, const juce::File& file,
                                                     const std::function<bool()>& shouldStop = {});

    /** Puts a show that prepareOpenedShow made into `show` in place of the
        one it held, as installOpenedShow does, giving the songs new ids from
        `show`. Message thread; the new show is moved in, not copied, so that
        only letting go of the old one takes time. */
    void takeOverShow (Show& show, Show&& made);
}
