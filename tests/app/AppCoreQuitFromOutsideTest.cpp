#include "AppCoreProbe.h"
#include "showfile/ShowFileSupport.h"

#include <gtest/gtest.h>

// The controller's part in a quit from outside (a signal, the display going
// away): it asks nothing more, says that the program waits for a save, never
// lets a save wait behind a job that needs the message thread, and whoever
// ends the process can wait for the save without the controller and still
// say what the save did.

namespace
{
    namespace T = GM::Test;
    using GM::AppCore;
    using GM::Test::AppCoreProbe;

    struct QuitFromOutside : ::testing::Test
    {
        T::TempFolder folder;
        juce::File mediaFolder = folder.file ("media");
        std::unique_ptr<T::ShowMedia> media;
        std::unique_ptr<AppCoreProbe> core = std::make_unique<AppCoreProbe> (false);
        juce::StringArray said;
        int choosers = 0;

        void SetUp() override
        {
            mediaFolder.createDirectory();
            media = std::make_unique<T::ShowMedia> (mediaFolder);
            core->onSay = [this] (const juce::String& s) { said.add (s); };
            core->setChooser ([this] (const AppCore::FileRequest&, AppCore::ChooserDone done)
            {
                ++choosers;
                done ({});
            });
            T::fillShow (core->show, *media);
        }
    };

    TEST_F (QuitFromOutside, TheControllersEndSaysWhatTheSaveItWaitedForDid)
    {
        const auto file = folder.file ("Gig.glimmerly");
        core->writeShowAsync (file, false);

        // Its hand-back is dropped with the controller: the line still comes.
        core.reset();
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING GIG...|SAVED GIG - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_TRUE (file.existsAsFile());
    }

    TEST_F (QuitFromOutside, ItSaysThatItWaitsForTheSaveAndThenWhatTheSaveDid)
    {
        core->writeShowAsync (folder.file ("Gig.glimmerly"), false);
        core->leaveFromOutside();
        T::waitForSave (*core);
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING GIG...|QUITTING WHEN GIG IS SAVED...|"
                                              "SAVED GIG - EVERY PICTURE, VIDEO AND SONG IS INSIDE");

        // Nothing to wait for: nothing said.
        said.clear();
        core->leaveFromOutside();
        EXPECT_TRUE (said.isEmpty()) << said.joinIntoString ("|");
    }

    TEST_F (QuitFromOutside, ASaveThatFailsSaysSoAndOpensNoChooser)
    {
        // A folder where the show file would go: the save fails, and Save
        // show would fall back to the save chooser.
        const auto blocked = folder.file ("Blocked.glimmerly");
        ASSERT_TRUE (blocked.createDirectory().wasOk());
        core->writeShowAsync (blocked, true);
        core->leaveFromOutside();
        T::waitForSave (*core);
        T::pumpMessages (20);

        EXPECT_EQ (choosers, 0) << "nobody is there to answer it";
        EXPECT_EQ (said.joinIntoString ("|"), "SAVING BLOCKED...|QUITTING WHEN BLOCKED IS SAVED...|THE SHOW COULD NOT BE SAVED");
    }

    TEST_F (QuitFromOutside, ASaveQueuedBehindAnImportIsWrittenWhileTheMessageThreadWaits)
    {
        // More pictures than the import hands over without the message thread.
        const auto pictures = folder.file ("Pictures");
        ASSERT_TRUE (pictures.createDirectory().wasOk());
        for (int i = 0; i < 24; ++i)
            ASSERT_TRUE (T::writePicture (pictures.getChildFile ("p" + juce::String (i) + ".png"),
                                          T::solidImage (64, 48, juce::Colours::green)));

        core->addFiles ({ pictures.getFullPathName() });
        ASSERT_TRUE (T::pumpUntil ([this] { return said.joinIntoString ("|").contains ("ADDING 24 FILES"); }));

        // From here the message thread takes no hand-over, as when it is the
        // one that found the display gone and waits for the save.
        const auto file = folder.file ("Gig.glimmerly");
        core->writeShowAsync (file, false);
        const auto saves = core->pendingSaves();
        core->stopAllButSaves();
        EXPECT_TRUE (saves->waitUntilNone (60000)) << "the save still waits behind the import";
        EXPECT_TRUE (file.existsAsFile());

        // The line is there for whoever ends the process, once.
        EXPECT_EQ (saves->takeUnsaid().joinIntoString ("|"), "SAVED GIG - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_TRUE (saves->takeUnsaid().isEmpty());
        T::waitForSave (*core);
        EXPECT_FALSE (said.contains ("SAVED GIG - EVERY PICTURE, VIDEO AND SONG IS INSIDE")) << "said twice";
    }

    TEST_F (QuitFromOutside, TheWaitForTheSavesOutlivesTheController)
    {
        const auto file = folder.file ("Gig.glimmerly");
        core->writeShowAsync (file, false);
        const auto saves = core->pendingSaves();
        EXPECT_EQ (saves->underWay(), "Gig");

        core.reset();
        EXPECT_TRUE (saves->waitUntilNone (0));
        EXPECT_EQ (saves->underWay(), "") << "its line was said at the controller's end";
        EXPECT_TRUE (saves->takeUnsaid().isEmpty());
    }
}
