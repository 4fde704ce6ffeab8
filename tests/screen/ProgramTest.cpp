#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The built program itself under a virtual X display: it starts, takes the
// show file named on its command line, takes the file of a second launch,
// which then stops at once, and quits cleanly on Ctrl-C.

namespace
{
    using GM::Test::exists;
    using GM::Test::ProgramRun;
    using GM::Test::within;

    juce::File program()
    {
        return juce::File (GM_PROGRAM_PATH);
    }

    TEST (Program, StartsTakesASecondLaunchsFileAndQuitsCleanly)
    {
        const auto binary = program();
        ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

        GM::Test::TempFolder runtime, data;
        ::chmod (runtime.folder.getFullPathName().toRawUTF8(), 0700);
        const GM::Test::ScopedEnvironment runtimeHome ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName().toRawUTF8());
        const GM::Test::ScopedEnvironment dataHome ("XDG_DATA_HOME", data.folder.getFullPathName().toRawUTF8());

        auto first = data.file ("Opening night.glimmerly");
        auto second = data.file ("Second show.glimmerly");
        first.replaceWithText ("x");
        second.replaceWithText ("x");

        const auto firstErrors = data.file ("first.txt");
        ProgramRun running (binary, first, firstErrors);
        ASSERT_GT (running.pid, 0);

        ASSERT_TRUE (within (60000, [&] { return exists (runtime.file ("glimmerly.socket")); }))
            << "the program did not start listening";

        ProgramRun later (binary, second, data.file ("second.txt"));
        ASSERT_TRUE (later.waitForEnd (60000)) << "the second launch kept running";
        EXPECT_TRUE (later.endedWell());
        EXPECT_FALSE (running.waitForEnd (0)) << "the first instance ended";

        // The first has taken the second's file (its status lines go to
        // standard error) before it is asked to quit.
        EXPECT_TRUE (within (60000, [&] { return firstErrors.loadFileAsString().contains ("SECOND SHOW"); }));
        ::kill (running.pid, SIGINT);
        ASSERT_TRUE (running.waitForEnd (60000)) << "Ctrl-C did not end the program";
        EXPECT_TRUE (running.endedWell());

        const auto said = firstErrors.loadFileAsString();
        EXPECT_TRUE (said.contains ("OPENING NIGHT")) << said;
        EXPECT_TRUE (said.contains ("SECOND SHOW")) << said;
        EXPECT_FALSE (exists (runtime.file ("glimmerly.socket"))) << "the socket stays after quitting";
    }
}
