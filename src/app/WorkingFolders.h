#pragma once

#include <juce_core/juce_core.h>

namespace GM
{
    /** True for a name the program gives a working folder: anything, a blank
        and 8 lower-case hexadecimal digits ("Wedding a1b2c3d4"). */
    bool isWorkingFolderName (const juce::String& name);

    /** Removes the working folders directly inside the shows folder that were
        last changed more than 30 days before now (an unreadable time counts
        as older). Only folders named as working folders go, never
        a link, a plain file or anything else; a folder that cannot be deleted
        stays. Returns how many were removed. */
    int removeOldWorkingFolders (const juce::File& showsFolder, juce::Time now);
}
