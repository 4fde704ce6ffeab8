/*
 * Checks the clean-up of working folders on real folders in a temporary place, with the clock
 * passed in, so age is set by the test and not by waiting. A folder goes when its name fits the
 * pattern, it is old enough and nobody holds it; links, plain files and foreign names stay. The
 * later tests cover the run on a thread pool, the stop callback, and holds by this process and by
 * a second one. One test also follows where the shows folder lies as the environment changes.
 */
#include "AppCoreProbe.h"
#include "app/WorkingFolders.h"
#include "showfile/ArchiveWriter.h"

#include "SecondInstance.h"
#include "TestSupport.h"
#include "showfile/ShowFileSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace
{
    // In milliseconds and 64 bits wide: 31 days are 2678400000 ms, more than a 32-bit int can
    // hold.
    constexpr juce::int64 day = 24 * 60 * 60 * 1000LL;

    class WorkingFolders : public ::testing::Test
    {
    protected:
        juce::File folderAged (const juce::String& name, int days)
        {
            auto f = temp.file (name);
            f.createDirectory();
            f.getChildFile ("show.json").replaceWithText ("{}");
            // Has to come last: writing show.json into the folder would set its time back to the
            // present.
            f.setLastModificationTime (juce::Time (now.toMilliseconds() - days * day));
            return f;
        }

        GM::Test::TempFolder temp;
        // Read once for each test, so the ages given and the time handed to the removal share one
        // clock.
        juce::Time now = juce::Time::getCurrentTime();
    };

    TEST_F (WorkingFolders, NamesEndInABlankAndEightHexDigits)
    {
        EXPECT_TRUE (GM::isWorkingFolderName ("Wedding a1b2c3d4"));
        EXPECT_TRUE (GM::isWorkingFolderName ("x 00000000"));
        // The name itself may hold blanks; what counts is the one before the digits.
        EXPECT_TRUE (GM::isWorkingFolderName ("Two words 0123abcd"));

        EXPECT_FALSE (GM::isWorkingFolderName ("a1b2c3d4"));          // no name, no blank
        EXPECT_FALSE (GM::isWorkingFolderName (" a1b2c3d4"));         // no name
        EXPECT_FALSE (GM::isWorkingFolderName ("Wedding_a1b2c3d4"));
        EXPECT_FALSE (GM::isWorkingFolderName ("Wedding a1b2c3d"));   // seven digits
        EXPECT_FALSE (GM::isWorkingFolderName ("Wedding a1b2c3dg"));
        EXPECT_FALSE (GM::isWorkingFolderName ("Wedding A1B2C3D4"));  // the program writes lower case
        EXPECT_FALSE (GM::isWorkingFolderName ("Photos"));
    }

    TEST_F (WorkingFolders, RemovesOnlyOldWorkingFolders)
    {
        // 31 and 29 days lie on either side of the age limit. The other two are far older, but one
        // has a foreign name and the other is a file, so the count must be 1.
        auto old = folderAged ("Old show 0a1b2c3d", 31);
        auto recent = folderAged ("Recent show 1a1b2c3d", 29);
        auto foreign = folderAged ("Holiday photos", 400);
        auto plain = temp.file ("notes 2a1b2c3d");
        plain.replaceWithText ("a file, not a folder");
        plain.setLastModificationTime (juce::Time (now.toMilliseconds() - 90 * day));

        EXPECT_EQ (GM::removeOldWorkingFolders (temp.folder, now), 1);

        EXPECT_FALSE (old.exists());
        EXPECT_TRUE (recent.isDirectory());
        EXPECT_TRUE (foreign.isDirectory());
        EXPECT_TRUE (plain.existsAsFile());
    }

    TEST_F (WorkingFolders, NeverFollowsOrRemovesLinks)
    {
        // A folder outside the shows folder, reached through a link named like
        // a working folder and through a link inside an old working folder.
        GM::Test::TempFolder outside;
        auto precious = outside.file ("precious.txt");
        precious.replaceWithText ("keep me");

        auto shows = temp.file ("Shows");
        shows.createDirectory();
        auto linkAsFolder = shows.getChildFile ("Linked 3a1b2c3d");
        ASSERT_TRUE (outside.folder.createSymbolicLink (linkAsFolder, true));

        auto old = shows.getChildFile ("Old 4a1b2c3d");
        old.createDirectory();
        // Made before the folder is aged, since a new entry in a folder renews its time.
        ASSERT_TRUE (outside.folder.createSymbolicLink (old.getChildFile ("media"), true));
        old.setLastModificationTime (juce::Time (now.toMilliseconds() - 60 * day));

        // The link was made just now and would be spared for its youth alone. A clock a year ahead
        // makes it old as well, so it can stay only for being a link.
        const auto later = juce::Time (now.toMilliseconds() + 365 * day);
        EXPECT_EQ (GM::removeOldWorkingFolders (shows, later), 1);

        EXPECT_FALSE (old.exists());
        EXPECT_TRUE (linkAsFolder.isSymbolicLink());
        // Deleting the old folder must take away the link inside it, not what the link leads to.
        EXPECT_TRUE (precious.existsAsFile());
        EXPECT_EQ (precious.loadFileAsString(), "keep me");
    }

    TEST_F (WorkingFolders, MissingShowsFolderIsNothingToDo)
    {
        EXPECT_EQ (GM::removeOldWorkingFolders (temp.file ("nowhere"), now), 0);
    }

    TEST (ShowsFolder, FollowsXdgDataHome)
    {
        const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        // The text alone cannot tell an unset variable from an empty one, and the two are put back
        // differently.
        const bool had = std::getenv ("XDG_DATA_HOME") != nullptr;

        ::setenv ("XDG_DATA_HOME", "/srv/data", 1);
        EXPECT_EQ (GM::AppCore::showsFolder().getFullPathName(), "/srv/data/GLIMMERLY/Shows");

        // A relative value is no valid XDG_DATA_HOME: the default holds.
        ::setenv ("XDG_DATA_HOME", "relative/data", 1);
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        EXPECT_EQ (GM::AppCore::showsFolder(), home.getChildFile (".local/share/GLIMMERLY/Shows"));

        ::unsetenv ("XDG_DATA_HOME");
        EXPECT_EQ (GM::AppCore::showsFolder(), home.getChildFile (".local/share/GLIMMERLY/Shows"));

        // The environment belongs to the whole process, so later tests would see a leftover value.
        // If the variable was not set before, the unsetenv above has already restored that.
        if (had)
            ::setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
    }
}

namespace
{
    TEST_F (WorkingFolders, StartUpLeavesTheRemovalToThePool)
    {
        auto old = folderAged ("Old show 5a1b2c3d", 31);
        auto older = folderAged ("Older show 6a1b2c3d", 45);

        // One thread, kept busy by the other job, so the removal queued below cannot begin before
        // release() and the check in between does not depend on timing.
        juce::ThreadPool pool (1);
        GM::Test::BusyPoolJob other (pool);
        ASSERT_TRUE (other.started());

        GM::removeOldWorkingFoldersLater (pool, temp.folder, now);
        EXPECT_TRUE (old.isDirectory()) << "nothing is removed on the calling thread";

        other.release();
        // A running job still counts, so 0 means the removal has finished and not merely started.
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return pool.getNumJobs() == 0; }));
        EXPECT_FALSE (old.exists());
        EXPECT_FALSE (older.exists());

        // Asked to stop, it removes nothing more.
        auto last = folderAged ("Last show 7a1b2c3d", 60);
        // The callback says stop from the outset. At 60 days the folder would otherwise go.
        EXPECT_EQ (GM::removeOldWorkingFolders (temp.folder, now, [] { return true; }), 0);
        EXPECT_TRUE (last.isDirectory());
    }
}

namespace
{
    TEST_F (WorkingFolders, AFolderThatAnotherInstanceShowsStaysHoweverOld)
    {
        // The other instance opens a show into the same shows folder and keeps
        // it on screen, as a kiosk does for weeks.
        GM::Test::ScopedEnvironment dataHome ("XDG_DATA_HOME", temp.file ("data").getFullPathName().toRawUTF8());
        // Asked for after the variable is set; before that it would name the user's real shows
        // folder.
        const auto shows = GM::AppCore::showsFolder();
        const auto picture = temp.file ("red.png");
        ASSERT_TRUE (GM::Test::writePicture (picture, GM::Test::solidImage (16, 9, juce::Colours::red)));
        const auto show = temp.file ("Kiosk.glimmerly");
        ASSERT_TRUE (GM::writeShowArchive (show, { picture }, R"({"slides": [{"file": 0}], "files": ["files/0_red.png"]})").ok);

        GM::Test::SecondInstance kiosk ({ "show", show.getFullPathName() });
        ASSERT_TRUE (kiosk.started());
        // The folder is looked for once the other instance reports that it holds the show; any
        // earlier it might not exist yet.
        ASSERT_TRUE (kiosk.waitForLine ("HOLDING")) << kiosk.lines.joinIntoString ("|");
        EXPECT_TRUE (kiosk.lines.contains ("SHOW OPENED - KIOSK")) << kiosk.lines.joinIntoString ("|");

        const auto folders = shows.findChildFiles (juce::File::findDirectories, false);
        ASSERT_EQ (folders.size(), 1);
        const auto shown = folders[0];
        ASSERT_TRUE (shown.getChildFile ("files/0_red.png").existsAsFile());
        // Both folders get the same age, so the hold is the one thing that can make the removal
        // treat them differently.
        ASSERT_TRUE (shown.setLastModificationTime (juce::Time (now.toMilliseconds() - 40 * day)));
        auto abandoned = shows.getChildFile ("Closed long ago 9a1b2c3d");
        ASSERT_TRUE (abandoned.createDirectory());
        ASSERT_TRUE (abandoned.setLastModificationTime (juce::Time (now.toMilliseconds() - 40 * day)));

        EXPECT_EQ (GM::removeOldWorkingFolders (shows, now), 1);
        EXPECT_FALSE (abandoned.exists());
        EXPECT_TRUE (shown.getChildFile ("files/0_red.png").existsAsFile()) << "the shown show keeps its media";

        // Ended however it ends, it holds nothing any more.
        kiosk.kill();
        // The process was killed and had no chance to tidy up, yet the same call now removes its
        // folder: a hold must end with its process and leave nothing behind that blocks the
        // removal.
        EXPECT_EQ (GM::removeOldWorkingFolders (shows, now), 1);
        EXPECT_FALSE (shown.exists());
    }

    TEST_F (WorkingFolders, ThisProcessKeepsTheFoldersItHolds)
    {
        // A slide on the clipboard may use the folder of a show opened before.
        auto own = folderAged ("Shown before 8a1b2c3d", 40);
        auto other = folderAged ("Nobody's 8b1b2c3d", 40);
        // The hold is taken by the very process that runs the removal, which must respect it just
        // as it does another's. The second folder, equally old but not held, shows that the
        // removal did run.
        GM::holdWorkingFolder (own);

        EXPECT_EQ (GM::removeOldWorkingFolders (temp.folder, now), 1);
        EXPECT_TRUE (own.getChildFile ("show.json").existsAsFile());
        EXPECT_FALSE (other.exists());
    }
}
