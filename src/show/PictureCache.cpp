/*
 * Finds the pixels behind a slide and keeps decoded files in a cache with a byte budget. The slide
 * helpers prefer an image the slide holds itself and otherwise go through its source to the cache,
 * where fetchEntry answers from the map or decodes on the calling thread. One mutex guards the
 * entries, the byte total, the running order and the cover size, and it is released while a
 * decoder or a listener runs. focusPictures passes the cover size and slide positions to the
 * caches; a later decode that passes the budget uses those positions to choose what to drop.
 */
#include "show/PictureCache.h"
#include "show/Records.h"
#include "platform/Platform.h"
#include "platform/Stopping.h"

#include <cmath>
#include <limits>

namespace GM
{
    // The slide's own picture wins, even an invalid one when there is no source. Otherwise the
    // call may decode on the calling thread, or wait for another thread's decode.
    juce::Image fullPicture (const Slide& slide)
    {
        if (slide.picture.isValid() || slide.source == nullptr)
            return slide.picture;
        return slide.source->picture();
    }

    // The two lists run in parallel by index and either may be shorter, so each is checked against
    // its own size. An index past both gives a null image.
    juce::Image morePicture (const Slide& slide, size_t i)
    {
        if (i < slide.morePictures.size() && slide.morePictures[i].isValid())
            return slide.morePictures[i];
        if (i < slide.moreSources.size() && slide.moreSources[i] != nullptr)
            return slide.moreSources[i]->picture();
        return {};
    }

    // Never decodes: without a full picture in the slide it falls back to the stored thumbnail, or
    // to a null image past the end of the list.
    juce::Image moreThumb (const Slide& slide, size_t i)
    {
        if (i < slide.morePictures.size() && slide.morePictures[i].isValid())
            return slide.morePictures[i];
        return i < slide.moreThumbs.size() ? slide.moreThumbs[i] : juce::Image();
    }

    bool isMoving (const Slide& slide)
    {
        return slide.anim != nullptr && slide.anim->moves();
    }

    // Frames already in the slide are returned as the slide's own Anim; two are the least that
    // count. Otherwise they come from the source, and with onlyHeld just from what its cache holds
    // now, so that call neither decodes nor waits for a decode. Null means there is nothing to
    // play.
    std::shared_ptr<const Anim> movingFrames (const Slide& slide, bool onlyHeld)
    {
        if (! isMoving (slide))
            return nullptr;
        if (slide.anim->frames.size() >= 2 || slide.anim->source == nullptr)
            return slide.anim->frames.size() >= 2 ? slide.anim : nullptr;
        const auto& source = *slide.anim->source;
        auto frames = ! onlyHeld ? source.frames() : source.cache != nullptr ? source.cache->heldFrames (source) : nullptr;
        return frames != nullptr && frames->moves() ? frames : nullptr;
    }

    // Takes the first frame stored in the slide and does not ask the Anim's source for any; with
    // none stored, fullPicture may decode.
    juce::Image firstFrame (const Slide& slide)
    {
        if (slide.anim != nullptr && ! slide.anim->frames.empty())
            return slide.anim->frames.front();
        return fullPicture (slide);
    }

    // Tells whether the still pictures can be had without a first decode. The cover size is not
    // compared, so a picture held for a smaller cover counts as at hand although fetching it
    // decodes again. A file that failed to decode is not held and keeps the answer false.
    bool picturesAtHand (const Slide& slide)
    {
        const auto atHand = [] (const juce::Image& own, const PictureSourcePtr& source)
        {
            // With no source or no cache there is nothing to wait for, so such a picture counts as
            // at hand even when it is null.
            return own.isValid() || source == nullptr || source->cache == nullptr || source->cache->holds (*source);
        };

        if (! atHand (slide.picture, slide.source))
            return false;

        for (size_t i = 0; i < slide.moreSources.size(); ++i)
            if (! atHand (i < slide.morePictures.size() ? slide.morePictures[i] : juce::Image(), slide.moreSources[i]))
                return false;
        return true;
    }

    // Makes a copy that carries its still pictures itself and has no still sources left, so
    // reading them later cannot decode. The decoding happens here, on the calling thread. The
    // pictures are read from the original slide, and anim stays shared with it.
    Slide withPictures (const Slide& slide)
    {
        Slide copy = slide;
        copy.picture = fullPicture (slide);
        copy.source = nullptr;
        for (size_t i = 0; i < copy.morePictures.size(); ++i)
            copy.morePictures[i] = morePicture (slide, i);
        copy.moreSources.clear();
        return copy;
    }

    // Run for its effect on the cache: the images are dropped here, but the cache keeps its
    // references, so a later ask finds them unless they were evicted meanwhile.
    void decodePictures (const Slide& slide)
    {
        (void) fullPicture (slide);
        for (size_t i = 0; i < slide.moreSources.size(); ++i)
            (void) morePicture (slide, i);
    }

    // Each source is placed under its slide's index, so a slide's extra pictures and frames are as
    // near to the air as its main one. The set makes each cache hear of the change once, however
    // many slides use it.
    void focusPictures (const std::vector<Slide>& slides, int onAir, bool loop, juce::Point<int> tvPixels)
    {
        std::vector<PictureCache::Placed> placed;
        std::set<PictureCache*> caches;
        placed.reserve (slides.size());
        const auto place = [&] (const PictureSourcePtr& source, int index)
        {
            if (source == nullptr)
                return;
            placed.emplace_back (source, index);
            if (source->cache != nullptr)
                caches.insert (source->cache.get());
        };
        for (int i = 0; i < (int) slides.size(); ++i)
        {
            const auto& slide = slides[(size_t) i];
            place (slide.source, i);
            for (const auto& more : slide.moreSources)
                place (more, i);
            if (slide.anim != nullptr)
                place (slide.anim->source, i);
        }
        for (auto* cache : caches)
        {
            cache->setCover (tvPixels);
            cache->focusPlaced (placed, (int) slides.size(), onAir, loop);
        }
    }

    juce::Image PictureSource::picture() const
    {
        return cache != nullptr ? cache->fetch (*this) : juce::Image();
    }

    std::shared_ptr<const Anim> PictureSource::frames() const
    {
        return cache != nullptr ? cache->fetchFrames (*this) : nullptr;
    }

    // Moving goes before video and video before page, so the frames and the still of one file are
    // separate entries. Page 3 adds "#3" to the path; a page below 1 adds nothing.
    juce::String PictureSource::key() const
    {
        return file.getFullPathName()
               + (moving ? "#frames" : video ? "#video" : page >= 1 ? "#" + juce::String (page) : juce::String());
    }

    // The decoders are called without the lock and possibly from several threads at once, so they
    // must bear that. Without a frames decoder every moving source ends as failed.
    PictureCache::PictureCache (std::int64_t budget, Decoder decoder, FramesDecoder framesDecoder)
        : budgetBytes (budget), decode (std::move (decoder)), decodeFrames (std::move (framesDecoder))
    {
    }

    const std::shared_ptr<PictureCache>& PictureCache::standard()
    {
        static const auto cache = std::make_shared<PictureCache> (
            pictureBudget,
            [] (const PictureSource& source, juce::Point<int> cover)
            {
                return Platform::loadPicture (source.file, source.page, source.video, cover);
            },
            [] (const PictureSource& source, juce::Point<int> cover)
            {
                // A moving picture may take half the budget, so that the one on air
                // and the one coming next fit it together.
                return opaqueAnim (Platform::loadFrames (source.file, cover, pictureBudget / 2));
            });
        return cache;
    }

    // The source shares ownership of the cache, so the cache must itself be owned by a shared_ptr.
    // A video's page is set to -1 whatever was passed.
    PictureSourcePtr PictureCache::sourceFor (const juce::File& file, int page, bool video)
    {
        auto source = std::make_shared<PictureSource>();
        source->file = file;
        source->page = video ? -1 : page;
        source->video = video;
        source->cache = shared_from_this();
        return source;
    }

    PictureSourcePtr PictureCache::framesSourceFor (const juce::File& file)
    {
        auto source = std::make_shared<PictureSource>();
        source->file = file;
        source->moving = true;
        source->cache = shared_from_this();
        return source;
    }

    // Counts pixels without row padding. The cast comes first so that the product is 64-bit: 1920
    // x 1080 in RGB gives 6,220,800 bytes.
    std::int64_t PictureCache::bytesOf (const juce::Image& picture)
    {
        if (! picture.isValid())
            return 0;
        const int stride = picture.getFormat() == juce::Image::RGB ? 3 : picture.getFormat() == juce::Image::ARGB ? 4 : 1;
        return (std::int64_t) picture.getWidth() * picture.getHeight() * stride;
    }

    std::int64_t PictureCache::bytesOf (const Entry& entry)
    {
        auto bytes = bytesOf (entry.picture);
        if (entry.frames != nullptr)
            for (const auto& frame : entry.frames->frames)
                bytes += bytesOf (frame);
        return bytes;
    }

    // Compares the cover asked for at decode time, not the picture's own size. An 800 x 600 file
    // decoded for 1920 x 1080 stays good until the cover grows past that in width or height; a
    // smaller cover never causes a new decode.
    bool PictureCache::coversNow (const Entry& entry) const
    {
        // A picture smaller than what it was asked to cover is the file's full size.
        return entry.coveredFor.x >= coverPixels.x && entry.coveredFor.y >= coverPixels.y;
    }

    juce::Image PictureCache::fetch (const PictureSource& source)
    {
        return fetchEntry (source).picture;
    }

    std::shared_ptr<const Anim> PictureCache::fetchFrames (const PictureSource& source)
    {
        return fetchEntry (source).frames;
    }

    std::shared_ptr<const Anim> PictureCache::heldFrames (const PictureSource& source)
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto it = entries.find (source.key());
        if (it == entries.end() || it->second.decoding || it->second.frames == nullptr || ! coversNow (it->second))
            return nullptr;
        it->second.stamp = ++clock;
        return it->second.frames;
    }

    // Finds the entry or claims the key with one marked as decoding, decodes without the lock,
    // then stores the result and wakes the waiters. The copy returned shares its pixels with the
    // cache, so a later eviction does not take them from the caller.
    PictureCache::Entry PictureCache::fetchEntry (const PictureSource& source)
    {
        const auto key = source.key();
        juce::Point<int> size;
        {
            std::unique_lock<std::mutex> hold (lock);
            for (;;)
            {
                auto it = entries.find (key);
                if (it == entries.end())
                    break;
                auto& entry = it->second;
                if (entry.decoding)
                {
                    decoded.wait (hold);
                    // The entry may have been erased or replaced during the wait, so the lookup
                    // starts again.
                    continue;
                }
                // A failure is remembered and answered without touching the file until focusPlaced
                // clears it.
                if (entry.failed)
                    return {};
                if (coversNow (entry))
                {
                    entry.stamp = ++clock;
                    return entry;
                }
                // Decoded for too small a cover: its bytes leave the total before the entry goes,
                // since held must equal the sum over all entries.
                held -= entry.bytes;
                entries.erase (it);
                break;
            }
            // This placeholder makes other threads asking for the key wait instead of decoding
            // too. The cover is copied under the same lock, as setCover may change it during the
            // decode.
            auto& entry = entries[key];
            entry.decoding = true;
            entry.stamp = ++clock;
            size = coverPixels;
        }

        Entry made;
        bool threw = false;
        try
        {
            if (source.file.existsAsFile())
            {
                if (! source.moving)
                    made.picture = decode (source, size);
                else if (decodeFrames)
                    made.frames = decodeFrames (source, size);
            }
        }
        catch (...)
        {
            // A decoder that throws (memory running out in a huge picture, say)
            // failed like any other: its entry must not stay marked as decoding,
            // which would keep every later ask, and those waiting now, waiting.
            made = {};
            threw = true;
        }

        // A decode given up because its thread was asked to stop (the TV left,
        // another show opened) says nothing about the file: no entry stays, so
        // the next ask, or one waiting for this decode, decodes it afresh.
        if (! threw && ! made.picture.isValid() && made.frames == nullptr && Platform::stopping())
        {
            {
                const std::lock_guard<std::mutex> hold (lock);
                entries.erase (key);
            }
            decoded.notify_all();
            return {};
        }

        std::vector<FailureListener> tell;
        {
            const std::lock_guard<std::mutex> hold (lock);
            auto& entry = entries[key];
            entry.decoding = false;
            entry.picture = made.picture;
            entry.frames = made.frames;
            entry.failed = ! made.picture.isValid() && made.frames == nullptr;
            // Records the cover the decode was given, not the present one; if it grew meanwhile,
            // the next ask decodes again.
            entry.coveredFor = size;
            entry.bytes = bytesOf (entry);
            held += entry.bytes;
            made = entry;
            // told outlives the failed entry, so a retry that fails again stays quiet. Listeners
            // are copied here and called after the lock is released, so they may call the cache
            // themselves.
            if (entry.failed && told.insert (key).second)
                for (auto& [id, listener] : listeners)
                    tell.push_back (listener);
            if (! entry.failed)
                told.erase (key);
            makeRoom (key);
        }
        // All waiters share one condition whichever key they want, so waking just one could miss
        // the right thread.
        decoded.notify_all();

        for (auto& listener : tell)
            listener (source.file);
        return made;
    }

    int PictureCache::listen (FailureListener listener)
    {
        const std::lock_guard<std::mutex> hold (lock);
        listeners[nextListener] = std::move (listener);
        return nextListener++;
    }

    void PictureCache::stopListening (int id)
    {
        const std::lock_guard<std::mutex> hold (lock);
        listeners.erase (id);
    }

    juce::Image PictureCache::heldPicture (const PictureSource& source)
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto it = entries.find (source.key());
        if (it == entries.end() || it->second.decoding || ! it->second.picture.isValid() || ! coversNow (it->second))
            return {};
        it->second.stamp = ++clock;
        return it->second.picture;
    }

    // Unlike heldPicture and heldFrames, this ignores the cover size and does not count as a use
    // for eviction.
    bool PictureCache::holds (const PictureSource& source) const
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto it = entries.find (source.key());
        return it != entries.end() && (it->second.picture.isValid() || it->second.frames != nullptr);
    }

    // Drops nothing; entries too small for the new cover are replaced when next fetched. Each side
    // is at least 1.
    void PictureCache::setCover (juce::Point<int> pixels)
    {
        const std::lock_guard<std::mutex> hold (lock);
        coverPixels = { std::max (1, pixels.x), std::max (1, pixels.y) };
    }

    juce::Point<int> PictureCache::cover() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return coverPixels;
    }

    void PictureCache::focus (const std::vector<PictureSourcePtr>& order, int onAir, bool loop)
    {
        std::vector<Placed> placed;
        placed.reserve (order.size());
        for (int i = 0; i < (int) order.size(); ++i)
            placed.emplace_back (order[(size_t) i], i);
        focusPlaced (placed, (int) order.size(), onAir, loop);
    }

    // Evicts nothing for room itself; the new positions count from the next decode on. Failed
    // entries hold no bytes, so erasing them leaves the total right.
    void PictureCache::focusPlaced (const std::vector<Placed>& placed, int count, int onAir, bool loop)
    {
        std::map<juce::String, int> next;
        for (const auto& [source, index] : placed)
            if (source != nullptr)
                next.emplace (source->key(), index);

        const std::lock_guard<std::mutex> hold (lock);
        positions = std::move (next);
        onAirIndex = onAir;
        slideCount = count;
        loops = loop;

        // A file that could not be read is tried again when the show moves on:
        // it may have come back.
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.failed && ! it->second.decoding ? entries.erase (it) : std::next (it);
    }

    // Slides from the one on air; larger goes sooner. With 10 looping slides and 8 on air, slide 1
    // is -7 + 10 = 3 ahead and gives 3. Slide 6 is 8 ahead but 2 behind and gives 2.5, so it goes
    // before a slide 2 ahead and after one 3 ahead. A key outside the running order gets the
    // largest double.
    double PictureCache::distance (const juce::String& key) const
    {
        const auto it = positions.find (key);
        if (it == positions.end())
            return std::numeric_limits<double>::max();

        // The show goes forward: a slide ahead is nearer than one as far behind.
        int ahead = it->second - onAirIndex;
        if (ahead < 0 && loops && slideCount > 0)
            ahead += slideCount;
        const int behind = onAirIndex - it->second;
        if (ahead >= 0 && (behind <= 0 || ahead <= behind))
            return ahead;
        return behind + 0.5;
    }

    // Call with the lock held. Each round drops the furthest entry, and of equally far ones the
    // one asked for longest ago. The entry named by keep stays, so a single picture larger than
    // the budget is still held and the total may end above it.
    void PictureCache::makeRoom (const juce::String& keep)
    {
        while (held > budgetBytes)
        {
            auto victim = entries.end();
            double furthest = -1;
            for (auto it = entries.begin(); it != entries.end(); ++it)
            {
                // Entries being decoded must stay for the thread that will fill them, and those
                // without bytes would free nothing.
                if (it->first == keep || it->second.decoding || it->second.bytes == 0)
                    continue;
                const double d = distance (it->first);
                if (victim == entries.end() || d > furthest || (d == furthest && it->second.stamp < victim->second.stamp))
                {
                    victim = it;
                    furthest = d;
                }
            }
            if (victim == entries.end())
                return;
            held -= victim->second.bytes;
            entries.erase (victim);
        }
    }

    std::int64_t PictureCache::bytesHeld() const
    {
        const std::lock_guard<std::mutex> hold (lock);
        return held;
    }
}
