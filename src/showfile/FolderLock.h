#pragma once

#include <juce_core/juce_core.h>

// Advisory locks (flock) on folders, which tell instances of the program,
// this one or another in another session, what one of them still uses: a save
// holds the show's folder shared while it writes there, an instance holds each
// working folder it unpacked shared for as long as it runs, and a clean-up
// removes nothing from a folder it cannot lock exclusively. The kernel lets go
// of a lock when its process ends, however it ends, so a folder that can be
// locked exclusively is one that no running instance uses.

namespace GM
{
    class FolderLock
    {
    public:
        enum class Kind { shared, exclusive };

        FolderLock() = default;

        /** Locks the folder, waiting up to waitMs for a lock of the other kind
            to go (0: tries once). A lock held through another opening of the
            folder counts as another's, in this process too. */
        FolderLock (const juce::File& folder, Kind kind, int waitMs = 0);

        ~FolderLock();
        FolderLock (FolderLock&& other) noexcept;
        FolderLock& operator= (FolderLock&& other) noexcept;
        FolderLock (const FolderLock&) = delete;
        FolderLock& operator= (const FolderLock&) = delete;

        /** False when the folder could not be opened or locked in time (held
            by another, or on a file system without such locks). */
        bool locked() const { return fd >= 0; }

    private:
        int fd = -1;
    };
}
