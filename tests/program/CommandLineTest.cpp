/*
 * Runs the path from a typed command line to a show file: withAbsolutePath resolves a relative
 * name against a folder, and showFileIn turns the result into a file, or an empty juce::File when
 * the line is no use. Real files in a temporary folder back these tests, since both answers depend
 * on what exists on disk. The window title is checked on its own.
 */
#include "program/GlimmerlyApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// What the program makes of its command line, before it opens or hands over
// a show file.

namespace
{
    using GM::GlimmerlyApp;

    TEST (CommandLine, RelativePathsTypedInATerminalBecomeAbsolute)
    {
        GM::Test::TempFolder temp;
        auto shows = temp.file ("shows");
        shows.createDirectory();
        auto file = shows.getChildFile ("Spring gala.glimmerly");
        file.replaceWithText ("x");

        const auto quoted = file.getFullPathName().quoted();
        // The results are compared as text, so "../shows" must really be folded away, and quotes
        // are expected even where the typed line had none.
        EXPECT_EQ (GlimmerlyApp::withAbsolutePath ("\"Spring gala.glimmerly\"", shows), quoted);
        EXPECT_EQ (GlimmerlyApp::withAbsolutePath ("shows/Spring gala.glimmerly", temp.folder), quoted);
        EXPECT_EQ (GlimmerlyApp::withAbsolutePath ("../shows/Spring gala.glimmerly", shows), quoted);

        // Then it names the show file as an absolute path does.
        EXPECT_EQ (GlimmerlyApp::showFileIn (GlimmerlyApp::withAbsolutePath ("Spring gala.glimmerly", shows)), file);

        // Left as they are: absolute paths, nothing, missing files, options.
        for (const juce::String& line : { quoted, juce::String(), juce::String ("missing.glimmerly"), juce::String ("--help") })
            EXPECT_EQ (GlimmerlyApp::withAbsolutePath (line, shows), line) << line;
    }

    TEST (CommandLine, NamesOneExistingShowFileOrNothing)
    {
        GM::Test::TempFolder temp;
        auto file = temp.file ("Gala night.glimmerly");
        file.replaceWithText ("x");
        auto upper = temp.file ("LOUD.GLIMMERLY");
        upper.replaceWithText ("x");
        auto picture = temp.file ("picture.jpg");
        picture.replaceWithText ("x");
        // The ending is right and the path exists, so only its being a folder can rule it out.
        auto folder = temp.file ("Folder.glimmerly");
        folder.createDirectory();

        EXPECT_EQ (GlimmerlyApp::showFileIn (file.getFullPathName()), file);
        EXPECT_EQ (GlimmerlyApp::showFileIn (file.getFullPathName().quoted()), file);
        // Covers two rules at once: blanks around the path are dropped, and the ending matches in
        // capitals too.
        EXPECT_EQ (GlimmerlyApp::showFileIn ("  " + upper.getFullPathName() + "  "), upper);

        // The last entry joins two paths that are each accepted alone, so two files must give
        // nothing rather than the first.
        const juce::String ignored[] = {
            "",
            "Gala night.glimmerly",         // relative, as the system would never hand over
            temp.file ("missing.glimmerly").getFullPathName(),
            folder.getFullPathName(),
            picture.getFullPathName(),
            file.getFullPathName().quoted() + " " + upper.getFullPathName().quoted(),
        };

        for (const auto& line : ignored)
            EXPECT_EQ (GlimmerlyApp::showFileIn (line), juce::File()) << line;
    }

    TEST (CommandLine, WindowTitleCarriesTheShowsName)
    {
        // With no name the separator goes as well, leaving no trailing dash.
        EXPECT_EQ (GlimmerlyApp::titleFor ({}), "GLIMMERLY by ZOLT");
        EXPECT_EQ (GlimmerlyApp::titleFor ("Spring gala"), "GLIMMERLY by ZOLT  -  Spring gala");
    }
}
