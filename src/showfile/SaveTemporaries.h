#pragma once

#include "showfile/FolderLock.h"

#include <juce_core/juce_core.h>

// The files a save makes beside the show file while it writes: its own
// temporary archive, and the file the ZIP library writes that archive
// through. A save that is cut off (the process killed, a power cut) leaves
// them behind; the next opening or save of that show removes what it can
// prove to be such a leftover, and nothing else.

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

    /** Removes what cut-off saves of target left beside it. A file goes only
        when all of this holds: it has a name above; it is a plain file of this
        user with no other name (never a link, a folder or a hard-linked file)
        and is not target itself; it holds nothing, or it begins as a save's
        archive and lacks the end that a save writes last, and its "show.json"
        cannot be read (a whole archive, or one cut after its description,
        is a show the operator may still open); and no save runs in target's
        folder, in this process or in another instance (holdFolderForSave).
        Returns how many went. Any thread. */
    int removeSaveLeftovers (const juce::File& target);

    /** The lock that a save holds on target's folder from before it makes its
        temporary until that is renamed or removed, so that no clean-up there
        takes it for a leftover. Waits a while for a clean-up that runs there;
        when no lock can be had the save goes on without one. */
    FolderLock holdFolderForSave (const juce::File& target);
}
