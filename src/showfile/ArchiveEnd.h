#pragma once

#include <juce_core/juce_core.h>

// The end record of a ZIP archive (with its ZIP64 form): where the archive
// really ends and how many entries it declares. The ZIP libraries find it
// only within the file's last 64 KiB; these find it where a show's own file
// puts it, so that a whole archive followed by other bytes is told from one
// that was cut short, and a count no show can have is refused before any
// library reads the directory it announces.

namespace GM
{
    struct ArchiveEnd
    {
        juce::int64 end = -1;           // the byte after the record (and its comment); -1: none found
        juce::uint64 entries = 0;       // the entries the record declares
    };

    /** The end record where ZIP readers look for it: the last one in the
        file's final 64 KiB and 22 bytes that closes the directory it names. */
    ArchiveEnd endRecordAtEnd (const juce::File& file);

    /** The first end record at or after directoryAt that closes a central
        directory starting exactly there; none when the file was cut before it. */
    ArchiveEnd endRecordAfter (const juce::File& file, juce::int64 directoryAt);
}
