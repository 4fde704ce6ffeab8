/*
 * Opens a ZIP archive read-only with libzip and copies what its directory says about each entry
 * into a list; the entries' data are read later, when a visit asks for them. A position in that
 * list is also libzip's index for the entry, so the two must stay in step. The libzip handle stays
 * open as long as the list's object lives. Two helpers at the end bound sizes that archives
 * declare, without overflow.
 */
#include "showfile/ArchiveEntries.h"

#include <zip.h>

#include <sys/stat.h>

// Entries through the central directory, with libzip: it checks each entry's
// CRC once the entry has been read to its end.

namespace GM
{
    namespace
    {
        bool isLinkOrFolder (zip_t* archive, zip_uint64_t index, const juce::String& name)
        {
            if (name.endsWithChar ('/'))
                return true;

            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            // An entry whose attributes cannot be read counts as an ordinary file.
            if (zip_file_get_external_attributes (archive, index, 0, &system, &attributes) != 0)
                return false;

            if (system == ZIP_OPSYS_UNIX)
            {
                // Unix systems keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF,
                // and its type bits 0xA000 mean a link.
                const auto type = (attributes >> 16) & S_IFMT;
                return type == S_IFLNK || type == S_IFDIR;
            }

            return (attributes & 0x10) != 0;   // the DOS folder bit
        }

        // Owns the archive handle from construction on. The most field stays -1 here.
        class DirectoryEntries : public ArchiveEntries
        {
        public:
            explicit DirectoryEntries (zip_t* a) : archive (a)
            {
                const auto count = zip_get_num_entries (archive, 0);
                for (zip_int64_t i = 0; i < count; ++i)
                {
                    EntryInfo info;
                    const char* name = zip_get_name (archive, (zip_uint64_t) i, ZIP_FL_ENC_GUESS);
                    info.name = name != nullptr ? juce::String::fromUTF8 (name) : juce::String();
                    info.linkOrFolder = isLinkOrFolder (archive, (zip_uint64_t) i, info.name);

                    zip_stat_t st;
                    if (zip_stat_index (archive, (zip_uint64_t) i, 0, &st) == 0)
                    {
                        // Capped before the cast: a declared size of 2^64 - 1 would otherwise turn
                        // into -1, which means unknown.
                        if (st.valid & ZIP_STAT_SIZE)
                            info.size = (juce::int64) std::min<zip_uint64_t> (st.size, (zip_uint64_t) std::numeric_limits<juce::int64>::max());
                        info.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
                        info.hasTime = (st.valid & ZIP_STAT_MTIME) != 0;
                        info.time = st.mtime;
                    }
                    // Added even when the name or the details could not be read, since leaving one
                    // out would shift the index of the entries after it.
                    entries.push_back (info);
                }
            }

            ~DirectoryEntries() override { zip_discard (archive); }

            void visit (const std::vector<size_t>& indexes,
                        const std::function<bool (size_t, const EntryRead&)>& visitor) const override
            {
                for (auto index : indexes)
                {
                    // An entry that does not open is still visited; its reader then gives -1 at
                    // the first read.
                    zip_file_t* entry = zip_fopen_index (archive, index, 0);
                    bool open = entry != nullptr;

                    // The CRC is checked as the end is reached; closing says it again.
                    const EntryRead read = [&] (char* buffer, size_t size) -> juce::int64
                    {
                        // Reads after the end also give -1, so a visitor must stop at the first 0.
                        // The reader refers to locals of this loop and is valid only during the
                        // visitor's call.
                        if (! open)
                            return -1;
                        const auto n = zip_fread (entry, buffer, size);
                        if (n != 0)
                            return n < 0 ? -1 : n;
                        open = false;
                        const bool ok = zip_fclose (entry) == 0;
                        // Cleared so that the close after the visitor does not close the entry
                        // twice.
                        entry = nullptr;
                        return ok ? 0 : -1;
                    };

                    const bool goOn = visitor (index, read);
                    // Still open when the visitor stopped before the end or a read failed.
                    if (entry != nullptr)
                        zip_fclose (entry);
                    if (! goOn)
                        return;
                }
            }

        private:
            zip_t* archive;
        };
    }

    std::unique_ptr<ArchiveEntries> directoryEntries (const juce::File& file, juce::int64 length)
    {
        if (length < 0)
        {
            int code = 0;
            zip_t* archive = zip_open (file.getFullPathName().toRawUTF8(), ZIP_RDONLY, &code);
            if (archive == nullptr)
                return nullptr;
            return std::make_unique<DirectoryEntries> (archive);
        }

        zip_error_t error;
        zip_error_init (&error);
        zip_t* archive = nullptr;
        // The source covers only the first length bytes, so libzip looks for the end record there
        // and not in what follows.
        if (auto* source = zip_source_file_create (file.getFullPathName().toRawUTF8(), 0, (zip_int64_t) length, &error))
        {
            archive = zip_open_from_source (source, ZIP_RDONLY, &error);
            // libzip takes over the source only when opening succeeds; after a failure it is still
            // ours to free.
            if (archive == nullptr)
                zip_source_free (source);
        }
        zip_error_fini (&error);
        if (archive == nullptr)
            return nullptr;
        return std::make_unique<DirectoryEntries> (archive);
    }

    juce::int64 mostUnpackedFrom (juce::int64 bytes)
    {
        constexpr juce::int64 deflateRatio = 1032;
        constexpr juce::int64 slack = 1 << 16;      // a stream's headers and last block
        juce::int64 most = 0;
        // 1000 bytes give 1032000 + 65536 = 1097536. Negative counts are taken as 0, and a product
        // too large for int64 gives the largest value.
        if (__builtin_mul_overflow (std::max<juce::int64> (0, bytes), deflateRatio, &most))
            return std::numeric_limits<juce::int64>::max();
        return saturatingAdd (most, slack);
    }

    juce::int64 saturatingAdd (juce::int64 a, juce::int64 b)
    {
        juce::int64 sum = 0;
        // A sum overflows only when both numbers have the same sign, so the sign of b tells which
        // limit was passed.
        if (__builtin_add_overflow (a, b, &sum))
            return b > 0 ? std::numeric_limits<juce::int64>::max() : std::numeric_limits<juce::int64>::min();
        return sum;
    }
}
