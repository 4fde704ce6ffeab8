#include "showfile/ArchiveEntries.h"

#include <archive.h>
#include <archive_entry.h>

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
        struct Reader
        {
            archive* a = archive_read_new();

            explicit Reader (const juce::File& file)
            {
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

            /** The next header, or null at the end or where the stream breaks off. */
            archive_entry* next()
            {
                archive_entry* entry = nullptr;
                if (a == nullptr)
                    return nullptr;
                const auto r = archive_read_next_header (a, &entry);
                return r == ARCHIVE_OK || r == ARCHIVE_WARN ? entry : nullptr;
            }

            Reader (const Reader&) = delete;
            Reader& operator= (const Reader&) = delete;
        };

        EntryInfo infoOf (archive_entry* entry)
        {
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
            StreamedEntries (const juce::File& f, std::vector<EntryInfo> found) : file (f)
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

                    const EntryRead read = [&] (char* buffer, size_t size) -> juce::int64
                    {
                        if (! reachable)
                            return -1;
                        const auto n = archive_read_data (reader.a, buffer, size);
                        if (n < 0)
                        {
                            // A bad CRC leaves the stream in step; a cut or
                            // broken entry does not.
                            reachable = n == ARCHIVE_WARN;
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
        };
    }

    std::unique_ptr<ArchiveEntries> streamedEntries (const juce::File& file)
    {
        Reader reader (file);
        std::vector<EntryInfo> found;
        while (auto* entry = reader.next())
            found.push_back (infoOf (entry));

        if (found.empty())
            return nullptr;
        return std::make_unique<StreamedEntries> (file, std::move (found));
    }
}
