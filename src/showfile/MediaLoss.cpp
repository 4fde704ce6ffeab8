#include "showfile/MediaLoss.h"

#include "showfile/ArchiveEntries.h"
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
            return path.isNotEmpty() && ::stat (path.toRawUTF8(), &st) == 0 && S_ISREG (st.st_mode);
        }

        /** An entry's file name without the "files/<index>_" of its folder and prefix. */
        juce::String cleanLeaf (const juce::String& entryName)
        {
            const auto leaf = entryName.replaceCharacter ('\\', '/').fromLastOccurrenceOf ("/", false, false);
            return cleanFileName (juce::File ("/").getChildFile (leaf));
        }
    }

    int mediaLostBySaving (const juce::File& target, const juce::Array<juce::File>& files)
    {
        juce::StringArray missing;
        for (auto& f : files)
            if (! isPlainFile (f))
                missing.add (cleanLeaf (mediaEntryName (0, f)));
        if (missing.isEmpty() || ! target.existsAsFile())
            return 0;

        auto entries = directoryEntries (target);
        if (entries == nullptr)
            entries = streamedEntries (target);
        if (entries == nullptr)
            return 0;

        std::set<juce::String> held;
        for (auto& e : entries->list())
            if (e.name.startsWith ("files/") && ! e.linkOrFolder)
                held.insert (cleanLeaf (e.name));

        int lost = 0;
        for (auto& name : missing)
            lost += held.count (name) > 0 ? 1 : 0;
        return lost;
    }
}
