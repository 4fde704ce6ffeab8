#include "showfile/ArchiveReader.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/SaveTemporaries.h"

#include "SecondInstance.h"
#include "ShowFileSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// The files a save makes beside the show while it writes, and the removal
// of those that a save cut off (a kill, a power cut) left behind: only ours,
// never a file of the operator's, a link or what a link points to, never a
// show that still opens, never the show itself, and never the temporary of a
// save that runs, in this process or another.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    /** A show of one media file as a save writes it, and the pieces of it
        that a save cut off at one moment or another leaves. */
    struct SavedBytes
    {
        juce::MemoryBlock whole;
        size_t descriptionAt = 0;   // where the local header of "show.json" starts
        size_t directoryAt = 0;     // where the central directory starts

        SavedBytes()
        {
            T::TempFolder scratch;
            const auto media = scratch.file ("picture.bin");
            EXPECT_TRUE (media.replaceWithText (juce::String::repeatedString ("0123456789", 20000)));
            const auto show = scratch.file ("Scratch.glimmerly");
            EXPECT_TRUE (writeShowArchive (show, { media }, R"({"slides": [{"file": 0}], "files": ["files/0_picture.bin"]})").ok);
            EXPECT_TRUE (show.loadFileAsData (whole));
            descriptionAt = find ("PK\x03\x04", 1);
            directoryAt = find ("PK\x01\x02", 0);
            EXPECT_GT (descriptionAt, 200000u);
            EXPECT_GT (directoryAt, descriptionAt);
        }

        size_t find (const char* signature, int skip) const
        {
            const auto* bytes = static_cast<const char*> (whole.getData());
            for (size_t i = 0; i + 4 <= whole.getSize(); ++i)
                if (std::memcmp (bytes + i, signature, 4) == 0 && skip-- == 0)
                    return i;
            return 0;
        }

        juce::MemoryBlock first (size_t bytes) const { return { whole.getData(), bytes }; }
        juce::MemoryBlock cutInMedia() const { return first (descriptionAt / 2); }
        juce::MemoryBlock cutInDescription() const
        {
            const auto* header = static_cast<const unsigned char*> (whole.getData()) + descriptionAt;
            return first (descriptionAt + 30 + (header[26] | header[27] << 8) + (header[28] | header[29] << 8) + 2);
        }
        juce::MemoryBlock cutAfterDescription() const { return first (directoryAt); }
    };

    bool put (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        // Written in place: a name near the longest leaves no room for the
        // temporary beside it that replaceWithData would write first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk() || (bytes.getSize() > 0 && ! out.write (bytes.getData(), bytes.getSize())))
            return false;
        out.flush();
        return out.getStatus().wasOk();
    }

    /** The names beside the show that look like its saves' temporaries. */
    juce::StringArray temporariesBeside (const juce::File& show)
    {
        juce::StringArray names;
        for (const auto& name : T::namesIn (show.getParentDirectory()))
            if (isSaveTemporaryOf (name, show))
                names.add (name);
        return names;
    }

    bool opensAsAShow (const juce::File& file)
    {
        const auto archive = ShowArchive::open (file);
        juce::String text;
        return archive != nullptr && archive->readJson (text, {}) == ReadStatus::ok;
    }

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

        // Each holds what a save cut off while it copied media leaves.
        const SavedBytes saved;
        for (auto& c : cases)
        {
            EXPECT_EQ (isSaveTemporaryOf (c.name, show), c.leftover) << c.name;
            if (juce::String (c.name) != "Gig.glimmerly")
                ASSERT_TRUE (put (place.file (c.name), saved.cutInMedia()));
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
        const auto made = place.file ("Gig_temp00c0ffee00c0ffee.glimmerly");
        const SavedBytes saved;
        ASSERT_TRUE (put (partial, saved.cutInMedia()));
        ASSERT_TRUE (put (made, {}));

        const auto picture = place.file ("a.png");
        ASSERT_TRUE (picture.replaceWithText ("not really a picture"));
        ASSERT_TRUE (writeShowArchive (show, { picture }, R"({"slides": [], "files": ["files/0_a.png"]})").ok);

        EXPECT_EQ (T::namesIn (place.folder).joinIntoString ("|"), "Gig.glimmerly|a.png");
    }

    TEST (SaveTemporaries, OnlyWhatASaveCutOffLeavesIsRemoved)
    {
        T::TempFolder place;
        const auto show = place.file ("Gig.glimmerly");
        const SavedBytes saved;
        ASSERT_TRUE (put (show, saved.whole));

        juce::MemoryBlock otherArchive;
        {
            T::TempFolder scratch;
            const auto zip = scratch.file ("docs.zip");
            T::runPython (zip, R"PY(
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("docs/readme.txt", b"r" * 100000)
)PY");
            ASSERT_TRUE (zip.loadFileAsData (otherArchive));
            otherArchive.setSize (otherArchive.getSize() / 2);
        }

        struct Case { const char* name; juce::MemoryBlock content; bool removed; const char* what; };
        const Case cases[] = {
            { "Gig_temp00000000000000a1.glimmerly.Ab12Cd", saved.cutInMedia(), true, "the ZIP library's file, cut in the media" },
            { "Gig_temp00000000000000a2.glimmerly", saved.cutInMedia(), true, "a temporary cut in the media" },
            { "Gig_temp00000000000000a3.glimmerly.zzzzzz", {}, true, "made, and nothing written yet" },
            { "Gig_temp00000000000000a4.glimmerly.Q1w2E3", saved.cutInDescription(), true, "cut in its description" },
            { "Gig_temp00000000000000b1.glimmerly", saved.whole, false, "a whole show" },
            { "Gig_temp00000000000000b1.glimmerly.backup", saved.whole, false, "a copy of a whole show" },
            { "Gig_temp00000000000000b2.glimmerly.k3Jd9a", saved.cutAfterDescription(), false, "cut after its description: it opens" },
            { "Gig_temp00000000000000b3.glimmerly", juce::MemoryBlock ("notes", 5), false, "begun as no save begins" },
            { "Gig_temp00000000000000b4.glimmerly.Xy12Zw", otherArchive, false, "a cut archive of other things" },
        };
        int expected = 0;
        for (auto& c : cases)
        {
            ASSERT_TRUE (isSaveTemporaryOf (c.name, show)) << c.name;
            ASSERT_TRUE (put (place.file (c.name), c.content)) << c.name;
            expected += c.removed ? 1 : 0;
        }

        // A cut file with a second name was given that name by someone.
        const auto linked = place.file ("Gig_temp00000000000000c1.glimmerly.Ab12Cd");
        ASSERT_TRUE (put (linked, saved.cutInMedia()));
        ASSERT_EQ (::link (linked.getFullPathName().toRawUTF8(), place.file ("kept.bin").getFullPathName().toRawUTF8()), 0);

        EXPECT_EQ (removeSaveLeftovers (show), expected);
        for (auto& c : cases)
            EXPECT_EQ (place.file (c.name).existsAsFile(), ! c.removed) << c.name << ": " << c.what;
        EXPECT_TRUE (linked.existsAsFile());
        EXPECT_TRUE (place.file ("kept.bin").existsAsFile());
        EXPECT_TRUE (opensAsAShow (place.file ("Gig_temp00000000000000b2.glimmerly.k3Jd9a")));
        EXPECT_TRUE (opensAsAShow (show));
    }

    TEST (SaveTemporaries, TheShowItselfIsNeverALeftover)
    {
        // A show named so long that its temporaries' names begin with all of
        // its name that fits: the temporary that a save of it killed after
        // its flush left, opened or saved to get it back, is named as a
        // temporary of itself.
        T::TempFolder place;
        const auto longShow = place.file (juce::String::repeatedString ("Wedding ", 30).trimEnd() + ".glimmerly");
        const auto leftover = freshTemporaryFile (longShow);
        ASSERT_TRUE (isSaveTemporaryOf (leftover.getFileName(), leftover)) << "the name this is about";

        const SavedBytes saved;
        for (auto& content : { saved.whole, saved.cutAfterDescription(), saved.cutInMedia() })
        {
            ASSERT_TRUE (put (leftover, content));
            EXPECT_EQ (removeSaveLeftovers (leftover), 0);
            ASSERT_TRUE (leftover.existsAsFile());
            EXPECT_EQ (leftover.getSize(), (juce::int64) content.getSize());
        }

        // Saved over itself, it is the new show.
        const auto media = place.file ("a.png");
        ASSERT_TRUE (T::writePicture (media, T::solidImage (4, 4, juce::Colours::red)));
        ASSERT_TRUE (writeShowArchive (leftover, { media }, R"({"slides": [{"file": 0}], "files": ["files/0_a.png"]})").ok);
        EXPECT_TRUE (opensAsAShow (leftover));
        EXPECT_EQ (T::namesIn (place.folder).size(), 2);
    }

    TEST (SaveTemporaries, ASaveRunningInAnotherProcessIsLeftAloneUntilThatProcessIsGone)
    {
        T::TempFolder place;
        const auto show = place.file ("Gig.glimmerly");
        const auto media = place.file ("song.bin");
        ASSERT_TRUE (media.replaceWithText (juce::String::repeatedString ("0123456789abcdef", 1 << 18)));

        {
            T::SecondInstance other ({ "save", show.getFullPathName(), media.getFullPathName() });
            ASSERT_TRUE (other.started());
            ASSERT_TRUE (other.waitForLine ("WRITING")) << other.lines.joinIntoString ("|");
            const auto writing = temporariesBeside (show);
            ASSERT_FALSE (writing.isEmpty());

            EXPECT_EQ (removeSaveLeftovers (show), 0);
            EXPECT_EQ (temporariesBeside (show), writing);

            other.goOn();
            ASSERT_TRUE (other.waitForLine ("SAVED")) << other.lines.joinIntoString ("|");
            EXPECT_TRUE (opensAsAShow (show));
            EXPECT_TRUE (temporariesBeside (show).isEmpty());
        }

        // Killed as it writes, it leaves its temporary, and its hold on the
        // folder goes with it.
        T::SecondInstance killed ({ "save", show.getFullPathName(), media.getFullPathName() });
        ASSERT_TRUE (killed.waitForLine ("WRITING")) << killed.lines.joinIntoString ("|");
        killed.kill();
        const auto left = temporariesBeside (show);
        ASSERT_FALSE (left.isEmpty());

        EXPECT_EQ (removeSaveLeftovers (show), left.size());
        EXPECT_EQ (T::namesIn (place.folder).joinIntoString ("|"), "Gig.glimmerly|song.bin");
        EXPECT_TRUE (opensAsAShow (show));
    }
}
