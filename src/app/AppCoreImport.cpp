/*
 * Takes pictures, videos and songs into the show, passing between pool jobs and the message thread
 * through later(). Dropped paths are sorted on the pool, then startImport plans the chapters, and
 * queueImport loads the files and sends each file's slides to handOver. Songs enter the list at
 * once in addSongList, and readSongs then measures them one by one, with songMeasured filling in
 * length, peaks and part. Because the show can change between these steps, chapters and songs
 * travel as ids and are looked up again on arrival.
 */
#include "app/AppCore.h"
#include "app/SongMessages.h"
#include "platform/SongFormats.h"
#include "showfile/ImportFiles.h"
#include "showfile/ImportLoad.h"
#include "showfile/ImportMessages.h"
#include "showfile/ImportPlace.h"
#include "showfile/SongMeasure.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

// Importing pictures, videos, folders and songs. Folder walks, loading and
// measuring run on the job pool; the show changes only in the hand-overs on
// the message thread.

namespace GM
{
    namespace
    {
        constexpr int chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::canSelectDirectories
                                     | juce::FileBrowserComponent::canSelectMultipleItems;

        /** Slides handed to the message thread and not yet taken in: the import
            waits beyond this, so a busy message thread never lets decoded
            pictures pile up in its queue. */
        constexpr int mostWaitingHandOvers = 4;

        bool poolJobStopping()
        {
            return Jobs::shouldStop();
        }

        /** Loading threads of one import: decoding spreads over a few cores. */
        int importHelpers()
        {
            // hardware_concurrency() may return 0 when the number is not known, so the lower limit
            // keeps one thread. Two cores give 2 and sixteen give 4.
            return juce::jlimit (1, 4, (int) std::thread::hardware_concurrency());
        }

        AppCore::FileRequest importRequest (const juce::String& title, const juce::String& patterns)
        {
            return { title, {}, patterns, chooserFlags };
        }

    }

    // The import's steps, which reach the controller's show, TV and pool.
    struct AppCore::Importing
    {
        /** One file's slides arrive: each goes after the last slide of its chapter. */
        static void handOver (AppCore& core, std::vector<Slide> slides, int chapterId)
        {
            auto& show = core.show;
            // The chapter may have been deleted while its files were loading. Its slides are then
            // kept, with -1 for no chapter.
            const int target = show.chapterIndex (chapterId) >= 0 ? chapterId : -1;
            const bool wasEmpty = show.slides.empty();
            for (auto& slide : slides)
            {
                slide.chapter = target;
                // Worked out again for each slide, since the insertion before it moved the
                // chapter's end. If the chapter's last slide is at 4, the first new one goes to 5
                // and the next to 6.
                const int at = insertionIndex (show, target);
                insertSlide (show, std::move (slide), at);
            }

            // The first slides to reach an empty show become the ones on air and selected, and an
            // open TV window is sent to slide 0. The test is made before the loop, because
            // afterwards the show is no longer empty.
            if (wasEmpty)
            {
                show.onAir = 0;
                show.selected = 0;
                show.slideElapsed = 0;
                if (core.tvWindow() != nullptr)
                {
                    core.tvWindow()->output.goTo (0, core.now());
                    core.videoFor (0);
                }
            }
            show.sendChangeMessage();
        }

        /** Loads every file of the job list on the pool and hands the slides over one file at a time. */
        static void queueImport (AppCore& owner, ImportJobs jobs)
        {
            auto* core = &owner;
            owner.pool().addJob ([core, jobs = std::move (jobs)]
            {
                int failures = 0;
                juce::StringArray cutShort;
                // Shared, because hand-overs still in the queue may run after this job has
                // returned and its locals are gone.
                auto waiting = std::make_shared<std::atomic<int>> (0);

                for (const auto& [chapterId, files] : jobs)
                {
                    // Plain copies of the pair's parts for deliver to capture: before C++20 a
                    // lambda cannot capture a structured binding by name.
                    const int chapter = chapterId;
                    const auto& list = files;
                    auto deliver = [&] (int index, ImportedFile& got)
                    {
                        const auto& file = list.getReference (index);
                        // A file without slides counts as a failure, unless its name starts with a
                        // dot, as in .DS_Store. Returning true lets the import go on with the next
                        // file.
                        if (got.slides.empty())
                        {
                            if (! file.getFileName().startsWithChar ('.'))
                                ++failures;
                            return true;
                        }
                        if (got.cutShort)
                            cutShort.add (file.getFileNameWithoutExtension());

                        // With four hand-overs waiting, the loader sleeps in short steps until the
                        // message thread takes one. The stop check inside the loop lets the job
                        // end even if that never happens.
                        while (waiting->load() >= mostWaitingHandOvers)
                        {
                            if (poolJobStopping())
                                return false;
                            std::this_thread::sleep_for (std::chrono::milliseconds (2));
                        }
                        // Counted before the hand-over is queued. Counted afterwards, the message
                        // thread could run it first and take the count below zero.
                        ++*waiting;
                        core->later ([core, waiting, chapter, slides = std::move (got.slides)]() mutable
                        {
                            // Given back as the hand-over starts, so the loader may queue another
                            // while these slides are being inserted.
                            --*waiting;
                            handOver (*core, std::move (slides), chapter);
                        });
                        return true;
                    };
                    const int helpers = importHelpers();
                    // A false result ends the whole job: later chapters are not loaded and no
                    // closing message is said. Slides already handed over are not taken back here.
                    if (! loadInOrder (files, helpers, helpers + 1, importFile, deliver, poolJobStopping))
                        return;
                }

                core->later ([core, failures, cutShort]
                {
                    core->say (closingMessage (failures, cutShort, mostPdfPages));
                });
            });
        }

        /** What a drop held, once its folders are walked. */
        static void startImport (AppCore& core, const Dropped& dropped)
        {
            if (! dropped.songs.isEmpty())
                core.addAudioFiles (dropped.songs);
            // A drop of songs alone ends here, without the snapshot below.
            if (dropped.loose.isEmpty() && dropped.groups.empty())
                return;

            // Taken once for the whole import, before planning; handOver takes none of its own.
            core.remember();
            auto jobs = planImport (core.show, dropped);
            core.say (addingMessage (core.show, jobs, (int) dropped.groups.size()));
            core.show.sendChangeMessage();
            queueImport (core, std::move (jobs));
        }

        static void addSongList (AppCore& core, const juce::Array<juce::File>& taken)
        {
            auto& show = core.show;
            if (taken.isEmpty())
            {
                core.say (noSongsMessage());
                return;
            }

            std::vector<std::pair<int, juce::File>> added;
            for (const auto& file : taken)
            {
                Song song;
                // The id ties the later measurement to this entry, whatever place the song has in
                // the list by then.
                song.id = show.nextSongId++;
                song.name = file.getFileNameWithoutExtension();
                song.file = file;
                show.songs.push_back (song);
                added.emplace_back (song.id, file);
            }
            // A negative number means no song is chosen. If both are -1, both become 0; a choice
            // already made is left alone.
            if (show.playingSong < 0)
                show.playingSong = 0;
            if (show.selectedSong < 0)
                show.selectedSong = show.playingSong;

            // The empty map means no saved parts, so each song gets its full length once measured.
            core.readSongs (std::move (added), {});
            const int n = taken.size();
            core.say (songsAddedMessage (n));

            // The music page opens only when no side page is showing, so the operator's open page
            // is not replaced.
            if (auto* window = core.controlWindow; window != nullptr && window->sidePage().isEmpty())
                window->openSidePage ("music");
            core.musicSettings();
        }

        /** One song measured: its length, peaks and part. */
        static void songMeasured (AppCore& core, int id, const SongMeasure& measure, const std::optional<std::array<double, 3>>& saved,
                           bool quiet)
        {
            auto& songs = core.show.songs;
            auto song = std::find_if (songs.begin(), songs.end(), [id] (const Song& s) { return s.id == id; });
            // The song may have been removed while it was being measured; the result is then
            // dropped.
            if (song == songs.end())
                return;

            song->length = measure.length;
            song->peaks = measure.peaks;
            // A saved part is used only when the length is known, as there is nothing to fit it to
            // otherwise.
            if (saved.has_value() && measure.length > 0)
            {
                const auto part = fitPart (*saved, measure.length);
                song->start = part.start;
                song->end = part.end;
                song->playFor = part.playFor;
            }
            else
            {
                // Without a usable saved part the whole song plays: a length of 200 gives start 0,
                // end 200 and playFor 200. A length of zero or less is reported as a file that
                // could not be opened, unless the caller asked for quiet.
                song->start = 0;
                song->end = measure.length;
                song->playFor = measure.length;
                if (measure.length <= 0 && ! quiet)
                    core.say (fileNotOpenedMessage (song->name));
            }
            core.show.sendChangeMessage();
        }
    };

    void AppCore::addPictures()
    {
        askForFiles (importRequest ("Add pictures and videos", Extensions::pictureChooser), [this] (const juce::Array<juce::File>& files)
        {
            juce::StringArray paths;
            for (const auto& file : files)
                paths.add (file.getFullPathName());
            // A cancelled chooser gives an empty list, which adds nothing.
            if (! paths.isEmpty())
                static_cast<Controller&> (*this).addFiles (paths);
        });
    }

    void AppCore::addFiles (const juce::StringArray& paths)
    {
        if (paths.isEmpty())
            return;
        // Folders are walked on the pool: a big tree never holds up the window.
        pool().addJob ([this, paths]
        {
            auto dropped = sortDropped (paths, poolJobStopping);
            // A walk that was told to stop may have gathered only part of the tree, so its result
            // is not imported.
            if (poolJobStopping())
                return;
            later ([this, dropped = std::move (dropped)] { Importing::startImport (*this, dropped); });
        });
    }

    void AppCore::addSongs()
    {
        askForFiles (importRequest ("Add songs - pick many songs or a whole folder", Extensions::songChooser),
                     [this] (const juce::Array<juce::File>& files)
        {
            if (! files.isEmpty())
                addAudioFiles (files);
        });
    }

    void AppCore::addAudioFiles (const juce::Array<juce::File>& files)
    {
        // Plain files need no walk and are added straight away. One folder among them sends the
        // whole selection to the pool.
        const bool anyFolder = std::any_of (files.begin(), files.end(), [] (const juce::File& f) { return f.isDirectory(); });
        if (! anyFolder)
        {
            Importing::addSongList (*this, songsAmong (files));
            return;
        }
        // Folders are walked on the pool, like a drop's.
        pool().addJob ([this, files]
        {
            auto taken = songsAmong (files, poolJobStopping);
            if (poolJobStopping())
                return;
            later ([this, taken = std::move (taken)] { Importing::addSongList (*this, taken); });
        });
    }

    // Measures the songs in turn in a single job and hands each result over as soon as it is
    // ready. trims holds start, end and playFor by song id, and quiet holds the ids whose failure
    // is not to be announced.
    void AppCore::readSongs (std::vector<std::pair<int, juce::File>> songs, std::map<int, std::array<double, 3>> trims,
                             std::set<int> quiet)
    {
        if (songs.empty())
            return;
        pool().addJob ([this, songs = std::move (songs), trims = std::move (trims), quiet = std::move (quiet)]
        {
            for (const auto& [id, file] : songs)
            {
                if (poolJobStopping())
                    return;
                juce::AudioFormatManager formats;
                Platform::addSongFormats (formats);
                auto measure = measureSong (file, formats, poolJobStopping);
                // Asked again because a measurement broken off by the stop must not be taken for
                // the song's real length.
                if (poolJobStopping())
                    return;

                // Stays empty for an id without a saved part, which songMeasured can tell apart
                // from a part made of zeros.
                std::optional<std::array<double, 3>> saved;
                if (auto found = trims.find (id); found != trims.end())
                    saved = found->second;
                // Each hand-over carries its own copies, so it does not depend on the job's lists
                // still being there. The quiet set is reduced to a yes or no for this song.
                later ([this, id = id, measure = std::move (measure), saved, quiet = quiet.count (id) > 0]
                {
                    Importing::songMeasured (*this, id, measure, saved, quiet);
                });
            }
        });
    }
}
