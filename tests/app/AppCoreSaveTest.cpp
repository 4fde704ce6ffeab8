/*
 * Drives the save commands of one controller and checks which chooser requests, questions and
 * status lines they cause and which files they leave. The chooser and the question answer at once
 * from the fixture's fields, so a test sets those before it gives a command. The write itself ends
 * later, so a test waits for the save before it reads the closing status line or the disk.
 * Requests, questions and lines pile up through a test unless it clears them, and the counts it
 * expects include the earlier steps.
 */
#include "AppCoreProbe.h"
#include "showfile/ShowFileNames.h"

#include "showfile/ShowFileSupport.h"

#include <gtest/gtest.h>

// The save commands on a controller without sound or window: the chooser and
// the question go through the controller's seams, the status lines are
// collected, and the archives written are checked on disk.

namespace
{
    namespace T = GM::Test;
    using GM::AppCore;
    using GM::Test::AppCoreProbe;

    struct AppCoreSave : ::testing::Test
    {
        // Declared first because the media folder's path is built from it; being destroyed last,
        // it also outlasts the controller and the media.
        T::TempFolder folder;
        juce::File mediaFolder = folder.file ("media");
        std::unique_ptr<T::ShowMedia> media;
        AppCoreProbe core { false };
        juce::StringArray said;
        int titleChanges = 0;

        std::vector<AppCore::FileRequest> requests;
        juce::File answer;                          // what the chooser returns; empty cancels
        std::vector<juce::String> questions;
        // The answer to every question; false leaves the existing file alone.
        bool replace = false;

        void SetUp() override
        {
            mediaFolder.createDirectory();
            media = std::make_unique<T::ShowMedia> (mediaFolder);
            core.onSay = [this] (const juce::String& s) { said.add (s); };
            core.onTitleChanged = [this] { ++titleChanges; };
            core.setChooser ([this] (const AppCore::FileRequest& r, AppCore::ChooserDone done)
            {
                requests.push_back (r);
                done (T::picked (answer));
            });
            core.setConfirm ([this] (const juce::String& q, std::function<void (bool)> done)
            {
                questions.push_back (q);
                done (replace);
            });
        }

        // Kept out of SetUp so that a test can start from a show with nothing in it.
        void fill() { T::fillShow (core.show, *media); }
    };

    TEST_F (AppCoreSave, EmptyShowHasNothingToSave)
    {
        core.saveShow();
        EXPECT_TRUE (requests.empty());
        EXPECT_EQ (said.joinIntoString ("|"), "NOTHING TO SAVE YET");

        // A show without slides is still worth saving when it holds songs or chapters.
        core.show.songs.push_back ({});
        // The chooser is cancelled in both calls, so nothing is written: one request comes from a
        // show with only a song, the other from one with only a chapter.
        core.saveShowAs();
        core.show.songs.clear();
        core.show.chapters.push_back ({});
        core.saveShowAs();
        EXPECT_EQ (requests.size(), 2u);
    }

    TEST_F (AppCoreSave, SaveAsOffersTheShowsNameInTheDocumentsFolder)
    {
        fill();
        // The show has no file yet, so the plain save opens the chooser as well.
        core.saveShow();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].title, "Save the show - type the show's name");
        EXPECT_EQ (requests[0].pattern, "*.glimmerly");
        EXPECT_EQ (requests[0].flags, 134);
        EXPECT_EQ (requests[0].initial, GM::defaultShowFolder().getChildFile ("My Show.glimmerly"));
        EXPECT_TRUE (GM::defaultShowFolder().isDirectory());

        core.show.showName = "Wedding";
        core.saveShowAs();
        EXPECT_EQ (requests[1].initial.getFileName(), "Wedding.glimmerly");
        EXPECT_TRUE (said.isEmpty()) << "a cancelled chooser says nothing";
        EXPECT_EQ (core.show.showFile, juce::File());
    }

    TEST_F (AppCoreSave, SavingReportsAndRecordsTheFile)
    {
        fill();
        // Typed without the extension, which the save adds. The accented letters check that the
        // status line puts more than ASCII into capitals.
        answer = folder.file (juce::String::fromUTF8 ("F\xc3\xaate d\xc3\xa9t\xc3\xa9"));
        core.saveShowAs();
        T::waitForSave (core);

        const auto target = folder.file (juce::String::fromUTF8 ("F\xc3\xaate d\xc3\xa9t\xc3\xa9.glimmerly"));
        ASSERT_TRUE (target.existsAsFile());
        const auto upper = juce::String::fromUTF8 ("F\xc3\x8aTE D\xc3\x89T\xc3\x89");
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING " + upper + "...|SAVED " + upper + " - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_EQ (core.show.showFile, target);
        EXPECT_EQ (core.show.showName, target.getFileNameWithoutExtension());
        EXPECT_EQ (titleChanges, 1);
        // The description, show.json, is one of the six entries.
        EXPECT_EQ (T::pythonZipView (target).size(), 6);

        // Save again: no chooser, same file.
        said.clear();
        core.saveShow();
        T::waitForSave (core);
        EXPECT_EQ (requests.size(), 1u);
        EXPECT_EQ (said.size(), 2);
        EXPECT_TRUE (said[1].startsWith ("SAVED "));
    }

    TEST_F (AppCoreSave, SecondSaveWhileSavingIsRefused)
    {
        fill();
        const auto target = folder.file ("A.glimmerly");
        core.writeShowAsync (target, false);
        // The first save's end is handed over on the message thread, which does not run between
        // these two calls, so this one finds a save under way however fast the disk is. It is
        // turned down, not queued: B never appears.
        core.writeShowAsync (folder.file ("B.glimmerly"), false);
        T::waitForSave (core);
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING A...|STILL SAVING...|SAVED A - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_FALSE (folder.file ("B.glimmerly").exists());
    }

    TEST_F (AppCoreSave, MissingMediaAreCountedInTheMessage)
    {
        fill();
        media->blue.deleteFile();
        core.writeShowAsync (folder.file ("A.glimmerly"), false);
        T::waitForSave (core);
        EXPECT_EQ (said[1], "SAVED A - 1 FILE WAS MISSING AND IS NOT INSIDE");

        // A new file: A holds the song, and a save over it would lose it.
        said.clear();
        media->song.deleteFile();
        core.writeShowAsync (folder.file ("B.glimmerly"), false);
        T::waitForSave (core);
        // The first picture is still gone, so the song makes it two, and the wording turns to the
        // plural.
        EXPECT_EQ (said[1], "SAVED B - 2 FILES WERE MISSING AND ARE NOT INSIDE");
    }

    TEST_F (AppCoreSave, TypedNamesGetTheExtensionAndAnExistingFileIsAskedAbout)
    {
        fill();
        const auto existing = folder.file ("Summer.glimmerly");
        ASSERT_TRUE (existing.replaceWithText ("keep me"));

        // The ending typed here gives way to the show's own: "Summer.final" becomes
        // "Summer.glimmerly". The chooser saw only the typed name, under which no file exists, so
        // the controller has to ask about the file that would really be replaced.
        answer = folder.file ("Summer.final");
        core.saveShowAs();
        T::waitForSave (core);
        ASSERT_EQ (questions.size(), 1u);
        EXPECT_TRUE (questions[0].contains ("Summer.glimmerly"));
        EXPECT_EQ (existing.loadFileAsString(), "keep me") << "not replaced without a yes";
        // The question comes before the save starts, so a no leaves not even a "SAVING" line.
        EXPECT_TRUE (said.isEmpty());

        replace = true;
        core.saveShowAs();
        T::waitForSave (core);
        EXPECT_EQ (questions.size(), 2u);
        EXPECT_NE (existing.loadFileAsString(), "keep me");
        EXPECT_EQ (core.show.showFile, existing);

        // A name typed with the extension was asked about by the chooser itself.
        answer = existing;
        core.saveShowAs();
        T::waitForSave (core);
        EXPECT_EQ (questions.size(), 2u);
    }

    TEST_F (AppCoreSave, FailedSaveFallsBackToTheChooserThenReports)
    {
        fill();
        // A folder where the show file should be: the write cannot replace it.
        const auto blocked = folder.file ("Blocked.glimmerly");
        blocked.createDirectory();
        core.show.showFile = blocked;
        answer = blocked;

        // Two writes follow from this one call. The first goes to the show's file and fails, which
        // opens the chooser; its answer is the same folder, so the second fails too. That one is
        // only reported: opening the chooser again would go round forever with this answer.
        core.saveShow();
        T::waitForSave (core);
        ASSERT_EQ (requests.size(), 1u) << "Save show that fails opens the save chooser";
        EXPECT_EQ (requests[0].initial, blocked);
        T::waitForSave (core);
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING BLOCKED...|SAVING BLOCKED...|THE SHOW COULD NOT BE SAVED");
        EXPECT_TRUE (blocked.isDirectory());
        EXPECT_EQ (core.show.showFile, blocked);
        // A failed save leaves the title alone, just as it leaves the show's file.
        EXPECT_EQ (titleChanges, 0);
    }

    TEST_F (AppCoreSave, ShowFileInAVanishedFolderAsksForANewPlace)
    {
        fill();
        // The folder "unplugged" is never created. The chooser opens within the call, with no save
        // to wait for, and still offers the old path.
        core.show.showFile = folder.file ("unplugged/Show.glimmerly");
        core.saveShow();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].initial, core.show.showFile);
    }
}
