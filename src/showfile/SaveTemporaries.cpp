#include "showfile/SaveTemporaries.h"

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

        juce::String temporaryStem (const juce::File& target)
        {
            return target.getFileNameWithoutExtension() + "_temp";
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
            const auto candidate = target.getSiblingFile (temporaryStem (target) + digits + target.getFileExtension());
            if (! candidate.exists() && ! candidate.isSymbolicLink())
                return candidate;
        }
    }

    bool isSaveTemporaryOf (const juce::String& fileName, const juce::File& target)
    {
        const auto stem = temporaryStem (target);
        const auto extension = target.getFileExtension();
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
