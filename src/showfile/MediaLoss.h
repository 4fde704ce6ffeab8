#pragma once

#include <juce_core/juce_core.h>

#include <map>

// What a show file holds, so that saving over it never leaves out an entry
// unless the operator removed what used it. An entry the opened show never
// took in (damaged, named nowhere, named by a value that is no index, a
// folder entry that holds data) cannot be saved again, so it is protected: a
// save over that file is refused rather than dropping it. What desktops add
// when they zip a folder (a Mac's __MACOSX and .DS_Store) is nobody's media
// and is let go.

namespace GM
{
    /** The entries of a show file by their key (heldEntryKey), each with the
        media file the show took it in as, or an empty file for an entry the
        show never took in. */
    using HeldEntries = std::map<juce::String, juce::File>;

    /** An entry's name as the reader places it ("\" as "/", its parts
        joined); empty for an entry that holds nothing to lose: "show.json",
        which every save writes anew, and folders. */
    juce::String heldEntryKey (const juce::String& entryName);

    /** After an opening: every entry of the archive (its names as listed),
        with the file of the working folder it was unpacked to when the
        installed show uses that file (showFiles: the files a save of the
        show writes), else with none. */
    HeldEntries heldAfterOpening (const juce::StringArray& entryNames, const juce::File& folder,
                                  const juce::Array<juce::File>& showFiles);

    /** After a save: the media entries written (indexes into files), each with its file. */
    HeldEntries heldAfterWriting (const juce::Array<juce::File>& files, const juce::Array<int>& written);

    /** What a save over a show file would leave out although the operator
        removed nothing that used it, in two kinds. */
    struct MediaLoss
    {
        int missing = 0;    // files the show still uses, gone from the working folder
        int unused = 0;     // entries the show never took in: it does not use them

        int total() const { return missing + unused; }
    };

    /** The entries of the show archive at target that a save of these media
        files over it would leave out although the operator removed nothing
        that used them: unused when an entry held has no file or is unknown
        (the show never took it in, or the file changed since), and a folder
        entry that holds data; missing when its file is still used but is not
        there now (no plain file). An entry whose file the show no longer uses
        was removed by the operator; what a desktop adds to the archives it
        makes (isDesktopLeftover) is nobody's. Nothing when target does not
        exist or holds no readable entries; a target cut short counts with
        the entries that can still be read. */
    MediaLoss mediaLostBySaving (const juce::File& target, const HeldEntries& held, const juce::Array<juce::File>& files);

    /** True for an entry that a desktop's archiver adds beside the files it
        was given (a Mac's __MACOSX folder, .DS_Store and "._" files, Windows'
        Thumbs.db and desktop.ini): no show's media. */
    bool isDesktopLeftover (const juce::String& entryKey);
}
