/*
 * Checks how dropped or picked paths are sorted into loose files, picture groups and songs, from
 * the single rules for order, extension and artwork up to the folder walk and sortDropped, which
 * combine them. Tests of the walks build a small tree under a temporary folder first, while the
 * rules for names work on paths that are not created. Results are mostly joined into one string of
 * relative paths, so one comparison covers which files were taken, in which order and in which
 * group.
 */
#include "showfile/ImportFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

// Which files of a drop become pictures, songs and chapters: the natural
// order, hidden items, the album-cover rule and the folder walk, links and
// link loops included. Files are empty: only names and places matter here.

namespace
{
    using GM::Test::TempFolder;

    // Makes the parent folders as well, so a nested path such as "Trip/Day 2/y.heic" is enough to
    // build a tree.
    juce::File touch (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
        return file;
    }

    // The target need not exist, which allows broken links. The folder that is to hold the link
    // must exist, so touch a file there first.
    bool link (const juce::File& target, const juce::File& at)
    {
        return ::symlink (target.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()) == 0;
    }

    /** File names relative to a folder, in order. */
    juce::StringArray relative (const juce::Array<juce::File>& files, const juce::File& root)
    {
        juce::StringArray names;
        for (const auto& f : files)
            names.add (f.getRelativePathFrom (root));
        return names;
    }

    // Gives "name: file,file | name: file", so the order of the groups and the order within them
    // are compared together.
    juce::String groupsText (const GM::FolderGroups& groups, const juce::File& root)
    {
        juce::StringArray parts;
        for (const auto& [name, files] : groups)
            parts.add (name + ": " + relative (files, root).joinIntoString (","));
        return parts.joinIntoString (" | ");
    }

    TEST (ImportFiles, NaturalOrderComparesNumbersByValueIgnoringCaseAndKeepsTies)
    {
        TempFolder temp;
        // Numbers are put in folder names too, since the whole path is compared: "a 2" comes
        // before "a 10" as 2 is less than 10, where plain text order would put "a 10" first.
        juce::Array<juce::File> files { temp.file ("img10.jpg"), temp.file ("IMG2.jpg"), temp.file ("img1.jpg"),
                                        temp.file ("b/x.jpg"), temp.file ("a 2/x.jpg"), temp.file ("a 10/x.jpg") };
        GM::sortNatural (files);
        EXPECT_EQ (relative (files, temp.folder).joinIntoString (","),
                   "a 2/x.jpg,a 10/x.jpg,b/x.jpg,img1.jpg,IMG2.jpg,img10.jpg");

        // Equal paths keep their order: the same file twice, told apart by identity of the entries.
        juce::Array<juce::File> same { temp.file ("same.jpg"), temp.file ("Same.jpg"), temp.file ("SAME.jpg") };
        // These names are equal when case is ignored, so only a stable sort keeps them as given.
        GM::sortNatural (same);
        EXPECT_EQ (relative (same, temp.folder).joinIntoString (","), "same.jpg,Same.jpg,SAME.jpg");
    }

    TEST (ImportFiles, ExtensionListsIgnoreCase)
    {
        EXPECT_EQ (GM::Extensions::folderPictures(), "png;jpg;jpeg;heic;heif;tif;tiff;webp;gif;bmp;pdf;mov;mp4;m4v;3gp");
        struct Case { const char* name; bool song, video; };
        // Only the last extension counts, so a.mp3.txt is no song, and a bare "mp3" has no
        // extension at all.
        const Case cases[] = {
            { "a.MP3", true, false },   { "a.wave", true, false }, { "a.aifc", true, false }, { "a.caf", true, false },
            { "a.MKV", false, true },   { "a.mts", false, true },  { "a.testvideo", false, true },
            { "a.jpg", false, false },  { "a.mp3.txt", false, false }, { "mp3", false, false },
        };
        for (const auto& c : cases)
        {
            const auto file = juce::File ("/tmp").getChildFile (c.name);
            EXPECT_EQ (GM::isSongFile (file), c.song) << c.name;
            EXPECT_EQ (GM::isVideoFile (file), c.video) << c.name;
        }
    }

    TEST (ImportFiles, VisibleChildrenLeaveOutDotNamesAndKeepOneKind)
    {
        TempFolder temp;
        for (auto name : { "b10.jpg", "b9.jpg", ".DS_Store", ".hidden.jpg", "sub/x.jpg", ".secret/x.jpg", "Sub 2/x.jpg" })
            touch (temp.file (name));

        // Direct children only: the x.jpg files inside the folders are not listed. b9 before b10
        // shows that the result is already in natural order.
        EXPECT_EQ (relative (GM::visibleChildren (temp.folder, juce::File::findFiles), temp.folder).joinIntoString (","),
                   "b9.jpg,b10.jpg");
        EXPECT_EQ (relative (GM::visibleChildren (temp.folder, juce::File::findDirectories), temp.folder).joinIntoString (","),
                   "sub,Sub 2");
        // A folder that does not exist gives an empty list, not an error.
        EXPECT_TRUE (GM::visibleChildren (temp.file ("missing"), juce::File::findFiles).isEmpty());
    }

    TEST (ImportFiles, ArtworkIsSkippedOnlyBesideASong)
    {
        TempFolder temp;
        // The second argument is the list of neighbours; a song in it is what turns the rule on.
        const juce::Array<juce::File> withSong { temp.file ("Cover.JPG"), temp.file ("song.mp3") };
        const juce::Array<juce::File> withoutSong { temp.file ("Cover.JPG"), temp.file ("photo1.jpg") };
        struct Case { const char* name; bool artwork; };
        // The name without its extension has to match as a whole, ignoring case. So cover2 and "my
        // cover" remain pictures, while AlbumArtSmall is one of the accepted names.
        const Case cases[] = {
            { "Cover.JPG", true }, { "folder.png", true }, { "FRONT.jpg", true }, { "back.jpg", true },
            { "Artwork.png", true }, { "AlbumArt.jpg", true }, { "Album Art.jpg", true },
            { "AlbumArtSmall.jpg", true }, { "clip.mp4", false }, { "cover2.jpg", false }, { "my cover.jpg", false },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ (GM::isArtwork (temp.file (c.name), withSong), c.artwork) << c.name;
            EXPECT_FALSE (GM::isArtwork (temp.file (c.name), withoutSong)) << c.name;
        }
        // A video named like a cover is held to the same rule.
        EXPECT_TRUE (GM::isArtwork (temp.file ("cover.mov"), withSong));
    }

    TEST (ImportFiles, FolderWalkMakesGroupsDepthFirstAndCollectsSongsOfEveryLevel)
    {
        TempFolder temp;
        const auto root = temp.file ("Trip");
        // Mixes in what must not come through: a text file, a hidden picture, a hidden folder, a
        // folder without media, and a cover beside a song.
        for (auto name : { "Trip/b.jpg", "Trip/a10.png", "Trip/a2.png", "Trip/notes.txt", "Trip/clip.MOV", "Trip/song.mp3",
                           "Trip/Cover.JPG", "Trip/.hidden.jpg", "Trip/Day 10/x.jpg", "Trip/Day 2/y.heic",
                           "Trip/Day 2/Deeper/z.gif", "Trip/Only songs/s2.flac", "Trip/Only songs/Sub/p.jpg",
                           "Trip/.cache/c.jpg", "Trip/Empty/readme.md" })
            touch (temp.file (name));

        GM::FolderGroups groups;
        juce::Array<juce::File> songs;
        GM::collectFolder (root, groups, songs);

        // A folder's own pictures come first, then each subfolder with everything below it, so
        // Deeper stands between Day 2 and Day 10. "Only songs" has no pictures and makes no group,
        // yet the walk goes on into its Sub. Cover.JPG is left out because song.mp3 lies beside
        // it.
        EXPECT_EQ (groupsText (groups, root),
                   "Trip: a2.png,a10.png,b.jpg,clip.MOV | Day 2: Day 2/y.heic | Deeper: Day 2/Deeper/z.gif"
                   " | Day 10: Day 10/x.jpg | Sub: Only songs/Sub/p.jpg");
        EXPECT_EQ (relative (songs, root).joinIntoString (","), "song.mp3,Only songs/s2.flac");
    }

    TEST (ImportFiles, FolderWalkEndsOnLinkLoopsAndWalksOutsideFoldersOnce)
    {
        TempFolder temp;
        const auto root = temp.file ("a");
        touch (temp.file ("a/1.jpg"));
        touch (temp.file ("a/b/2.jpg"));
        touch (temp.file ("outside/3.jpg"));
        // Followed blindly, this link and the next would lead back to the start without end.
        ASSERT_TRUE (link (root, temp.file ("a/loop")));                 // a/loop -> a
        ASSERT_TRUE (link (root, temp.file ("a/b/up")));                 // a/b/up -> a
        // Its target contains the dropped folder, so following it would reach that folder again,
        // and its neighbours too.
        ASSERT_TRUE (link (temp.folder, temp.file ("a/b/top")));         // above the dropped folder
        ASSERT_TRUE (link (temp.file ("outside"), temp.file ("a/x1")));  // outside, twice
        ASSERT_TRUE (link (temp.file ("outside"), temp.file ("a/x2")));
        ASSERT_TRUE (link (temp.file ("a/b/gone"), temp.file ("a/broken")));

        GM::FolderGroups groups;
        juce::Array<juce::File> songs;
        GM::collectFolder (root, groups, songs);
        // x1 comes first in natural order and takes the outside folder under the link's own name.
        // x2 leads to the same place and adds nothing, and neither do the loops or the broken
        // link.
        EXPECT_EQ (groupsText (groups, root), "a: 1.jpg | b: b/2.jpg | x1: x1/3.jpg");

        // The song walk holds to the same rule.
        touch (temp.file ("outside/tune.ogg"));
        touch (temp.file ("a/b/.hidden tune.wav"));
        // songsBelow also takes songs whose names begin with a dot, which visibleChildren leaves
        // out. The outside tune appears once, through x1.
        EXPECT_EQ (relative (GM::songsBelow (root), root).joinIntoString (","), "b/.hidden tune.wav,x1/tune.ogg");
    }

    TEST (ImportFiles, AWalkAskedToStopEndsEarly)
    {
        TempFolder temp;
        for (int i = 0; i < 5; ++i)
            touch (temp.file ("r/d" + juce::String (i) + "/p.jpg"));
        int asked = 0;
        GM::FolderGroups groups;
        juce::Array<juce::File> songs;
        // The callback answers false twice and true from the third time on. A full walk would give
        // five groups, one for each folder; the check asks only for fewer, so it does not fix how
        // often the walk asks.
        GM::collectFolder (temp.file ("r"), groups, songs, [&asked] { return ++asked > 2; });
        EXPECT_LT (groups.size(), 5u);
    }

    TEST (ImportFiles, DroppedPathsSortIntoLooseFilesFoldersAndSongs)
    {
        TempFolder temp;
        touch (temp.file ("Album/01 Intro.mp3"));
        touch (temp.file ("Album/cover.jpg"));
        touch (temp.file ("Album/photo1.jpg"));
        touch (temp.file ("show.glimmerly"));
        touch (temp.file ("b.JPG"));
        touch (temp.file ("tune.m4a"));

        // The order of the drop is kept: show.glimmerly stays before b.JPG, and the album's song
        // before tune.m4a. The empty path is dropped without a trace, but missing.png stays among
        // the loose files although it does not exist.
        const auto dropped = GM::sortDropped ({ temp.file ("show.glimmerly").getFullPathName(),
                                                temp.file ("Album").getFullPathName(), "",
                                                temp.file ("tune.m4a").getFullPathName(),
                                                temp.file ("b.JPG").getFullPathName(),
                                                temp.file ("missing.png").getFullPathName() });
        EXPECT_EQ (relative (dropped.loose, temp.folder).joinIntoString (","), "show.glimmerly,b.JPG,missing.png");
        // The cover is left out because the album folder also holds a song.
        EXPECT_EQ (groupsText (dropped.groups, temp.folder), "Album: Album/photo1.jpg");
        EXPECT_EQ (relative (dropped.songs, temp.folder).joinIntoString (","), "Album/01 Intro.mp3,tune.m4a");
    }

    TEST (ImportFiles, SongsAmongPickedEntriesComeInNaturalOrderOfFullPaths)
    {
        TempFolder temp;
        for (auto name : { "f/10.mp3", "f/2.mp3", "f/1.mp3", "f/.dot.mp3", "f/.hid/h.wav", "f/pic.jpg", "g/0.ogg" })
            touch (temp.file (name));
        // The folder is opened up and its songs are sorted together with the file picked directly,
        // so g/0.ogg comes last although it was picked first. Songs with dot names, or in dot
        // folders, are taken here; the picture and the text file are ignored.
        const auto taken = GM::songsAmong ({ temp.file ("g/0.ogg"), temp.file ("f"), temp.file ("f/pic.jpg"),
                                             temp.file ("notes.txt") });
        EXPECT_EQ (relative (taken, temp.folder).joinIntoString (","), "f/.dot.mp3,f/.hid/h.wav,f/1.mp3,f/2.mp3,f/10.mp3,g/0.ogg");
        EXPECT_TRUE (GM::songsAmong ({ temp.file ("f/pic.jpg") }).isEmpty());
    }
}
