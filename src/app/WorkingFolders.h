#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace GM
{
    /** True for a name the program gives a working folder: anything, a blank
        and 8 lower-case hexadecimal digits ("Wedding a1b2c3d4"). */
    bool isWorkingFolderName (const juce::String& name);

    /** Removes the working folders directly inside the shows folder that were
        last changed more than 30 days before now (an unreadable time counts
        as older) and that no running instance holds (holdWorkingFolder), in
        this process or another: the show of a kiosk that has run for weeks
        keeps its media. Only folders named as working folders go, never a
        link, a plain file or anything else; a folder that cannot be locked or
        deleted stays. Returns how many were removed. */
    int removeOldWorkingFolders (const juce::File& showsFolder, juce::Time now,
                                 const std::function<bool()>& stop = {});

    /** Holds a working folder that this process unpacked until the process
        ends, however it ends: a slide on the clipboard may still use the
        folder of a show opened before the one on screen. Any thread. */
    void holdWorkingFolder (const juce::File& folder);

    /** Queues the removal on the pool, so that the windows do not wait for it
        at start-up; a show read afterwards on the same pool comes after it.
        The removal gives up between folders when the pool asks its job to stop. */
    void removeOldWorkingFoldersLater (juce::ThreadPool& pool, const juce::File& showsFolder, juce::Time now);
}
