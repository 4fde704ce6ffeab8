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
        juce::Array<int> written;   // the indexes of the media files written, ascending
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
        target. A target that is a symbolic link is written where the link
        leads, and stays a link. On any failure the target stays as it was and
        no temporary file is left; leftovers of earlier saves of target that
        were cut off are removed first, and the target's folder is held while
        the temporary exists (SaveTemporaries.h). Any thread, one save of a
        target at a time. */
    ArchiveWrite writeShowArchive (const juce::File& target, const juce::Array<juce::File>& files,
                                   const std::string& showJson, const ArchiveWriteHooks& hooks = {});

    /** The file that writing to target replaces: target itself, or, when it
        is a symbolic link (or a chain of them), the file it leads to, whether
        or not that exists yet. */
    juce::File linkDestination (const juce::File& target);

    /** True when writing to target replaces the file at file (the same path,
        or both reached through links, or one file under two names). */
    bool writesOver (const juce::File& target, const juce::File& file);

    /** A new temporary name beside target for its next version
        (freshTemporaryFile in SaveTemporaries.h). */
    juce::File temporaryFileFor (const juce::File& target);
}
