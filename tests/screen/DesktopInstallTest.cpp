#include "ProgramRun.h"
#include "TestSupport.h"

#include "show/Palette.h"
#include "showfile/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/prctl.h>
#include <vector>

// The program installed for the desktop into a private prefix, as a user's
// install does: its entry, file type and icon are what the desktop's tools
// accept and find, and show files opened as a file manager opens them
// (gio open, xdg-open) start the program or reach the one already running.

namespace
{
    using GM::Test::ProgramRun;
    using GM::Test::within;

    const juce::String showType { "application/x-glimmerly-show" };

    /** A command run to its end: its exit code and everything it printed. */
    struct Ran
    {
        int code = -1;
        juce::String output;
    };

    Ran run (const juce::StringArray& command)
    {
        juce::ChildProcess child;

        if (! child.start (command))
            return { -1, "could not start " + command[0] };

        Ran ran;
        ran.output = child.readAllProcessOutput();
        child.waitForProcessToFinish (-1);
        ran.code = (int) child.getExitCode();
        return ran;
    }

    /** The processes running this program file. */
    std::vector<pid_t> processesOf (const juce::File& program)
    {
        std::vector<pid_t> found;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto pid = entry.getFile().getFileName().getIntValue();
            const auto exe = entry.getFile().getChildFile ("exe");

            if (pid > 0 && exe.isSymbolicLink() && exe.getLinkedTarget() == program)
                found.push_back ((pid_t) pid);
        }

        return found;
    }

    /** The processes whose parent is pid and whose command line holds the name. */
    std::vector<pid_t> childrenOf (pid_t parent, const juce::String& name)
    {
        std::vector<pid_t> found;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            // "pid (command) state ppid ...": the command may hold blanks and brackets.
            const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
            const auto ppid = stat.fromLastOccurrenceOf (")", false, false).trim()
                                  .fromFirstOccurrenceOf (" ", false, false).getIntValue();
            const auto cmdline = entry.getFile().getChildFile ("cmdline").loadFileAsString();

            if (ppid == parent && cmdline.contains (name))
                found.push_back ((pid_t) entry.getFile().getFileName().getIntValue());
        }

        return found;
    }

    class DesktopInstall : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            const auto installed = run ({ GM_CMAKE_COMMAND, "--install", GM_BUILD_FOLDER,
                                          "--prefix", prefix.getFullPathName() });
            ASSERT_EQ (installed.code, 0) << installed.output;
            ASSERT_TRUE (program.existsAsFile()) << installed.output;

            // The desktop's tools look only at the prefix and the system's own
            // types, never at this machine's user settings or session bus.
            runtime.createDirectory();
            ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);
            config.createDirectory();
            setEnvironment ("XDG_DATA_HOME", share.getFullPathName());
            setEnvironment ("XDG_DATA_DIRS", share.getFullPathName() + ":/usr/share");
            setEnvironment ("XDG_CONFIG_HOME", config.getFullPathName());
            setEnvironment ("XDG_CONFIG_DIRS", config.getFullPathName());
            setEnvironment ("XDG_RUNTIME_DIR", runtime.getFullPathName());
            setEnvironment ("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + temp.file ("no-bus").getFullPathName());
            for (auto* name : { "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID" })
                environment.push_back (std::make_unique<GM::Test::ScopedEnvironment> (name, nullptr));
        }

        void setEnvironment (const char* name, const juce::String& value)
        {
            environment.push_back (std::make_unique<GM::Test::ScopedEnvironment> (name, value.toRawUTF8()));
        }

        /** A show written as the program writes one, with these media files. */
        juce::File writeShow (const juce::String& name, const juce::Array<juce::File>& media)
        {
            auto file = temp.file (name);
            EXPECT_TRUE (GM::writeShowArchive (file, media, "{}").ok) << name;
            return file;
        }

        GM::Test::TempFolder temp;
        juce::File prefix = temp.file ("prefix");
        juce::File share = prefix.getChildFile ("share");
        juce::File program = prefix.getChildFile ("lib/glimmerly/GLIMMERLY");
        juce::File runtime = temp.file ("runtime"), config = temp.file ("config");
        std::vector<std::unique_ptr<GM::Test::ScopedEnvironment>> environment;
    };

    TEST_F (DesktopInstall, EntryFileTypeAndIconAreWhatTheDesktopTakes)
    {
        const auto entry = share.getChildFile ("applications/glimmerly.desktop");
        ASSERT_TRUE (entry.existsAsFile());

        const auto validated = run ({ "desktop-file-validate", entry.getFullPathName() });
        EXPECT_EQ (validated.code, 0) << validated.output;
        EXPECT_FALSE (validated.output.containsIgnoreCase ("error")) << validated.output;

        const auto text = entry.loadFileAsString();
        EXPECT_TRUE (text.contains ("\nExec=" + prefix.getChildFile ("bin/glimmerly").getFullPathName() + " %f\n")) << text;
        EXPECT_EQ (prefix.getChildFile ("bin/glimmerly").getLinkedTarget(), program);
        EXPECT_TRUE (prefix.getChildFile ("lib/glimmerly/resources/Templates/show.html").existsAsFile());

        // The type comes from the name and, without it, from the archive's
        // first entry; other archives and other files stay what they are.
        auto picture = temp.file ("12_beach.jpg");
        picture.replaceWithText ("pixels");
        juce::ZipFile::Builder notes;
        notes.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("words", 5), true), 9, "notes.txt", {});
        auto zip = temp.file ("Notes");
        {
            juce::FileOutputStream out (zip);
            ASSERT_TRUE (notes.writeToStream (out, nullptr));
        }
        auto broken = temp.file ("Broken.glimmerly");
        broken.replaceWithText ("not an archive");

        const struct { juce::File file; juce::String type; } cases[] = {
            { writeShow ("Gala.glimmerly", { picture }), showType },
            { writeShow ("Gala without extension", { picture }), showType },
            { writeShow ("Empty show", {}), showType },
            { broken, showType },
            { zip, "application/zip" },
            { picture, "image/jpeg" },
        };

        for (const auto& c : cases)
        {
            const auto queried = run ({ "xdg-mime", "query", "filetype", c.file.getFullPathName() });
            EXPECT_EQ (queried.output.trim(), c.type) << c.file.getFileName();
        }

        EXPECT_EQ (run ({ "xdg-mime", "query", "default", showType }).output.trim(), "glimmerly.desktop");

        // The icon at each size the entry and the show files are drawn with.
        for (int side : { 16, 22, 24, 32, 48, 64, 128, 256, 512 })
        {
            const auto size = juce::String (side) + "x" + juce::String (side);
            const auto icon = juce::ImageFileFormat::loadFrom (share.getChildFile ("icons/hicolor/" + size + "/apps/glimmerly.png"));
            ASSERT_EQ (icon.getBounds(), juce::Rectangle<int> (side, side)) << size;
            EXPECT_EQ (icon.getPixelAt (0, 0).getAlpha(), 0) << size;

            // The letter: a good part of the tile in the palette's yellow.
            auto nearYellow = [] (juce::Colour c)
            {
                return c.getAlpha() == 255 && std::abs (c.getRed() - GM::yellow.getRed()) < 40
                       && std::abs (c.getGreen() - GM::yellow.getGreen()) < 40 && std::abs (c.getBlue() - GM::yellow.getBlue()) < 40;
            };
            int yellow = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    yellow += nearYellow (icon.getPixelAt (x, y)) ? 1 : 0;
            EXPECT_GT (yellow, side * side / 20) << size;
        }

        // The scalable icon draws as the pictures do.
        const auto svg = juce::Drawable::createFromSVGFile (share.getChildFile ("icons/hicolor/scalable/apps/glimmerly.svg"));
        ASSERT_NE (svg, nullptr);
        const auto png = juce::ImageFileFormat::loadFrom (share.getChildFile ("icons/hicolor/256x256/apps/glimmerly.png"));
        juce::Image drawn (juce::Image::ARGB, 256, 256, true);
        {
            juce::Graphics g (drawn);
            svg->draw (g, 1.0f);
        }
        int differ = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                const auto a = png.getPixelAt (x, y), b = drawn.getPixelAt (x, y);
                differ += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                          + std::abs (a.getAlpha() - b.getAlpha()) > 60 ? 1 : 0;
            }
        EXPECT_LT (differ, 256 * 256 / 100);
    }

    TEST_F (DesktopInstall, ShowsOpenedAsAFileManagerDoesReachTheProgram)
    {
        auto first = writeShow ("First night.glimmerly", {});
        auto second = writeShow ("Second night.glimmerly", {});
        auto broken = temp.file ("Broken.glimmerly");
        broken.replaceWithText ("not an archive");

        // The program that gio starts outlives gio: it becomes this test's
        // child, so that the test can end it and see how it ended.
        ASSERT_EQ (::prctl (PR_SET_CHILD_SUBREAPER, 1), 0);
        struct Reaper { ~Reaper() { ::prctl (PR_SET_CHILD_SUBREAPER, 0); } } reaper;

        // The program inherits gio's standard error, where its status lines go.
        const auto said = temp.file ("program.txt");
        ProgramRun opened ({ "gio", "open", first.getFullPathName() }, said);
        ASSERT_TRUE (opened.waitForEnd (60000)) << "gio open kept running";
        ASSERT_TRUE (opened.endedWell()) << said.loadFileAsString();

        std::vector<pid_t> running;
        ASSERT_TRUE (within (60000, [&] { return ! (running = processesOf (program)).empty(); }))
            << "the program did not start: " << said.loadFileAsString();
        ASSERT_EQ (running.size(), 1u);
        const auto pid = running.front();
        struct Ender { pid_t pid; ~Ender() { if (pid > 0 && ::kill (pid, SIGKILL) == 0) ::waitpid (pid, nullptr, 0); } } ender { pid };

        EXPECT_TRUE (within (60000, [&] { return said.loadFileAsString().contains ("SHOW OPENED - FIRST NIGHT"); }))
            << said.loadFileAsString();

        // A second show by the other opener: its launch hands it over and ends.
        const auto secondSaid = temp.file ("second.txt");
        ProgramRun handed ({ "xdg-open", second.getFullPathName() }, secondSaid);
        ASSERT_TRUE (handed.waitForEnd (60000)) << "xdg-open kept running";
        EXPECT_TRUE (handed.endedWell()) << secondSaid.loadFileAsString();
        EXPECT_TRUE (within (60000, [&] { return said.loadFileAsString().contains ("SHOW OPENED - SECOND NIGHT"); }))
            << said.loadFileAsString();

        // A file that only carries the extension is refused on the status line.
        ProgramRun refused ({ "gio", "open", broken.getFullPathName() }, temp.file ("broken.txt"));
        ASSERT_TRUE (refused.waitForEnd (60000));
        EXPECT_TRUE (refused.endedWell());
        EXPECT_TRUE (within (60000, [&] { return said.loadFileAsString().contains ("THAT IS NOT A GLIMMERLY FILE"); }))
            << said.loadFileAsString();

        // The launches that handed over have ended (and are collected here).
        EXPECT_TRUE (within (60000, [&]
        {
            while (::waitpid (-1, nullptr, WNOHANG) > 0) {}
            return processesOf (program) == std::vector<pid_t> { pid };
        })) << "a second instance kept running";

        ::kill (pid, SIGINT);
        int status = 0;
        ASSERT_TRUE (within (60000, [&] { return ::waitpid (pid, &status, WNOHANG) == pid; })) << "Ctrl-C did not end the program";
        ender.pid = -1;
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
    }

    TEST_F (DesktopInstall, StartedByItsNameOnThePathItFindsItsTitlePage)
    {
        // A terminal or a launcher may start the program by its link's name.
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        setEnvironment ("PATH", prefix.getChildFile ("bin").getFullPathName() + ":" + path);

        const auto said = temp.file ("said.txt");
        ProgramRun started ({ "glimmerly" }, said);
        ASSERT_GT (started.pid, 0);

        // The title page runs in WebKit's own processes, which start only
        // once the program has found the page.
        EXPECT_TRUE (within (60000, [&] { return ! childrenOf (started.pid, "WebKitWebProcess").empty(); }))
            << said.loadFileAsString();

        ::kill (started.pid, SIGINT);
        ASSERT_TRUE (started.waitForEnd (60000)) << "Ctrl-C did not end the program";
        EXPECT_TRUE (started.endedWell()) << said.loadFileAsString();
    }
}
