#include "showfile/ArchiveReader.h"

#include "showfile/ArchiveEnd.h"
#include "showfile/ArchiveEntries.h"
#include "showfile/ShowFileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

// Show archives are read through their central directory, or, when a file was
// cut short, from the entries' own headers (ArchiveEntries.h). Unpacking is a
// loop of our own: every path is decided before the disk is touched, folders
// are walked with O_NOFOLLOW and files made with O_EXCL, so nothing outside
// the working folder can be written, replaced or removed, whatever the names
// in the archive say.

namespace GM
{
    namespace
    {
        constexpr juce::int64 diskReserve = 64 << 20;   // left free when unpacking to the disk's limit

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
                if (n == 0)
                    errno = EIO;        // a write of nothing sets no errno: the caller reads why from it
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
        std::unique_ptr<ArchiveEntries> entries;
        int jsonIndex = -1;
        bool cutShort = false;
    };

    ShowArchive::ShowArchive (std::unique_ptr<Impl> i) : impl (std::move (i)) {}
    ShowArchive::~ShowArchive() = default;

    std::unique_ptr<ShowArchive> ShowArchive::open (const juce::File& file, const ReadLimits& limits, ReadStatus* why)
    {
        const auto refuse = [why] (ReadStatus status) -> std::unique_ptr<ShowArchive>
        {
            if (why != nullptr)
                *why = status;
            return nullptr;
        };
        if (why != nullptr)
            *why = ReadStatus::notAShow;
        if (! file.existsAsFile())
            return nullptr;

        // A count no show can have is refused before a library reads the
        // directory it announces (a million entries cost seconds and memory).
        if (const auto atEnd = endRecordAtEnd (file); atEnd.end >= 0 && atEnd.entries > limits.entries)
            return refuse (ReadStatus::tooMany);

        auto impl = std::make_unique<Impl>();
        impl->entries = directoryEntries (file);
        if (impl->entries == nullptr)
        {
            StreamEnd streamEnd;
            auto streamed = streamedEntries (file, &streamEnd, (size_t) std::min<juce::uint64> (limits.entries, SIZE_MAX - 1));
            if (streamed == nullptr)
                return nullptr;
            if (streamed->list().size() > limits.entries)
                return refuse (ReadStatus::tooMany);

            // The stream ran into a central directory: when an end record
            // closes it, the archive is whole and other bytes follow it.
            // Only a file without one was cut short.
            const auto end = streamEnd.clean ? endRecordAfter (file, streamEnd.directoryAt) : ArchiveEnd();
            if (end.end >= 0 && end.entries > limits.entries)
                return refuse (ReadStatus::tooMany);
            if (end.end >= 0)
                impl->entries = directoryEntries (file, end.end);
            if (impl->entries == nullptr)
                impl->entries = std::move (streamed);
            impl->cutShort = end.end < 0;
        }
        if (impl->entries->list().size() > limits.entries)
            return refuse (ReadStatus::tooMany);

        const auto& list = impl->entries->list();
        for (size_t i = 0; i < list.size() && impl->jsonIndex < 0; ++i)
            if (list[i].name == "show.json")
                impl->jsonIndex = (int) i;

        // A whole archive without the entry is no show; one cut short may
        // have lost it.
        if (impl->jsonIndex < 0 && ! impl->cutShort)
            return nullptr;

        return std::unique_ptr<ShowArchive> (new ShowArchive (std::move (impl)));
    }

    bool ShowArchive::cutShort() const { return impl->cutShort; }

    juce::StringArray ShowArchive::entryNames() const
    {
        juce::StringArray names;
        for (auto& e : impl->entries->list())
            names.add (e.name);
        return names;
    }

    ReadStatus ShowArchive::readJson (juce::String& text, const ReadLimits& limits) const
    {
        if (impl->jsonIndex < 0)
            return ReadStatus::damaged;

        const auto& info = impl->entries->list()[(size_t) impl->jsonIndex];
        if (info.encrypted || info.size > limits.jsonBytes)
            return ReadStatus::failed;

        juce::MemoryBlock data;
        auto status = ReadStatus::ok;
        impl->entries->visit ({ (size_t) impl->jsonIndex }, [&] (size_t, const EntryRead& read)
        {
            char buffer[1 << 16];
            for (;;)
            {
                const auto n = read (buffer, sizeof (buffer));
                if (n < 0)
                    status = ReadStatus::damaged;
                else if ((juce::int64) data.getSize() + n > limits.jsonBytes)
                    status = ReadStatus::failed;
                if (n <= 0 || status != ReadStatus::ok)
                    break;
                data.append (buffer, (size_t) n);
            }
            return false;
        });
        if (status != ReadStatus::ok)
            return status;

        text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
        return ReadStatus::ok;
    }

    ReadStatus ShowArchive::unpack (const juce::File& folder, const juce::StringArray& names,
                                    const ReadLimits& limits, const std::function<bool()>& shouldStop,
                                    juce::StringArray* damaged) const
    {
        const auto& list = impl->entries->list();

        // Every name is decided before anything is written.
        std::map<juce::String, std::vector<size_t>> byName;
        for (size_t i = 0; i < list.size(); ++i)
        {
            auto name = list[i].name.replaceCharacter ('\\', '/');
            if (name.endsWithChar ('/'))
                name = name.dropLastCharacters (1);
            const auto parts = relativeParts (name);
            if (parts.isEmpty())
                return ReadStatus::failed;
            byName[parts.joinIntoString ("/")].push_back (i);
        }

        std::set<juce::String> wanted { "show.json" };
        for (auto& n : names)
            if (auto parts = relativeParts (n); ! parts.isEmpty())
                wanted.insert (parts.joinIntoString ("/"));

        std::map<size_t, juce::StringArray> jobs;     // by entry index: archive order
        juce::int64 total = 0;
        for (auto& name : wanted)
        {
            auto found = byName.find (name);
            if (found == byName.end())
                continue;
            if (found->second.size() > 1)
                return ReadStatus::failed;      // which of two contents is meant cannot be told

            const auto index = found->second.front();
            const auto& info = list[index];
            if (info.linkOrFolder)
                continue;                       // never made: that file stays missing
            if (info.encrypted)
                return ReadStatus::failed;

            // A name no file here can have, or a size its bytes cannot hold:
            // that entry is lost, the rest of the show opens.
            if (safeRelativeParts (name).isEmpty() || (info.most >= 0 && info.size > info.most))
            {
                if (damaged != nullptr)
                    damaged->add (info.name);
                continue;
            }

            total = saturatingAdd (total, std::max<juce::int64> (0, info.size));
            jobs[index] = safeRelativeParts (name);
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

        const Fd base (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (base.fd < 0)
            return ReadStatus::failed;

        std::vector<size_t> order;
        for (auto& job : jobs)
            order.push_back (job.first);

        juce::HeapBlock<char> buffer (1 << 20);
        juce::int64 unpacked = 0;       // also bounds entries whose headers give no size
        auto status = ReadStatus::ok;

        impl->entries->visit (order, [&] (size_t index, const EntryRead& read)
        {
            const auto& parts = jobs[index];
            const auto& info = list[index];
            const juce::String leafName = parts[parts.size() - 1];
            const auto leaf = leafName.toRawUTF8();

            const Fd parent (openFolders (base.fd, parts, parts.size() - 1));
            if (parent.fd < 0)
            {
                status = ReadStatus::failed;
                return false;
            }

            const Fd out (::openat (parent.fd, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (out.fd < 0)
            {
                status = ReadStatus::failed;
                return false;
            }

            juce::int64 written = 0;
            juce::int64 failure = 0;        // the read's: -1 damaged, entryCut lost with the file's end
            bool pastBudget = false;
            for (;;)
            {
                if (shouldStop && shouldStop())
                {
                    status = ReadStatus::failed;
                    return false;
                }
                const auto n = read (buffer.get(), 1 << 20);
                if (n < 0 || (info.size >= 0 && written + n > info.size))
                {
                    failure = n < 0 ? n : -1;
                    break;
                }
                if (n == 0)
                    break;
                written += n;
                unpacked = saturatingAdd (unpacked, n);
                if (unpacked > budget && info.size >= 0)
                {
                    status = ReadStatus::noRoom;
                    return false;
                }
                // An entry that did not say its size is read on past the disk's
                // room without writing: one that then holds more than its bytes
                // can is damaged, only one that ends is too big for the disk.
                pastBudget = pastBudget || unpacked > budget;
                if (! pastBudget && ! writeAll (out.fd, buffer.get(), (size_t) n))
                {
                    // A full disk, a quota or a file-size limit: no room for the show.
                    status = errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? ReadStatus::noRoom
                                                                                  : ReadStatus::failed;
                    return false;
                }
            }
            if (failure == 0 && info.size >= 0 && written != info.size)
                failure = -1;
            if (failure == 0 && pastBudget)
            {
                status = ReadStatus::noRoom;
                return false;
            }

            if (failure != 0)
            {
                // The file this opening made is taken back: the media stay missing.
                ::unlinkat (parent.fd, leaf, 0);
                if (damaged != nullptr && failure != entryCut)
                    damaged->add (info.name);
                return true;
            }

            if (info.hasTime)
            {
                const timespec times[2] = { { info.time, 0 }, { info.time, 0 } };
                ::futimens (out.fd, times);
            }
            return true;
        });

        return status;
    }

    juce::StringArray relativeParts (const juce::String& name)
    {
        const auto path = name.replaceCharacter ('\\', '/');
        if (path.isEmpty() || path.startsWithChar ('/') || path.containsChar (0))
            return {};

        juce::StringArray parts;
        parts.addTokens (path, "/", "");
        for (auto& p : parts)
            if (p.isEmpty() || p == "." || p == "..")
                return {};
        return parts;
    }

    juce::StringArray safeRelativeParts (const juce::String& name)
    {
        auto parts = relativeParts (name);
        for (auto& p : parts)
            if ((int) p.getNumBytesAsUTF8() > maxNamePartBytes)
                return {};
        return parts;
    }

    bool describesAShow (const juce::var& json)
    {
        // An array counts as an object to juce::var: only a real object describes a show.
        auto* object = json.getDynamicObject();
        if (object == nullptr)
            return false;
        for (auto* key : { "slides", "files" })
            if (object->hasProperty (key) && ! json[key].isArray())
                return false;
        return true;
    }

    bool listsTooManyFiles (const juce::var& json, const ReadLimits& limits)
    {
        auto* files = json["files"].getArray();
        return files != nullptr && (juce::uint64) files->size() > limits.entries;
    }

    bool jsonWithinLimits (const juce::String& text, const ReadLimits& limits)
    {
        return checkJson (text, limits.json()) == JsonCheck::fits;
    }

    juce::String readerRefusal (const juce::StringArray& entryNames, const juce::String& showJson,
                                juce::int64 showJsonBytes, const ReadLimits& limits)
    {
        if ((juce::uint64) entryNames.size() > limits.entries)
            return "the archive holds more entries than the reader takes";

        std::set<juce::String> seen;
        for (auto& name : entryNames)
        {
            const auto parts = safeRelativeParts (name);
            if (parts.isEmpty())
                return "the reader refuses the entry name " + name;
            if (! seen.insert (parts.joinIntoString ("/")).second)
                return "the entry name " + name + " occurs twice";
        }
        if (seen.count ("show.json") == 0)
            return "there is no show.json";
        return showJsonRefusal (showJson, showJsonBytes, limits);
    }

    juce::String showJsonRefusal (const juce::String& showJson, juce::int64 showJsonBytes, const ReadLimits& limits)
    {
        if (showJsonBytes > limits.jsonBytes)
            return "show.json is larger than the reader takes";
        juce::var parsed;
        if (parseJson (showJson, limits.json(), parsed) != JsonCheck::fits)
            return "show.json is no strict JSON, or nests deeper or holds more than the reader takes";
        if (! describesAShow (parsed))
            return "show.json does not describe a show";
        if (listsTooManyFiles (parsed, limits))
            return "show.json lists more files than the reader takes";
        return {};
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
