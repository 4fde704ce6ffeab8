/*
 * Turns media files into slides with thumbnails, and runs loads on several threads while handing
 * the results over in list order. In loadInOrder, helper threads claim indexes and store results
 * in slots, and the calling thread takes the slots one after another and passes them to deliver.
 * Both sides share the slots, the two counters and the quit flag under one mutex, and signal
 * changes through one condition variable.
 */
#include "showfile/ImportLoad.h"
#include "showfile/ImportFiles.h"
#include "platform/Platform.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace GM
{
    // Gives very short videos, or a length of 0, half a second on screen; 12.3 stays 12.3.
    double videoSeconds (double duration)
    {
        return std::max (duration, 0.5);
    }

    // A slide lasts at least one full pass, rounded up to whole seconds: 5 with a pass of 7.2
    // gives 8, and 5 with a pass of 3.4 stays 5.
    double movingSeconds (double slideSeconds, double passSeconds)
    {
        return std::max (slideSeconds, std::ceil (passSeconds));
    }

    ImportedFile importFile (const juce::File& file)
    {
        ImportedFile result;
        if (isVideoFile (file))
        {
            const auto info = Platform::openVideo (file);
            // A video that cannot be opened yields a result without slides.
            if (! info.ok)
                return result;
            Slide slide;
            slide.name = file.getFileNameWithoutExtension();
            slide.file = file;
            slide.video = true;
            slide.videoLength = info.duration;
            slide.seconds = videoSeconds (info.duration);
            slide.source = PictureCache::standard()->sourceFor (file, -1, true);
            slide.thumb = thumbnailOf (info.poster);
            result.slides.push_back (std::move (slide));
            return result;
        }

        // Only thumbnails are made here: the full pictures are decoded when the
        // show needs them.
        for (auto& loaded : Platform::loadSmallPictures (file, thumbnailCover, mostPdfPages))
        {
            Slide slide;
            slide.name = loaded.name;
            slide.file = file;
            slide.page = loaded.page >= 1 ? loaded.page : -1;
            slide.source = PictureCache::standard()->sourceFor (file, slide.page);
            slide.thumb = thumbnailOf (loaded.image);
            result.cutShort = result.cutShort || loaded.pageCount > mostPdfPages;
            result.slides.push_back (std::move (slide));
        }

        // One picture may be a moving one; a PDF page never is (the frame loader
        // knows no PDFs).
        if (result.slides.size() == 1)
        {
            if (auto anim = movingPictureOf (file, *PictureCache::standard()))
            {
                // The still source gives the first frame; the frames come when shown.
                auto& slide = result.slides.front();
                // The total has to be read before the next line moves anim away.
                slide.seconds = movingSeconds (slide.seconds, anim->total);
                slide.anim = std::move (anim);
            }
        }
        return result;
    }

    // Calls load on the helper threads, several at a time, and deliver on the calling thread.
    // Returns true only when every file was delivered and deliver accepted each one; an empty list
    // counts as whole.
    bool loadInOrder (const juce::Array<juce::File>& files, int helpers, int ahead,
                      const std::function<ImportedFile (const juce::File&)>& load,
                      const std::function<bool (int, ImportedFile&)>& deliver,
                      const std::function<bool()>& shouldStop)
    {
        const int count = files.size();
        helpers = juce::jlimit (1, std::max (1, count), helpers);
        // With 0 no helper could ever claim a file, and the delivery loop would wait without end.
        ahead = std::max (1, ahead);

        std::mutex lock;
        std::condition_variable changed;
        // An empty slot means "not loaded yet", which differs from a loaded file that gave no
        // slides.
        std::vector<std::optional<ImportedFile>> done ((size_t) count);
        int claimed = 0, delivered = 0;
        bool quit = false;

        auto work = [&]
        {
            for (;;)
            {
                int index = 0;
                {
                    std::unique_lock<std::mutex> hold (lock);
                    // Bounds how many results can pile up: with ahead 3 and delivered 2, index 4
                    // may still be claimed, but index 5 waits for the next delivery.
                    changed.wait (hold, [&] { return quit || claimed >= count || claimed < delivered + ahead; });
                    if (quit || claimed >= count)
                        return;
                    index = claimed++;
                }
                // A load that throws (memory running out in a huge picture) could
                // not open its file; the others go on.
                ImportedFile result;
                try
                {
                    result = load (files[index]);
                }
                catch (...)
                {
                    // The empty result still fills its slot, so delivery moves past the failed
                    // file.
                    result = {};
                }
                {
                    const std::lock_guard<std::mutex> hold (lock);
                    done[(size_t) index] = std::move (result);
                }
                changed.notify_all();
            }
        };

        std::vector<std::thread> threads;
        for (int i = 0; i < helpers; ++i)
            threads.emplace_back (work);

        bool whole = true;
        while (delivered < count)
        {
            ImportedFile next;
            {
                std::unique_lock<std::mutex> hold (lock);
                bool stopping = shouldStop && shouldStop();
                while (! stopping && ! done[(size_t) delivered].has_value())
                {
                    // The time limit lets shouldStop be polled even while no helper finishes. It
                    // is called with the lock held, so a slow one holds up the helpers.
                    changed.wait_for (hold, std::chrono::milliseconds (20));
                    stopping = shouldStop && shouldStop();
                }
                if (stopping)
                {
                    whole = false;
                    break;
                }
                next = std::move (*done[(size_t) delivered]);
                done[(size_t) delivered].reset();
            }
            const int index = delivered;
            {
                const std::lock_guard<std::mutex> hold (lock);
                // Raised before deliver runs, so a helper can start the next file while deliver is
                // still busy.
                ++delivered;
            }
            changed.notify_all();
            if (! deliver (index, next))
            {
                whole = false;
                break;
            }
        }

        {
            const std::lock_guard<std::mutex> hold (lock);
            // Set under the lock, so a helper about to wait cannot miss the wake-up.
            quit = true;
        }
        changed.notify_all();
        // The helpers use this function's locals and must end before it returns; a load already
        // running is waited for, even after a stop.
        for (auto& t : threads)
            t.join();
        return whole;
    }
}
