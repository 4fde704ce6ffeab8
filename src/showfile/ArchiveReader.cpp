#include "showfile/ArchiveReader.h"

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

// Show archives are read through libzip, which checks each entry's CRC when it
// has been read to its end. Unpacking is a loop of our own: every path is
// decided before the disk is touched, folders are walked with O_NOFOLLOW and
// files made with O_EXCL, so nothing outside the working folder can be
// written, replaced or removed, whatever the names in the archive say.

namespace GM
{
    namespace
    {
        constexpr juce::int64 diskReserve = 64 << 20;   // left free when unpacking to the disk's limit

        bool isLinkOrFolder (zip_t* archive, zip_uint64_t index, const juce::String& name)
        {
            if (name.endsWithChar ('/'))
                return true;

            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            if (zip_file_get_external_attributes (archive, index, 0, &system, &attributes) != 0)
                return false;

            if (system == ZIP_OPSYS_UNIX)
            {
                const auto type = (attributes >> 16) & S_IFMT;
                return type == S_IFLNK || type == S_IFDIR;
            }

            return (attributes & 0x10) != 0;   // the DOS folder bit
        }

        struct Fd
        {
            int fd = -1;
            explicit Fd (int f) : fd (f) {}
            ~Fd() { if (fd >= 0) ::close (fd); }
            Fd (const Fd&) = delete;
            Fd& operator= (const Fd&) = delete;
        };

        /** Opens, making it when missing, each folder of parts under base
            without following a link; -1 on any failure. */
        int openFolders (int base, const juce::StringArray& parts, int count)
        {
            int current = ::dup (base);
            for (int i = 0; i < count && current >= 0; ++i)
            {
                const auto part = parts[i].toRawUTF8();
                if (::mkdirat (current, part, 0755) != 0 && errno != EEXIST)
                {
                    ::close (current);
                    return -1;
                }
                const int next = ::openat (current, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                ::close (current);
                current = next;
            }
            return current;
        }

        bool writeAll (int fd, const char* data, size_t size)
        {
            while (size > 0)
            {
                const auto n = ::write (fd, data, size);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                data += n;
                size -= (size_t) n;
            }
            return true;
        }
    }

    struct ShowArchive::Impl
    {
        zip_t* archive = nullptr;
        zip_int64_t jsonIndex = -1;

        ~Impl()
        {
            if (archive != nullptr)
                zip_discard (archive);
        }

        /** The entry's name as text: UTF-8 when flagged, else guessed (CP437 or UTF-8). */
        juce::String nameOf (zip_uint64_t index) const
        {
            const char* name = zip_get_name (archive, index, ZIP_FL_ENC_GUESS);
            return name != nullptr ? juce::String::fromUTF8 (name) : juce::String();
        }
    };

    ShowArchive::ShowArchive (std::unique_ptr<Impl> i) : impl (std::move (i)) {}
    ShowArchive::~ShowArchive() = default;

    std::unique_ptr<ShowArchive> ShowArchive::open (const juce::File& file)
    {
        if (! file.existsAsFile())
            return nullptr;

        auto impl = std::make_unique<Impl>();
        int code = 0;
        impl->archive = zip_open (file.getFullPathName().toRawUTF8(), ZIP_RDONLY, &code);
        if (impl->archive == nullptr)
            return nullptr;

        impl->jsonIndex = zip_name_locate (impl->archive, "show.json", ZIP_FL_ENC_RAW);
        if (impl->jsonIndex < 0)
            return nullptr;

        return std::unique_ptr<ShowArchive> (new ShowArchive (std::move (impl)));
    }

    ReadStatus ShowArchive::readJson (juce::String& text, const ReadLimits& limits) const
    {
        zip_stat_t st;
        if (zip_stat_index (impl->archive, (zip_uint64_t) impl->jsonIndex, 0, &st) != 0)
            return ReadStatus::failed;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return ReadStatus::failed;
        if ((st.valid & ZIP_STAT_SIZE) && (juce::int64) st.size > limits.jsonBytes)
            return ReadStatus::failed;

        zip_file_t* entry = zip_fopen_index (impl->archive, (zip_uint64_t) impl->jsonIndex, 0);
        if (entry == nullptr)
            return ReadStatus::failed;

        juce::MemoryBlock data;
        char buffer[1 << 16];
        bool ok = true;
        for (;;)
        {
            const auto n = zip_fread (entry, buffer, sizeof (buffer));
            if (n < 0 || (juce::int64) data.getSize() + n > limits.jsonBytes)
            {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            data.append (buffer, (size_t) n);
        }
        ok = zip_fclose (entry) == 0 && ok;
        if (! ok)
            return ReadStatus::failed;

        text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
        return ReadStatus::ok;
    }

    ReadStatus ShowArchive::unpack (const juce::File& folder, const juce::StringArray& names,
                                    const ReadLimits& limits, const std::function<bool()>& shouldStop) const
    {
        auto* archive = impl->archive;
        const auto count = zip_get_num_entries (archive, 0);

        // Every name is decided before anything is written.
        std::map<juce::String, std::vector<zip_uint64_t>> byName;
        for (zip_int64_t i = 0; i < count; ++i)
        {
            auto name = impl->nameOf ((zip_uint64_t) i).replaceCharacter ('\\', '/');
            const bool folderEntry = name.endsWithChar ('/');
            if (folderEntry)
                name = name.dropLastCharacters (1);
            const auto parts = safeRelativeParts (name);
            if (parts.isEmpty())
                return ReadStatus::failed;
            byName[parts.joinIntoString ("/")].push_back ((zip_uint64_t) i);
        }

        std::set<juce::String> wanted { "show.json" };
        for (auto& n : names)
            if (auto parts = safeRelativeParts (n); ! parts.isEmpty())
                wanted.insert (parts.joinIntoString ("/"));

        struct Job { zip_uint64_t index; juce::StringArray parts; zip_stat_t st; };
        std::vector<Job> jobs;
        juce::int64 total = 0;
        for (auto& name : wanted)
        {
            auto found = byName.find (name);
            if (found == byName.end())
                continue;
            if (found->second.size() > 1)
                return ReadStatus::failed;      // which of two contents is meant cannot be told

            const auto index = found->second.front();
            if (isLinkOrFolder (archive, index, impl->nameOf (index)))
                continue;                       // never made: that file stays missing

            zip_stat_t st;
            if (zip_stat_index (archive, index, 0, &st) != 0 || ! (st.valid & ZIP_STAT_SIZE))
                return ReadStatus::failed;
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
                return ReadStatus::failed;

            total += (juce::int64) std::min<zip_uint64_t> (st.size, (zip_uint64_t) 1 << 62);
            jobs.push_back ({ index, safeRelativeParts (name), st });
        }

        auto budget = limits.unpackBytes;
        if (budget < 0)
        {
            struct statvfs fs {};
            if (::statvfs (folder.getFullPathName().toRawUTF8(), &fs) != 0)
                return ReadStatus::failed;
            budget = (juce::int64) fs.f_bavail * (juce::int64) fs.f_frsize - diskReserve;
        }
        if (total > budget)
            return ReadStatus::noRoom;

        std::sort (jobs.begin(), jobs.end(), [] (const Job& a, const Job& b) { return a.index < b.index; });

        const Fd base (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (base.fd < 0)
            return ReadStatus::failed;

        juce::HeapBlock<char> buffer (1 << 20);
        for (auto& job : jobs)
        {
            const Fd parent (openFolders (base.fd, job.parts, job.parts.size() - 1));
            if (parent.fd < 0)
                return ReadStatus::failed;

            const Fd out (::openat (parent.fd, job.parts[job.parts.size() - 1].toRawUTF8(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (out.fd < 0)
                return ReadStatus::failed;

            zip_file_t* entry = zip_fopen_index (archive, job.index, 0);
            if (entry == nullptr)
                return ReadStatus::failed;

            // libzip gives at most the entry's size and checks its CRC at the end.
            juce::int64 written = 0;
            bool ok = true;
            for (;;)
            {
                if (shouldStop && shouldStop())
                {
                    ok = false;
                    break;
                }
                const auto n = zip_fread (entry, buffer.get(), 1 << 20);
                if (n < 0)
                {
                    ok = false;
                    break;
                }
                if (n == 0)
                    break;
                if (! writeAll (out.fd, buffer.get(), (size_t) n))
                {
                    ok = false;
                    break;
                }
                written += n;
            }
            ok = zip_fclose (entry) == 0 && ok;
            ok = ok && written == (juce::int64) job.st.size;

            if (ok && (job.st.valid & ZIP_STAT_MTIME))
            {
                const timespec times[2] = { { job.st.mtime, 0 }, { job.st.mtime, 0 } };
                ::futimens (out.fd, times);
            }
            if (! ok)
                return ReadStatus::failed;
        }

        return ReadStatus::ok;
    }

    juce::StringArray safeRelativeParts (const juce::String& name)
    {
        const auto path = name.replaceCharacter ('\\', '/');
        if (path.isEmpty() || path.startsWithChar ('/') || path.containsChar (0))
            return {};

        juce::StringArray parts;
        parts.addTokens (path, "/", "");
        for (auto& p : parts)
            if (p.isEmpty() || p == "." || p == ".." || p.getNumBytesAsUTF8() > 255)
                return {};
        return parts;
    }

    namespace
    {
        /** Walks the brackets of a JSON text outside its strings. */
        template <typename Visit>
        void forEachBracket (const juce::String& text, Visit visit)
        {
            bool inString = false, escaped = false;
            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                if (inString)
                {
                    if (escaped)
                        escaped = false;
                    else if (c == '\\')
                        escaped = true;
                    else if (c == '"')
                        inString = false;
                }
                else if (c == '"')
                    inString = true;
                else if (c == '[' || c == '{' || c == ']' || c == '}')
                    visit (c == '[' || c == '{');
            }
        }
    }

    int jsonDepth (const juce::String& text)
    {
        int depth = 0, deepest = 0;
        forEachBracket (text, [&] (bool opens) { deepest = std::max (deepest, opens ? ++depth : depth--); });
        return deepest;
    }

    int jsonContainers (const juce::String& text)
    {
        int count = 0;
        forEachBracket (text, [&] (bool opens) { count += opens ? 1 : 0; });
        return count;
    }

    juce::File mediaFileIn (const juce::File& folder, const juce::String& name)
    {
        const auto parts = safeRelativeParts (name);
        if (parts.isEmpty())
            return {};

        // Each step must be a real folder (no link); the last a plain file.
        auto path = folder;
        for (int i = 0; i < parts.size(); ++i)
        {
            path = path.getChildFile (parts[i]);
            struct stat st {};
            if (::lstat (path.getFullPathName().toRawUTF8(), &st) != 0)
                return errno == ENOENT ? folder.getChildFile (parts.joinIntoString ("/")) : juce::File();
            const bool last = i == parts.size() - 1;
            if (last ? ! S_ISREG (st.st_mode) : ! S_ISDIR (st.st_mode))
                return {};
        }
        return path;
    }
}
