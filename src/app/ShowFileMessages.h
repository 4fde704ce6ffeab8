#pragma once

#include "showfile/ShowReading.h"

// The status lines that end an opening or a save of a show file.

namespace GM
{
    /** After a save: what is inside, and how many media files were left out. */
    juce::String savedMessage (const juce::String& showName, int leftOut);

    /** After an opening: "SHOW OPENED - " and the name, then what went
        wrong with the file, if anything: cut short and how many files are
        lost, or how many media entries were damaged and the first of them,
        or how many pictures did not load. */
    juce::String openedMessage (const juce::String& showName, const OpenedShow& opened);

    /** Why a file was not opened (any status but ok). */
    juce::String notOpenedMessage (const juce::String& fileName, ReadStatus status, bool cutShort);

    /** Before a save over the show's own file that would lose media it holds. */
    juce::String wouldLoseMessage (const juce::String& showName, int lost);
}
