#pragma once

#include "showfile/JsonCheck.h"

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
        juce::uint64 entries = 100000;          // no show holds more entries (its media and "show.json")
        int jsonValues = JsonLimits().values;   // nor more values of any kind in "show.json"
        int jsonMembers = JsonLimits().members; // nor an object of more members
        int jsonNames = JsonLimits().names;     // nor more different member names

        /** The limits of "show.json" as the JSON reader takes them. */
        JsonLimits json() const { return { jsonDepth, jsonContainers, jsonValues, jsonMembers, jsonNames }; }
    };

    /** The outcome of one step of an opening. */
    enum class ReadStatus
    {
        ok,
        notAShow,       // no ZIP, unreadable, or a whole ZIP without an entry "show.json"
        failed,         // a bad entry name, a write error, encryption, a limit passed
        noRoom,         // the media do not fit on the disk (its space, a quota, the file-size limit)
        damaged,        // a show whose "show.json" cannot be read: cut off, a CRC mismatch, no JSON
        tooMany         // more entries than any show holds
    };

    class ArchiveEntries;

    /** An opened show archive (read only). */
    class ShowArchive
    {
    public:
        ~ShowArchive();

        /** Opens the file; null when it is no ZIP archive, or a whole one
            without an entry "show.json", or one of more entries than the
            limit (refused before its directory is read); why then says
            which (notAShow or tooMany). A file whose central directory is
            missing or cut (a file cut short) is read from its entries' own
            headers instead: then cutShort() is true, and its "show.json" may
            be missing (readJson says damaged). A whole archive followed by
            other bytes is read up to its own end, and is not cut short. */
        static std::unique_ptr<ShowArchive> open (const juce::File& file, const ReadLimits& limits = {},
                                                  ReadStatus* why = nullptr);

        /** True when the file was read as a stream because it was cut short. */
        bool cutShort() const;

        /** The names of the archive's entries as listed (those read before the
            cut, for a file cut short), "show.json" and folders among them. */
        juce::StringArray entryNames() const;

        /** The text of "show.json" (UTF-8, or what a byte-order mark says);
            damaged when it is missing from a file cut short, or its data are
            cut or fail their CRC. */
        ReadStatus readJson (juce::String& text, const ReadLimits& limits) const;

        /** Unpacks into the folder, which the caller has just created empty, the
            entries that `names` lists (and nothing else). Every entry name of the
            archive is checked first: one that is absolute, holds "." or ".."
            parts, or would not stay inside fails the whole opening before
            anything is written. A named entry that is a link or a folder is not
            made (its file stays missing); a name that occurs twice, an encrypted
            entry or a write error fails (noRoom when the disk, a quota or the
            file-size limit leaves no room). An entry whose data fail their CRC, do
            not inflate, or hold more than its bytes in the file can, and one
            with a name part longer than a file name may be, is left out as if
            it were missing, and its name is added to damaged; one that the end
            of a file cut short cuts off is left out alone. Never follows or
            makes a link, never writes outside the folder, never deletes
            anything it did not make. */
        ReadStatus unpack (const juce::File& folder, const juce::StringArray& names, const ReadLimits& limits,
                           const std::function<bool()>& shouldStop = {}, juce::StringArray* damaged = nullptr) const;

    private:
        struct Impl;
        explicit ShowArchive (std::unique_ptr<Impl>);
        std::unique_ptr<Impl> impl;
    };

    /** A name inside the working folder as its parts, or nothing for a name
        that is absolute or holds empty, "." or ".." parts ("\" counts as "/"),
        or a part longer than a file name may be. */
    juce::StringArray safeRelativeParts (const juce::String& name);

    /** As safeRelativeParts, but parts of any length. */
    juce::StringArray relativeParts (const juce::String& name);

    /** True when parsed show.json text can describe a show: an object whose
        "slides" and "files", where present, are arrays. Anything else is a
        damaged description, which is refused rather than opened as an empty
        show that a save would then write over the file. */
    bool describesAShow (const juce::var& json);

    /** True when "files" lists more names than a show may have entries: no
        show needs more, and each name costs a file and a look on the disk. */
    bool listsTooManyFiles (const juce::var& json, const ReadLimits& limits);

    /** True when a show.json text is strict JSON within the limits of nesting,
        values and names that reading it into memory needs (JsonCheck.h). */
    bool jsonWithinLimits (const juce::String& text, const ReadLimits& limits);

    /** Why the reader would refuse this show.json text of so many bytes (its
        rules for size, nesting, values and shape); empty when it takes it. */
    juce::String showJsonRefusal (const juce::String& showJson, juce::int64 showJsonBytes, const ReadLimits& limits = {});

    /** Why the reader would refuse an archive of these entry names with
        this show.json text (its rules for names, size, nesting, values and shape);
        empty when it would open it. The writer checks what it wrote with it. */
    juce::String readerRefusal (const juce::StringArray& entryNames, const juce::String& showJson,
                                juce::int64 showJsonBytes, const ReadLimits& limits = {});

    /** The file a "files" element names inside the working folder, or an empty
        file when it is unsafe or is not a plain file reached without a link. */
    juce::File mediaFileIn (const juce::File& folder, const juce::String& name);
}
