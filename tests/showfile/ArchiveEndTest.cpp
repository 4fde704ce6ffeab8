#include "showfile/ArchiveEnd.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

// Finding a ZIP archive's end record: where ZIP readers look for it, and after
// the central directory that a stream ran into, in archives made by Python's
// zipfile and Info-ZIP, with ZIP64 records, a comment, bytes after the
// archive, or cut short.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    TEST (ArchiveEnd, RecordsAreFoundWhereTheArchiveEnds)
    {
        struct Case
        {
            const char* name;
            const char* python;
            int entries;            // -1: no record where readers look
            bool afterDirectory;    // a record closes the directory the stream runs into
            juce::int64 trailing;   // bytes after the archive's end
        };
        const Case cases[] = {
            { "plain", "", 3, true, 0 },
            { "with a comment", "z.comment = b'c' * 3000", 3, true, 0 },
            { "ZIP64 records", "for k in range(70000): z.writestr('m%d' % k, b'')", 70003, true, 0 },
            { "1000 bytes after it", "TRAIL = 1000", 3, true, 1000 },
            { "100 KB after it", "TRAIL = 100000", -1, true, 100000 },
            { "cut by a byte", "CUT = 1", -1, false, 0 },
        };
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            T::TempFolder folder;
            const auto file = folder.file ("a.zip");
            T::runPython (file, juce::String (R"PY(
TRAIL, CUT = 0, 0
with zipfile.ZipFile(sys.argv[1], "w", allowZip64=True) as z:
    for name in ("a", "b", "show.json"):
        z.writestr(name, b"x" * 100)
    )PY") + c.python + R"PY(
    start = z.start_dir
data = open(sys.argv[1], "rb").read()
if CUT:
    data = data[: len(data) - CUT]
open(sys.argv[1], "wb").write(data + b"\0" * TRAIL)
open(sys.argv[1] + ".start", "w").write(str(start))
)PY");
            const auto directoryAt = juce::File (file.getFullPathName() + ".start").loadFileAsString().getLargeIntValue();
            const auto archiveEnd = file.getSize() - c.trailing;

            const auto atEnd = endRecordAtEnd (file);
            if (c.entries < 0)
                EXPECT_EQ (atEnd.end, -1);
            else
            {
                EXPECT_EQ (atEnd.end, archiveEnd);
                EXPECT_EQ ((int) atEnd.entries, c.entries);
            }

            const auto after = endRecordAfter (file, directoryAt);
            EXPECT_EQ (after.end, c.afterDirectory ? archiveEnd : -1);
            EXPECT_EQ (endRecordAfter (file, directoryAt + 1).end, -1) << "only the record of that very directory";
        }
    }

    TEST (ArchiveEnd, Zip64RecordsOfInfoZipGiveTheCount)
    {
        T::TempFolder folder;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE (folder.file ("f" + juce::String (i)).replaceWithText ("x"));
        ASSERT_TRUE (T::runIn (folder.folder, "zip -q -fz a.zip f0 f1 f2 f3 f4"));
        const auto found = endRecordAtEnd (folder.file ("a.zip"));
        EXPECT_EQ (found.end, folder.file ("a.zip").getSize());
        EXPECT_EQ ((int) found.entries, 5);
    }
}
