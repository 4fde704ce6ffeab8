#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace GM
{
    /** How one show archive write ended. */
    struct ArchiveWrite
    {
        bool ok = false;
        int leftOut = 0;            // media files that did not exist and are not inside
        juce::String problem;       // what went wrong, for the log; empty on success
    };

    /** Optional calls into a running write: tests use them to change files
        while they are copied; the controller's job to give up at shutdown. */
    struct ArchiveWriteHooks
    {
        /** After each block copied from media file index: bytes copied so far. */
        std::function<void (int index, juce::int64 copied)> afterBlock;
        /** Polled between blocks; true abandons the write. */
        std::function<bool()> shouldStop;
    };

    /** Writes a show archive to target: each existing media file of the list
        as a stored entry "files/<i>_<name>" in index order with its
        modification time (a link stored with its content), then the text as
        "show.json", deflated. Media are streamed from disk; a file that cannot
        be read, or changes size while it is copied, fails the write. Entries
        and offsets past 4 GiB come out as ZIP64.

        The archive is written to a new temporary file in the target's folder,
        synced, opened again and checked, and only then renamed over the
        target. On any failure the target stays as it was and no temporary
        file is left; leftovers of earlier saves of target that were cut off
        are removed first (SaveTemporaries.h). Any thread, one save of a
        target at a time. */
    ArchiveWrite writeShowArchive (const juce::File& target, const juce::Array<juce::File>& files,
                                   const std::string& showJson, const ArchiveWriteHooks& hooks = {});
}
