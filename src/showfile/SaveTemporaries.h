#pragma once

#include <juce_core/juce_core.h>

// The files a save makes beside the show file while it writes: its own
// temporary archive, and the file the ZIP library writes that archive
// through. A save that is cut off (the process killed, a power cut) leaves
// them behind; the next opening or save of that show removes them.

namespace GM
{
    /** A name beside target that does not exist yet, for the archive a save
        writes before it is renamed over target: "<name>_temp", 16 hex
        digits and target's extension. */
    juce::File freshTemporaryFile (const juce::File& target);

    /** True when a file of this name beside target is one that a save of
        target makes: a name of freshTemporaryFile, or one with the ".XXXXXX"
        that the ZIP library adds for the file it writes through. */
    bool isSaveTemporaryOf (const juce::String& fileName, const juce::File& target);

    /** Removes what cut-off saves of target left beside it: only plain files
        of this user with the names above (never a link or a folder).
        Returns how many went. Any thread; no save of target may be running. */
    int removeSaveLeftovers (const juce::File& target);
}
