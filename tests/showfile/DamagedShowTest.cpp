/*
 * Builds real show archives in temporary folders, harms them by flipping a byte, cutting the tail
 * or writing an odd description, and checks what readShowFile makes of them. The status decides
 * what a test may look at next: the opened show is used only after it is ok. There, damaged names
 * the entries whose data is bad, missing counts files lost with the end of the archive, and
 * cutShort tells that the end is gone. Some tests carry the opened show further, into a second
 * save, the count of media a save would lose, or the message shown to the user.
 */
#include "app/ShowFileMessages.h"
#include "showfile/ArchiveReader.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/MediaLoss.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <unistd.h>

// Show files that were damaged after they were written: a bit flipped in a
// media entry, a file cut short at several points, a description that is no
// show. What can be read opens; what cannot is named; nothing is read as an
// empty show.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    // Shortens the file in place, so the layout and size behind the new length must be read before
    // the call. A failed assertion here returns from this helper only; the calling test runs on
    // and is still marked as failed.
    void cutAt (const juce::File& archive, juce::int64 size)
    {
        ASSERT_EQ (::truncate (archive.getFullPathName().toRawUTF8(), (off_t) size), 0);
    }

    /** A show saved by the program: four slides on five media files. */
    struct Saved
    {
        // Members are initialised in the order they are declared, and the four paths below are
        // made from root, so root has to stay first.
        T::TempFolder root;
        juce::File media = root.file ("media");
        juce::File shows = root.file ("Shows");
        juce::File file = root.file ("Gig.glimmerly");
        // A pointer, because the media can only be made in the constructor body, once their folder
        // exists.
        std::unique_ptr<T::ShowMedia> made;
        Show show;

        // EXPECT and not ASSERT for the write: the ASSERT macros return from the function, which a
        // constructor does not allow.
        Saved()
        {
            media.createDirectory();
            made = std::make_unique<T::ShowMedia> (media);
            T::fillShow (show, *made);
            juce::Array<juce::File> files;
            // The same list goes into showJsonText and then into the archive, so the description's
            // file numbers and the stored entries agree. Keep the description first.
            const auto json = showJsonText (show, files, "Gig").toStdString();
            EXPECT_TRUE (writeShowArchive (file, files, json).ok);
        }

        // Counts folders directly under Shows. It is 0 after a refused read, which shows that
        // nothing half unpacked was left behind.
        int workingFolders() const { return shows.getNumberOfChildFiles (juce::File::findDirectories); }
    };

    TEST (DamagedShow, MediaEntriesWithBadDataAreLeftOutAndNamed)
    {
        Saved saved;
        // Entries 0 and 2 are hit, and entry 1 between them stays whole. The number at the front
        // of an entry name is its index in opened.files, which the checks below rely on.
        T::flipByteIn (saved.file, "files/0_red.png");
        T::flipByteIn (saved.file, "files/2_pages.pdf");

        const auto read = readShowFile (saved.file, saved.shows);
        ASSERT_EQ (read.status, ReadStatus::ok) << "one flipped bit must not refuse the whole show";
        const auto& opened = *read.opened;
        // The names are the full entry names in the archive, in archive order, not the short names
        // a user sees.
        EXPECT_EQ (opened.damaged, juce::StringArray ({ "files/0_red.png", "files/2_pages.pdf" }));
        EXPECT_FALSE (opened.cutShort);
        EXPECT_FALSE (opened.files[0].exists()) << "a damaged entry is a missing file";
        EXPECT_FALSE (opened.files[2].exists());
        EXPECT_TRUE (opened.files[1].existsAsFile());

        ASSERT_EQ (opened.slides.size(), 4u) << "the slides stay, without pictures";
        // The two bad entries cost slides 0 and 1 their pictures. Slide 3 must still show its own
        // colour, so a loss does not shift the pictures of later slides.
        EXPECT_FALSE (GM::fullPicture (opened.slides[0]).isValid());
        EXPECT_FALSE (GM::fullPicture (opened.slides[1]).isValid());
        EXPECT_EQ (T::colourAt (GM::fullPicture (opened.slides[3]), 5, 5), "blue");
        ASSERT_NE (opened.logo, nullptr);
    }

    TEST (DamagedShow, FilesCutShortOpenWhatIsThere)
    {
        struct Case
        {
            const char* name;
            // Returns the new length of the file. The layout gives the start of the central
            // directory under "cd", and a position for an entry as element 0 under its name.
            std::function<juce::int64 (const juce::var& layout, juce::int64 size)> cut;
            ReadStatus expected;
            // Compared only for cases that open; the 0 in the damaged rows is never looked at.
            int slidesWithPictures;
        };
        // The program writes show.json after the media, so the place of the cut decides the
        // outcome. With a central directory at 5000, a cut to 5010 or to 5000 keeps all entries
        // whole and the show opens with four pictures. A cut in show.json, or in a media entry
        // before it, loses the description, and the file is refused.
        const Case cases[] = {
            { "by its last byte", [] (const juce::var&, juce::int64 size) { return size - 1; }, ReadStatus::ok, 4 },
            { "into its central directory", [] (const juce::var& l, juce::int64) { return (juce::int64) l["cd"] + 10; }, ReadStatus::ok, 4 },
            { "right after show.json", [] (const juce::var& l, juce::int64) { return (juce::int64) l["cd"]; }, ReadStatus::ok, 4 },
            { "inside show.json", [] (const juce::var& l, juce::int64) { return (juce::int64) l["show.json"][0] + 5; }, ReadStatus::damaged, 0 },
            { "inside a media entry", [] (const juce::var& l, juce::int64) { return (juce::int64) l["files/2_pages.pdf"][0] + 10; }, ReadStatus::damaged, 0 },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // A new archive for each case, since the cut before it has destroyed the last one.
            Saved saved;
            // The layout and the size are arguments, so both are taken from the whole file before
            // it is truncated.
            cutAt (saved.file, c.cut (T::entryLayout (saved.file), saved.file.getSize()));

            const auto read = readShowFile (saved.file, saved.shows);
            EXPECT_EQ ((int) read.status, (int) c.expected);
            // Set on the result itself too, so that a refused file can still be reported as cut
            // short when there is no opened show to ask.
            EXPECT_TRUE (read.cutShort);
            if (read.status != ReadStatus::ok)
            {
                EXPECT_EQ (saved.workingFolders(), 0);
                continue;
            }
            EXPECT_TRUE (read.opened->cutShort);
            // The cuts that open all fall behind the last media entry, so no media may be counted
            // as lost.
            EXPECT_EQ (read.opened->missing, 0);
            int withPictures = 0;
            for (auto& s : read.opened->slides)
                withPictures += GM::fullPicture (s).isValid() ? 1 : 0;
            EXPECT_EQ (withPictures, c.slidesWithPictures);
            EXPECT_EQ (T::colourAt (GM::fullPicture (read.opened->slides[2]), 5, 5), "yellow");
        }
    }

    TEST (DamagedShow, FileCutInItsMediaOpensWhenShowJsonComesFirst)
    {
        // Other ZIP tools may put show.json first: then a cut in the media
        // leaves the description, and what comes before the cut.
        T::TempFolder root;
        const auto file = root.file ("First.glimmerly");
        // The picture travels as hex text because a command-line argument cannot hold zero bytes.
        // The script turns it back: argument 1 is the archive, so entry k reads argument 2 + k,
        // and blue, k = 1, is argument 3.
        const auto png = [] (juce::Colour c) { juce::MemoryOutputStream m; juce::PNGImageFormat().writeImageToStream (T::solidImage (40, 30, c), m); return juce::String::toHexString (m.getData(), (int) m.getDataSize(), 0); };
        T::runPython (file, R"PY(
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("show.json", b'{"slides": [{"file": 0}, {"file": 1}, {"file": 2}], "files": ["files/0_a.png", "files/1_b.png", "files/2_c.png"]}')
    for k, name in enumerate(("files/0_a.png", "files/1_b.png", "files/2_c.png")):
        z.writestr(name, bytes.fromhex(sys.argv[2 + k]))
)PY", { png (juce::Colours::red), png (juce::Colours::blue), png (juce::Colours::green) });
        // Leaves show.json and the red picture whole, the blue one begun and the green one gone,
        // hence the 2 missing below.
        cutAt (file, (juce::int64) T::entryLayout (file)["files/1_b.png"][0] + 20);

        const auto read = readShowFile (file, root.file ("Shows"));
        ASSERT_EQ (read.status, ReadStatus::ok);
        const auto& opened = *read.opened;
        EXPECT_TRUE (opened.cutShort);
        EXPECT_EQ (opened.missing, 2) << "the cut entry and the one after it";
        EXPECT_TRUE (opened.damaged.isEmpty()) << "lost with the end of the file, not damaged";
        ASSERT_EQ (opened.slides.size(), 3u);
        EXPECT_EQ (T::colourAt (GM::fullPicture (opened.slides[0]), 5, 5), "red");
        EXPECT_FALSE (GM::fullPicture (opened.slides[1]).isValid());
        EXPECT_FALSE (opened.files[1].exists()) << "the cut entry leaves no file";
    }

    TEST (DamagedShow, DescriptionsThatAreNoShowAreRefused)
    {
        // The description must be a JSON object, and slides and files must be arrays where they
        // are present. Leaving them out is allowed, so {} opens, but null is not the same as left
        // out and is refused. A songs value of the wrong kind does not stop the show from opening.
        const std::pair<const char*, ReadStatus> cases[] = {
            { R"({"slides": [{"file": 0}], "files": ["files/0_a.p)", ReadStatus::damaged },
            { "hello", ReadStatus::damaged },
            { "  ", ReadStatus::damaged },
            { "[1, 2]", ReadStatus::damaged },
            { R"({"slides": 5, "files": []})", ReadStatus::damaged },
            { R"({"slides": [], "files": "files/0_a.png"})", ReadStatus::damaged },
            { R"({"slides": null})", ReadStatus::damaged },
            { "{}", ReadStatus::ok },
            { R"({"slides": [], "files": [], "songs": 3})", ReadStatus::ok },
        };
        for (auto& [json, expected] : cases)
        {
            SCOPED_TRACE (json);
            T::TempFolder root;
            const auto file = root.file ("D.glimmerly");
            // The archive itself is complete, so the description alone decides the result and
            // cutShort must stay false.
            T::runPython (file, R"PY(
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("files/0_a.png", b"not really")
    z.writestr("show.json", sys.argv[2].encode())
)PY", { json });
            const auto read = readShowFile (file, root.file ("Shows"));
            EXPECT_EQ ((int) read.status, (int) expected);
            EXPECT_FALSE (read.cutShort);
            if (expected != ReadStatus::ok)
                EXPECT_EQ (root.file ("Shows").getNumberOfChildFiles (juce::File::findDirectories), 0);
        }
    }

    TEST (DamagedShow, SlideWithABadFileIndexCountsAsAMissingFileWhenSaved)
    {
        T::TempFolder root;
        const auto file = root.file ("Bad.glimmerly");
        T::runPython (file, R"PY(
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("show.json", b'{"slides": [{"file": 7, "name": "lost"}, {"file": -1}], "files": []}')
)PY");
        const auto read = readShowFile (file, root.file ("Shows"));
        ASSERT_EQ (read.status, ReadStatus::ok);
        ASSERT_EQ (read.opened->slides.size(), 2u);
        // Index 7 lies outside the empty file list. The slide gets a path that does not exist and
        // not an empty one, so that a later save can tell a lost file from no file.
        EXPECT_NE (read.opened->slides[0].file, juce::File()) << "the slide keeps a reference to its lost file";
        EXPECT_FALSE (read.opened->slides[0].file.exists());
        EXPECT_EQ (read.opened->slides[1].file, juce::File()) << "-1 is a slide saved without a file";

        Show show;
        show.slides = read.opened->slides;
        juce::Array<juce::File> files;
        const auto json = showJsonText (show, files, "Again").toStdString();
        const auto written = writeShowArchive (root.file ("Again.glimmerly"), files, json);
        ASSERT_TRUE (written.ok) << written.problem;
        // Only slide 0 counts; slide 1 never had a file. The save still succeeds, and the caller
        // learns of the loss from this number alone.
        EXPECT_EQ (written.leftOut, 1) << "the save counts the slide's lost file";
    }

    TEST (DamagedShow, SavingOverTheFileCountsMediaItHoldsThatAreMissingNow)
    {
        Saved saved;
        const auto read = readShowFile (saved.file, saved.shows);
        ASSERT_EQ (read.status, ReadStatus::ok);
        const auto files = read.opened->files;
        // Notes what the archive held when it was opened, five media files here. The checks below
        // compare later file lists with this record.
        const auto held = heldAfterOpening (read.opened->entries, read.opened->folder, files);
        EXPECT_EQ (held.size(), 5u);
        // Puts both counts into one text, so a single comparison covers them and a failure shows
        // both.
        const auto lost = [&] (const juce::File& target, const juce::Array<juce::File>& list)
        {
            const auto loss = mediaLostBySaving (target, held, list);
            return juce::String (loss.missing) + " missing, " + juce::String (loss.unused) + " unused";
        };
        EXPECT_EQ (lost (saved.file, files), "0 missing, 0 unused") << "nothing missing";

        // Deletes the unpacked copy only; the archive still has the entry. Saving over it would
        // lose the last copy, which is why it counts as missing. The later checks depend on this
        // deletion.
        ASSERT_TRUE (files[0].deleteFile());
        EXPECT_EQ (lost (saved.file, files), "1 missing, 0 unused");
        EXPECT_EQ (lost (saved.root.file ("New.glimmerly"), files), "0 missing, 0 unused") << "a new file holds nothing";

        auto others = files;
        // The deleted file leaves the list and a path that never existed takes its place; neither
        // count may rise.
        others.set (0, saved.root.file ("never-saved.png"));
        EXPECT_EQ (lost (saved.file, others), "0 missing, 0 unused") << "missing, but the file never held it";

        // Cuts into the central directory, so the answer must not depend on that directory being
        // readable.
        cutAt (saved.file, (juce::int64) T::entryLayout (saved.file)["cd"] + 4);
        EXPECT_EQ (lost (saved.file, files), "1 missing, 0 unused") << "a file cut short still holds what it holds";
    }

    TEST (DamagedShow, CutShortAndDamagedNamesTheDamagedFileToo)
    {
        Saved saved;
        T::flipByteIn (saved.file, "files/0_red.png");
        cutAt (saved.file, saved.file.getSize() - 1);

        const auto read = readShowFile (saved.file, saved.shows);
        ASSERT_EQ (read.status, ReadStatus::ok);
        EXPECT_TRUE (read.opened->cutShort);
        EXPECT_EQ (read.opened->damaged, juce::StringArray ({ "files/0_red.png" }));
        // The one bad entry appears in both parts of the message, as lost and as damaged. Its name
        // is shown without the folder and the leading number: files/0_red.png becomes RED.PNG.
        EXPECT_EQ (openedMessage ("Gig", *read.opened),
                   "SHOW OPENED - GIG - THE FILE WAS CUT SHORT, 1 FILE IS LOST - 1 FILE WAS DAMAGED: RED.PNG");
    }

    /** This thread in the named locale while it lives. */
    struct ThreadLocale
    {
        // If the locale cannot be made, made is 0, and uselocale with 0 changes nothing and
        // returns the current locale. The test checks made before it goes on.
        explicit ThreadLocale (const char* name)
            : made (::newlocale (LC_ALL_MASK, name, (locale_t) 0)), before (::uselocale (made))
        {
        }
        // The old locale must be back before made is freed, as a locale still in use by a thread
        // must not be freed.
        ~ThreadLocale()
        {
            ::uselocale (before);
            ::freelocale (made);
        }
        // The order matters: before is initialised by switching to made, so made has to be
        // declared first.
        locale_t made, before;
    };

    TEST (DamagedShow, NonAsciiNamesReadWhenCutShortWhateverTheLocale)
    {
        for (auto* name : { "C", "C.UTF-8" })
        {
            SCOPED_TRACE (name);
            T::TempFolder root;
            // The name is given as UTF-8 bytes, so it needs fromUTF8; a plain juce::String expects
            // ASCII.
            const auto picture = root.file (juce::String::fromUTF8 ("caf\xc3\xa9.png"));
            ASSERT_TRUE (T::writePicture (picture, T::solidImage (40, 30, juce::Colours::red)));
            Show show;
            Slide slide;
            slide.file = picture;
            show.slides = { slide };
            juce::Array<juce::File> files;
            const auto file = root.file ("Cafe.glimmerly");
            ASSERT_TRUE (writeShowArchive (file, files, showJsonText (show, files, "Cafe").toStdString()).ok);
            cutAt (file, file.getSize() - 1);

            // Set after the archive is written, so only the reading runs under it. It ends with
            // each round of the loop, also when an assertion leaves the test early.
            const ThreadLocale locale (name);
            ASSERT_NE (locale.made, (locale_t) 0);
            const auto read = readShowFile (file, root.file ("Shows"));
            ASSERT_EQ (read.status, ReadStatus::ok);
            EXPECT_TRUE (read.opened->cutShort);
            EXPECT_EQ (read.opened->missing, 0);
            ASSERT_EQ (read.opened->slides.size(), 1u);
            EXPECT_EQ (T::colourAt (GM::fullPicture (read.opened->slides[0]), 5, 5), "red");
        }
    }
}
