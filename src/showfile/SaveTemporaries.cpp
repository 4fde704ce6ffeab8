#include "showfile/SaveTemporaries.h"
#include "showfile/ArchiveEnd.h"
#include "showfile/ArchiveReader.h"
#include "showfile/ShowFileNames.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GM
{
    namespace
    {
        constexpr int hexDigits = 16;
        constexpr int libraryMarkLength = 6;     // mkstemp's "XXXXXX"

        /** A temporary name's parts around its digits. The stem is cut so that
            the name, and the library's ".XXXXXX" beside it, fit in a file
            name's 255 bytes; an extension too long to keep goes into the stem. */
        struct TemporaryName
        {
            juce::String stem, extension;
        };

        TemporaryName temporaryNameOf (const juce::File& target)
        {
            constexpr int room = maxNamePartBytes - 1 - libraryMarkLength;
            const juce::String mark ("_temp");
            auto stem = target.getFileNameWithoutExtension();
            auto extension = target.getFileExtension();
            auto tailBytes = [&] { return (int) mark.getNumBytesAsUTF8() + hexDigits + (int) extension.getNumBytesAsUTF8(); };
            if (tailBytes() >= room)
            {
                stem = target.getFileName();
                extension = {};
            }
            return { withinBytes (stem, room - tailBytes()) + mark, extension };
        }

        bool allOf (const juce::String& text, const char* characters)
        {
            return text.isNotEmpty() && text.containsOnly (characters);
        }

        /** True when the open file holds nothing (the ZIP library made it and
            wrote nothing yet), or begins as every archive a save writes: the
            local header of a media entry or of "show.json". */
        bool beginsAsASave (int fd)
        {
            constexpr size_t headerBytes = 30;
            unsigned char head[headerBytes + 9] {};
            const auto n = ::pread (fd, head, sizeof (head), 0);
            if (n == 0)
                return true;
            if (n < (ssize_t) sizeof (head) || std::memcmp (head, "PK\x03\x04", 4) != 0)
                return false;

            const auto nameBytes = (size_t) (head[26] | (head[27] << 8));
            const auto* name = reinterpret_cast<const char*> (head + headerBytes);
            return (nameBytes > 6 && std::memcmp (name, "files/", 6) == 0)
                   || (nameBytes == 9 && std::memcmp (name, "show.json", 9) == 0);
        }

        /** True for an archive that a save began and never finished: it lacks
            the end record (a save writes it last) and its description cannot
            be read. One cut after its description still opens, and stays. */
        bool unfinishedArchive (const juce::File& file)
        {
            if (endRecordAtEnd (file).end >= 0)
                return false;

            ReadStatus why = ReadStatus::notAShow;
            const auto archive = ShowArchive::open (file, {}, &why);
            if (archive == nullptr)
                return why == ReadStatus::notAShow;
            if (! archive->cutShort())
                return false;

            juce::String text;
            return archive->readJson (text, {}) == ReadStatus::damaged;
        }

        bool sameFile (const struct stat& a, const struct stat& b)
        {
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        }
    }

    juce::File freshTemporaryFile (const juce::File& target)
    {
        auto& random = juce::Random::getSystemRandom();
        for (;;)
        {
            // Always 16 digits, so that a leftover is told by its name alone.
            const auto digits = juce::String::toHexString (random.nextInt64()).paddedLeft ('0', hexDigits);
            const auto name = temporaryNameOf (target);
            const auto candidate = target.getSiblingFile (name.stem + digits + name.extension);
            if (! candidate.exists() && ! candidate.isSymbolicLink())
                return candidate;
        }
    }

    bool isSaveTemporaryOf (const juce::String& fileName, const juce::File& target)
    {
        const auto name = temporaryNameOf (target);
        const auto& stem = name.stem;
        const auto& extension = name.extension;
        if (! fileName.startsWith (stem))
            return false;

        auto rest = fileName.substring (stem.length());
        const auto ours = [&] (const juce::String& head)
        {
            return head.length() == hexDigits + extension.length()
                   && allOf (head.substring (0, hexDigits), "0123456789abcdef")
                   && head.substring (hexDigits) == extension;
        };
        if (ours (rest))
            return true;

        const auto mark = rest.getLastCharacters (libraryMarkLength + 1);
        return mark.startsWithChar ('.')
               && allOf (mark.substring (1), "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
               && ours (rest.dropLastCharacters (libraryMarkLength + 1));
    }

    int removeSaveLeftovers (const juce::File& target)
    {
        const auto folderFile = target.getParentDirectory();

        // A save that runs there, in this process or another instance, holds
        // the folder shared: then nothing can be told abandoned. Held
        // exclusively to the end, no save begins a temporary meanwhile.
        const FolderLock cleaning (folderFile, FolderLock::Kind::exclusive);
        if (! cleaning.locked())
            return 0;

        const auto folder = folderFile.getFullPathName();
        const int folderFd = ::open (folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return 0;

        // The file being opened or saved is never a leftover, whatever its name.
        struct stat own {}, ownName {};
        const bool hasOwn = ::stat (target.getFullPathName().toRawUTF8(), &own) == 0;
        const bool hasOwnName = ::lstat (target.getFullPathName().toRawUTF8(), &ownName) == 0;

        DIR* listing = ::fdopendir (::dup (folderFd));
        int removed = 0;
        if (listing != nullptr)
        {
            juce::StringArray candidates;
            while (auto* entry = ::readdir (listing))
            {
                const auto name = juce::String::fromUTF8 (entry->d_name);
                if (isSaveTemporaryOf (name, target))
                    candidates.add (name);
            }
            ::closedir (listing);

            for (auto& name : candidates)
            {
                // Only what a save of ours could have made: a plain file of this
                // user with one name, never what a link points to.
                struct stat st {};
                if (::fstatat (folderFd, name.toRawUTF8(), &st, AT_SYMLINK_NOFOLLOW) != 0
                    || ! S_ISREG (st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1
                    || (hasOwn && sameFile (st, own)) || (hasOwnName && sameFile (st, ownName)))
                    continue;

                const int fd = ::openat (folderFd, name.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    continue;
                struct stat opened {};
                const bool begins = ::fstat (fd, &opened) == 0 && sameFile (opened, st) && beginsAsASave (fd);
                const bool empty = begins && opened.st_size == 0;
                ::close (fd);

                if (begins && (empty || unfinishedArchive (folderFile.getChildFile (name)))
                    && ::unlinkat (folderFd, name.toRawUTF8(), 0) == 0)
                    ++removed;
            }
        }
        ::close (folderFd);
        return removed;
    }

    FolderLock holdFolderForSave (const juce::File& target)
    {
        // A clean-up holds the folder only while it looks at a few files.
        return FolderLock (target.getParentDirectory(), FolderLock::Kind::shared, 30000);
    }
}
