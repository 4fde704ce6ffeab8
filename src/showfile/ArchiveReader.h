#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace GM
{
    /** Limits that keep an opening bounded whatever the file holds. */
    struct ReadLimits
    {
        juce::int64 jsonBytes = 32 << 20;       // "show.json" is read up to this size
        int jsonDepth = 64;                     // nesting deeper than this is no show
        int jsonContainers = 500000;            // nor more objects and arrays than this
        juce::int64 unpackBytes = -1;           // what the disk may take; -1: its free space less a reserve
    };

    /** The outcome of one step of an opening. */
    enum class ReadStatus
    {
        ok,
        notAShow,       // no ZIP, unreadable, or no entry "show.json"
        failed,         // a bad entry, a write or inflate error, a CRC mismatch, encryption
        noRoom          // the media would not fit on the disk
    };

    /** An opened show archive (read only). */
    class ShowArchive
    {
    public:
        ~ShowArchive();

        /** Opens the file; null when it is no ZIP archive with an entry "show.json". */
        static std::unique_ptr<ShowArchive> open (const juce::File& file);

        /** The text of "show.json" (UTF-8, or what a byte-order mark says). */
        ReadStatus readJson (juce::String& text, const ReadLimits& limits) const;

        /** Unpacks into the folder, which the caller has just created empty, the
            entries that `names` lists (and nothing else). Every entry name of the
            archive is checked first: one that is absolute, holds "." or ".."
            parts, or would not stay inside fails the whole opening before
            anything is written. A named entry that is a link or a folder is not
            made (its file stays missing); a name that occurs twice, an encrypted
            entry, a write or inflate error or a CRC mismatch fails. Never
            follows or makes a link, never writes outside the folder, never
            deletes anything. */
        ReadStatus unpack (const juce::File& folder, const juce::StringArray& names, const ReadLimits& limits,
                           const std::function<bool()>& shouldStop = {}) const;

    private:
        struct Impl;
        explicit ShowArchive (std::unique_ptr<Impl>);
        std::unique_ptr<Impl> impl;
    };

    /** A name inside the working folder as its parts, or nothing for a name
        that is absolute or holds empty, "." or ".." parts ("\" counts as "/"). */
    juce::StringArray safeRelativeParts (const juce::String& name);

    /** The deepest nesting of arrays and objects in a JSON text (strings skipped). */
    int jsonDepth (const juce::String& text);

    /** How many arrays and objects a JSON text opens (strings skipped). */
    int jsonContainers (const juce::String& text);

    /** The file a "files" element names inside the working folder, or an empty
        file when it is unsafe or is not a plain file reached without a link. */
    juce::File mediaFileIn (const juce::File& folder, const juce::String& name);
}
