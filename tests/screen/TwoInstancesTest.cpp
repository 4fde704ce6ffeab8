#include "showfile/ArchiveReader.h"
#include "showfile/ArchiveWriter.h"

#include "ProgramRun.h"
#include "SecondInstance.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

// Two instances of the built program on one machine, in two sessions (each
// with its own runtime folder, so neither hands its file to the other), that
// share the shows folder and a show: the one that starts later removes no
// working folder the first still shows, however old, and opening the show
// removes nothing of a save that another process is writing beside it.

namespace
{
    using GM::Test::ProgramRun;
    using GM::Test::within;

    constexpr juce::int64 day = 24 * 60 * 60 * 1000LL;

    /** A session of the program: its own runtime folder, the shared data folder. */
    struct Session
    {
        GM::Test::TempFolder runtime;
        juce::File said;
        std::optional<ProgramRun> run;

        Session (const juce::File& data, const juce::File& show, const juce::String& name)
            : said (data.getChildFile (name + ".txt"))
        {
            ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
            const GM::Test::ScopedEnvironment runtimeHome ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
            const GM::Test::ScopedEnvironment dataHome ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8());
            run.emplace (juce::File (GM_PROGRAM_PATH), show, said);
        }

        /** Waits until it has opened a show, or could not start; true for the first. */
        bool opened() const
        {
            within (60000, [&]
            {
                const auto all = said.loadFileAsString();
                return all.contains ("SHOW OPENED") || all.contains ("NO DISPLAY WAS FOUND");
            });
            return said.loadFileAsString().contains ("SHOW OPENED - GIG");
        }
    };

    TEST (TwoInstances, OneStartingLaterRemovesNothingTheOtherShowsOrWrites)
    {
        ASSERT_TRUE (juce::File (GM_PROGRAM_PATH).existsAsFile());
        GM::Test::TempFolder data, place;
        const auto shows = data.folder.getChildFile ("GLIMMERLY/Shows");
        const auto picture = place.file ("red.png");
        {
            juce::FileOutputStream out (picture);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (GM::Test::solidImage (64, 36, juce::Colours::red), out));
        }
        const auto show = place.file ("Gig.glimmerly");
        ASSERT_TRUE (GM::writeShowArchive (show, { picture }, R"({"slides": [{"file": 0}], "files": ["files/0_red.png"]})").ok);

        // The first has shown the show for 40 days; beside it lies a working
        // folder that no instance holds any more.
        Session first (data.folder, show, "first");
        ASSERT_TRUE (first.opened()) << first.said.loadFileAsString();
        const auto folders = shows.findChildFiles (juce::File::findDirectories, false);
        ASSERT_EQ (folders.size(), 1);
        const auto shown = folders[0];
        const auto media = shown.getChildFile ("files/0_red.png");
        ASSERT_TRUE (media.existsAsFile());
        const juce::Time longAgo (juce::Time::getCurrentTime().toMilliseconds() - 40 * day);
        ASSERT_TRUE (shown.setLastModificationTime (longAgo));
        const auto abandoned = shows.getChildFile ("Closed long ago 0badf00d");
        ASSERT_TRUE (abandoned.createDirectory());
        ASSERT_TRUE (abandoned.setLastModificationTime (longAgo));

        // Another process saves the show and is caught writing its temporary.
        GM::Test::SecondInstance saving ({ "save", show.getFullPathName(), picture.getFullPathName() });
        ASSERT_TRUE (saving.waitForLine ("WRITING")) << saving.lines.joinIntoString ("|");
        const auto writing = place.folder.findChildFiles (juce::File::findFiles, false, "Gig_temp*");
        ASSERT_FALSE (writing.isEmpty());

        // The second removes old working folders as it starts, then opens the
        // show (one job after the other): once it has opened it, both are done.
        Session second (data.folder, show, "second");
        ASSERT_TRUE (second.opened()) << second.said.loadFileAsString();
        EXPECT_FALSE (abandoned.exists()) << "the clean-up ran";
        EXPECT_TRUE (media.existsAsFile()) << "the show on the first instance's screen keeps its media";
        for (auto& f : writing)
            EXPECT_TRUE (f.existsAsFile()) << f.getFileName() << " of the running save is gone";

        saving.goOn();
        ASSERT_TRUE (saving.waitForLine ("SAVED")) << saving.lines.joinIntoString ("|");
        const auto archive = GM::ShowArchive::open (show);
        juce::String text;
        EXPECT_TRUE (archive != nullptr && archive->readJson (text, {}) == GM::ReadStatus::ok);
        EXPECT_FALSE (first.run->waitForEnd (0)) << "the first instance ended: " << first.said.loadFileAsString();
        EXPECT_FALSE (second.run->waitForEnd (0)) << "the second instance ended: " << second.said.loadFileAsString();
    }
}
