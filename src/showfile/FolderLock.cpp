/*
 * Takes an advisory lock on a folder through a descriptor opened just for it and holds the lock as
 * long as that descriptor stays open; moving hands the descriptor on.
 */
#include "showfile/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace GM
{
    FolderLock::FolderLock (const juce::File& folder, Kind kind, int waitMs)
    {
        // Close-on-exec: a program started from here must not keep the lock
        // alive after this process has gone.
        const int opened = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (opened < 0)
            return;

        // LOCK_NB makes flock return at once, so the loop below can keep to its time limit.
        const int operation = (kind == Kind::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        const auto end = juce::Time::getMillisecondCounterHiRes() + waitMs;
        for (;;)
        {
            if (::flock (opened, operation) == 0)
            {
                fd = opened;
                return;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || juce::Time::getMillisecondCounterHiRes() >= end)
                break;
            juce::Thread::sleep (10);
        }
        ::close (opened);
    }

    FolderLock::~FolderLock()
    {
        if (fd >= 0)
            ::close (fd);
    }

    FolderLock::FolderLock (FolderLock&& other) noexcept : fd (other.fd)
    {
        other.fd = -1;
    }

    FolderLock& FolderLock::operator= (FolderLock&& other) noexcept
    {
        // Without this check, assigning an object to itself would close its own descriptor and
        // drop the lock.
        if (this != &other)
        {
            if (fd >= 0)
                ::close (fd);
            fd = other.fd;
            // The source must forget the descriptor, or its destructor would release the lock
            // taken over here.
            other.fd = -1;
        }
        return *this;
    }
}
