/*
 * Finds what a save would drop from an archive that already stands at the target. An opening or an
 * earlier save gives a map from entry key to media file; mediaLostBySaving lists the target's
 * entries as they are now and looks each one up in that map. Both sides must make their keys with
 * heldEntryKey, or a held entry would look unknown.
 */
#include "showfile/MediaLoss.h"

#include "showfile/ArchiveEntries.h"
#include "showfile/ArchiveReader.h"
#include "showfile/ShowFileNames.h"

#include <set>
#include <sys/stat.h>

namespace GM
{
    namespace
    {
        bool isPlainFile (const juce::File& file)
        {
            struct stat st {};
            const auto path = file.getFullPathName();
            // stat follows links, so a link to a regular file passes, while a folder, a pipe or a
            // dangling link does not.
            return path.isNotEmpty() && ::stat (path.toRawUTF8(), &st) == 0 && S_ISREG (st.st_mode);
        }
    }

    juce::String heldEntryKey (const juce::String& entryName)
    {
        const auto name = entryName.replaceCharacter ('\\', '/');
        if (name.isEmpty() || name.endsWithChar ('/') || name == "show.json")
            return {};

        // A name the reader refuses is kept as it is: it still names
        // something the file holds.
        const auto parts = safeRelativeParts (name);
        return parts.isEmpty() ? name : parts.joinIntoString ("/");
    }

    HeldEntries heldAfterOpening (const juce::StringArray& entryNames, const juce::File& folder,
                                  const juce::Array<juce::File>& showFiles)
    {
        std::set<juce::String> used;
        for (auto& f : showFiles)
            used.insert (f.getFullPathName());

        HeldEntries held;
        for (auto& name : entryNames)
        {
            const auto key = heldEntryKey (name);
            if (key.isEmpty())
                continue;
            const auto unpacked = folder.getChildFile (key);
            // An empty file marks the entry as held but not taken in, which mediaLostBySaving
            // later counts as unused. Paths are compared as text.
            held[key] = used.count (unpacked.getFullPathName()) > 0 ? unpacked : juce::File();
        }
        return held;
    }

    HeldEntries heldAfterWriting (const juce::Array<juce::File>& files, const juce::Array<int>& written)
    {
        HeldEntries held;
        // The key contains the index, so files must be the list in the order the writer numbered
        // it: index 3 with beach.jpg gives "files/3_beach.jpg". Indexes outside the list are
        // skipped.
        for (auto i : written)
            if (juce::isPositiveAndBelow (i, files.size()))
                held[heldEntryKey (mediaEntryName (i, files.getReference (i)))] = files.getReference (i);
        return held;
    }

    bool isDesktopLeftover (const juce::String& entryKey)
    {
        juce::StringArray parts;
        parts.addTokens (entryKey.replaceCharacter ('\\', '/'), "/", "");
        // Without the empty parts, a folder name such as "a/__MACOSX/" ends in a real part, so
        // leaf is never empty.
        parts.removeEmptyStrings();
        if (parts.isEmpty())
            return false;

        const auto& leaf = parts[parts.size() - 1];
        return parts.contains ("__MACOSX") || leaf == ".DS_Store" || leaf.startsWith ("._")
               || leaf.equalsIgnoreCase ("Thumbs.db") || leaf.equalsIgnoreCase ("desktop.ini");
    }

    MediaLoss mediaLostBySaving (const juce::File& target, const HeldEntries& held, const juce::Array<juce::File>& files)
    {
        MediaLoss loss;
        if (! target.existsAsFile())
            return loss;

        // A ZIP's directory stands at its end, so an archive cut short may have none; its entries
        // are then listed the second way.
        auto entries = directoryEntries (target);
        if (entries == nullptr)
            entries = streamedEntries (target);
        if (entries == nullptr)
            return loss;

        std::set<juce::String> used;
        for (auto& f : files)
            used.insert (f.getFullPathName());

        // Names already looked at, so that a repeated entry counts once. Folder names keep their
        // closing slash here and cannot clash with keys, which never end in one.
        std::set<juce::String> counted;
        for (auto& e : entries->list())
        {
            // A folder entry is made as an empty folder; one that holds data
            // holds something no show writes again.
            if (e.name.endsWithChar ('/') || e.name.endsWithChar ('\\'))
            {
                if (e.size > 0 && ! isDesktopLeftover (e.name) && counted.insert (e.name).second)
                    ++loss.unused;
                continue;
            }

            const auto key = heldEntryKey (e.name);
            if (key.isEmpty() || ! counted.insert (key).second)
                continue;

            // Say the map gives "files/0_a.jpg" the file a.jpg. If the map lacks that key, unused
            // grows by one; if a.jpg is in files but gone from the disk, missing does; if a.jpg is
            // no longer in files, neither does.
            const auto found = held.find (key);
            if (found == held.end() || found->second == juce::File())
            {
                // Never taken in: nothing of the show would write it again.
                if (! isDesktopLeftover (key))
                    ++loss.unused;
            }
            else if (used.count (found->second.getFullPathName()) > 0 && ! isPlainFile (found->second))
            {
                ++loss.missing;     // still used, but missing now
            }
        }
        return loss;
    }
}
