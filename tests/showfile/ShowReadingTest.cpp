/*
 * Builds show archives on disk, opens them with readShowFile, and checks the status, the opened
 * model and the folders around them. The archives come from three sources: saveShow writes a Show
 * through showJsonText and writeShowArchive, command line tools zip unpacked entries again, and
 * makeArchive runs Python scripts. Place gives a test a temporary root with a shows folder, where
 * the working folders appear, and a canary file. An opened show is then looked at directly or
 * installed into a Show with installOpenedShow. The later tests mostly leave archives aside and
 * call the JSON checks, the parser, mediaFileIn and thumbnailOf on small inputs.
 */
#include "showfile/ArchiveReader.h"
#include "showfile/ArchiveWriter.h"
#include "showfile/MediaLoss.h"
#include "showfile/ShowInstall.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sys/stat.h>

// Opening show archives: shows written here, the same shows re-made by other
// ZIP tools, and hostile archives made at test time. Whatever the archive
// holds, nothing outside the new working folder may change.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    /** A folder with a shows folder and a canary file beside it. */
    struct Place
    {
        // Must stay the first member: shows and canary are built from it, and members are
        // initialised in the order they are declared.
        T::TempFolder root;
        juce::File shows = root.file ("Shows");
        juce::File canary = root.file ("canary.txt");

        Place()
        {
            // An EXPECT, because the ASSERT macros return from the function they stand in and do
            // not compile in a constructor.
            EXPECT_TRUE (canary.replaceWithText ("canary"));
            shows.createDirectory();
        }

        void expectUntouched() const
        {
            EXPECT_EQ (canary.loadFileAsString(), "canary");
            EXPECT_EQ (T::namesIn (root.folder).joinIntoString ("|"), "Shows|canary.txt");
        }

        // Counts the direct subfolders of shows only, so a working folder counts once however many
        // folders it holds. After a refused archive the count must be 0 again.
        int workingFolders() const { return shows.getNumberOfChildFiles (juce::File::findDirectories); }
    };

    // showJsonText fills files while it builds the JSON that refers to them by index, so it has to
    // run before writeShowArchive, which needs both. The show is named after the target without
    // its extension. A failed write is reported but the target is still returned, so the test goes
    // on and its reading fails as well.
    juce::File saveShow (const juce::File& target, const Show& show)
    {
        juce::Array<juce::File> files;
        const auto json = showJsonText (show, files, target.getFileNameWithoutExtension()).toStdString();
        EXPECT_TRUE (writeShowArchive (target, files, json).ok);
        return target;
    }

    // Takes one show through saving and opening, then compares its media files by hash and its
    // pictures by the colour at one point. The hash of the archive is taken before the opening and
    // compared at the very end, after the pictures have been fetched too.
    TEST (ShowReading, SavedShowOpensWithItsMediaAndModel)
    {
        Place place;
        const auto media = place.root.file ("media");
        media.createDirectory();
        T::ShowMedia made (media);
        Show show;
        T::fillShow (show, made);
        const auto file = saveShow (place.root.file ("My Show.glimmerly"), show);
        place.canary = file;            // the saved show must stay as it is too
        const auto before = T::sha256Of (file);

        const auto read = readShowFile (file, place.shows);
        ASSERT_EQ (read.status, ReadStatus::ok);
        const auto& opened = *read.opened;
        // The space at the end belongs to the check: the folder is named after the archive, then a
        // space, then characters that tell two openings apart.
        EXPECT_TRUE (opened.folder.getFileName().startsWith ("My Show "));
        EXPECT_TRUE (opened.folder.isAChildOf (place.shows));
        EXPECT_EQ (opened.notLoaded, 0);

        // ASSERT, since the loop below indexes five elements. There are five files although the
        // slides, the extra picture, the song and the logo name more: slides 1 and 2 show two
        // pages of one PDF, which is stored once.
        ASSERT_EQ (opened.files.size(), 5);
        // In the order in which the saved show numbers its files: the slides with their extra
        // pictures first, then the song, then the logo. The blue picture comes before the PDF
        // because it belongs to slide 0.
        const juce::File sources[] = { made.red, made.blue, made.pdf, made.song, made.logo };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (T::sha256Of (opened.files[i]), T::sha256Of (sources[i])) << i;
        // A stored name is the index in files, an underscore and the source's own name, so two
        // media with the same name from different folders do not meet in one file.
        EXPECT_EQ (opened.files[0].getFileName(), "0_red.png");

        ASSERT_EQ (opened.slides.size(), 4u);
        EXPECT_EQ (T::colourAt (fullPicture (opened.slides[0]), 5, 5), "red");
        EXPECT_EQ (opened.slides[0].thumb.getWidth(), 320);
        // A thumbnail is 320 wide and its height follows the picture's shape, so 240 is what a 4:3
        // picture gives.
        EXPECT_EQ (opened.slides[0].thumb.getHeight(), 240);
        EXPECT_EQ (T::colourAt (fullPicture (opened.slides[1]), 5, 5), "green") << "page 1 of the PDF";
        EXPECT_EQ (T::colourAt (fullPicture (opened.slides[2]), 5, 5), "yellow") << "page 2 of the PDF";
        ASSERT_EQ (opened.slides[0].morePictures.size(), 1u);
        ASSERT_EQ (opened.slides[0].moreSources.size(), 1u);
        ASSERT_NE (opened.slides[0].moreSources[0], nullptr);
        // Has to come before morePicture is called below, as that call asks for the full picture
        // and may put it in the cache.
        EXPECT_FALSE (opened.slides[0].moreSources[0]->cache->holds (*opened.slides[0].moreSources[0]))
            << "opening keeps only the thumbnail of another picture";
        EXPECT_EQ (T::colourAt (moreThumb (opened.slides[0], 0), 5, 5), "blue");
        EXPECT_EQ (T::colourAt (morePicture (opened.slides[0], 0), 5, 5), "blue");
        EXPECT_EQ (opened.slides[0].notes, show.slides[0].notes);
        EXPECT_EQ (opened.slides[1].ownTitle.words["l1"], show.slides[1].ownTitle.words["l1"]);
        EXPECT_EQ (opened.slides[1].ownTitle.colour, show.slides[1].ownTitle.colour);
        ASSERT_NE (opened.logo, nullptr);
        // 128 is half transparent. Had the logo been turned into a format without alpha, the pixel
        // would read 255 here.
        EXPECT_EQ (opened.logo->frames.front().getPixelAt (3, 3).getAlpha(), 128) << "the logo keeps its alpha";
        EXPECT_EQ (T::sha256Of (file), before);
    }

    // Saves three slides on pages 1, 150 and 300 of one long PDF and checks the size and colour of
    // what comes back. The size shows that the pages left unused take no part in the memory
    // budget, the colour that the right page was read.
    TEST (ShowReading, OnlyThePdfPagesTheShowUsesAreReadEachAsSharpAsTheTv)
    {
        // 300 pages would share one memory budget if every page were read, each
        // coming back at a third of the TV's width; the show uses three of them.
        Place place;
        const auto pdf = place.root.file ("deck.pdf");
        // Pages start out white and only the three in use get a colour of their own, so a page
        // read by a wrong number shows as white. At 960 x 540 they have the 16:9 shape of the TV.
        std::vector<T::PdfPage> pages (300, T::PdfPage { "0 0 960 540", {}, 0, T::pdfFill ("1 1 1", 0, 0, 960, 540) });
        pages[0].content = T::pdfFill ("1 0 0", 0, 0, 960, 540);
        pages[149].content = T::pdfFill ("0 1 0", 0, 0, 960, 540);
        pages[299].content = T::pdfFill ("0 0 1", 0, 0, 960, 540);
        ASSERT_TRUE (T::writePdf (pdf, pages));

        Show show;
        // Slides count pages from 1 while the vector counts from 0: page 150 is pages[149], the
        // green one.
        for (int page : { 1, 150, 300 })
        {
            Slide slide;
            slide.file = pdf;
            slide.page = page;
            show.slides.push_back (slide);
        }
        const auto read = readShowFile (saveShow (place.root.file ("Deck.glimmerly"), show), place.shows);
        ASSERT_EQ (read.status, ReadStatus::ok);
        EXPECT_EQ (read.opened->notLoaded, 0);
        ASSERT_EQ (read.opened->slides.size(), 3u);

        const char* colours[] = { "red", "green", "blue" };
        for (size_t i = 0; i < 3; ++i)
        {
            const auto& slide = read.opened->slides[i];
            const auto picture = fullPicture (slide);
            // A page of 960 x 540 has to be drawn at twice its own size or more to fill 1920 x
            // 1080, so reading it at its nominal size would fail here.
            EXPECT_GE (picture.getWidth(), 1920) << i;
            EXPECT_GE (picture.getHeight(), 1080) << i;
            EXPECT_EQ (T::colourAt (picture, picture.getWidth() / 2, picture.getHeight() / 2), colours[i]) << i;
            EXPECT_EQ (T::colourAt (slide.thumb, 10, 10), colours[i]) << i;
            EXPECT_EQ (slide.thumb.getWidth(), 320) << i;
        }
    }

    TEST (ShowReading, OpeningTwiceMakesTwoWorkingFoldersWithLegalNames)
    {
        Place place;
        const auto file = place.root.file ("Gig #2; live.glimmerly");
        // A show without slides or media is a valid one: it saves and opens with status ok.
        Show empty;
        saveShow (file, empty);
        const auto a = readShowFile (file, place.shows);
        const auto b = readShowFile (file, place.shows);
        ASSERT_EQ (a.status, ReadStatus::ok);
        ASSERT_EQ (b.status, ReadStatus::ok);
        EXPECT_NE (a.opened->folder, b.opened->folder);
        for (auto& f : { a.opened->folder.getFileName(), b.opened->folder.getFileName() })
        {
            // Characters that do not suit a folder name are left out and the spaces stay: "Gig #2;
            // live" becomes "Gig 2 live ", with the space that parts it from the ending.
            EXPECT_TRUE (f.startsWith ("Gig 2 live ")) << f;
            // The ending is eight lower-case hex digits. It is what makes the two folders differ,
            // as the part before it is the same for both.
            EXPECT_TRUE (f.getLastCharacters (8).containsOnly ("0123456789abcdef")) << f;
        }
    }

    // Breaks three media in three ways: a file that holds no picture, a PDF marked as a video, and
    // a file deleted before saving. The show must still open with its four slides, and the slides
    // must keep the paths of what did not load, so that a later save can name them again.
    TEST (ShowReading, SlidesWhoseMediaDoNotLoadAreKeptAndCounted)
    {
        Place place;
        const auto media = place.root.file ("media");
        media.createDirectory();
        T::ShowMedia made (media);
        const auto broken = media.getChildFile ("broken.jpg");
        ASSERT_TRUE (broken.replaceWithText ("not a picture"));
        Show show;
        T::fillShow (show, made);
        show.slides[3].file = broken;            // no picture in it
        show.slides[2].video = true;             // a PDF is no video
        // Deleted after fillShow has put its path into the show and before saveShow runs. The JSON
        // therefore names the file while the archive has no bytes for it, and the saving still has
        // to succeed.
        made.blue.deleteFile();                  // slide 0's extra picture: missing at save time

        const auto read = readShowFile (saveShow (place.root.file ("S.glimmerly"), show), place.shows);
        ASSERT_EQ (read.status, ReadStatus::ok);
        const auto& opened = *read.opened;
        ASSERT_EQ (opened.slides.size(), 4u) << "no slide is dropped";
        // One for broken.jpg on slide 3, one for the PDF taken as a video on slide 2, and one for
        // the missing extra picture of slide 0. The count is of media, so a slide that shows its
        // own picture can add to it.
        EXPECT_EQ (opened.notLoaded, 3);
        EXPECT_FALSE (fullPicture (opened.slides[3]).isValid());
        // Index 3, after red, blue and the PDF. In the untouched show this index belongs to the
        // song, which moves to 4 because the files of the slides are numbered first.
        EXPECT_EQ (opened.slides[3].file.getFileName(), "3_broken.jpg");
        EXPECT_FALSE (fullPicture (opened.slides[2]).isValid());
        ASSERT_EQ (opened.slides[0].moreFiles.size(), 1u);
        EXPECT_EQ (opened.slides[0].moreFiles[0].getFileName(), "1_blue.jpg");
        // The path is kept although nothing lies there. moreFiles holds one element, so the slide
        // still knows that it had an extra picture and what it was called.
        EXPECT_FALSE (opened.slides[0].moreFiles[0].exists());
    }

    //==============================================================================
    // The same show, re-made by other tools from its unpacked entries.

    TEST (ShowReading, ArchivesRemadeByOtherToolsOpenTheSame)
    {
        Place place;
        const auto media = place.root.file ("media");
        media.createDirectory();
        T::ShowMedia made (media);
        Show show;
        T::fillShow (show, made);
        const auto original = saveShow (place.root.file ("Original.glimmerly"), show);

        const auto unpacked = place.root.file ("unpacked");
        unpacked.createDirectory();
        // The entries are unpacked with a tool of its own, not with the reader under test, so the
        // archive that saveShow wrote is also checked to be one that unzip accepts. The quotes
        // keep a path with spaces in one piece.
        ASSERT_TRUE (T::runIn (unpacked, "unzip -q '" + original.getFullPathName() + "'"));
        unpacked.getChildFile ("tool.log").deleteFile();

        // The commands write to the parent folder under the tool's name, which is where the loop
        // looks for the archive. show.json is named first for zip and last for bsdtar and 7z, so
        // its place among the entries must not matter. With -r, zip also adds an entry for the
        // folder files itself, and -fz makes it write ZIP64 records though the entries are small.
        const std::pair<const char*, const char*> tools[] = {
            { "zip", "zip -q -r ../zip.glimmerly show.json files" },
            { "bsdtar", "bsdtar --format zip -cf ../bsdtar.glimmerly files show.json" },
            { "7z", "7z a -tzip -bd ../7z.glimmerly files show.json > /dev/null" },
            { "zip64", "zip -q -r -fz ../zip64.glimmerly show.json files" },
        };
        for (auto& [name, command] : tools)
        {
            SCOPED_TRACE (name);
            ASSERT_TRUE (T::runIn (unpacked, command));
            unpacked.getChildFile ("tool.log").deleteFile();
            const auto read = readShowFile (place.root.file (juce::String (name) + ".glimmerly"), place.shows);
            ASSERT_EQ (read.status, ReadStatus::ok);
            ASSERT_EQ (read.opened->slides.size(), 4u);
            EXPECT_EQ (read.opened->notLoaded, 0);
            EXPECT_EQ (T::colourAt (fullPicture (read.opened->slides[2]), 5, 5), "yellow");
            ASSERT_EQ (read.opened->files.size(), 5);
            // Index 3 is the song, after red, blue and the PDF. Its hash shows that media which
            // are not pictures come through the other tool's compression unchanged.
            EXPECT_EQ (T::sha256Of (read.opened->files[3]), T::sha256Of (made.song));
        }
    }

    //==============================================================================
    // Hostile archives, made with Python's zipfile and patched where zipfile
    // cannot write the fault.

    juce::File makeArchive (const juce::File& out, const juce::String& python)
    {
        // Put ahead of a case's own Python, which is why the scripts in the table start at the
        // left margin. out is the path passed after the script, and SHOW is a show with one slide
        // on one picture. entry stores data uncompressed unless told otherwise. An attr is a Unix
        // file mode: it goes in the upper 16 bits of external_attr with create_system 3 for Unix,
        // so 0o120777 marks the entry as a symbolic link.
        const auto script = juce::String (R"PY(
import io, struct, sys, zipfile, zlib
out = sys.argv[1]
def patch(data, old, new):
    assert old in data
    return data.replace(old, new)
def entry(z, name, data, compress=zipfile.ZIP_STORED, attr=None):
    i = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
    i.compress_type = compress
    if attr is not None:
        i.create_system = 3
        i.external_attr = attr << 16
    z.writestr(i, data)
SHOW = b'{"slides": [{"file": 0}], "files": ["files/0_a.png"]}'
)PY") + python;
        int code = 0;
        const auto output = T::outputOf ({ T::python(), "-c", script, out.getFullPathName() }, &code);
        // An EXPECT, as the function returns a value and an ASSERT would not compile. A script
        // that stops with an exception ends with a code other than 0, and its output is then part
        // of the message.
        EXPECT_EQ (code, 0) << output;
        return out;
    }

    /** What a save of the show as opened from file would leave out of it. */
    juce::String lostBySavingOver (const juce::File& file, const OpenedShow& opened)
    {
        // Goes the way a user would: the opened show is installed in a new Show, which is then
        // prepared for saving over the same file.
        Show show;
        installOpenedShow (show, opened, file);
        juce::Array<juce::File> files;
        // Called for files alone, which it fills with the media a save would write. The text it
        // returns is not needed.
        showJsonText (show, files, "x");
        const auto lost = mediaLostBySaving (file, heldAfterOpening (opened.entries, opened.folder, files), files);
        // Gives text such as "0 missing, 1 unused", the form in which the table writes savingOver.
        return juce::String (lost.missing) + " missing, " + juce::String (lost.unused) + " unused";
    }

    // Takes a table of archives through the same steps: make the archive, read it, compare the
    // status, then look for changes around it. Only rows that open go on to the checks of damaged
    // entries, links, paths and thumbnails. Many rows expect ok: a bad entry costs that entry,
    // while a bad structure or a passed limit costs the whole show.
    TEST (ShowReading, HostileArchivesAreRefusedOrReadSafely)
    {
        // A red picture of 4 x 4 pixels, made in memory. It is turned into hex because the script
        // travels as a command line argument, which cannot hold raw bytes such as NUL.
        const auto png = [] { juce::MemoryOutputStream m; juce::PNGImageFormat().writeImageToStream (T::solidImage (4, 4, juce::Colours::red), m); return m.getMemoryBlock(); }();
        const auto pngHex = juce::String::toHexString (png.getData(), (int) png.getSize(), 0);

        struct Case
        {
            // Rows fill these fields by position. A new field therefore belongs at the end, with a
            // default, and a row that sets check has to write out limits, damaged, cut and
            // savingOver before it.
            const char* name;
            juce::String python;
            // noRoom covers sizes that are only declared as well. One row declares two entries of
            // 2^62 + 1 bytes: their sum, 2^63 + 2, is past the largest signed 64-bit number, and a
            // sum that wrapped to a negative one would seem to fit.
            ReadStatus expected;
            // Left at the defaults by most rows. The others lower a limit so that a small archive
            // can pass it: smallDisk allows 16 MiB to be unpacked, and its row without a declared
            // size writes 24 blocks of 1 MiB.
            ReadLimits limits {};
            int damaged = 0;            // media entries left out for bad data
            bool cut = false;           // read as a file cut short
            const char* savingOver = nullptr;   // what a save of the opened show over the file would leave out
            // Called for archives that open only, after the common checks, so it can use the
            // opened show without testing for it.
            std::function<void (const OpenedShow&)> check = {};    // more to check of a show read
        };
        // A small disk: what the disk may take, the other limits as usual.
        const auto smallDisk = [] { ReadLimits l; l.unpackBytes = 16 << 20; return l; }();
        // Entries made byte by byte (zipfile takes minutes for a million):
        // stored and empty, with the ZIP64 records such a count needs.
        const juce::String manyEntries = R"PY(
def many(out, count):
    names = [(b"f/%d" % k, b"") for k in range(count)] + [(b"show.json", b'{"slides": [], "files": []}')]
    local, directory, at = [], [], 0
    for n, data in names:
        crc, size = zlib.crc32(data), len(data)
        local.append(struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 0, 0, 0, 0x5021, crc, size, size, len(n), 0) + n + data)
        directory.append(struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 20, 20, 0, 0, 0, 0x5021, crc, size, size, len(n), 0, 0, 0, 0, 0, at) + n)
        at += 30 + len(n) + size
    d = b"".join(directory)
    end64 = struct.pack("<IQHHIIQQQQ", 0x06064b50, 44, 45, 45, 0, 0, len(names), len(names), len(d), at)
    locator = struct.pack("<IIQI", 0x07064b50, 0, at + len(d), 1)
    end = struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, 0xffff, 0xffff, len(d), 0xffffffff, 0)
    open(out, "wb").write(b"".join(local) + d + end64 + locator + end)
)PY";
        // A line of Python that gives a script the picture as PNG. It ends in a line break, so the
        // script's own first statement starts on a new line.
        const juce::String withPng = "PNG = bytes.fromhex('" + pngHex + "')\n";
        // Some rows sit right at a limit. many adds show.json to the count it is given, so
        // many(out, 99999) makes 100,000 entries and opens, while a list of 100,000 names and "x"
        // has 100,001 and is tooMany. The rows with 100,000 bytes after the archive push its end
        // record further back than a ZIP comment can, which holds 65,535 bytes at most. The record
        // must be found all the same, as these rows do not expect cutShort.
        const Case cases[] = {
            { "climbs out", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "../canary.txt", b"overwritten")
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", SHOW)
)PY", ReadStatus::failed },
            { "absolute", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", SHOW)
    entry(z, "/tmp/glimmerly-absolute-entry", b"x")
)PY", ReadStatus::failed },
            { "climbs out of a file cut short", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "../canary.txt", b"overwritten")
    entry(z, "files/1_link.png", b"/etc/passwd", attr=0o120777)
    entry(z, "show.json", SHOW)
    start = z.start_dir
data = open(out, "rb").read()
open(out, "wb").write(data[: start + 10])
)PY", ReadStatus::failed, {}, 0, true },
            { "a link named as media in a file cut short", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", b"/etc/passwd", attr=0o120777)
    entry(z, "show.json", SHOW)
    start = z.start_dir
data = open(out, "rb").read()
open(out, "wb").write(data[: start + 10])
)PY", ReadStatus::ok, {}, 0, true },
            { "backslash climbs out", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "..\\canary.txt", b"overwritten")
    entry(z, "show.json", SHOW)
)PY", ReadStatus::failed },
            { "a link, then a file through it", withPng + R"PY(
import os
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files", os.path.dirname(os.path.dirname(out)).encode(), attr=0o120777)
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"slides": [{"file": 0}], "files": ["files/0_a.png", "files"]}')
)PY", ReadStatus::ok },
            { "a link named as media", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", b"/etc/passwd", attr=0o120777)
    entry(z, "show.json", SHOW)
)PY", ReadStatus::ok },
            { "duplicate name", withPng + R"PY(
import warnings
warnings.simplefilter("ignore")
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "files/0_a.png", b"second")
    entry(z, "show.json", SHOW)
)PY", ReadStatus::failed },
            { "deflate bomb bigger than the disk may take", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", b"\0" * (64 << 20), zipfile.ZIP_DEFLATED)
    entry(z, "show.json", SHOW)
)PY", ReadStatus::noRoom, { 32 << 20, 64, 500000, 16 << 20 } },
            { "deflate bomb that lies about its size", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", b"\0" * (64 << 20), zipfile.ZIP_DEFLATED)
    entry(z, "show.json", SHOW)
data = open(out, "rb").read()
size = struct.pack("<I", 64 << 20)
data = data.replace(size, struct.pack("<I", 1000))
open(out, "wb").write(data)
)PY", ReadStatus::ok, {}, 1 },
            { "ZIP64 sizes whose sum overflows", withPng + R"PY(
big = (1 << 62) + 1
with zipfile.ZipFile(out, "w") as z:
    for name in ("files/0_a.png", "files/1_b.png"):
        i = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
        i.compress_type = zipfile.ZIP_DEFLATED
        with z.open(i, "w", force_zip64=True) as f:
            f.write(b"\0" * 1000)
    entry(z, "show.json", b'{"slides": [{"file": 0}], "files": ["files/0_a.png", "files/1_b.png"]}')
    # The central directory declares each size as 2^62 + 1, in ZIP64 fields.
    for info in z.infolist()[:2]:
        info.file_size = big
)PY", ReadStatus::noRoom },
            { "100,000 levels of JSON", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b"[" * 100000 + b"]" * 100000, zipfile.ZIP_DEFLATED)
)PY", ReadStatus::failed },
            // The parser takes single-quoted strings, which a walk that skips only
            // double-quoted ones reads as a '"' that opens a string to the end.
            { "single quotes hide 100,000 levels of JSON", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b"{\"a\": '\"', \"b\": " + b"[" * 100000 + b"]" * 100000 + b"}", zipfile.ZIP_DEFLATED)
)PY", ReadStatus::damaged },
            { "single quotes hide 10 million arrays", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b"{\"a\": '\"', \"b\": [" + b"[]," * 10000000 + b"[]]}", zipfile.ZIP_DEFLATED)
)PY", ReadStatus::damaged },
            // A "-" makes the parser take the next character as a digit, a quote too.
            { "a minus sign swallows a quote before 100,000 levels", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b'{"a": [-" ,' + b"[" * 100000 + b"]" * 100000 + b"]}", zipfile.ZIP_DEFLATED)
)PY", ReadStatus::damaged },
            { "millions of slides on one picture", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [' + b"{}," * 3000000 + b'{}]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::failed },
            { "many slides on one picture within the limits", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [' + b"{}," * 20000 + b'{}]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::ok },
            // The largest of their kind the limits let through: every step of
            // opening them takes time in proportion to them.
            { "20,000 slides in 20,000 chapters, placed by their slides", withPng + R"PY(
n = 20000
slides = b",".join(b'{"file":0,"chapter":%d}' % (n - i) for i in range(n))
chapters = b",".join(b'{"id":%d}' % (i + 1) for i in range(n))
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [' + slides + b'], "chapters": [' + chapters + b']}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& opened)
            {
                // Has to be the same number as n in the script above.
                constexpr int n = 20000;
                ASSERT_EQ (opened.slides.size(), (size_t) n);
                Show show;
                installOpenedShow (show, opened, juce::File ("/x/Many.glimmerly"));
                ASSERT_EQ (show.chapters.size(), (size_t) n);
                // Slide 0 names chapter 20000 and slide 19999 names chapter 1, while the chapters
                // are listed from 1 upwards. Since chapters follow their slides, position k must
                // hold id 20000 - k after installing: 20000 first, 1 last. Mismatches are added
                // up, so a wrong order gives one failure and not thousands.
                int wrong = 0;
                for (int k = 0; k < n; ++k)
                    wrong += show.chapters[(size_t) k].id != n - k || show.slides[(size_t) k].chapter != n - k ? 1 : 0;
                EXPECT_EQ (wrong, 0) << "each chapter comes where its slide does, the slides follow their chapters";
                // One past the largest id in use, here 20001, so that a chapter added later does
                // not get the id of one that is there.
                EXPECT_EQ (show.nextChapterId, n + 1);
            } },
            { "a word of 400,000 characters in notes", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [{"file": 0, "notes": "' + b"x" * 400000 + b'"}]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& opened)
            {
                ASSERT_EQ (opened.slides.size(), 1u);
                EXPECT_EQ (opened.slides[0].notes, juce::String::repeatedString ("x", 400000));
            } },
            { "4 million DEL characters in notes", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [{"file": 0, "notes": "' + b"\x7f" * 4000000 + b'"}]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& opened)
            {
                ASSERT_EQ (opened.slides.size(), 1u);
                // JSON asks for escapes only below U+0020, so DEL may stand in a string as it is.
                // It must come back unchanged, four million times.
                EXPECT_EQ (opened.slides[0].notes, juce::String::repeatedString (juce::String::charToString (0x7f), 4000000));
            } },
            { "huge show.json", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b'{"notes": "' + b"x" * (3 << 20) + b'"}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::failed, { 1 << 20, 64, 500000, -1 } },
            // Every value counts against the limits, not only arrays and objects.
            { "a million slides that are no objects", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [' + b"0," * 999999 + b'0]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& o)
            {
                EXPECT_TRUE (o.slides.empty()) << "no slide shows the first picture";
                // 999,999 zeros with a comma and a last one without make a million elements, and
                // the number of those left out must match exactly.
                EXPECT_EQ (o.damagedSlides, 1000000);
            } },
            { "slides and chapters that are no objects among ones that are", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [0, {"file": 0, "name": "real"}, null, "x", [], true, 1.5],'
                          b' "chapters": [7, {"id": 2, "name": "Intro"}, null, [], "c"]}')
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& o)
            {
                ASSERT_EQ (o.slides.size(), 1u);
                EXPECT_EQ (o.slides[0].name, "real");
                // Seven elements, of which only the second is an object. The number, the null, the
                // text, the array, the boolean and the fraction make six.
                EXPECT_EQ (o.damagedSlides, 6);
                EXPECT_EQ (o.damagedChapters, 4);
                // The elements that are no objects are gone from json itself, not only counted.
                // installOpenedShow takes its chapters from there, so it meets the one real
                // chapter alone.
                ASSERT_EQ (o.json["chapters"].size(), 1);
                EXPECT_EQ (o.json["chapters"][0]["name"].toString(), "Intro");
            } },
            { "seven million texts in files", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b'{"files": [' + b'"",' * 6999999 + b'""]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::failed },
            // What opens within the limits is written within them again: each
            // U+2028 was once written escaped, in six bytes, past the size limit.
            { "notes of ten million U+2028", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [{"file": 0, "notes": "' + "\u2028".encode() * 10000000 + b'"}]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& o)
            {
                ASSERT_EQ (o.slides.size(), 1u);
                // Counted in characters. Each takes three bytes in UTF-8, so the notes alone fill
                // 30 million bytes of show.json.
                EXPECT_EQ (o.slides[0].notes.length(), 10000000);
                Show show;
                installOpenedShow (show, o, juce::File ("/x/Crafted.glimmerly"));
                juce::Array<juce::File> files;
                const auto saved = showJsonText (show, files, show.showName);
                // An empty text means that nothing speaks against reading the JSON again. Written
                // as they are, the notes take 30 million bytes; escaped at six bytes each they
                // would take 60 million.
                EXPECT_EQ (showJsonRefusal (saved, (juce::int64) saved.getNumBytesAsUTF8()), juce::String());
            } },
            { "more names in files than a show may have entries", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b'{"files": [' + b'"files/0_a.png",' * 100000 + b'"x"]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::tooMany },
            { "an object of a hundred thousand members", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", ('{"slides": [], "x": {' + ",".join('"k%d": 0' % k for k in range(100000)) + '}}').encode(), zipfile.ZIP_DEFLATED)
)PY", ReadStatus::failed },
            { "twenty thousand member names", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", ('{"slides": [' + ",".join('{"k%d": 0}' % k for k in range(20000)) + ']}').encode(), zipfile.ZIP_DEFLATED)
)PY", ReadStatus::failed },
            // Slides written with every key would be larger than the reader takes:
            // a show that could not be saved again is not opened.
            { "a hundred thousand empty slides", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png"], "slides": [' + b"{}," * 99999 + b'{}]}', zipfile.ZIP_DEFLATED)
)PY", ReadStatus::failed },
            // Valid JSON reads as the text it encodes, and numbers out of range are invalid.
            { "names and texts with escaped surrogate pairs and NUL", R"PY(
PNG = bytes.fromhex(")PY" + pngHex + R"PY(")
import json
show = {"files": ["files/0_\U0001f600.png"], "slides": [{"file": 0, "name": "\U0001f600 party", "notes": "a\x00b"}]}
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_\U0001f600.png", PNG)
    entry(z, "show.json", json.dumps(show).encode())
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& o)
            {
                // The entry's name is stored as UTF-8, while json.dumps writes the same character
                // in show.json as an escaped surrogate pair. Only if both decode to the same text
                // does the slide find its picture.
                EXPECT_EQ (o.notLoaded, 0) << "the picture is found by its name";
                ASSERT_EQ (o.slides.size(), 1u);
                EXPECT_EQ (o.slides[0].name, juce::String::fromUTF8 ("\xf0\x9f\x98\x80 party"));
                // The literal is split before "b" because b is a hex digit: in one piece the
                // compiler would read it as part of the escape \xbd.
                EXPECT_EQ (o.slides[0].notes, juce::String::fromUTF8 ("a\xef\xbf\xbd" "b")) << "NUL, which no text holds, as U+FFFD";
                EXPECT_TRUE (o.files[0].existsAsFile());
            } },
            { "numbers past their range", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "files/1_b.png", PNG)
    entry(z, "show.json", b'{"files": ["files/0_a.png", "files/1_b.png"], "slides": ['
                          b'{"file": 18446744073709551617, "more": [18446744073709551616]}, {"file": 0, "seconds": 1e4294967297, "page": 4294967297}]}')
)PY", ReadStatus::ok, {}, 0, false, nullptr, [] (const OpenedShow& o)
            {
                ASSERT_EQ (o.slides.size(), 2u);
                EXPECT_NE (o.slides[0].file, o.files[1]) << "2^64 + 1 is no index, not 1";
                EXPECT_TRUE (o.slides[0].moreFiles.empty()) << "2^64 is no index, not 0";
                EXPECT_EQ (o.slides[1].seconds, 0.0) << "1e4294967297 is no time, not 10";
                // 4294967297 is 2^32 + 1, which cut down to 32 bits would be page 1. The 0 shows
                // that it was not.
                EXPECT_EQ (o.slides[1].page, 0);
            } },
            { "CRC mismatch", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", SHOW)
data = bytearray(open(out, "rb").read())
at = data.index(PNG[8:24])
data[at] ^= 0xff
open(out, "wb").write(bytes(data))
)PY", ReadStatus::ok, {}, 1 },
            { "CRC mismatch in show.json", R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "show.json", b'{"slides": []}')
data = bytearray(open(out, "rb").read())
at = data.index(b'{"slides"')
data[at + 3] = ord("X")
open(out, "wb").write(bytes(data))
)PY", ReadStatus::damaged },
            { "encrypted entry", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", SHOW)
data = bytearray(open(out, "rb").read())
for sig, flags in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
    at = data.index(sig)
    data[at + flags] |= 1
open(out, "wb").write(bytes(data))
)PY", ReadStatus::failed },
            { "truncated", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", SHOW)
data = open(out, "rb").read()
open(out, "wb").write(data[: len(data) - 30])
)PY", ReadStatus::ok, {}, 0, true },
            { "a stream entry that declares more than its bytes can hold", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "files/1_b.png", b"\0" * 5000, zipfile.ZIP_DEFLATED)
    entry(z, "show.json", b'{"slides": [{"file": 1}], "files": ["files/0_a.png", "files/1_b.png"]}')
    start = z.start_dir
    at = z.getinfo("files/1_b.png").header_offset
data = bytearray(open(out, "rb").read()[: start + 10])
data[at + 22 : at + 26] = struct.pack("<I", 3 << 30)       # 3 GiB, in 60 bytes or so
open(out, "wb").write(bytes(data))
)PY", ReadStatus::ok, smallDisk, 1, true },
            { "a stream entry without a size, bigger than the disk may take", R"PY(
class Unseekable:
    def __init__(self, f): self.f = f
    def write(self, b): return self.f.write(b)
    def flush(self): pass
with open(out, "wb") as f, zipfile.ZipFile(Unseekable(f), "w") as z:
    i = zipfile.ZipInfo("files/0_a.png", (2020, 1, 1, 0, 0, 0))
    i.compress_type = zipfile.ZIP_DEFLATED
    with z.open(i, "w") as e:
        for k in range(24):
            e.write(b"\0" * (1 << 20))
    z.writestr("show.json", SHOW)
data = open(out, "rb").read()
open(out, "wb").write(data[: len(data) - 1])
)PY", ReadStatus::noRoom, smallDisk, 0, true },
            { "a million entries", manyEntries + R"PY(
many(out, 1000000)
)PY", ReadStatus::tooMany },
            { "a million entries, cut short", manyEntries + R"PY(
many(out, 1000000)
data = open(out, "rb").read()
open(out, "wb").write(data[: len(data) - 1])
)PY", ReadStatus::tooMany },
            { "as many entries as a show may have", manyEntries + R"PY(
many(out, 99999)
)PY", ReadStatus::ok },
            { "non-ASCII names, cut short", R"PY(
PNG = bytes.fromhex(")PY" + pngHex + R"PY(")
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_caf\u00e9.png", PNG)
    entry(z, "show.json", '{"slides": [{"file": 0}], "files": ["files/0_caf\u00e9.png"]}'.encode())
data = open(out, "rb").read()
open(out, "wb").write(data[: len(data) - 1])
)PY", ReadStatus::ok, {}, 0, true },
            { "a media name part over 255 bytes", withPng + R"PY(
long = "files/1_" + "x" * 300 + ".png"
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, long, PNG)
    entry(z, "show.json", ('{"slides": [{"file": 1}], "files": ["files/0_a.png", "%s"]}' % long).encode())
)PY", ReadStatus::ok, {}, 1 },
            { "a whole show with bytes after it", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "show.json", SHOW)
open(out, "ab").write(b"\0" * 100000)
)PY", ReadStatus::ok },
            { "a whole ZIP without show.json, with bytes after it", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
open(out, "ab").write(b"\0" * 100000)
)PY", ReadStatus::notAShow },
            // What the Finder adds when it zips a show again is nobody's media.
            { "the Finder's leftovers beside the media", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "__MACOSX/", b"")
    entry(z, "__MACOSX/files/._0_a.png", b"\0\5\x16\7" + b"\0" * 200)
    entry(z, "files/.DS_Store", b"\0\0\0\1Bud1" + b"\0" * 500)
    entry(z, "show.json", SHOW)
)PY", ReadStatus::ok, {}, 0, false, "0 missing, 0 unused" },
            { "a folder entry that holds data", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "files/keep/", b"x" * 100000)
    entry(z, "files/empty/", b"")
    entry(z, "show.json", SHOW)
)PY", ReadStatus::ok, {}, 0, false, "0 missing, 1 unused" },
            { "an intact logo that does not decode", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "files/1_logo.png", b"no picture at all")
    entry(z, "show.json", b'{"slides": [{"file": 0}], "logo": {"file": 1, "on": true}, "files": ["files/0_a.png", "files/1_logo.png"]}')
)PY", ReadStatus::ok, {}, 0, false, "0 missing, 0 unused" },
            { "no show.json", withPng + R"PY(
with zipfile.ZipFile(out, "w") as z:
    entry(z, "files/0_a.png", PNG)
    entry(z, "Show.json", SHOW)
)PY", ReadStatus::notAShow },
            { "no zip at all", R"PY(
open(out, "w").write("just text")
)PY", ReadStatus::notAShow },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // New for each case, so a folder or a changed canary that one case leaves behind
            // cannot show up in the next.
            Place place;
            // The archive gets a folder to itself. A file dropped beside it then shows up in the
            // list of names, as does one dropped in the root.
            const auto archives = place.root.file ("in");
            archives.createDirectory();
            const auto file = makeArchive (archives.getChildFile ("x.glimmerly"), c.python);
            const auto archiveSum = T::sha256Of (file);
            // A file left by an earlier run would fail the check after the reading, so it goes
            // first.
            juce::File ("/tmp/glimmerly-absolute-entry").deleteFile();

            const auto read = readShowFile (file, place.shows, c.limits);
            // Compared as int so that a failure prints plain numbers. A size that cannot be true
            // is not a question of room: the row that declares 3 GiB on some 60 bytes expects ok
            // with one damaged entry, though smallDisk allows only 16 MiB, while real data past
            // that limit gives noRoom.
            EXPECT_EQ ((int) read.status, (int) c.expected);
            // Tells how the archive was read, not whether it opened: several rows expect ok
            // together with a cut. Cutting at start + 10 leaves ten bytes of the central
            // directory, so the entries have to be found by their local headers. Link marks stand
            // only in the central directory, so what was a link there is read as an entry of plain
            // bytes.
            EXPECT_EQ (read.cutShort, c.cut);
            EXPECT_EQ (place.canary.loadFileAsString(), "canary");
            EXPECT_EQ (T::namesIn (place.root.folder).joinIntoString ("|"), "Shows|canary.txt|in");
            EXPECT_EQ (T::namesIn (archives).joinIntoString ("|"), "x.glimmerly");
            EXPECT_EQ (T::sha256Of (file), archiveSum);
            EXPECT_FALSE (juce::File ("/tmp/glimmerly-absolute-entry").exists());

            // What follows uses read.opened, so only an archive that opened may get there. For the
            // others it is enough that no working folder is left.
            if (read.status != ReadStatus::ok)
            {
                EXPECT_EQ (place.workingFolders(), 0) << "the half-made working folder is removed";
                continue;
            }

            // An entry with bad data is left out and named here while the show still opens. The
            // rows that expect 1 have a false size, a flipped byte under the CRC, the claim of 3
            // GiB, or a name part of 306 bytes: "1_", 300 times x and ".png".
            EXPECT_EQ (read.opened->damaged.size(), c.damaged);
            // Checked only where a row gives the text. The Finder's extra entries count as nothing
            // lost. Of the two folder entries only files/keep/, with its 100,000 bytes, counts as
            // unused, as files/empty/ holds nothing. A logo that does not decode is still held, so
            // it is neither missing nor unused.
            if (c.savingOver != nullptr)
                EXPECT_EQ (lostBySavingOver (file, *read.opened), juce::String (c.savingOver));
            for (auto& name : read.opened->damaged)
                EXPECT_FALSE (read.opened->folder.getChildFile (name).exists()) << "a damaged entry leaves no file: " << name;

            // Read safely: only plain files inside the working folder, no link anywhere.
            for (const auto& entry : juce::RangedDirectoryIterator (read.opened->folder, true, "*", juce::File::findFilesAndDirectories))
                EXPECT_FALSE (entry.getFile().isSymbolicLink()) << entry.getFile().getFullPathName();
            // An element may be an empty File, which is also what mediaFileIn gives for a name
            // that reaches no plain file inside the folder.
            for (auto& f : read.opened->files)
                EXPECT_TRUE (f == juce::File() || f.isAChildOf (read.opened->folder)) << f.getFullPathName();
            const auto& slides = read.opened->slides;
            // A row with several slides whose first has a thumbnail must put its first and last
            // slide on the same picture, or the comparison below fails for no good reason.
            if (slides.size() > 1 && slides[0].thumb.isValid())
            {
                // getPixelData gives the data that copies of one Image share, so being equal means
                // one thumbnail in memory and not two that look alike. With 20,001 slides on one
                // picture that decides how much memory the show takes.
                EXPECT_EQ (slides.front().thumb.getPixelData(), slides.back().thumb.getPixelData())
                    << "slides of one picture share one thumbnail";
            }
            // An empty std::function tests as false, and calling one would throw.
            if (c.check)
                c.check (*read.opened);
        }
    }

    // Sets up a folder with one plain file, a link to a file outside, a link to the folder above
    // and a named pipe, then asks mediaFileIn for names that lead to them. A name that is refused
    // gives an empty File.
    TEST (ShowReading, FilesElementsReachOnlyPlainFilesInside)
    {
        T::TempFolder folder;
        const auto w = folder.file ("w");
        w.getChildFile ("files").createDirectory();
        ASSERT_TRUE (w.getChildFile ("files/0_a.png").replaceWithText ("a"));
        ASSERT_TRUE (folder.file ("outside.png").replaceWithText ("secret"));
        ASSERT_EQ (::symlink (folder.file ("outside.png").getFullPathName().toRawUTF8(), w.getChildFile ("files/1_link.png").getFullPathName().toRawUTF8()), 0);
        // The name up/outside.png has no ".." in it and does not end in a link, yet it leaves the
        // folder through this link in the middle. Looking at the text of a name, or at its last
        // part alone, would miss it.
        ASSERT_EQ (::symlink (folder.folder.getFullPathName().toRawUTF8(), w.getChildFile ("up").getFullPathName().toRawUTF8()), 0);
        // Opening a named pipe for reading blocks until something opens it for writing, so one
        // taken for a media file could hang the opening of the show.
        ASSERT_EQ (::mkfifo (w.getChildFile ("files/2_fifo.png").getFullPathName().toRawUTF8(), 0600), 0);

        // A backslash counts as a separator, so both spellings reach the same file. A missing file
        // keeps its path, whereas a folder, an absolute path and an empty name give nothing.
        const std::pair<const char*, juce::File> cases[] = {
            { "files/0_a.png", w.getChildFile ("files/0_a.png") },
            { "files\\0_a.png", w.getChildFile ("files/0_a.png") },
            { "files/9_missing.png", w.getChildFile ("files/9_missing.png") },   // kept: it may be saved again
            { "files/1_link.png", {} },
            { "up/outside.png", {} },
            { "files/2_fifo.png", {} },
            { "files", {} },
            { "../outside.png", {} },
            { "files/../../outside.png", {} },
            { "/etc/passwd", {} },
            { "", {} },
        };
        for (auto& [name, expected] : cases)
            EXPECT_EQ (mediaFileIn (w, name), expected) << name;
    }

    TEST (ShowReading, JsonDepthSkipsStrings)
    {
        EXPECT_EQ (jsonDepth ("{}"), 1);
        // The object is level 1, its array level 2, and [1] and the inner object level 3. The
        // brackets in the string do not count, and the escaped quote among them must not end the
        // string early.
        EXPECT_EQ (jsonDepth (R"({"a": [[1], {"b": "[[[[\"{{"}]})"), 3);
        EXPECT_TRUE (parseShowJson (juce::String::repeatedString ("[", 65) + juce::String::repeatedString ("]", 65), 64).isVoid());
        // The limit itself is still allowed: 64 levels parse, 65 in the case before do not.
        EXPECT_TRUE (parseShowJson (juce::String::repeatedString ("[", 64) + juce::String::repeatedString ("]", 64), 64).isArray());
        // The outer object, the array and the two empty objects in it make four. The text of "s"
        // adds none.
        EXPECT_EQ (jsonContainers (R"({"a": [{}, {}], "s": "{[{["})"), 4);
        ReadLimits limits;
        limits.jsonContainers = 3;
        // Four arrays with the outer one, against a limit of three. The next case has exactly
        // three and passes.
        EXPECT_FALSE (jsonWithinLimits ("[[],[],[]]", limits));
        EXPECT_TRUE (jsonWithinLimits ("[[],[]]", limits));
    }

    TEST (ShowReading, OnlyStrictJsonWithinTheLimitsIsParsed)
    {
        // Rows marked notJson include forms a lenient parser may take: single quotes, a leading
        // zero, a comma before the closing bracket, a raw tab in a string, a vertical tab as white
        // space, or text after the value. The limits are 64 levels and a count of 100, so 65
        // brackets are tooDeep and an array with 101 empty objects is tooMany.
        const std::pair<juce::String, JsonCheck> cases[] = {
            { R"({"a": [1, -2.5e+3, 0, true, false, null, "x\"\\\/\b\f\n\r\t\u00e9"], "b": {}, "c": []})", JsonCheck::fits },
            { " \t\r\n[ ] \n", JsonCheck::fits },
            { juce::String::fromUTF8 ("[\"caf\xc3\xa9\"]"), JsonCheck::fits },
            { "\"top\"", JsonCheck::fits },
            { "{'a': 1}", JsonCheck::notJson },
            { R"({"a": '"', "b": [[[[]]]]})", JsonCheck::notJson },
            { R"([-" ,[[]]])", JsonCheck::notJson },
            { "[- 1]", JsonCheck::notJson },
            { "[01]", JsonCheck::notJson },
            { "[1.]", JsonCheck::notJson },
            { "[.5]", JsonCheck::notJson },
            { "[1e]", JsonCheck::notJson },
            { "[1,]", JsonCheck::notJson },
            { R"({"a": 1,})", JsonCheck::notJson },
            { R"({"a" 1})", JsonCheck::notJson },
            { R"({a: 1})", JsonCheck::notJson },
            { R"(["\a"])", JsonCheck::notJson },
            { R"(["\u00g0"])", JsonCheck::notJson },
            { "[\"tab\there\"]", JsonCheck::notJson },
            { "[\"open]", JsonCheck::notJson },
            { "[tru]", JsonCheck::notJson },
            { "[nan]", JsonCheck::notJson },
            { "{} {}", JsonCheck::notJson },
            { "[]]", JsonCheck::notJson },
            { "[[]", JsonCheck::notJson },
            { "\v[]", JsonCheck::notJson },
            { "", JsonCheck::notJson },
            { juce::String::repeatedString ("[", 65) + juce::String::repeatedString ("]", 65), JsonCheck::tooDeep },
            { "[" + juce::String::repeatedString ("{},", 100) + "{}]", JsonCheck::tooMany },
            // A limit passed is found before a fault further on.
            { juce::String::repeatedString ("[", 65) + "'", JsonCheck::tooDeep },
        };
        for (auto& [text, expected] : cases)
            EXPECT_EQ ((int) checkJson (text, 64, 100), (int) expected) << text.substring (0, 80);

        EXPECT_TRUE (parseShowJson (R"({"a": 'x'})", 64).isVoid()) << "the parser would take it; the check does not";
        // The same text with double quotes parses, so it was the quotes alone that had the other
        // one refused.
        EXPECT_TRUE (parseShowJson (R"({"a": "x"})", 64).isObject());
    }

    TEST (ShowReading, StringsReadAsTheTextTheyEncode)
    {
        // Builds the expected text from code points, so the expectation does not pass through the
        // decoding of escapes or UTF-8 that is being tested.
        auto utf32 = [] (std::initializer_list<juce::juce_wchar> chars)
        {
            std::vector<juce::juce_wchar> text (chars);
            // CharPointer_UTF32 carries no length, so the text needs a 0 at its end.
            text.push_back (0);
            return juce::String (juce::CharPointer_UTF32 (text.data()));
        };
        const std::pair<const char*, juce::String> cases[] = {
            { R"("\ud83d\ude00 party")", utf32 ({ 0x1f600, ' ', 'p', 'a', 'r', 't', 'y' }) },
            { R"("\uD83D\uDE00")", utf32 ({ 0x1f600 }) },
            { R"("\udbff\udfff")", utf32 ({ 0x10ffff }) },
            { R"("a\ud83db")", utf32 ({ 'a', 0xfffd, 'b' }) },                   // a high half alone
            { R"("\ud83d")", utf32 ({ 0xfffd }) },
            { R"("\ud83d\n")", utf32 ({ 0xfffd, '\n' }) },
            { R"("\ud83d\u0041")", utf32 ({ 0xfffd, 'A' }) },
            { R"("\ud83d\ud83d\ude00")", utf32 ({ 0xfffd, 0x1f600 }) },
            { R"("\ude00\ud83d")", utf32 ({ 0xfffd, 0xfffd }) },                // halves in the wrong order
            { R"("a\u0000b")", utf32 ({ 'a', 0xfffd, 'b' }) },                   // NUL, which no juce::String holds
            { R"("\u00e9\u2028\u007f\/\"\\\b\f\n\r\t")", utf32 ({ 0xe9, 0x2028, 0x7f, '/', '"', '\\', '\b', '\f', '\n', '\r', '\t' }) },
            { "\"caf\xc3\xa9 \xe2\x80\xa8 \x7f\"", utf32 ({ 'c', 'a', 'f', 0xe9, ' ', 0x2028, ' ', 0x7f }) },
            { R"("")", juce::String() },
        };
        for (auto& [json, expected] : cases)
        {
            // fromUTF8 is needed because one of the rows holds raw UTF-8 bytes and not escapes.
            const auto parsed = parseShowJson ("[" + juce::String::fromUTF8 (json) + "]", 64);
            // Only an array may be indexed, so a text that did not parse has to end the test here.
            ASSERT_TRUE (parsed.isArray()) << json;
            EXPECT_EQ (parsed[0].toString(), expected) << json;
        }

        // Member names too; an empty one holds no key of a show and is left
        // out, the rest of the object read; of two with one name the last counts.
        const auto object = parseShowJson (R"({"": 1, "\ud83d\ude00": 2, "a": 3, "a": 4, "b\u0000": 5})", 64);
        ASSERT_TRUE (object.isObject());
        EXPECT_EQ ((int) object[juce::Identifier (utf32 ({ 0x1f600 }))], 2);
        EXPECT_EQ ((int) object["a"], 4);
        EXPECT_EQ ((int) object[juce::Identifier (utf32 ({ 'b', 0xfffd }))], 5);
        // Five members are written. The one with the empty name is left out and the two named "a"
        // become one, which leaves three.
        EXPECT_EQ (object.getDynamicObject()->getProperties().size(), 3);
    }

    TEST (ShowReading, NumbersReadAsTheirValueNeverWrapped)
    {
        const auto inf = std::numeric_limits<double>::infinity();
        struct Case { const char* json; const char* type; double value; };
        // A whole number takes the smallest type that holds it: int up to 2147483647, int64 up to
        // 9223372036854775807, then double. Digits and exponent have to be judged together:
        // 0.5e309 is 5e308, past the largest double of about 1.8e308, so it reads as infinity.
        // Numbers too small for a double read as 0.
        const Case cases[] = {
            { "0", "int", 0 },
            { "-0", "int", 0 },
            { "2147483647", "int", 2147483647.0 },
            { "-2147483648", "int", -2147483648.0 },
            { "2147483648", "int64", 2147483648.0 },
            { "9223372036854775807", "int64", 9223372036854775807.0 },
            { "-9223372036854775808", "int64", -9223372036854775808.0 },
            { "9223372036854775808", "double", 9223372036854775808.0 },
            { "18446744073709551617", "double", 18446744073709551617.0 },       // wrapped, it read as 1
            { "1.5", "double", 1.5 },
            { "-2.5e+3", "double", -2500 },
            { "1E2", "double", 100 },
            { "1e308", "double", 1e308 },
            { "1e4294967297", "double", inf },                                  // wrapped, it read as 10
            { "-1e4294967297", "double", -inf },
            { "1e400", "double", inf },
            { "0.5e309", "double", inf },
            { "1000000000000000000000e300", "double", inf },
            { "1e-4294967297", "double", 0 },
            { "0.00000000001e-400", "double", 0 },
            { "-1e-400", "double", 0 },
        };
        for (auto& c : cases)
        {
            const auto v = parseShowJson ("[" + juce::String (c.json) + "]", 64)[0];
            const char* type = v.isInt() ? "int" : v.isInt64() ? "int64" : v.isDouble() ? "double" : "other";
            // The type needs a check of its own: as doubles, 9223372036854775807 and
            // 9223372036854775808 are the same number, so the value could not tell the int64 from
            // the one past its range.
            EXPECT_STREQ (type, c.type) << c.json;
            EXPECT_EQ ((double) v, c.value) << c.json;
        }
    }

    TEST (ShowReading, NumbersPastTheirRangeAreInvalidOnInstalling)
    {
        // Each would wrap into its field's range as JUCE's parser reads it.
        struct Case { const char* json; std::function<void (const Show&)> check; };
        // Wrapped to 64 bits, the lut would read as 3, the chapter's id as 2 and the song's file
        // as 1, and an exponent of 4294967297 wrapped to 32 bits would make 10 seconds. The rows
        // expect what each field has when no valid number is given; a chapter without a valid id
        // is dropped.
        const Case cases[] = {
            { R"({"transitionSeconds": 1e4294967297})", [] (const Show& s) { EXPECT_EQ (s.transitionSeconds, 0.0); } },
            { R"({"crossfade": 1e4294967297})", [] (const Show& s) { EXPECT_EQ (s.crossfade, 0.0); } },
            { R"({"lut": 18446744073709551619})", [] (const Show& s) { EXPECT_EQ (s.grade.lut, -1); } },
            { R"({"chapters": [{"id": 18446744073709551618}]})", [] (const Show& s) { EXPECT_TRUE (s.chapters.empty()); } },
            // A song whose file is no index stays, named as lost, never as file 1.
            { R"({"songs": [{"file": 18446744073709551617}]})", [] (const Show& s)
              {
                  ASSERT_EQ (s.songs.size(), (size_t) 1);
                  EXPECT_NE (s.songs[0].file, juce::File ("/w/files/1_b.mp3"));
              } },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.json);
            OpenedShow opened;
            opened.json = parseShowJson (c.json, 64);
            // Two files, so that index 1, which the song's number would wrap to, leads to a real
            // element and a wrapped index would be noticed.
            opened.files = { juce::File ("/w/files/0_a.mp3"), juce::File ("/w/files/1_b.mp3") };
            Show show;
            installOpenedShow (show, opened, juce::File ("/x/A.glimmerly"));
            c.check (show);
        }
    }

    TEST (ShowReading, EveryValueCountsAgainstTheLimits)
    {
        JsonLimits limits;
        // Arrays and objects count as values too, the outermost one included. Nine zeros in an
        // array are therefore ten values and fit, ten zeros are eleven and do not.
        limits.values = 10;
        // Holds for one object at a time, whereas names adds up over the whole text: two objects
        // with two members each pass both limits, and a third object with a fifth name is one name
        // too many.
        limits.members = 3;
        limits.names = 4;
        const std::pair<juce::String, JsonCheck> cases[] = {
            { "[0,0,0,0,0,0,0,0,0]", JsonCheck::fits },                     // ten values with the array
            { "[0,0,0,0,0,0,0,0,0,0]", JsonCheck::tooMany },
            { R"(["","","","","","","","","",""])", JsonCheck::tooMany },
            { "[null,true,false,1,\"\",[],{},0,0,0]", JsonCheck::tooMany },
            { R"({"a": 0, "b": 0, "c": 0})", JsonCheck::fits },
            { R"({"a": 0, "b": 0, "c": 0, "d": 0})", JsonCheck::tooMany },    // members of one object
            { R"({"a": 0, "a": 0, "a": 0, "a": 0})", JsonCheck::tooMany },    // a repeated name counts too
            { R"([{"a": 0, "b": 0}, {"c": 0, "d": 0}])", JsonCheck::fits },
            { R"([{"a": 0, "b": 0}, {"c": 0, "e": 0}, {"f": 0}])", JsonCheck::tooMany },  // five names
        };
        for (auto& [text, expected] : cases)
        {
            EXPECT_EQ ((int) checkJson (text, limits), (int) expected) << text;
            juce::var parsed;
            // parseJson has to come to the same result as checkJson for the same text and limits,
            // and it must leave parsed void unless the text fits.
            EXPECT_EQ ((int) parseJson (text, limits, parsed), (int) expected) << text;
            EXPECT_EQ (parsed.isVoid(), expected != JsonCheck::fits) << text;
        }

        JsonCounts counts;
        // The eight values are the outer object, the array with its 1, "x", null and inner object,
        // the true in that one, and the empty object. Four of them are containers. widest is 2,
        // the members of the outer object: the array's four elements do not count for it. The
        // deepest path is object, array, object.
        EXPECT_EQ (checkJson (R"({"a": [1, "x", null, {"b": true}], "c": {}})", JsonLimits(), &counts), JsonCheck::fits);
        EXPECT_EQ (counts.values, 8);
        EXPECT_EQ (counts.containers, 4);
        EXPECT_EQ (counts.widest, 2);
        EXPECT_EQ (counts.names, 3);
        EXPECT_EQ (counts.deepest, 3);
    }

    TEST (ShowReading, ThumbnailsAre320Wide)
    {
        // The height is 320 * h / w, rounded and at least 1: 1000 x 1 gives 0.32 and so 1, 1000 x
        // 5 gives 1.6 and so 2. A small picture is enlarged, and a tall one is not held to a
        // largest height: 100 x 300 becomes 320 x 960.
        const std::tuple<int, int, int> cases[] = { { 1000, 1, 1 }, { 1000, 5, 2 }, { 640, 480, 240 }, { 100, 300, 960 } };
        for (auto [w, h, expected] : cases)
        {
            const auto thumb = thumbnailOf (T::solidImage (w, h, juce::Colours::red));
            EXPECT_EQ (thumb.getWidth(), 320);
            EXPECT_EQ (thumb.getHeight(), expected) << w << "x" << h;
        }
    }
}

namespace
{
    // Saves a GIF used by two slides and by the logo, and a video, then checks that they come back
    // moving. The two slides must share one decoding, and the logo keeps its own frames.
    TEST (ShowReadingMedia, MovingPicturesAndVideosLoadOncePerFile)
    {
        namespace T = GM::Test;
        T::TempFolder folder;
        const auto gif = folder.file ("wave.gif");
        const auto mp4 = folder.file ("clip.mp4");
        // Two frames, red and then blue. They are written with an alpha channel, so the check for
        // RGB frames below shows that opening a slide removes it.
        ASSERT_TRUE (T::runIn (folder.folder, "convert -delay 10 -size 16x8 xc:red xc:blue -alpha on wave.gif"));
        ASSERT_TRUE (T::runIn (folder.folder, "ffmpeg -nostdin -v error -f lavfi -i testsrc=duration=1:size=64x48:rate=10 -pix_fmt yuv420p clip.mp4"));

        GM::Show show;
        GM::Slide a, b, v;
        a.file = gif;
        b.file = gif;
        v.file = mp4;
        v.video = true;
        v.videoVolume = 0.25f;
        show.slides = { a, b, v };
        show.logo.file = gif;
        // The show being saved holds a still picture for the logo while its file is the moving
        // GIF. The two frames found at the end can therefore only come from reading the file
        // again.
        show.logo.anim = GM::stillAnim (T::solidImage (2, 2, juce::Colours::red));

        const auto target = folder.file ("M.glimmerly");
        juce::Array<juce::File> files;
        const auto json = GM::showJsonText (show, files, "M").toStdString();
        ASSERT_TRUE (GM::writeShowArchive (target, files, json).ok);

        const auto read = GM::readShowFile (target, folder.file ("Shows"));
        ASSERT_EQ (read.status, GM::ReadStatus::ok);
        const auto& slides = read.opened->slides;
        ASSERT_EQ (slides.size(), 3u);
        ASSERT_NE (slides[0].anim, nullptr);
        // Compares pointers, not frames: both slides hold the same object.
        EXPECT_EQ (slides[0].anim, slides[1].anim) << "one decoding serves both slides";
        const auto frames = movingFrames (slides[0]);
        ASSERT_NE (frames, nullptr);
        EXPECT_EQ (frames->frames.size(), 2u);
        // Pointers again. frames is still held here, so an equal pointer cannot be a new copy that
        // happens to lie at the old address.
        EXPECT_EQ (frames, movingFrames (slides[1])) << "the cache holds one copy of the frames";
        for (auto& frame : frames->frames)
            EXPECT_EQ (frame.getFormat(), juce::Image::RGB) << "a slide's frames have no alpha";
        // Red is the first of the two frames, so a moving slide's full picture is its first frame.
        EXPECT_EQ (T::colourAt (fullPicture (slides[0]), 2, 2), "red");

        EXPECT_TRUE (fullPicture (slides[2]).isValid());
        // The clip has ten frames at ten a second. The length a video reports may differ from that
        // by a frame or so, hence the tolerance of 0.2 seconds.
        EXPECT_NEAR (slides[2].videoLength, 1.0, 0.2);
        // Exact comparison works because 0.25 has an exact binary form and loses nothing on its
        // way through the JSON text.
        EXPECT_EQ (slides[2].videoVolume, 0.25f);
        EXPECT_EQ (slides[2].thumb.getWidth(), 320);

        ASSERT_NE (read.opened->logo, nullptr);
        EXPECT_EQ (read.opened->logo->frames.size(), 2u) << "a moving logo";
        EXPECT_EQ (read.opened->notLoaded, 0);
    }
}
