#include "showfile/SaveTemporaries.h"
#include "showfile/ShowFileNames.h"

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
        const auto folder = target.getParentDirectory().getFullPathName();
        const int folderFd = ::open (folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return 0;

        DIR* listing = ::fdopendir (::dup (folderFd));
        int removed = 0;
        if (listing != nullptr)
        {
            juce::StringArray leftovers;
            while (auto* entry = ::readdir (listing))
            {
                const auto name = juce::String::fromUTF8 (entry->d_name);
                if (isSaveTemporaryOf (name, target))
                    leftovers.add (name);
            }
            ::closedir (listing);

            for (auto& name : leftovers)
            {
                // Only what a save of ours could have made: a plain file of this
                // user, never what a link points to.
                struct stat st {};
                if (::fstatat (folderFd, name.toRawUTF8(), &st, AT_SYMLINK_NOFOLLOW) == 0
                    && S_ISREG (st.st_mode) && st.st_uid == ::geteuid()
                    && ::unlinkat (folderFd, name.toRawUTF8(), 0) == 0)
                    ++removed;
            }
        }
        ::close (folderFd);
        return removed;
    }
}
