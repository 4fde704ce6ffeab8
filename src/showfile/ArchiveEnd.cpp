/*
 * Finds a ZIP end record by its signature and accepts it only when the directory it names ends
 * exactly where the record, or its ZIP64 form, begins. One search runs backward from the file's
 * end, the other forward from a known directory start; both hand each candidate to the same check.
 * That check reads the record from the file again, so a search needs only the signature in its
 * buffer. A failed read or a file too short gives an end of -1.
 */
#include "showfile/ArchiveEnd.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace GM
{
    namespace
    {
        constexpr int recordSize = 22;          // the end record without its comment
        constexpr int locatorSize = 20;         // the ZIP64 locator just before it
        constexpr int record64Size = 56;
        // The comment's length is a two-byte field, so the record starts at most 65535 + 22 =
        // 65557 bytes before the file's end.
        constexpr juce::int64 searchedTail = 65535 + recordSize;

        // Holds one open descriptor, -1 when opening failed; the searches test for that before
        // they read. Copying is forbidden because two copies would close the same descriptor.
        struct Fd
        {
            int fd;
            explicit Fd (const juce::File& f) : fd (::open (f.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC)) {}
            ~Fd() { if (fd >= 0) ::close (fd); }
            Fd (const Fd&) = delete;
            Fd& operator= (const Fd&) = delete;

            // Reads all of size or reports false; a file that ends early counts as a failure. The
            // position is passed with each read, so moving the file offset in size() does no harm.
            bool read (juce::int64 at, void* into, size_t size) const
            {
                auto* bytes = static_cast<char*> (into);
                while (size > 0)
                {
                    const auto n = ::pread (fd, bytes, size, (off_t) at);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n <= 0)
                        return false;
                    bytes += n;
                    at += n;
                    size -= (size_t) n;
                }
                return true;
            }

            juce::int64 size() const
            {
                const auto end = ::lseek (fd, 0, SEEK_END);
                return end < 0 ? -1 : (juce::int64) end;
            }
        };

        // Starts at the last, most significant byte: 0x34 0x12 gives 0x12, then 0x1234.
        juce::uint64 little (const unsigned char* p, int bytes)
        {
            juce::uint64 value = 0;
            for (int i = bytes; --i >= 0;)
                value = (value << 8) | p[i];
            return value;
        }

        // Needs four readable bytes at p. A match alone proves little, as the same bytes can occur
        // in an entry's data or in a comment.
        bool isRecordSignature (const unsigned char* p)
        {
            return p[0] == 'P' && p[1] == 'K' && p[2] == 5 && p[3] == 6;
        }

        /** The record at `at` when it closes a directory (starting at
            directoryAt, or anywhere when that is -1). */
        ArchiveEnd recordAt (const Fd& file, juce::int64 fileSize, juce::int64 at, juce::int64 directoryAt)
        {
            unsigned char r[recordSize];
            if (at < 0 || at + recordSize > fileSize || ! file.read (at, r, sizeof (r)) || ! isRecordSignature (r))
                return {};

            // The comment belongs to the record: one at 1000 with a 5-byte comment ends at 1027. A
            // comment running past the file's end rules the candidate out.
            const auto end = at + recordSize + (juce::int64) little (r + 20, 2);
            if (end > fileSize)
                return {};

            juce::uint64 entries = little (r + 10, 2);
            juce::uint64 size = little (r + 12, 4);
            juce::uint64 offset = little (r + 16, 4);
            // Where the directory has to end: at this record, or at the ZIP64 record when there is
            // one.
            juce::int64 directoryEnd = at;

            // One field at its maximum is enough to take all three values from the ZIP64 record.
            if (entries == 0xffff || size == 0xffffffff || offset == 0xffffffff)
            {
                // ZIP64: the locator right before names the larger record.
                unsigned char l[locatorSize], z[record64Size];
                if (at < locatorSize || ! file.read (at - locatorSize, l, sizeof (l))
                    || ! (l[0] == 'P' && l[1] == 'K' && l[2] == 6 && l[3] == 7))
                    return {};
                const auto record64 = little (l + 8, 8);
                // Compared unsigned before the cast, so a huge position cannot become a negative
                // one.
                if (record64 > (juce::uint64) (at - locatorSize) || ! file.read ((juce::int64) record64, z, sizeof (z))
                    || ! (z[0] == 'P' && z[1] == 'K' && z[2] == 6 && z[3] == 6))
                    return {};
                entries = little (z + 32, 8);
                size = little (z + 40, 8);
                offset = little (z + 48, 8);
                directoryEnd = (juce::int64) record64;
            }

            // With the record at 1000, an offset of 900 needs a size of exactly 100. The offset is
            // tested first so that the subtraction cannot wrap, as offset + size could with 64-bit
            // values.
            if (offset > (juce::uint64) directoryEnd || size != (juce::uint64) directoryEnd - offset
                || (directoryAt >= 0 && offset != (juce::uint64) directoryAt))
                return {};

            return { end, entries };
        }
    }

    ArchiveEnd endRecordAtEnd (const juce::File& file)
    {
        const Fd fd (file);
        const auto fileSize = fd.fd >= 0 ? fd.size() : -1;
        if (fileSize < recordSize)
            return {};

        const auto from = std::max<juce::int64> (0, fileSize - searchedTail);
        std::vector<unsigned char> tail ((size_t) (fileSize - from));
        if (! fd.read (from, tail.data(), tail.size()))
            return {};

        // Backward, so the last valid record wins; a false signature inside its comment fails the
        // check and the search goes on.
        for (auto i = (juce::int64) tail.size() - recordSize; i >= 0; --i)
            if (isRecordSignature (tail.data() + i))
                if (auto found = recordAt (fd, fileSize, from + i, -1); found.end >= 0)
                    return found;
        return {};
    }

    ArchiveEnd endRecordAfter (const juce::File& file, juce::int64 directoryAt)
    {
        const Fd fd (file);
        const auto fileSize = fd.fd >= 0 ? fd.size() : -1;
        // Also turns away a directoryAt of -1, the value for no known directory.
        if (directoryAt < 0 || fileSize < directoryAt + recordSize)
            return {};

        // Forward through the directory, in blocks that overlap by a signature's length.
        constexpr size_t block = 1 << 20;
        std::vector<unsigned char> data (block);
        // A signature starting in a block's last 3 bytes is cut there but whole in the next block.
        // The first block tests starts up to offset 1048572 and the next begins at 1048573, so
        // none is skipped or tested twice.
        for (auto at = directoryAt; at + recordSize <= fileSize; at += (juce::int64) block - 3)
        {
            const auto size = (size_t) std::min<juce::int64> ((juce::int64) block, fileSize - at);
            if (! fd.read (at, data.data(), size))
                return {};
            // The earliest match wins, because the bytes after the archive may hold end records of
            // their own.
            for (size_t i = 0; i + 4 <= size; ++i)
                if (isRecordSignature (data.data() + i))
                    if (auto found = recordAt (fd, fileSize, at + (juce::int64) i, directoryAt); found.end >= 0)
                        return found;
            // A short block reached the end of the file.
            if (size < block)
                break;
        }
        return {};
    }
}
