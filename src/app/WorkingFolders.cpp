#include "app/WorkingFolders.h"

#include "app/AppCore.h"
#include "showfile/FolderLock.h"

#include <mutex>
#include <vector>

namespace GM
{
    juce::File AppCore::showsFolder()
    {
        // The XDG base directories: a relative XDG_DATA_HOME is invalid and ignored.
        const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        const auto base = juce::File::isAbsolutePath (dataHome)
                            ? juce::File (dataHome)
                            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

        return base.getChildFile ("GLIMMERLY").getChildFile ("Shows");
    }

    void AppCore::clearOldWorkingFolders (juce::Time now)
    {
        removeOldWorkingFoldersLater (work.pool(), showsFolder(), now);
    }

    bool isWorkingFolderName (const juce::String& name)
    {
        if (name.length() < 10 || name[name.length() - 9] != ' ')
            return false;

        return name.getLastCharacters (8).containsOnly ("0123456789abcdef");
    }

    int removeOldWorkingFolders (const juce::File& showsFolder, juce::Time now, const std::function<bool()>& stop)
    {
        constexpr juce::int64 thirtyDays = 2592000000LL;
        int removed = 0;

        if (! showsFolder.isDirectory())
            return 0;

        for (const auto& entry : juce::RangedDirectoryIterator (showsFolder, false, "*",
                                                                 juce::File::findDirectories))
        {
            if (stop && stop())
                break;

            const auto folder = entry.getFile();

            if (folder.isSymbolicLink() || ! isWorkingFolderName (folder.getFileName()))
                continue;

            // An unreadable time reads as 0, which counts as older.
            const auto age = now.toMilliseconds() - folder.getLastModificationTime().toMilliseconds();

            if (age <= thirtyDays)
                continue;

            // Held exclusively while it goes: an instance that shows it holds
            // it shared, and its time alone says nothing of that.
            const FolderLock removing (folder, FolderLock::Kind::exclusive);
            if (removing.locked() && folder.deleteRecursively (false))
                ++removed;
        }

        return removed;
    }

    void holdWorkingFolder (const juce::File& folder)
    {
        // Never destroyed: the kernel lets go of every lock as the process ends.
        static std::mutex guard;
        static auto* held = new std::vector<FolderLock>();

        FolderLock lock (folder, FolderLock::Kind::shared);
        if (! lock.locked())
            return;
        const std::lock_guard<std::mutex> hold (guard);
        held->push_back (std::move (lock));
    }

    void removeOldWorkingFoldersLater (juce::ThreadPool& pool, const juce::File& showsFolder, juce::Time now)
    {
        pool.addJob ([showsFolder, now] { removeOldWorkingFolders (showsFolder, now, [] { return Jobs::shouldStop(); }); });
    }
}
