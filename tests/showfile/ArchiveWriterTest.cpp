/*
 * Drives writeShowArchive through successful writes, writes that fail part way and one archive
 * past 4 GiB. A test hands it a target, a list of media files and the JSON text, then looks at the
 * returned ok, problem and leftOut and at what is on disk. The failure tests share a fixture that
 * first writes a valid show and keeps its checksum; they then disturb a second write, through
 * hooks called during the copy or through limits set on the process or folder, and compare the
 * checksum again. Tests that change process or system state undo it before the fixture is taken
 * down.
 */
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"

#include "ShowFileSupport.h"
#include "platform/MediaMaker.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// The show archive as written to disk, read back by tools that share no code
// with the writer (Python's zipfile, Info-ZIP's unzip and zipinfo), and the
// failures that must leave the previous show file exactly as it was.

namespace
{
    using namespace GM;
    namespace T = GM::Test;
    using GM::Test::TempFolder;

    // The two inputs of one write. They belong together: a file's place in the list becomes the
    // number in its entry name, as in files/0_red.png.
    struct Saved
    {
        juce::Array<juce::File> files;
        std::string json;
    };

    // showJsonText returns the JSON and fills the file list on the way, so it has to run before
    // either is used.
    Saved planOf (const Show& show, const juce::String& name)
    {
        Saved s;
        s.json = showJsonText (show, s.files, name).toStdString();
        return s;
    }

    TEST (ArchiveWriter, RealShowReadsBackWithIndependentTools)
    {
        TempFolder folder;
        const auto mediaFolder = folder.file ("media");
        mediaFolder.createDirectory();
        T::ShowMedia media (mediaFolder);
        // juce::Time counts months from 0, so 4 is May and the archive must show month 5. The
        // seconds are even because ZIP's basic time field has steps of two seconds.
        media.red.setLastModificationTime (juce::Time (2021, 4, 5, 6, 7, 8));
        Show show;
        T::fillShow (show, media);

        const auto target = folder.file ("My Show.glimmerly");
        const auto plan = planOf (show, "My Show");
        const auto result = writeShowArchive (target, plan.files, plan.json);
        ASSERT_TRUE (result.ok) << result.problem;
        EXPECT_EQ (result.leftOut, 0);
        EXPECT_EQ (T::namesIn (folder.folder).joinIntoString ("|"), "My Show.glimmerly|media") << "nothing else is left";
        {
            struct stat st {};
            ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &st), 0);
            // The mask can be read only by setting it, so a value is set and the old one put back
            // at once. With a mask of 022 the wanted permissions are 0666 & ~022 = 0644.
            const auto mask = ::umask (022);
            ::umask (mask);
            EXPECT_EQ (st.st_mode & 0777, 0666u & ~mask) << "a new show file gets the usual permissions";
        }

        // Starts at -1 so that a tool that never ran cannot pass for one that returned 0.
        int code = -1;
        const auto tested = T::outputOf ({ "unzip", "-t", target.getFullPathName() }, &code);
        EXPECT_EQ (code, 0) << tested;
        const auto listed = T::outputOf ({ "zipinfo", "-1", target.getFullPathName() }, &code);
        EXPECT_EQ (code, 0);
        EXPECT_EQ (juce::StringArray::fromLines (listed.trim()).joinIntoString (","),
                   "files/0_red.png,files/1_blue.jpg,files/2_pages.pdf,files/3_tune.wav,files/4_logo.png,show.json");

        const auto view = T::pythonZipView (target);
        ASSERT_EQ (view.size(), 6);
        // In the order of the archive's entries, so that view[i] is compared with the file it was
        // made from.
        const juce::File sources[] = { media.red, media.blue, media.pdf, media.song, media.logo };
        for (int i = 0; i < 5; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ ((int) view[i]["method"], 0) << "media are stored";
            EXPECT_FALSE ((bool) view[i]["dir"]);
            EXPECT_EQ ((juce::int64) view[i]["size"], sources[i].getSize());
            EXPECT_EQ (view[i]["sha"].toString(), T::sha256Of (sources[i]));
            // 0170000 masks the file type out of the Unix mode and 0100000 is the type of a
            // regular file; the permission bits are not compared.
            EXPECT_EQ ((int) view[i]["attr"] & 0170000, 0100000) << "a regular file entry";
        }
        EXPECT_EQ (juce::JSON::toString (view[0]["time"], true), "[2021, 5, 5, 6, 7, 8]") << "the file's own time";
        EXPECT_EQ (view[5]["name"].toString(), "show.json");
        EXPECT_EQ ((int) view[5]["method"], 8) << "show.json is deflated";

        // show.json inside is the very text, without a byte-order mark.
        const auto json = T::outputOf ({ "unzip", "-p", target.getFullPathName(), "show.json" });
        // The length is passed along, so the comparison covers the whole text and does not rely on
        // a terminator.
        EXPECT_EQ (json, juce::String::fromUTF8 (plan.json.data(), (int) plan.json.size()));
    }

    TEST (ArchiveWriter, LinksAreStoredWithTheirContent)
    {
        TempFolder folder;
        const auto real = folder.file ("real.png");
        ASSERT_TRUE (T::writePicture (real, T::solidImage (10, 10, juce::Colours::green)));
        const auto link = folder.file ("link.png");
        ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

        const juce::Array<juce::File> files { link };
        const auto target = folder.file ("s.glimmerly");
        ASSERT_TRUE (writeShowArchive (target, files, "{}").ok);

        const auto view = T::pythonZipView (target);
        ASSERT_EQ (view.size(), 2);
        // The type comes from the file the link leads to. Stored as a link, the entry would hold
        // just a path, useless on another computer.
        EXPECT_EQ ((int) view[0]["attr"] & 0170000, 0100000) << "not a link entry";
        EXPECT_EQ (view[0]["sha"].toString(), T::sha256Of (real));
    }

    TEST (ArchiveWriter, MissingFilesKeepTheirIndexAndAreCounted)
    {
        TempFolder folder;
        const auto present = folder.file ("b.png");
        ASSERT_TRUE (present.replaceWithText ("b"));
        folder.file ("dir.png").createDirectory();
        // One usable file among a missing one, a folder and an empty File: three are left out, yet
        // the write succeeds. The usable one stays files/1_b.png and does not move up to 0, so
        // numbers taken from the list still fit.
        const juce::Array<juce::File> files { folder.file ("gone.png"), present, folder.file ("dir.png"), juce::File() };

        const auto target = folder.file ("s.glimmerly");
        const auto result = writeShowArchive (target, files, "{}");
        ASSERT_TRUE (result.ok);
        EXPECT_EQ (result.leftOut, 3);
        const auto listed = T::outputOf ({ "zipinfo", "-1", target.getFullPathName() });
        EXPECT_EQ (juce::StringArray::fromLines (listed.trim()).joinIntoString (","), "files/1_b.png,show.json");
    }

    TEST (ArchiveWriter, ReplacesAnOlderShowAndKeepsItsPermissions)
    {
        TempFolder folder;
        const auto target = folder.file ("s.glimmerly");
        ASSERT_TRUE (target.replaceWithText ("old"));
        // 0640 differs from the 0644 that a new file gets under the common mask of 022, so
        // permissions that were not carried over would show.
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);

        ASSERT_TRUE (writeShowArchive (target, {}, "{\"a\": 1}").ok);
        EXPECT_EQ (T::outputOf ({ "unzip", "-p", target.getFullPathName(), "show.json" }), "{\"a\": 1}");
        struct stat st {};
        ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &st), 0);
        EXPECT_EQ (st.st_mode & 0777, 0640u);
        EXPECT_EQ (T::namesIn (folder.folder).joinIntoString ("|"), "s.glimmerly");
    }

    //==============================================================================
    // Failures: each must leave the old show file byte for byte and no temporary file.

    struct ArchiveWriterFailure : ::testing::Test
    {
        // Declared first because the paths below are built from it, and members are initialised in
        // order of declaration.
        TempFolder folder;
        juce::File showFolder = folder.file ("shows");
        juce::File target = showFolder.getChildFile ("Show.glimmerly");
        juce::File mediaFolder = folder.file ("media");
        juce::Array<juce::File> files;
        juce::String oldSum;

        void SetUp() override
        {
            showFolder.createDirectory();
            mediaFolder.createDirectory();
            for (int i = 0; i < 3; ++i)
            {
                auto f = mediaFolder.getChildFile ("m" + juce::String (i) + ".bin");
                ASSERT_TRUE (T::writeNoise (f, 600 * 1024, i + 1));
                files.add (f);
            }
            // The old JSON differs from the "{}" that the failing tests write, so even a
            // replacement with the same media would change the checksum.
            ASSERT_TRUE (writeShowArchive (target, files, "{\"old\": true}").ok);
            oldSum = T::sha256Of (target);
        }

        // Shared check for a failed write: it must report a problem, leave the target's bytes
        // alone and leave no second name in the show folder. It always looks at the fixture's
        // target, even when the write was aimed elsewhere.
        void expectOldShowKept (const ArchiveWrite& result)
        {
            EXPECT_FALSE (result.ok);
            EXPECT_TRUE (result.problem.isNotEmpty());
            EXPECT_EQ (T::sha256Of (target), oldSum) << "the old show file changed";
            EXPECT_EQ (T::namesIn (showFolder).joinIntoString ("|"), "Show.glimmerly") << "a temporary file was left";
        }
    };

    TEST_F (ArchiveWriterFailure, MediaFileThatShrinksWhileCopied)
    {
        ArchiveWriteHooks hooks;
        // Cuts file 1 from 614400 to 1000 bytes once copying it has begun. Later blocks may call
        // this again without harm, since the length stays 1000.
        hooks.afterBlock = [&] (int index, juce::int64) { if (index == 1) ::truncate (files[1].getFullPathName().toRawUTF8(), 1000); };
        expectOldShowKept (writeShowArchive (target, files, "{}", hooks));
    }

    TEST_F (ArchiveWriterFailure, MediaFileThatGrowsWhileCopied)
    {
        ArchiveWriteHooks hooks;
        // Adds four bytes after each block of file 0, so the file ends up longer than it was when
        // its copy began.
        hooks.afterBlock = [&] (int index, juce::int64) { if (index == 0) files[0].appendText ("more"); };
        expectOldShowKept (writeShowArchive (target, files, "{}", hooks));
    }

    TEST_F (ArchiveWriterFailure, MediaFileThatTurnsUnreadableBeforeItsTurn)
    {
        // While file 0 is copied, file 2 changes into something that cannot be
        // read as a picture: gone, a folder, a pipe that would never end.
        const std::function<void (const juce::File&)> changes[] = {
            [] (const juce::File& f) { f.deleteFile(); },
            [] (const juce::File& f) { f.deleteFile(); f.createDirectory(); },
            [] (const juce::File& f) { f.deleteFile(); ::mkfifo (f.getFullPathName().toRawUTF8(), 0600); },
        };
        for (auto& change : changes)
        {
            // The hook may run for several blocks of file 0, but the change must be made once. The
            // flag also proves below that the hook ran, so a write that failed for some earlier
            // reason does not pass.
            bool changed = false;
            ArchiveWriteHooks hooks;
            hooks.afterBlock = [&] (int index, juce::int64) { if (index == 0 && ! changed) { changed = true; change (files[2]); } };
            expectOldShowKept (writeShowArchive (target, files, "{}", hooks));
            EXPECT_TRUE (changed);
            // Clears whatever the change left, be it nothing, a folder or a pipe, and puts a plain
            // file back so that the next change starts from a readable one.
            files[2].deleteRecursively();
            ASSERT_TRUE (T::writeNoise (files[2], 1000, 9));
        }
    }

    TEST_F (ArchiveWriterFailure, StoppedWrite)
    {
        ArchiveWriteHooks hooks;
        // Says stop from the first time it is asked. A stopped write counts as a failure and must
        // give a problem text too.
        hooks.shouldStop = [] { return true; };
        expectOldShowKept (writeShowArchive (target, files, "{}", hooks));
    }

    TEST_F (ArchiveWriterFailure, WriteErrorPartWayThroughAFileSizeLimit)
    {
        // The process may write no file larger than 1 MB for the length of the
        // write; the kernel then refuses the writes past it (the signal that would
        // end the process is ignored meanwhile).
        rlimit old {};
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &old), 0);
        // By default SIGXFSZ ends the process; ignored, it lets the write call fail with an error
        // that the writer can report.
        auto* oldHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Lowers just the soft limit, which may be raised again without special rights. Two media
        // files of 614400 bytes make 1228800, past the 1048576 allowed, so the write fails inside
        // the second one.
        small.rlim_cur = 1024 * 1024;
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);
        const auto result = writeShowArchive (target, files, "{}");
        ::setrlimit (RLIMIT_FSIZE, &old);
        // Limit and handler are put back before anything is checked, so the checks run under
        // normal conditions.
        std::signal (SIGXFSZ, oldHandler);
        expectOldShowKept (result);
    }

    TEST_F (ArchiveWriterFailure, UnwritableFolder)
    {
        // root may write anywhere, but not into an immutable folder.
        const auto path = showFolder.getFullPathName();
        if (std::system (("chattr +i '" + path + "' 2>/dev/null").toRawUTF8()) != 0)
            GTEST_SKIP() << "this file system cannot make a folder immutable";
        const auto result = writeShowArchive (target, files, "{}");
        // The folder is made writable again before the checks; while immutable, it could not be
        // removed with the temporary folder.
        EXPECT_EQ (std::system (("chattr -i '" + path + "'").toRawUTF8()), 0);
        expectOldShowKept (result);
    }

    TEST_F (ArchiveWriterFailure, FullDisk)
    {
        // A 1 MB file system holds a small old show but not the new one (1.8 MB of media).
        const auto path = showFolder.getFullPathName();
        target.deleteFile();
        if (::mount ("tmpfs", path.toRawUTF8(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        // Unmounts when the test body is left, also through a failed ASSERT, and so before the
        // fixture's temporary folder is deleted. MNT_DETACH lets this work even if something in it
        // is still open.
        struct Unmount { juce::String path; ~Unmount() { ::umount2 (path.toRawUTF8(), MNT_DETACH); } } unmount { path };
        // The mount hides what the folder held, so a new old show is written inside it. Its one
        // file of 600 KB fits in the 1 MB, and its checksum replaces the one from SetUp.
        ASSERT_TRUE (writeShowArchive (target, { files[0] }, "{\"old\": true}").ok);
        oldSum = T::sha256Of (target);
        const auto result = writeShowArchive (target, files, "{}");
        expectOldShowKept (result);
        target.deleteFile();
    }

    TEST_F (ArchiveWriterFailure, TargetFolderGoneOrTargetAFolder)
    {
        // The parent folder does not exist, so there is nowhere to write. The old show in the
        // other folder must still be untouched.
        expectOldShowKept (writeShowArchive (folder.file ("nowhere/x.glimmerly"), files, "{}"));

        const auto asFolder = showFolder.getChildFile ("Folder.glimmerly");
        asFolder.createDirectory();
        const auto result = writeShowArchive (asFolder, files, "{}");
        EXPECT_FALSE (result.ok);
        // Checked before the folder is deleted: a failed write must not have replaced or removed
        // it. The deletion then lets the shared check find a single name.
        EXPECT_TRUE (asFolder.isDirectory());
        asFolder.deleteRecursively();
        expectOldShowKept (result);
    }

    //==============================================================================
    // Past 4 GiB: sparse media (no disk used) give a ZIP64 archive. The archive
    // itself takes real space, so the test needs room and removes it after.

    TEST (ArchiveWriterLarge, ShowOverFourGiBIsValidZip64)
    {
        TempFolder folder;
        struct statvfs fs {};
        ASSERT_EQ (::statvfs (folder.folder.getFullPathName().toRawUTF8(), &fs), 0);
        // f_bavail counts the blocks open to ordinary users and f_frsize is their size; both are
        // widened first so that the product is worked out in 64 bits.
        const auto free = (juce::int64) fs.f_bavail * (juce::int64) fs.f_frsize;
        // 4LL makes the shift 64 bits wide. The result is 4294967296 + 12345 = 4294979641, above
        // the 4294967295 that a 32-bit ZIP size can hold.
        constexpr juce::int64 big = (4LL << 30) + 12345;
        if (free < 3 * big)
            GTEST_SKIP() << "needs " << 3 * big / (1 << 20) << " MB free";

        const auto sparse = folder.file ("big.mov");
        const int fd = ::open (sparse.getFullPathName().toRawUTF8(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE (fd, 0);
        // Writing four bytes at big - 4 makes the file exactly big bytes long. The hole before
        // them takes no blocks where the file system supports sparse files, and reads as zeros.
        ASSERT_EQ (::pwrite (fd, "tail", 4, big - 4), 4);
        ::close (fd);
        const auto small = folder.file ("after.png");
        ASSERT_TRUE (small.replaceWithText ("after the big one"));

        const auto target = folder.file ("Big.glimmerly");
        // The small file comes second on purpose: its entry starts after the big one, so its own
        // size is tiny but its offset no longer fits in 32 bits.
        const auto result = writeShowArchive (target, { sparse, small }, "{\"big\": true}");
        sparse.deleteFile();
        ASSERT_TRUE (result.ok) << result.problem;

        const auto view = T::pythonZipView (target, false);
        ASSERT_EQ (view.size(), 3);
        EXPECT_EQ ((juce::int64) view[0]["size"], big);
        EXPECT_TRUE ((bool) view[0]["zip64"]) << "the big entry needs ZIP64 sizes";
        EXPECT_TRUE ((bool) view[1]["zip64"]) << "entries past 4 GiB need ZIP64 offsets";
        // Reading the small entry by name proves that its ZIP64 offset leads to the right place.
        EXPECT_EQ (T::outputOf ({ "unzip", "-p", target.getFullPathName(), "files/1_after.png" }), "after the big one");
        EXPECT_EQ (T::outputOf ({ "unzip", "-p", target.getFullPathName(), "show.json" }), "{\"big\": true}");
    }
}
