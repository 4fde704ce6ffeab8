/*
 * Sorts files and folders on disk into songs, picture groups and loose files. Dropped paths go
 * through sortDropped, which hands folders to collectFolder and its recursive walkFolder; picked
 * entries go through songsAmong, which uses songsBelow and walkSongs. Both walks pass one
 * WalkGuard down the recursion, and each top-level folder starts with a new one. A stop request
 * ends the work early and returns what was found so far, with nothing in the result to tell it
 * from a full one.
 */
#include "showfile/ImportFiles.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace GM
{
    namespace
    {
        // Entries must be lower case: isArtwork lowers the file's name and then looks it up with
        // case mattering.
        const juce::StringArray& artworkNames()
        {
            static const juce::StringArray names { "cover", "folder", "front", "back",
                                                   "artwork", "albumart", "album art", "albumartsmall" };
            return names;
        }

        // An empty function means "never stop"; it has to be tested first, since calling an empty
        // std::function throws.
        bool stopping (const std::function<bool()>& shouldStop)
        {
            return shouldStop && shouldStop();
        }

        /** The folder's path with every link resolved; its own path when that fails. */
        juce::File realFolder (const juce::File& folder)
        {
            // With a null buffer, realpath allocates the result, so the path is copied into a
            // string before the buffer is freed.
            if (char* resolved = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr))
            {
                const auto path = juce::String::fromUTF8 (resolved);
                std::free (resolved);
                return juce::File (path);
            }
            return folder;
        }

        /** Keeps a walk out of cycles: a folder is entered once, by its real
            path, and never when it is an ancestor of a folder being walked
            (a link back up the tree). */
        class WalkGuard
        {
        public:
            // After true the caller must call leave() once its subfolders are done; after false
            // nothing was recorded and leave() must not be called.
            bool enter (const juce::File& folder)
            {
                const auto real = realFolder (folder);
                const auto key = real.getFullPathName();
                if (walked.count (key) > 0)
                    return false;
                // The walked set alone misses folders above the starting point. If the walk began
                // at /a/b and a link inside leads to /a, then /a was never entered, but the open
                // /a/b lies below it, so the link is refused.
                for (const auto& open : chain)
                    if (open == real || open.isAChildOf (real))
                        return false;
                // This entry outlives leave(), so a second link to a folder already finished is
                // skipped too, while chain holds just the folders still open.
                walked.insert (key);
                chain.push_back (real);
                return true;
            }

            void leave() { chain.pop_back(); }

        private:
            std::set<juce::String> walked;
            std::vector<juce::File> chain;
        };

        juce::Array<juce::File> children (const juce::File& folder, int whatToLookFor, bool hiddenToo)
        {
            auto found = folder.findChildFiles (whatToLookFor, false, "*", juce::File::FollowSymlinks::yes);
            if (! hiddenToo)
                found.removeIf ([] (const juce::File& f) { return f.getFileName().startsWithChar ('.'); });
            sortNatural (found);
            return found;
        }

        // Adds the folder's songs and its own group before going into subfolders, which gives the
        // groups their parent-first order. Files that are neither song, video nor picture are
        // passed over.
        void walkFolder (const juce::File& folder, FolderGroups& groups, juce::Array<juce::File>& songs,
                         WalkGuard& guard, const std::function<bool()>& shouldStop)
        {
            if (stopping (shouldStop) || ! guard.enter (folder))
                return;

            const auto files = visibleChildren (folder, juce::File::findFiles);
            const auto pictures = Extensions::folderPictures();
            juce::Array<juce::File> own;
            for (const auto& file : files)
            {
                // The artwork test gets the whole file list, because it looks for a song next to
                // the picture: "cover.jpg" beside "01.mp3" is dropped, while alone it joins the
                // group.
                if (isSongFile (file))
                    songs.add (file);
                else if ((isVideoFile (file) || file.hasFileExtension (pictures)) && ! isArtwork (file, files))
                    own.add (file);
            }
            if (! own.isEmpty())
                groups.emplace_back (folder.getFileName(), own);

            for (const auto& sub : visibleChildren (folder, juce::File::findDirectories))
                walkFolder (sub, groups, songs, guard, shouldStop);

            // Reached after a stop as well, since the calls below just return, so every entered
            // folder is taken off the chain again.
            guard.leave();
        }

        // Gathers files of every type, dot names included; songsBelow picks out the songs
        // afterwards.
        void walkSongs (const juce::File& folder, juce::Array<juce::File>& found, WalkGuard& guard,
                        const std::function<bool()>& shouldStop)
        {
            if (stopping (shouldStop) || ! guard.enter (folder))
                return;
            for (const auto& file : children (folder, juce::File::findFiles, true))
                found.add (file);
            for (const auto& sub : children (folder, juce::File::findDirectories, true))
                walkSongs (sub, found, guard, shouldStop);
            guard.leave();
        }
    }

    // Turns "*.png;*.jpg" into "png;jpg", the form hasFileExtension takes, so a change to the
    // chooser's list also changes what a folder walk accepts.
    juce::String Extensions::folderPictures()
    {
        return juce::String (pictureChooser).removeCharacters ("*").removeCharacters (".");
    }

    bool isSongFile (const juce::File& file)
    {
        return file.hasFileExtension (Extensions::songs);
    }

    bool isVideoFile (const juce::File& file)
    {
        return file.hasFileExtension (Extensions::videos);
    }

    // Paths that compare as equal, such as two that differ only in case, keep the order they came
    // in.
    void sortNatural (juce::Array<juce::File>& files)
    {
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareNatural (b.getFullPathName()) < 0;
        });
    }

    juce::Array<juce::File> visibleChildren (const juce::File& folder, int whatToLookFor)
    {
        return children (folder, whatToLookFor, false);
    }

    bool isArtwork (const juce::File& file, const juce::Array<juce::File>& folderFiles)
    {
        // The name is trimmed as well as lowered, so "Cover .jpg" counts as "cover". This test
        // comes first and spares the search for a song for most names.
        if (! artworkNames().contains (file.getFileNameWithoutExtension().toLowerCase().trim()))
            return false;
        return std::any_of (folderFiles.begin(), folderFiles.end(), [] (const juce::File& f) { return isSongFile (f); });
    }

    void collectFolder (const juce::File& folder, FolderGroups& groups, juce::Array<juce::File>& songs,
                        const std::function<bool()>& shouldStop)
    {
        WalkGuard guard;
        walkFolder (folder, groups, songs, guard, shouldStop);
    }

    juce::Array<juce::File> songsBelow (const juce::File& folder, const std::function<bool()>& shouldStop)
    {
        juce::Array<juce::File> all;
        WalkGuard guard;
        walkSongs (folder, all, guard, shouldStop);
        // The walk lists a folder's files before its subfolders, so "b.mp3" comes ahead of
        // "a/x.mp3" until the whole list is sorted by full path.
        sortNatural (all);
        juce::Array<juce::File> found;
        for (const auto& file : all)
            if (isSongFile (file))
                found.add (file);
        return found;
    }

    juce::Array<juce::File> songsAmong (const juce::Array<juce::File>& entries, const std::function<bool()>& shouldStop)
    {
        juce::Array<juce::File> taken;
        for (const auto& entry : entries)
        {
            if (stopping (shouldStop))
                break;
            if (entry.isDirectory())
                taken.addArray (songsBelow (entry, shouldStop));
            else if (isSongFile (entry))
                taken.add (entry);
        }
        // Each folder's songs arrive sorted on their own; this merges them with the single files
        // and the other folders into one order.
        if (taken.size() > 1)
            sortNatural (taken);
        return taken;
    }

    Dropped sortDropped (const juce::StringArray& paths, const std::function<bool()>& shouldStop)
    {
        Dropped dropped;
        for (const auto& path : paths)
        {
            if (stopping (shouldStop))
                break;
            // An empty path would resolve to the working folder itself, and that whole folder
            // would be walked.
            if (path.isEmpty())
                continue;
            // A relative path (a command line's) is taken from the working folder.
            const auto file = juce::File::isAbsolutePath (path) ? juce::File (path)
                                                                : juce::File::getCurrentWorkingDirectory().getChildFile (path);
            // Only folders are looked up on disk here; a path that leads nowhere is still sorted
            // by its extension into songs or loose.
            if (file.isDirectory())
                collectFolder (file, dropped.groups, dropped.songs, shouldStop);
            else if (isSongFile (file))
                dropped.songs.add (file);
            else
                dropped.loose.add (file);
        }
        return dropped;
    }
}
