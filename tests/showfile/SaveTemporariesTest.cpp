#include "showfile/ArchiveWriter.h"
#include "showfile/SaveTemporaries.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// The files a save makes beside the show while it writes, and the removal
// of those that a save cut off (a kill, a power cut) left behind: only ours,
// never a file of the operator's, a link or what a link points to.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    TEST (SaveTemporaries, OnlyLeftoversOfThisShowsSavesAreRemoved)
    {
        T::TempFolder place;
        const auto show = place.file ("Gig.glimmerly");
        ASSERT_TRUE (show.replaceWithText ("the show"));

        struct Case { const char* name; bool leftover; };
        const Case cases[] = {
            { "Gig_temp0123456789abcdef.glimmerly", true },
            { "Gig_temp0123456789abcdef.glimmerly.Ab12Cd", true },      // the ZIP library's file, written through
            { "Gig_temp00000000000000ff.glimmerly.zzzzzz", true },
            { "Gig.glimmerly", false },
            { "Gig_temp.glimmerly", false },
            { "Gig_temp0123.glimmerly", false },                       // not a name of ours
            { "Gig_temp0123456789ABCDEF.glimmerly", false },
            { "Gig_temp0123456789abcdef0.glimmerly", false },
            { "Gig_temp0123456789abcdef.glimmerly.Ab12C", false },
            { "Gig_temp0123456789abcdef.glimmerly.Ab12Cd.x", false },
            { "Gig_temp0123456789abcdef.txt", false },
            { "Gig_tempnotahexnumber!!.glimmerly", false },
            { "Other_temp0123456789abcdef.glimmerly", false },          // another show's
            { "My Gig_temp0123456789abcdef.glimmerly", false },
            { "Gig 2.glimmerly", false },
        };

        for (auto& c : cases)
        {
            EXPECT_EQ (isSaveTemporaryOf (c.name, show), c.leftover) << c.name;
            if (juce::String (c.name) != "Gig.glimmerly")
                ASSERT_TRUE (place.file (c.name).replaceWithText ("x"));
        }

        // A link and a folder with names of ours are not ours to remove.
        const auto outside = place.file ("outside.txt");
        ASSERT_TRUE (outside.replaceWithText ("keep"));
        ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(),
                              place.file ("Gig_temp1111111111111111.glimmerly").getFullPathName().toRawUTF8()), 0);
        ASSERT_TRUE (place.file ("Gig_temp2222222222222222.glimmerly").createDirectory());

        EXPECT_EQ (removeSaveLeftovers (show), 3);
        for (auto& c : cases)
            EXPECT_EQ (place.file (c.name).exists(), ! c.leftover) << c.name;
        EXPECT_TRUE (place.file ("Gig_temp1111111111111111.glimmerly").isSymbolicLink());
        EXPECT_TRUE (place.file ("Gig_temp2222222222222222.glimmerly").isDirectory());
        EXPECT_EQ (outside.loadFileAsString(), "keep");
        EXPECT_EQ (show.loadFileAsString(), "the show");

        for (int i = 0; i < 50; ++i)
        {
            const auto fresh = freshTemporaryFile (show);
            EXPECT_TRUE (isSaveTemporaryOf (fresh.getFileName(), show)) << fresh.getFileName();
            EXPECT_TRUE (isSaveTemporaryOf (fresh.getFileName() + ".q7Zx9a", show));
            EXPECT_EQ (fresh.getParentDirectory(), show.getParentDirectory());
        }
    }

    TEST (SaveTemporaries, ASaveRemovesWhatACutOffSaveLeft)
    {
        T::TempFolder place;
        const auto show = place.file ("Gig.glimmerly");
        const auto partial = place.file ("Gig_temp00c0ffee00c0ffee.glimmerly.k3Jd9a");
        const auto whole = place.file ("Gig_temp00c0ffee00c0ffee.glimmerly");
        ASSERT_TRUE (partial.replaceWithText (juce::String::repeatedString ("x", 100000)));
        ASSERT_TRUE (whole.replaceWithText ("y"));

        const auto picture = place.file ("a.png");
        ASSERT_TRUE (picture.replaceWithText ("not really a picture"));
        ASSERT_TRUE (writeShowArchive (show, { picture }, R"({"slides": [], "files": ["files/0_a.png"]})").ok);

        EXPECT_EQ (T::namesIn (place.folder).joinIntoString ("|"), "Gig.glimmerly|a.png");
    }
}
