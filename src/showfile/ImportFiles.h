#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>
#include <vector>

// Which dropped or picked files become slides, songs or chapters: the
// extension lists, the natural order of names, the folder walk and the rule
// that keeps album covers out of the pictures. Pure file-system work, no show:
// any thread.

namespace GM
{
    /** The extension lists, as hasFileExtension takes them. */
    namespace Extensions
    {
        inline constexpr const char* songs = "mp3;m4a;aac;wav;aif;aiff;flac;ogg;caf;alac;aifc;wave";
        inline constexpr const char* videos = "mov;mp4;m4v;3gp;3g2;mts;m2ts;avi;mkv;webm;mpg;mpeg;wmv;flv;mxf;dv;testvideo";
        inline constexpr const char* pictureChooser = "*.png;*.jpg;*.jpeg;*.heic;*.heif;*.tif;*.tiff;*.webp;*.gif;*.bmp;*.pdf;*.mov;*.mp4;*.m4v;*.3gp";
        inline constexpr const char* songChooser = "*.mp3;*.m4a;*.aac;*.wav;*.aif;*.aiff;*.flac;*.ogg;*.caf";

        /** The picture chooser's patterns without "*" and ".": what a folder walk takes as pictures. */
        juce::String folderPictures();
    }

    bool isSongFile (const juce::File& file);
    bool isVideoFile (const juce::File& file);

    /** A folder's picture and video files under the folder's name. */
    using FolderGroups = std::vector<std::pair<juce::String, juce::Array<juce::File>>>;

    /** Stable sort by the natural order of full paths, ignoring case: "2" before "10". */
    void sortNatural (juce::Array<juce::File>& files);

    /** The files or the folders (juce::File::findFiles or findDirectories) right inside
        folder, skipping hidden ones (dot names), in natural order. */
    juce::Array<juce::File> visibleChildren (const juce::File& folder, int whatToLookFor);

    /** True when the file is named like an album cover ("cover", "folder",
        "front", ...) and the folder's files hold a song: such pictures belong
        to the album, not to the show. */
    bool isArtwork (const juce::File& file, const juce::Array<juce::File>& folderFiles);

    /** Walks a folder tree depth first: each folder that holds pictures or
        videos adds one group (its own before its subfolders'); songs of every
        level go to songs. Hidden items are skipped. A link to a folder is
        followed unless it leads back into the walk (the folder itself, one of
        its ancestors, or a folder already walked), so a link loop ends. Stops
        early when shouldStop says so. */
    void collectFolder (const juce::File& folder, FolderGroups& groups, juce::Array<juce::File>& songs,
                        const std::function<bool()>& shouldStop = {});

    /** Every song file below a folder, hidden ones included, in natural order
        of full paths, following links the way collectFolder does. */
    juce::Array<juce::File> songsBelow (const juce::File& folder, const std::function<bool()>& shouldStop = {});

    /** The songs among picked files and folders (every song below a folder), in
        natural order of their full paths; other files are left out. */
    juce::Array<juce::File> songsAmong (const juce::Array<juce::File>& entries, const std::function<bool()>& shouldStop = {});

    /** Dropped paths sorted out: folders walked into groups and songs, song
        files, and everything else as loose files in the order given. */
    struct Dropped
    {
        juce::Array<juce::File> loose;
        FolderGroups groups;
        juce::Array<juce::File> songs;
    };

    Dropped sortDropped (const juce::StringArray& paths, const std::function<bool()>& shouldStop = {});
}
