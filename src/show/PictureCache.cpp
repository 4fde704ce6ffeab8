#include "show/PictureCache.h"
#include "show/Records.h"
#include "platform/Platform.h"

#include <cmath>
#include <limits>

namespace GM
{
    juce::Image fullPicture (const Slide& slide)
    {
        if (slide.picture.isValid() || slide.source == nullptr)
            return slide.picture;
        return slide.source->picture();
    }

    void focusPictures (const std::vector<Slide>& slides, int onAir, bool loop, juce::Point<int> tvPixels)
    {
        std::vector<PictureSourcePtr> order;
        std::set<PictureCache*> caches;
        order.reserve (slides.size());
        for (const auto& slide : slides)
        {
            order.push_back (slide.source);
            if (slide.source != nullptr && slide.source->cache != nullptr)
                caches.insert (slide.source->cache.get());
        }
        for (auto* cache : caches)
        {
            cache->setCover (tvPixels);
            cache->focus (order, onAir, loop);
        }
    }

    juce::Image PictureSource::picture() const
    {
        return cache != nullptr ? cache->fetch (*this) : juce::Image();
    }

    juce::String PictureSource::key() const
    {
        return file.getFullPathName() + (video ? "#video" : page >= 1 ? "#" + juce::String (page) : juce::String());
    }

    PictureCache::PictureCache (std::int64_t budget, Decoder decoder) : budgetBytes (budget), decode (std::move (decoder)) {}

    const std::shared_ptr<PictureCache>& PictureCache::standard()
    {
        static const auto cache = std::make_shared<PictureCache> (pictureBudget, [] (const PictureSource& source, juce::Point<int> cover)
        {
            return Platform::loadPicture (source.file, source.page, source.video, cover);
        });
        return cache;
    }

    PictureSourcePtr PictureCache::sourceFor (const juce::File& file, int page, bool video)
    {
        auto source = std::make_shared<PictureSource>();
        source->file = file;
        source->page = video ? -1 : page;
        source->video = video;
        source->cache = shared_from_this();
        return source;
    }

    std::int64_t PictureCache::bytesOf (const juce::Image& picture)
    {
        if (! picture.isValid())
            return 0;
        const int stride = picture.getFormat() == juce::Image::RGB ? 3 : picture.getFormat() == juce::Image::ARGB ? 4 : 1;
        return (std::int64_t) picture.getWidth() * picture.getHeight() * stride;
    }

    bool PictureCache::coversNow (const Entry& entry) const
    {
        // A picture smaller than what it was asked to cover is the file's full size.
        return entry.coveredFor.x >= coverPixels.x && entry.coveredFor.y >= coverPixels.y;
    }

    juce::Image PictureCache::fetch (const PictureSource& source)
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
                    continue;
                }
                if (entry.failed)
                    return {};
                if (coversNow (entry))
                {
                    entry.stamp = ++clock;
                    return entry.picture;
                }
                held -= entry.bytes;
                entries.erase (it);
                break;
            }
            auto& entry = entries[key];
            entry.decoding = true;
            entry.stamp = ++clock;
            size = coverPixels;
        }

        juce::Image picture;
        if (source.file.existsAsFile())
            picture = decode (source, size);

        std::vector<FailureListener> tell;
        {
            const std::lock_guard<std::mutex> hold (lock);
            auto& entry = entries[key];
            entry.decoding = false;
            entry.picture = picture;
            entry.failed = ! picture.isValid();
            entry.coveredFor = size;
            entry.bytes = bytesOf (picture);
            held += entry.bytes;
            if (entry.failed && told.insert (key).second)
                for (auto& [id, listener] : listeners)
                    tell.push_back (listener);
            if (! entry.failed)
                told.erase (key);
            makeRoom (key);
        }
        decoded.notify_all();

        for (auto& listener : tell)
            listener (source.file);
        return picture;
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

    bool PictureCache::holds (const PictureSource& source) const
    {
        const std::lock_guard<std::mutex> hold (lock);
        const auto it = entries.find (source.key());
        return it != entries.end() && it->second.picture.isValid();
    }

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
        std::map<juce::String, int> next;
        for (int i = 0; i < (int) order.size(); ++i)
            if (order[(size_t) i] != nullptr)
                next.emplace (order[(size_t) i]->key(), i);

        const std::lock_guard<std::mutex> hold (lock);
        positions = std::move (next);
        onAirIndex = onAir;
        slideCount = (int) order.size();
        loops = loop;

        // A file that could not be read is tried again when the show moves on:
        // it may have come back.
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.failed && ! it->second.decoding ? entries.erase (it) : std::next (it);
    }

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

    void PictureCache::makeRoom (const juce::String& keep)
    {
        while (held > budgetBytes)
        {
            auto victim = entries.end();
            double furthest = -1;
            for (auto it = entries.begin(); it != entries.end(); ++it)
            {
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
