#include "AppCoreProbe.h"
#include "program/FileSizeSignal.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowJson.h"

#include "showfile/ShowFileSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

// A file-size limit (ulimit -f) on the process that saves or opens a show.
// Each save and opening runs in a child process with the limit set and the
// signal as the program sets it at its start; the child prints its status
// lines on standard error and ends with 0 once the controller is done. A
// write past the limit must fail like a full disk: without the program's
// start the child would be ended by SIGXFSZ in the middle of the write.

namespace
{
    namespace T = GM::Test;
    using GM::Test::AppCoreProbe;

    constexpr rlim_t limit = 1 << 20;
    constexpr off_t songBytes = 4 << 20;        // more than the limit lets a file hold

    struct FileSizeLimit : ::testing::Test
    {
        T::TempFolder folder;
        T::ScopedEnvironment dataHome { "XDG_DATA_HOME", folder.file ("data").getFullPathName().toRawUTF8() };
        juce::File media = folder.file ("media");
        juce::File picture = media.getChildFile ("red.png");
        juce::File song = media.getChildFile ("long.wav");

        void SetUp() override
        {
            // The child is made by fork: the parent's threads are not in it.
            GTEST_FLAG_SET (death_test_style, "fast");
            ASSERT_TRUE (media.createDirectory());
            ASSERT_TRUE (T::writePicture (picture, T::solidImage (16, 12, juce::Colours::red)));
            ASSERT_TRUE (song.create().wasOk());
            ASSERT_EQ (::truncate (song.getFullPathName().toRawUTF8(), songBytes), 0);
        }

        void fillBig (GM::Show& show) const
        {
            GM::Slide slide;
            slide.file = picture;
            show.slides = { slide };
            GM::Song s;
            s.file = song;
            s.name = "Long";
            show.songs = { s };
        }

        /** Written by this process, which has no limit. */
        juce::File savedShow (const juce::String& name) const
        {
            const auto file = folder.file (name + ".glimmerly");
            GM::Show show;
            fillBig (show);
            juce::Array<juce::File> files;
            EXPECT_TRUE (GM::writeShowArchive (file, files, GM::showJsonText (show, files, name).toStdString()).ok);
            return file;
        }
    };

    /** In the child: the limit, the signal as the program sets it, and a
        controller of its own (the parent's pool threads are not here) that
        runs the job and says its lines on standard error. Never returns. */
    [[noreturn]] void underTheLimit (const std::function<void (AppCoreProbe&)>& job)
    {
        const rlimit fileSize { limit, limit };
        ::setrlimit (RLIMIT_FSIZE, &fileSize);
        GM::ignoreFileSizeSignal();
        {
            AppCoreProbe core { false };
            core.onSay = [] (const juce::String& s) { std::fprintf (stderr, "said: %s\n", s.toRawUTF8()); };
            job (core);
        }
        std::fflush (stderr);
        std::_Exit (0);
    }

    TEST_F (FileSizeLimit, ASaveThatDoesNotFitFailsAndLeavesTheShowAsItWas)
    {
        const auto file = savedShow ("Big");
        const auto before = T::sha256Of (file);

        EXPECT_EXIT (underTheLimit ([&] (AppCoreProbe& core)
        {
            fillBig (core.show);
            core.show.slides.push_back (core.show.slides.front());      // an edit to save
            core.writeShowAsync (file, false);
            T::waitForSave (core);
        }), ::testing::ExitedWithCode (0), "said: SAVING BIG\\.\\.\\..*said: THE SHOW COULD NOT BE SAVED\n");

        EXPECT_EQ (T::sha256Of (file), before) << "the show file is untouched";
        auto names = T::namesIn (folder.folder);
        names.removeString ("data");
        EXPECT_EQ (names.joinIntoString ("|"), "Big.glimmerly|media") << "no temporary file is left";
    }

    TEST_F (FileSizeLimit, AnOpeningThatDoesNotFitIsRefusedAndLeavesNoWorkingFolder)
    {
        const auto file = savedShow ("Big");
        const auto shows = folder.file ("data").getChildFile ("GLIMMERLY/Shows");

        EXPECT_EXIT (underTheLimit ([&] (AppCoreProbe& core)
        {
            core.readShow (file);
            T::pumpUntil ([&] { return core.pool().getNumJobs() == 0; });
            T::deliverPosted();
        }), ::testing::ExitedWithCode (0), "said: OPENING BIG\\.\\.\\..*said: THE SHOW DOES NOT FIT ON THIS COMPUTER'S DISK\n");

        EXPECT_EQ (shows.getNumberOfChildFiles (juce::File::findDirectories), 0) << "the half-unpacked show is removed";
    }
}
