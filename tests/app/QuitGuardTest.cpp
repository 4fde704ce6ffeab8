/*
 * Runs the quit guard against a real controller core and real show files, with callbacks in place
 * of the question, the file chooser and the quit itself. A request can quit at once, open a
 * question whose answer is parked until reply gives it, or wait for a save that is still running.
 * Saves end asynchronously, so a test has to call waitForSave before it judges what a save led to.
 * The status lines gathered in said show the order of the steps. The last test does without the
 * fixture, because there the controller must be destroyed in the middle of a save.
 */
#include "app/QuitGuard.h"

#include "AppCoreProbe.h"
#include "showfile/ShowFileSupport.h"

#include <gtest/gtest.h>

// The operator's quit on a controller without sound or window: the question
// and the quit go through seams, saves are real and land in a test folder.

namespace
{
    namespace T = GM::Test;
    using GM::AppCore;
    using GM::Test::AppCoreProbe;
    using GM::QuitAnswer;

    // Members are destroyed in reverse order: the guard goes before the core it was built on, and
    // the temp folder goes after the core whose saves write into it. Keep that order when adding
    // members.
    struct QuitGuardRun : ::testing::Test
    {
        T::TempFolder folder;
        juce::File mediaFolder = folder.file ("media");
        std::unique_ptr<T::ShowMedia> media;
        AppCoreProbe core { false };
        GM::QuitGuard guard { core, [this] { ++quits; } };
        int quits = 0;
        juce::StringArray said, questions;
        std::function<void (QuitAnswer)> answer;        // the open question's answer, until given
        juce::File chosen;                              // what the save chooser returns; empty cancels

        void SetUp() override
        {
            // ShowMedia is built on this folder in the next step, so the folder has to exist
            // first.
            mediaFolder.createDirectory();
            media = std::make_unique<T::ShowMedia> (mediaFolder);
            core.onSay = [this] (const juce::String& s) { said.add (s); };
            // Answers inside the call, with no dialogue to wait for. chosen is read when the
            // chooser is asked, so a test can set it at any point before the save.
            core.setChooser ([this] (const AppCore::FileRequest&, AppCore::ChooserDone done) { done (T::picked (chosen)); });
            guard.ask = [this] (const juce::String& q, std::function<void (QuitAnswer)> done)
            {
                questions.add (q);
                // Kept instead of called, so the question stays open across further requests until
                // reply is used.
                answer = std::move (done);
            };
        }

        void reply (QuitAnswer a)
        {
            ASSERT_TRUE (answer != nullptr) << "no question is open";
            // Empties answer before calling it. If the callback leads to a new question, that
            // question's answer is not wiped afterwards, and a second reply without an open
            // question fails the assertion above.
            std::exchange (answer, nullptr) (a);
        }

        /** A show saved to a file, unchanged since. */
        juce::File savedShow()
        {
            T::fillShow (core.show, *media);
            const auto file = folder.file ("Gig.glimmerly");
            core.writeShowAsync (file, false);
            T::waitForSave (core);
            // The tests that build on this need a clean start: without it a later question could
            // come from the setup and not from their own edit.
            EXPECT_FALSE (core.changedSinceSaved());
            // Drops the lines of this first save, so that a test can compare the whole of said
            // with its own steps.
            said.clear();
            return file;
        }
    };

    TEST_F (QuitGuardRun, NothingToLoseQuitsAtOnce)
    {
        EXPECT_FALSE (core.changedSinceSaved()) << "a new, empty show";
        guard.request();
        EXPECT_EQ (quits, 1);
        EXPECT_TRUE (questions.isEmpty());

        savedShow();
        // The quit callback merely counts here, so the guard is asked again after a quit and has
        // to work a second time.
        guard.request();
        EXPECT_EQ (quits, 2);
        EXPECT_TRUE (questions.isEmpty());
    }

    TEST_F (QuitGuardRun, ChangedOrLiveShowAsksAndCancelStays)
    {
        savedShow();
        core.show.slides[0].notes = "changed";
        EXPECT_TRUE (core.changedSinceSaved());
        guard.request();
        guard.request();                    // a second request while asking opens no second question
        // Stops the test here if there is no question, since the next line reads the first entry.
        ASSERT_EQ (questions.size(), 1);
        EXPECT_EQ (questions[0], "The changes to \"Gig\" are not saved.");
        reply (QuitAnswer::cancel);
        EXPECT_EQ (quits, 0);

        // Puts back the text the slide had when it was saved. The check below shows that the show
        // is compared by its content: an edit that is undone by hand no longer counts as a change.
        core.show.slides[0].notes = "Say \"hello\"\nthen wait";
        EXPECT_FALSE (core.changedSinceSaved()) << "back as saved";
        // Set while the show is unchanged, so the second question can come from the live state
        // alone.
        core.show.live = true;
        guard.request();
        ASSERT_EQ (questions.size(), 2);
        EXPECT_EQ (questions[1], "The show is on the TV. Quitting takes it off.");
        reply (QuitAnswer::quitWithoutSaving);
        EXPECT_EQ (quits, 1);
    }

    TEST_F (QuitGuardRun, SaveAnswerSavesThenQuits)
    {
        const auto file = savedShow();
        core.show.slides[0].notes = "the last edit";
        guard.request();
        reply (QuitAnswer::save);
        // reply has started the save, but its end is delivered while waitForSave runs the message
        // loop, so the count is still 0 here.
        EXPECT_EQ (quits, 0) << "not before the save has ended";
        T::waitForSave (core);
        EXPECT_EQ (quits, 1);
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING GIG...|SAVED GIG - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        // Reads the description out of the saved archive, as a quit alone would not prove that the
        // edit reached the file.
        EXPECT_TRUE (T::outputOf ({ "unzip", "-p", file.getFullPathName(), "show.json" }).contains ("the last edit"));
    }

    TEST_F (QuitGuardRun, NewShowSaveAnswerAsksForANameAndACancelledChooserStays)
    {
        // Filled but never saved, so the show has no file yet and the save answer has to go
        // through the chooser.
        T::fillShow (core.show, *media);
        guard.request();
        EXPECT_EQ (questions[0], "The changes to this new show are not saved.");
        reply (QuitAnswer::save);
        // chosen is still a default File here, which the chooser returns as a cancel. The guard
        // must be ready for a fresh request afterwards.
        EXPECT_EQ (quits, 0) << "the chooser was cancelled";

        // Given without an extension; the file checked at the end is Named.glimmerly, so the save
        // has to add it.
        chosen = folder.file ("Named");
        guard.request();
        reply (QuitAnswer::save);
        T::waitForSave (core);
        EXPECT_EQ (quits, 1);
        EXPECT_TRUE (folder.file ("Named.glimmerly").existsAsFile());
    }

    TEST_F (QuitGuardRun, FailedSaveSaysSoAndStaysOpen)
    {
        savedShow();
        core.show.slides.pop_back();
        const auto blocked = folder.file ("Blocked.glimmerly");
        // A folder standing at the target path makes writing a file there fail.
        blocked.createDirectory();
        core.show.showFile = blocked;       // Save show fails, then the chooser's save fails too
        chosen = blocked;
        guard.request();
        reply (QuitAnswer::save);
        // Waits for the closing line and not for one save, because two saves run one after the
        // other before the guard gives up.
        EXPECT_TRUE (T::pumpUntil ([&] { return said.joinIntoString ("|").contains ("STAYS OPEN"); }))
            << said.joinIntoString ("|");
        T::waitForSave (core);
        EXPECT_EQ (quits, 0);
        // The first failure adds no line of its own but leads to the chooser and the second SAVING
        // line. The last failure gives two lines: the plain one, then the one that says the
        // program stays open.
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING BLOCKED...|SAVING BLOCKED...|THE SHOW COULD NOT BE SAVED|"
                                              "THE SHOW COULD NOT BE SAVED - GLIMMERLY STAYS OPEN");
    }

    TEST_F (QuitGuardRun, QuitWhileSavingWaitsForTheSave)
    {
        T::fillShow (core.show, *media);
        const auto file = folder.file ("Late.glimmerly");
        core.writeShowAsync (file, false);
        // Nothing has run the message loop since the save began, so to the guard that save is
        // still in progress.
        guard.request();
        EXPECT_EQ (quits, 0);
        // A running save holds back the question too: whether anything would be lost is decided
        // when it ends.
        EXPECT_TRUE (questions.isEmpty());
        T::waitForSave (core);
        EXPECT_EQ (quits, 1) << "saved and nothing changed since: quits";
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING LATE...|QUITTING WHEN LATE IS SAVED...|SAVED LATE - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_TRUE (file.existsAsFile());

        // Changed while it saved: asked about again.
        core.writeShowAsync (file, false);
        guard.request();
        // Edited after the request but before the save's end is delivered. The show then differs
        // from what was written, so the guard asks, and quits stays at 1 from the first half.
        core.show.slides.pop_back();
        T::waitForSave (core);
        EXPECT_EQ (quits, 1);
        EXPECT_EQ (questions.size(), 1);
    }

    TEST (QuitGuardThreads, ControllerGoneWhileSavingStillWritesTheShow)
    {
        // Ctrl-C quits at once: the controller's tear-down waits for the save.
        T::TempFolder folder;
        const auto big = folder.file ("big.png");
        {
            juce::FileOutputStream out (big);
            // One zero-filled MiB, written 16 times, gives a 16 MiB picture file, large enough to
            // keep the save busy while the controller goes.
            juce::MemoryBlock block (1 << 20, true);
            for (int i = 0; i < 16; ++i)
                out.write (block.getData(), block.getSize());
        }
        const auto target = folder.file ("Big.glimmerly");
        {
            // The inner scope ends right after the save is started, with no waitForSave, so the
            // destructor alone has to see the save through.
            AppCoreProbe core { false };
            GM::Slide slide;
            slide.file = big;
            core.show.slides = { slide };
            core.writeShowAsync (target, false);
        }
        ASSERT_TRUE (target.existsAsFile()) << "the save was cancelled";
        // The first entry must hold 16 << 20 = 16777216 bytes, which shows the picture was written
        // whole and not cut off when the controller went.
        EXPECT_EQ (T::pythonZipView (target, false)[0]["size"].toString(), juce::String (16 << 20));
    }
}
