#include "showfile/ArchiveEntries.h"

#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <locale.h>
#include <sys/stat.h>

// Entries read from the file's start as a ZIP stream, with libarchive: each
// entry's local header gives its name and size, and its CRC is checked at its
// end. Used when the central directory at the end of the file is missing or
// cut, so that whatever the file still holds can be read. Every use is one
// pass over the file from its start.

namespace GM
{
    namespace
    {
        /** libarchive turns names into the thread's locale and back: in the C
            locale a UTF-8 name comes out empty. While one lives, this thread
            uses a UTF-8 locale, whatever the program's own is. */
        class Utf8Names
        {
        public:
            Utf8Names() : before (utf8() != (locale_t) 0 ? ::uselocale (utf8()) : (locale_t) 0) {}
            ~Utf8Names()
            {
                if (before != (locale_t) 0)
                    ::uselocale (before);
            }
            Utf8Names (const Utf8Names&) = delete;
            Utf8Names& operator= (const Utf8Names&) = delete;

        private:
            static locale_t utf8()
            {
                // Made once and kept for the program's life.
                static const locale_t made = ::newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) 0);
                return made;
            }

            locale_t before;
        };

        struct Reader
        {
            archive* a = nullptr;

            explicit Reader (const juce::File& file)
            {
                const Utf8Names names;
                a = archive_read_new();
                if (a == nullptr)
                    return;
                archive_read_support_format_zip_streamable (a);
                if (archive_read_open_filename (a, file.getFullPathName().toRawUTF8(), 1 << 16) != ARCHIVE_OK)
                {
                    archive_read_free (a);
                    a = nullptr;
                }
            }

            ~Reader()
            {
                if (a != nullptr)
                    archive_read_free (a);
            }

            /** The next header, or null at the end or where the stream breaks
                off; ended says which (true: at a central directory). */
            archive_entry* next (bool* ended = nullptr)
            {
                archive_entry* entry = nullptr;
                if (a == nullptr)
                    return nullptr;
                const Utf8Names names;
                const auto r = archive_read_next_header (a, &entry);
                if (ended != nullptr)
                    *ended = r == ARCHIVE_EOF;
                return r == ARCHIVE_OK || r == ARCHIVE_WARN ? entry : nullptr;
            }

            la_ssize_t read (char* buffer, size_t size)
            {
                const Utf8Names names;
                return archive_read_data (a, buffer, size);
            }

            /** Where the reading stands in the file. */
            juce::int64 position() const { return (juce::int64) archive_filter_bytes (a, 0); }

            Reader (const Reader&) = delete;
            Reader& operator= (const Reader&) = delete;
        };

        EntryInfo infoOf (archive_entry* entry)
        {
            const Utf8Names names;
            EntryInfo info;
            const char* utf8 = archive_entry_pathname_utf8 (entry);
            const char* raw = archive_entry_pathname (entry);
            info.name = juce::String::fromUTF8 (utf8 != nullptr ? utf8 : (raw != nullptr ? raw : ""));
            if (archive_entry_size_is_set (entry))
                info.size = std::max<juce::int64> (0, archive_entry_size (entry));
            const auto type = archive_entry_filetype (entry);
            info.linkOrFolder = info.name.endsWithChar ('/') || type == AE_IFLNK || type == AE_IFDIR;
            info.encrypted = archive_entry_is_encrypted (entry) != 0;
            info.hasTime = archive_entry_mtime_is_set (entry) != 0;
            info.time = archive_entry_mtime (entry);
            return info;
        }

        class StreamedEntries : public ArchiveEntries
        {
        public:
            StreamedEntries (const juce::File& f, std::vector<EntryInfo> found, bool whole)
                : file (f), endsClean (whole)
            {
                entries = std::move (found);
            }

            void visit (const std::vector<size_t>& indexes,
                        const std::function<bool (size_t, const EntryRead&)>& visitor) const override
            {
                Reader reader (file);
                size_t at = 0;
                bool reachable = true;

                for (auto index : indexes)
                {
                    while (reachable && at < index)
                    {
                        reachable = reader.next() != nullptr;
                        ++at;
                    }
                    reachable = reachable && reader.next() != nullptr;
                    ++at;

                    const auto most = entries[index].most;
                    juce::int64 produced = 0;
                    const EntryRead read = [&] (char* buffer, size_t size) -> juce::int64
                    {
                        if (! reachable)
                            return endsClean ? -1 : entryCut;
                        const auto n = reader.read (buffer, size);
                        if (n < 0)
                        {
                            // A bad CRC leaves the stream in step; a cut or
                            // broken entry does not.
                            reachable = n == ARCHIVE_WARN;
                            return reachable || endsClean ? -1 : entryCut;
                        }
                        produced += n;
                        if (most >= 0 && produced > most)
                        {
                            // More than its bytes can hold: the rest is not
                            // unpacked, not even to skip it.
                            reachable = false;
                            return -1;
                        }
                        return (juce::int64) n;
                    };

                    if (! visitor (index, read))
                        return;
                }
            }

        private:
            juce::File file;
            bool endsClean;
        };
    }

    std::unique_ptr<ArchiveEntries> streamedEntries (const juce::File& file, StreamEnd* end, size_t maxEntries)
    {
        Reader reader (file);
        std::vector<EntryInfo> found;
        std::vector<juce::int64> starts;
        bool ended = false;
        while (found.size() <= maxEntries)
        {
            auto* entry = reader.next (&ended);
            if (entry == nullptr)
                break;
            found.push_back (infoOf (entry));
            starts.push_back ((juce::int64) archive_read_header_position (reader.a));
        }
        if (found.empty())
            return nullptr;

        const bool whole = ended && found.size() <= maxEntries;
        const auto stop = whole ? reader.position() : file.getSize();
        if (end != nullptr)
        {
            end->clean = whole;
            end->directoryAt = whole ? stop : -1;
        }

        // What each entry can honestly hold: its bytes reach at most to the
        // next header, or to the directory or the end of the file.
        for (size_t i = 0; i < found.size(); ++i)
        {
            const auto next = i + 1 < found.size() ? starts[i + 1] : stop;
            found[i].most = mostUnpackedFrom (std::max<juce::int64> (0, next - starts[i]));
        }

        return std::make_unique<StreamedEntries> (file, std::move (found), whole);
    }
}
