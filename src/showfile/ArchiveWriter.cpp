#include "showfile/ArchiveWriter.h"

#include "showfile/ArchiveReader.h"
#include "showfile/SaveTemporaries.h"
#include "showfile/ShowFileNames.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The archive goes through libzip, which writes ZIP64 records where sizes or
// offsets need them and writes each entry in one pass. Media come in through a
// source of our own that reads the file by its descriptor in blocks and fails
// when the file ends early or changes size, so a file altered during the save
// can never pass as a short entry.

namespace GM
{
    namespace
    {
        struct MediaSource
        {
            std::string path;
            int index = 0;
            juce::int64 size = 0;       // as found when the list was made
            time_t mtime = 0;
            int fd = -1;
            juce::int64 copied = 0;
            zip_error_t error;
            const ArchiveWriteHooks* hooks = nullptr;
            juce::String* problem = nullptr;

            MediaSource() { zip_error_init (&error); }
            ~MediaSource()
            {
                if (fd >= 0)
                    ::close (fd);
                zip_error_fini (&error);
            }

            zip_int64_t fail (int code, const juce::String& why)
            {
                zip_error_set (&error, code, errno);
                if (problem != nullptr && problem->isEmpty())
                    *problem = why + ": " + juce::String (path);
                return -1;
            }

            zip_int64_t open()
            {
                fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
                if (fd < 0)
                    return fail (ZIP_ER_OPEN, "cannot open");

                struct stat st {};
                if (::fstat (fd, &st) != 0 || ! S_ISREG (st.st_mode))
                    return fail (ZIP_ER_OPEN, "no longer a plain file");
                if ((juce::int64) st.st_size != size)
                    return fail (ZIP_ER_CHANGED, "changed size before it was copied");

                copied = 0;
                return 0;
            }

            zip_int64_t read (void* data, zip_uint64_t length)
            {
                if (hooks->shouldStop && hooks->shouldStop())
                    return fail (ZIP_ER_CANCELLED, "stopped");

                const auto wanted = (size_t) std::min<juce::int64> ((juce::int64) length, size - copied);
                if (wanted == 0)
                {
                    // The end as announced: the file must still be exactly that long.
                    struct stat st {};
                    if (::fstat (fd, &st) != 0 || (juce::int64) st.st_size != size)
                        return fail (ZIP_ER_CHANGED, "changed size while it was copied");
                    return 0;
                }

                ssize_t got;
                do
                    got = ::read (fd, data, wanted);
                while (got < 0 && errno == EINTR);

                if (got < 0)
                    return fail (ZIP_ER_READ, "read error");
                if (got == 0)
                    return fail (ZIP_ER_EOF, "ended early while it was copied");

                copied += got;
                if (hooks->afterBlock)
                    hooks->afterBlock (index, copied);
                return got;
            }
        };

        zip_int64_t mediaCallback (void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
        {
            auto* source = static_cast<MediaSource*> (state);

            switch (command)
            {
                case ZIP_SOURCE_OPEN:  return source->open();
                case ZIP_SOURCE_READ:  return source->read (data, length);
                case ZIP_SOURCE_CLOSE:
                    if (source->fd >= 0)
                        ::close (source->fd);
                    source->fd = -1;
                    return 0;
                case ZIP_SOURCE_STAT:
                {
                    auto* st = ZIP_SOURCE_GET_ARGS (zip_stat_t, data, length, &source->error);
                    if (st == nullptr)
                        return -1;
                    zip_stat_init (st);
                    st->size = (zip_uint64_t) source->size;
                    st->mtime = source->mtime;
                    st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
                    return sizeof (zip_stat_t);
                }
                case ZIP_SOURCE_ERROR: return zip_error_to_data (&source->error, data, length);
                case ZIP_SOURCE_FREE:  delete source; return 0;
                case ZIP_SOURCE_SUPPORTS:
                    return zip_source_make_command_bitmap (ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                           ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                           ZIP_SOURCE_SUPPORTS, -1);
                default:
                    zip_error_set (&source->error, ZIP_ER_OPNOTSUPP, 0);
                    return -1;
            }
        }

        struct Planned
        {
            std::string name;
            juce::int64 size = 0;
            bool deflated = false;
        };

        /** The process's umask, read without changing it (umask(2) would,
            for a moment, for every thread). */
        mode_t currentUmask()
        {
            const auto status = juce::File ("/proc/self/status").loadFileAsString();
            const auto line = status.fromFirstOccurrenceOf ("Umask:", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
            return line.isNotEmpty() ? (mode_t) std::strtol (line.toRawUTF8(), nullptr, 8) : (mode_t) 022;
        }

        bool syncPath (const std::string& path, int flags)
        {
            const int fd = ::open (path.c_str(), flags | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool ok = ::fsync (fd) == 0;
            return ::close (fd) == 0 && ok;
        }

        /** The written archive, opened again: every entry where it should be,
            "show.json" inflating to the very text, and nothing in it that the
            reader would refuse. */
        juce::String checkArchive (const std::string& path, const std::vector<Planned>& planned,
                                   const std::string& showJson)
        {
            int code = 0;
            zip_t* archive = zip_open (path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
            if (archive == nullptr)
                return "the written archive does not open again";

            juce::String problem;
            if (zip_get_num_entries (archive, 0) != (zip_int64_t) planned.size())
                problem = "the written archive has the wrong number of entries";

            juce::StringArray names;
            for (zip_int64_t i = 0; i < zip_get_num_entries (archive, 0); ++i)
                if (const char* name = zip_get_name (archive, (zip_uint64_t) i, ZIP_FL_ENC_GUESS))
                    names.add (juce::String::fromUTF8 (name));
            if (problem.isEmpty())
                problem = readerRefusal (names, juce::String::fromUTF8 (showJson.data(), (int) showJson.size()),
                                         (juce::int64) showJson.size());

            for (size_t i = 0; problem.isEmpty() && i < planned.size(); ++i)
            {
                zip_stat_t st;
                if (zip_stat_index (archive, i, ZIP_FL_ENC_RAW, &st) != 0
                    || planned[i].name != st.name
                    || (juce::int64) st.size != planned[i].size
                    || st.comp_method != (planned[i].deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE))
                    problem = "the written archive differs from the plan at entry " + juce::String ((int) i);
            }

            if (problem.isEmpty())
            {
                std::string back (showJson.size(), '\0');
                zip_file_t* entry = zip_fopen_index (archive, planned.size() - 1, 0);
                char extra;
                if (entry == nullptr
                    || zip_fread (entry, back.data(), back.size()) != (zip_int64_t) back.size()
                    || zip_fread (entry, &extra, 1) != 0
                    || back != showJson)
                    problem = "show.json does not read back";
                if (entry != nullptr && zip_fclose (entry) != 0 && problem.isEmpty())
                    problem = "show.json does not read back";
            }

            zip_discard (archive);
            return problem;
        }
    }

    juce::File linkDestination (const juce::File& target)
    {
        // The kernel's answer where the whole chain exists; else the chain is
        // followed by hand to the file that a write through it would make.
        char resolved[PATH_MAX];
        if (::realpath (target.getFullPathName().toRawUTF8(), resolved) != nullptr)
            return juce::File (juce::String::fromUTF8 (resolved));

        auto file = target;
        for (int hops = 0; hops < 40; ++hops)
        {
            struct stat st {};
            if (::lstat (file.getFullPathName().toRawUTF8(), &st) != 0 || ! S_ISLNK (st.st_mode))
                return file;

            char link[PATH_MAX];
            const auto n = ::readlink (file.getFullPathName().toRawUTF8(), link, sizeof (link));
            if (n <= 0 || n >= (ssize_t) sizeof (link))
                return target;
            const auto leads = juce::String::fromUTF8 (link, (int) n);
            file = leads.startsWithChar ('/') ? juce::File (leads) : file.getParentDirectory().getChildFile (leads);
        }
        return target;      // a loop of links: nothing to follow to
    }

    bool writesOver (const juce::File& target, const juce::File& file)
    {
        if (target == juce::File() || file == juce::File())
            return false;

        const auto a = linkDestination (target), b = linkDestination (file);
        if (a == b)
            return true;
        struct stat sa {}, sb {};
        return ::stat (a.getFullPathName().toRawUTF8(), &sa) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &sb) == 0
               && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }

    juce::File temporaryFileFor (const juce::File& target)
    {
        return freshTemporaryFile (target);
    }

    ArchiveWrite writeShowArchive (const juce::File& target, const juce::Array<juce::File>& files,
                                   const std::string& showJson, const ArchiveWriteHooks& hooks)
    {
        ArchiveWrite result;

        // Through a link the file it leads to is replaced; the link stays.
        const auto destination = linkDestination (target);
        if (! destination.getParentDirectory().isDirectory())
        {
            result.problem = "the folder does not exist";
            return result;
        }

        // What an earlier save of this show left when it was cut off goes first:
        // a killed save may leave a partial file as big as the show. From then
        // on this save holds the folder, so that no clean-up, here or in
        // another instance, takes its temporary for such a leftover.
        removeSaveLeftovers (destination);
        const auto writing = holdFolderForSave (destination);

        const auto temporary = freshTemporaryFile (destination);
        const std::string temporaryPath = temporary.getFullPathName().toStdString();
        const auto cleanUp = [&] { ::unlink (temporaryPath.c_str()); };

        int code = 0;
        zip_t* archive = zip_open (temporaryPath.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
        if (archive == nullptr)
        {
            result.problem = "cannot create the temporary file";
            return result;
        }

        std::vector<Planned> planned;
        const auto giveUp = [&] (const juce::String& why)
        {
            if (result.problem.isEmpty())
                result.problem = why;
            zip_discard (archive);
            cleanUp();
            return result;
        };

        for (int i = 0; i < files.size(); ++i)
        {
            const auto path = files.getReference (i).getFullPathName().toStdString();
            struct stat st {};

            // Missing, a folder or something that is no plain file (a device, a
            // pipe that would never end): passed over and counted. stat follows
            // links, so a link is stored with what it points to.
            if (path.empty() || ::stat (path.c_str(), &st) != 0 || ! S_ISREG (st.st_mode))
            {
                ++result.leftOut;
                continue;
            }

            auto* state = new MediaSource();
            state->path = path;
            state->index = i;
            state->size = (juce::int64) st.st_size;
            state->mtime = st.st_mtime;
            state->hooks = &hooks;
            state->problem = &result.problem;

            zip_source_t* source = zip_source_function (archive, mediaCallback, state);
            if (source == nullptr)
            {
                delete state;
                return giveUp ("out of memory");
            }

            const auto name = mediaEntryName (i, files.getReference (i)).toStdString();
            const auto added = zip_file_add (archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (added < 0)
            {
                zip_source_free (source);
                return giveUp (zip_strerror (archive));
            }

            zip_set_file_compression (archive, (zip_uint64_t) added, ZIP_CM_STORE, 0);
            zip_file_set_mtime (archive, (zip_uint64_t) added, st.st_mtime, 0);
            planned.push_back ({ name, state->size, false });
            result.written.add (i);
        }

        zip_source_t* jsonSource = zip_source_buffer (archive, showJson.data(), showJson.size(), 0);
        const auto jsonIndex = jsonSource != nullptr ? zip_file_add (archive, "show.json", jsonSource, ZIP_FL_ENC_UTF_8) : -1;
        if (jsonIndex < 0)
        {
            if (jsonSource != nullptr)
                zip_source_free (jsonSource);
            return giveUp ("cannot add show.json");
        }
        zip_set_file_compression (archive, (zip_uint64_t) jsonIndex, ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime (archive, (zip_uint64_t) jsonIndex, time (nullptr), 0);
        planned.push_back ({ "show.json", (juce::int64) showJson.size(), true });

        // libzip writes into a file of its own beside ours and renames it onto
        // our temporary name; on failure it removes its file.
        if (zip_close (archive) != 0)
            return giveUp (juce::String ("writing failed: ") + zip_strerror (archive));

        auto fail = [&] (const juce::String& why)
        {
            result.problem = why;
            cleanUp();
            return result;
        };

        // The new file takes the old show file's permissions, or the usual ones
        // of a new file.
        {
            struct stat old {};
            mode_t mode;
            if (::stat (destination.getFullPathName().toRawUTF8(), &old) == 0)
                mode = old.st_mode & 07777;
            else
                mode = 0666 & ~currentUmask();
            ::chmod (temporaryPath.c_str(), mode);
        }

        if (! syncPath (temporaryPath, O_RDONLY))
            return fail ("cannot sync the temporary file");

        const auto problem = checkArchive (temporaryPath, planned, showJson);
        if (problem.isNotEmpty())
            return fail (problem);

        if (::rename (temporaryPath.c_str(), destination.getFullPathName().toRawUTF8()) != 0)
            return fail (juce::String ("cannot replace the show file: ") + juce::String (std::strerror (errno)));

        // The new name must survive a power cut as well as the content.
        syncPath (destination.getParentDirectory().getFullPathName().toStdString(), O_RDONLY | O_DIRECTORY);

        result.ok = true;
        result.problem.clear();
        return result;
    }
}
