/*
 * Saves small shows to awkward targets and inspects the disk afterwards. In the first three tests
 * writeSmallShow turns a slide count into an archive and slidesIn reads that count back with the
 * unzip tool, so the number tells which save a file holds. The last two tests call
 * temporaryFileFor and freeSiblingName directly and measure the names they return in UTF-8 bytes,
 * the unit of the 255 limit.
 */
#include "showfile/ArchiveWriter.h"
#include "showfile/ShowFileNames.h"
#include "showfile/ShowJson.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Where a save lands: through symbolic links onto the file they lead to, and
// beside show files whose names take nearly all of a file name's 255 bytes.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    /** A small show of one picture, written to target. */
    ArchiveWrite writeSmallShow (const juce::File& target, const juce::File& picture, int slides)
    {
        Show show;
        for (int i = 0; i < slides; ++i)
        {
            Slide s;
            s.file = picture;
            show.slides.push_back (s);
        }
        // showJsonText must run before the archive is written, because it fills files with the
        // pictures that writeShowArchive then packs beside the JSON.
        juce::Array<juce::File> files;
        const auto json = showJsonText (show, files, target.getFileNameWithoutExtension()).toStdString();
        return writeShowArchive (target, files, json);
    }

    int slidesIn (const juce::File& archive)
    {
        // Unzip prints the entry to its output, so the count does not depend on the program's own
        // reader. Text that does not parse gives a void var, whose size is 0, and the comparison
        // with the expected count fails.
        return juce::JSON::parse (T::outputOf ({ "unzip", "-p", archive.getFullPathName(), "show.json" }))["slides"].size();
    }

    TEST (SavePaths, ThroughALinkTheFileItLeadsToIsReplacedAndTheLinkStays)
    {
        struct Case
        {
            const char* name;
            const char* link;           // the file saved to, in the folder "desk"
            std::vector<std::pair<const char*, const char*>> links;     // link, what it holds
        };
        // A link's relative text is resolved from the folder that holds the link, so "../shows"
        // inside desk means the shows folder next to it. "@" stands for the temporary folder,
        // whose path is known only at run time.
        const Case cases[] = {
            { "relative", "desk/Show.glimmerly", { { "desk/Show.glimmerly", "../shows/Real.glimmerly" } } },
            { "absolute", "desk/Show.glimmerly", { { "desk/Show.glimmerly", "@/shows/Real.glimmerly" } } },
            { "a chain of two", "desk/Show.glimmerly", { { "desk/Show.glimmerly", "Middle.glimmerly" },
                                                         { "desk/Middle.glimmerly", "../shows/Real.glimmerly" } } },
            { "a folder reached through a link", "desk/in/Real.glimmerly", { { "desk/in", "../shows" } } },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            T::TempFolder folder;
            const auto picture = folder.file ("a.png");
            ASSERT_TRUE (T::writePicture (picture, T::solidImage (4, 4, juce::Colours::red)));
            folder.file ("desk").createDirectory();
            folder.file ("shows").createDirectory();
            const auto real = folder.file ("shows/Real.glimmerly");
            ASSERT_TRUE (writeSmallShow (real, picture, 1).ok);
            // An explicit mode, narrower than the usual default for new files, so that the check
            // after the save does not pass just because a replacement got default permissions.
            ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0640), 0);

            for (auto& [at, holds] : c.links)
            {
                auto target = juce::String (holds).replace ("@", folder.folder.getFullPathName());
                // The first argument is the text the link holds, the second is where the link is
                // made.
                ASSERT_EQ (::symlink (target.toRawUTF8(), folder.file (at).getFullPathName().toRawUTF8()), 0);
            }

            const auto through = folder.file (c.link);
            // Compared with the destination of real rather than with real itself, so that a link
            // within the temporary folder's own path does not upset the check.
            EXPECT_EQ (linkDestination (through), linkDestination (real));
            const auto written = writeSmallShow (through, picture, 3);
            ASSERT_TRUE (written.ok) << written.problem;

            // The file began with 1 slide, so 3 can only come from the save made through the link.
            EXPECT_EQ (slidesIn (real), 3) << "the file the link leads to holds the new show";
            for (auto& [at, holds] : c.links)
            {
                // A save that renamed its result onto the link's own path would leave a plain file
                // here.
                EXPECT_TRUE (folder.file (at).isSymbolicLink()) << at << " stays a link";
                EXPECT_EQ (folder.file (at).getNativeLinkedTarget(),
                           juce::String (holds).replace ("@", folder.folder.getFullPathName()));
            }
            EXPECT_EQ (T::namesIn (folder.file ("shows")).joinIntoString ("|"), "Real.glimmerly") << "no file left beside it";
            struct stat st {};
            ASSERT_EQ (::stat (real.getFullPathName().toRawUTF8(), &st), 0);
            // The mask drops the file type bits of st_mode and keeps the permission bits.
            EXPECT_EQ (st.st_mode & 07777, 0640u) << "the file keeps its permissions";
        }
    }

    TEST (SavePaths, ADanglingLinkMakesTheFileItNames)
    {
        T::TempFolder folder;
        const auto picture = folder.file ("a.png");
        ASSERT_TRUE (T::writePicture (picture, T::solidImage (4, 4, juce::Colours::red)));
        const auto link = folder.file ("Show.glimmerly");
        // Nothing named Later.glimmerly exists yet; the relative text places it in the same folder
        // as the link.
        ASSERT_EQ (::symlink ("Later.glimmerly", link.getFullPathName().toRawUTF8()), 0);

        ASSERT_TRUE (writeSmallShow (link, picture, 2).ok);
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (slidesIn (folder.file ("Later.glimmerly")), 2);
    }

    TEST (SavePaths, ShowFilesWithNamesUpToTheLimitSaveInPlace)
    {
        const auto e = juce::String::fromUTF8 ("\xc3\xa9");     // two bytes
        // The extension takes 10 bytes, so 245 is the longest stem: 245 + 10 = 255. The last stem
        // reaches the same 245 as 122 * 2 + 1, with far fewer characters than bytes.
        const juce::String stems[] = {
            juce::String::repeatedString ("s", 200),
            juce::String::repeatedString ("s", 217),            // the longest whose temporary name fitted before
            juce::String::repeatedString ("s", 218),
            juce::String::repeatedString ("s", 245),            // 255 bytes with ".glimmerly"
            juce::String::repeatedString (e, 122) + "s",        // 255 bytes, the cut falls inside no character
        };

        for (auto& stem : stems)
        {
            SCOPED_TRACE ((int) stem.getNumBytesAsUTF8());
            T::TempFolder folder;
            const auto picture = folder.file ("a.png");
            ASSERT_TRUE (T::writePicture (picture, T::solidImage (4, 4, juce::Colours::red)));
            const auto target = folder.file (stem + ".glimmerly");

            auto written = writeSmallShow (target, picture, 1);
            ASSERT_TRUE (written.ok) << written.problem;
            // The first save creates the file and this one replaces it. The slide count going from
            // 1 to 2 shows that the replacement landed.
            written = writeSmallShow (target, picture, 2);
            ASSERT_TRUE (written.ok) << "saved again in place: " << written.problem;
            EXPECT_EQ (slidesIn (target), 2);
            // The full listing also catches a temporary file left behind.
            EXPECT_EQ (T::namesIn (folder.folder).joinIntoString ("|"), "a.png|" + target.getFileName());
        }
    }

    TEST (SavePaths, TemporaryNamesFitBesideAnyName)
    {
        const auto e = juce::String::fromUTF8 ("\xc3\xa9");
        const juce::String names[] = {
            "Show.glimmerly",
            juce::String::repeatedString ("s", 245) + ".glimmerly",
            juce::String::repeatedString (e, 122) + "s.glimmerly",
            "x." + juce::String::repeatedString ("e", 240),      // an extension with no room left beside it
            juce::String::repeatedString ("n", 255),
        };
        for (auto& name : names)
        {
            const auto target = juce::File ("/tmp").getChildFile (name);
            const auto temporary = temporaryFileFor (target);
            const auto leaf = temporary.getFileName();
            SCOPED_TRACE (leaf);
            EXPECT_EQ (temporary.getParentDirectory(), target.getParentDirectory());
            // The leaf itself may therefore take at most 248 bytes, which means a 255 byte target
            // name has to be shortened, not just extended.
            EXPECT_LE ((int) leaf.getNumBytesAsUTF8() + 7, 255) << "with the suffix libzip adds";
            EXPECT_TRUE (leaf.contains ("_temp"));
            // Shortening by bytes could split a two-byte character, and the name would then no
            // longer be valid UTF-8.
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (leaf.toRawUTF8(), (int) leaf.getNumBytesAsUTF8()));
            // The length includes the dot. ".glimmerly" counts 10 and must be kept, the name
            // without a dot has an empty extension that must stay empty, and the one of 241 is
            // exempt because it cannot fit.
            if (target.getFileExtension().length() < 20)
                EXPECT_EQ (temporary.getFileExtension(), target.getFileExtension());
            EXPECT_NE (temporaryFileFor (target), temporary) << "a new name each time";
        }
        EXPECT_TRUE (temporaryFileFor (juce::File ("/tmp/Show.glimmerly")).getFileName().startsWith ("Show_temp"));
    }

    TEST (SavePaths, ANewNameBesideAShowFile)
    {
        T::TempFolder folder;
        const auto show = folder.file ("Gig.glimmerly");
        // Gig.glimmerly itself was never created, yet the numbering starts at 2.
        EXPECT_EQ (freeSiblingName (show), folder.file ("Gig 2.glimmerly"));
        ASSERT_TRUE (folder.file ("Gig 2.glimmerly").replaceWithText ("x"));
        // A folder takes a name just as a file does, so with 2 and 3 both in use the next free one
        // is 4.
        ASSERT_TRUE (folder.file ("Gig 3.glimmerly").createDirectory());
        EXPECT_EQ (freeSiblingName (show), folder.file ("Gig 4.glimmerly"));

        const auto longest = folder.file (juce::String::repeatedString ("s", 245) + ".glimmerly");
        const auto fitted = freeSiblingName (longest);
        // The " 2" needs two bytes that a full name does not have, so the stem gives up two: 243 +
        // 2 + 10 = 255.
        EXPECT_EQ ((int) fitted.getFileName().getNumBytesAsUTF8(), 255);
        EXPECT_TRUE (fitted.getFileName().endsWith (" 2.glimmerly"));
    }
}
