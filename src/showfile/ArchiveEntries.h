#pragma once

#include <juce_core/juce_core.h>

#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// The entries of a ZIP archive as the show reader sees them, read either
// through the archive's central directory (libzip) or, when that is missing
// or cut, from the entries' own local headers as a stream (libarchive).

namespace GM
{
    /** One entry as its headers describe it. */
    struct EntryInfo
    {
        juce::String name;              // UTF-8 when flagged, else as the library guesses it
        juce::int64 size = -1;          // unpacked size; -1 when the headers do not say
        juce::int64 most = -1;          // the most its bytes in the file can hold unpacked; -1: not known here
        bool linkOrFolder = false;
        bool encrypted = false;
        bool hasTime = false;
        std::time_t time = 0;
    };

    /** Reads one entry's data: the bytes read (above 0), 0 at its end once its
        CRC matched, -1 when its data are damaged (a CRC mismatch, data that do
        not inflate, more data than its bytes can hold), -2 when the file ends
        before the entry does (it was cut short there). */
    using EntryRead = std::function<juce::int64 (char* buffer, size_t size)>;

    /** A read of -2: the entry is lost with the end of the file, not damaged. */
    constexpr juce::int64 entryCut = -2;

    /** The readable entries of one archive, in archive order. */
    class ArchiveEntries
    {
    public:
        virtual ~ArchiveEntries() = default;

        const std::vector<EntryInfo>& list() const { return entries; }

        /** Calls visit for each of these entry indexes (ascending), in order,
            with a reader of that entry's data; visit returns false to stop.
            An entry the archive no longer reaches (a stream cut before it) is
            visited with a reader that gives -1. */
        virtual void visit (const std::vector<size_t>& indexes,
                            const std::function<bool (size_t, const EntryRead&)>& visitor) const = 0;

    protected:
        std::vector<EntryInfo> entries;
    };

    /** The entries of a whole ZIP archive through its central directory;
        null when the file is no ZIP archive or its directory cannot be read.
        With a length, only the file's first length bytes are the archive
        (what follows is not part of it). */
    std::unique_ptr<ArchiveEntries> directoryEntries (const juce::File& file, juce::int64 length = -1);

    /** How a streamed reading of a file ended. */
    struct StreamEnd
    {
        bool clean = false;             // at a central directory, not where the file breaks off
        juce::int64 directoryAt = -1;   // where that directory starts
    };

    /** The entries found by reading the file from its start as a ZIP stream,
        up to where it ends or breaks off, and at most maxEntries + 1 of them;
        null when not even a first entry header reads (the file is no ZIP
        archive at all). Names are read as UTF-8 whatever the locale. */
    std::unique_ptr<ArchiveEntries> streamedEntries (const juce::File& file, StreamEnd* end = nullptr,
                                                     size_t maxEntries = std::numeric_limits<size_t>::max());

    /** What an entry that fills `bytes` of the file can unpack to at most:
        deflate's greatest ratio (1032 to 1) and a little over. A show holds
        only stored and deflated entries; one that unpacks to more lies. */
    juce::int64 mostUnpackedFrom (juce::int64 bytes);

    /** a + b, held at the largest int64 instead of overflowing (sizes that
        archives declare may be anything). */
    juce::int64 saturatingAdd (juce::int64 a, juce::int64 b);
}
