/*
 * Makes slide thumbnails in two kept stages: each picture is reduced to a copy that just covers
 * the thumbnail, then the slide is drawn from those copies on a private scratch show. A request
 * builds a key from the slide's current pictures, and drawing happens only when get finds no entry
 * for it; find and put use the same entries for thumbnails drawn elsewhere. Each exact hit or new
 * entry is marked as used and stamped from a rising clock. Of the two ways to trim, sweep goes by
 * the mark and keepNewest by the stamp.
 */
#include "ui/widgets/ThumbCache.h"

#include "show/Drawing.h"
#include "show/Grading.h"
#include "show/SlideDrawing.h"

#include <cmath>
#include <cstring>
#include <set>
#include <unordered_set>

namespace GM
{
    namespace
    {
        // Folds one value into a running hash. The old hash takes part through its shifts, so the
        // order of the values matters as well as the values.
        void mix (size_t& hash, size_t value)
        {
            hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
        }

        // Hashes a float by its bits, since a cast to an integer would drop the fraction and make
        // 0.25 and 0.75 alike. The memcpy reads the bits without breaking the aliasing rules.
        size_t bitsOf (float value)
        {
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            return bits;
        }

        /** True when a stored thumbnail is large enough for a w x h thumbnail. */
        bool thumbWillDo (const juce::Image& thumb, int w, int h)
        {
            // Both sides are measured against the thumbnail's width: one of 320 x 100 serves a 192
            // x 108 request, although it is less than 108 high.
            return thumb.isValid() && w <= thumb.getWidth() && h <= thumb.getWidth();
        }

        /** The picture a slide shows first, for a w x h thumbnail: a moving picture's
            first frame, else its picture. A slide whose picture is decoded only when
            needed gives its stored thumbnail for sizes up to the thumbnail's width
            (the running order's), so that the running order never decodes the whole
            show; a very wide picture comes a little softer there. */
        juce::Image mainPicture (const Slide& slide, int w, int h)
        {
            if (slide.anim != nullptr && slide.anim->moves() && ! slide.anim->frames.empty())
                return slide.anim->frames.front();
            // The image returned here also goes into the key, so a slide keyed by its stored
            // thumbnail gets another key once its picture is set.
            if (! slide.picture.isValid() && thumbWillDo (slide.thumb, w, h))
                return slide.thumb;
            return firstFrame (slide);
        }

        /** The pictures a slide is drawn from, its first picture first; the others,
            too, from their thumbnails where those are large enough. */
        std::vector<juce::Image> sourcesOf (const Slide& slide, int w, int h)
        {
            // The list has a first element even when that image is null, so draw can call front()
            // on it.
            std::vector<juce::Image> sources { mainPicture (slide, w, h) };
            for (size_t i = 0; i < slide.morePictures.size(); ++i)
            {
                const auto thumb = moreThumb (slide, i);
                sources.push_back (thumbWillDo (thumb, w, h) ? thumb : morePicture (slide, i));
            }
            return sources;
        }

        /** Half the size, each pixel the average of the 2 x 2 it covers (all channels,
            premultiplied as stored). Odd last rows and columns are left out. */
        juce::Image halved (const juce::Image& source)
        {
            const int w = source.getWidth() / 2, h = source.getHeight() / 2;
            juce::Image result (source.getFormat(), w, h, false);

            const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
            const int stride = in.pixelStride;

            for (int y = 0; y < h; ++y)
            {
                const auto* a = in.getLinePointer (2 * y);
                const auto* b = in.getLinePointer (2 * y + 1);
                auto* o = out.getLinePointer (y);

                for (int x = 0; x < w; ++x)
                {
                    const auto* a0 = a + 2 * x * stride;
                    const auto* b0 = b + 2 * x * stride;
                    auto* o0 = o + x * out.pixelStride;

                    // Each channel is averaged with the same channel one pixel to the right and in
                    // the row below. The 2 rounds to nearest: 10, 10, 11 and 11 add up to 42, and
                    // 44 / 4 gives 11 where 42 / 4 would give 10.
                    for (int c = 0; c < stride; ++c)
                        o0[c] = (juce::uint8) ((a0[c] + a0[c + stride] + b0[c] + b0[c + stride] + 2) / 4);
                }
            }

            return result;
        }
    }

    bool ThumbCache::Key::operator== (const Key& o) const
    {
        return pictures == o.pictures && fields == o.fields && sameGrade (grade, o.grade) && w == o.w && h == o.h;
    }

    // Keys that operator== calls equal must hash alike, or a lookup would miss them. The reverse
    // is not needed: a collision only costs an extra comparison.
    size_t ThumbCache::KeyHash::operator() (const Key& k) const
    {
        size_t hash = 0;
        for (const auto* p : k.pictures)
            mix (hash, std::hash<const void*>() (p));
        mix (hash, (size_t) k.fields.layout.hashCode64());
        mix (hash, (size_t) k.fields.title.hashCode64());
        mix (hash, (size_t) k.fields.subtitle.hashCode64());
        for (const auto& point : k.fields.points)
            mix (hash, (size_t) point.hashCode64());
        mix (hash, (size_t) k.fields.fill + 2 * (size_t) k.fields.video);
        mix (hash, (size_t) k.grade.look.hashCode64());
        for (float v : { k.grade.brightness, k.grade.contrast, k.grade.saturation, k.grade.warmth, k.grade.lutAmount })
            mix (hash, bitsOf (v));
        mix (hash, (size_t) (k.grade.lut + 1));
        // Keeps swapped sides apart: 192 x 108 gives 12583212 and 108 x 192 gives 7078188.
        mix (hash, (size_t) k.w * 65537u + (size_t) k.h);
        return hash;
    }

    ThumbCache::ThumbCache() : scratch (std::make_unique<Show>()) {}

    ThumbCache::Key ThumbCache::keyFor (const Slide& slide, const std::vector<juce::Image>& sources,
                                        const Grade& grade, int w, int h)
    {
        Key key;
        // These are bare addresses that keep nothing alive, so whoever stores the key must store
        // the sources beside it, as get and put do. A null image adds a null pointer, which keeps
        // the positions of the others.
        for (const auto& picture : sources)
            key.pictures.push_back (picture.getPixelData());
        key.fields = drawnFieldsOf (slide);
        key.grade = grade;
        key.w = w;
        key.h = h;
        return key;
    }

    ThumbCache::~ThumbCache() = default;

    juce::Image ThumbCache::get (const Show& show, int index, int w, int h)
    {
        return get (show, index, w, h, show.grade);
    }

    juce::Image ThumbCache::get (const Show& show, int index, int w, int h, const Grade& grade)
    {
        if (index < 0 || index >= (int) show.slides.size())
            return {};

        return get (show.slides[(size_t) index], w, h, grade);
    }

    juce::Image ThumbCache::get (const Slide& slide, int w, int h, const Grade& grade)
    {
        // Checked before sourcesOf, which may have to decode a picture.
        if (w < 1 || h < 1)
            return {};

        auto sources = sourcesOf (slide, w, h);
        auto key = keyFor (slide, sources, grade, w, h);

        const auto found = entries.find (key);
        if (found != entries.end())
        {
            // Its reduced copies stay too, so that a later change of grade or layout finds them.
            found->second.used = true;
            found->second.stamp = ++clock;
            for (const auto& copyKey : found->second.copyKeys)
            {
                const auto copy = copies.find (copyKey);
                // A copy can be gone while its entry lives: find marks the entry alone, so a sweep
                // may have dropped the copies.
                if (copy != copies.end())
                    copy->second.used = true;
            }
            return found->second.thumb;
        }

        Entry entry;
        entry.stamp = ++clock;
        // Moved in before draw, which reads the sources from the entry. The key has been built
        // from them by now.
        entry.sources = std::move (sources);
        draw (entry, slide, grade, w, h);
        // Taken here because the next line moves the entry away.
        const auto thumb = entry.thumb;
        entries[std::move (key)] = std::move (entry);
        return thumb;
    }

    // The copies are marked as used, but no entry lists them, so the next keepNewest drops them
    // unless a drawn entry shares them.
    std::vector<juce::Image> ThumbCache::coverCopies (const Slide& slide, int w, int h)
    {
        std::vector<juce::Image> result;
        if (w < 1 || h < 1)
            return result;

        for (const auto& picture : sourcesOf (slide, w, h))
            result.push_back (reducedCopy (picture, w, h));
        return result;
    }

    juce::Image ThumbCache::find (const Slide& slide, int w, int h, const Grade& grade, bool& exact)
    {
        exact = false;
        if (w < 1 || h < 1)
            return {};

        auto key = keyFor (slide, sourcesOf (slide, w, h), grade, w, h);
        const auto found = entries.find (key);
        if (found != entries.end())
        {
            exact = true;
            found->second.used = true;
            found->second.stamp = ++clock;
            return found->second.thumb;
        }

        // With the grade blanked on both sides, the comparison covers pictures, drawn fields and
        // size. This looks through every entry, unlike the lookup above.
        key.grade = Grade();
        const Entry* newest = nullptr;
        for (const auto& [other, entry] : entries)
        {
            auto slot = other;
            slot.grade = Grade();
            if (slot == key && (newest == nullptr || newest->stamp < entry.stamp))
                newest = &entry;
        }
        return newest != nullptr ? newest->thumb : juce::Image();
    }

    void ThumbCache::put (const Slide& slide, int w, int h, const Grade& grade, const juce::Image& thumb)
    {
        ++drawn;
        auto sources = sourcesOf (slide, w, h);
        auto key = keyFor (slide, sources, grade, w, h);
        auto& entry = entries[std::move (key)];
        entry.sources = std::move (sources);
        // The thumbnail was drawn elsewhere, so the entry has no reduced copies here to keep
        // alive.
        entry.copyKeys.clear();
        entry.thumb = thumb;
        entry.used = true;
        entry.stamp = ++clock;
    }

    // Expects entry.sources to be filled, and fills in the copy keys and the thumbnail; the used
    // mark and the stamp are left to the caller.
    void ThumbCache::draw (Entry& entry, const Slide& slide, const Grade& grade, int w, int h)
    {
        ++drawn;
        const auto& sources = entry.sources;
        for (const auto& picture : sources)
            if (picture.isValid())
                entry.copyKeys.emplace_back (picture.getPixelData(), w, h);

        // The slide again, its pictures replaced by their reduced copies; drawn on a
        // show of its own, so that grading the copies fills no cache of the real show.
        Slide small = slide;
        // The first source is already the chosen frame, so the animation is not needed.
        small.anim = nullptr;
        small.picture = reducedCopy (sources.front(), w, h);
        small.source = nullptr;
        small.morePictures.clear();
        small.moreSources.clear();
        for (size_t k = 1; k < sources.size(); ++k)
            small.morePictures.push_back (reducedCopy (sources[k], w, h));

        scratch->slides = { small };
        scratch->grade = grade;

        juce::Image thumb (juce::Image::ARGB, w, h, true);
        {
            // The inner block ends the Graphics before the thumbnail is handed on.
            juce::Graphics g (thumb);
            drawSlide (g, *scratch, 0, thumb.getBounds().toFloat(), false, true, 0);
        }

        // Emptied after each drawing, so that the scratch show does not go on holding the slide's
        // copies or the graded images made from them.
        scratch->slides.clear();
        {
            const std::lock_guard<std::mutex> lock (scratch->cacheLock);
            scratch->gradedCache.clear();
            scratch->proxyCache.clear();
        }

        entry.thumb = thumb;
    }

    juce::Image ThumbCache::reducedCopy (const juce::Image& picture, int w, int h)
    {
        if (picture.isNull())
            return picture;

        // Creates an empty record when there is none; the null copy below is how a new one is told
        // from a kept one.
        auto& copy = copies[{ picture.getPixelData(), w, h }];
        copy.used = true;

        if (copy.copy.isNull())
        {
            ++reduced;
            // Holds the pixel data whose address is in the key, so that address cannot come to
            // mean another picture, even when no entry uses this copy.
            copy.source = picture;
            copy.copy = reduceToCover (picture, w, h);
        }

        return copy.copy;
    }

    // For example, 4000 x 3000 for 192 x 108 has the scale 0.048 and the target 192 x 144. Halving
    // gives 2000 x 1500, 1000 x 750, 500 x 375 and 250 x 187; another step would fall below 192,
    // so the last is rescaled to 192 x 144.
    juce::Image ThumbCache::reduceToCover (const juce::Image& picture, int w, int h)
    {
        const int pw = picture.getWidth(), ph = picture.getHeight();

        if (picture.isNull() || pw <= 0 || ph <= 0 || w < 1 || h < 1)
            return picture;

        // The larger ratio makes both sides reach the area; the smaller one would leave a strip
        // uncovered.
        const double scale = std::max ((double) w / pw, (double) h / ph);

        if (scale >= 1)
            return picture;

        // A hair below the exact size is that size, not one more pixel.
        const int tw = std::max (1, (int) std::ceil (pw * scale - 1e-6));
        const int th = std::max (1, (int) std::ceil (ph * scale - 1e-6));

        juce::Image result = picture;
        // Tests the size the next step would give, so halving never goes below the target and the
        // final rescale never enlarges.
        while (result.getWidth() / 2 >= tw && result.getHeight() / 2 >= th)
            result = halved (result);

        if (result.getWidth() != tw || result.getHeight() != th)
            result = result.rescaled (tw, th, juce::Graphics::highResamplingQuality);

        return result;
    }

    // The mark is cleared as an item survives, so it must be asked for again before the next
    // sweep. New items start out marked and so outlive the first sweep after they are made.
    void ThumbCache::sweep()
    {
        for (auto it = entries.begin(); it != entries.end();)
        {
            if (it->second.used)
            {
                it->second.used = false;
                ++it;
            }
            else
            {
                it = entries.erase (it);
            }
        }

        // Copies are judged by their own marks, not by whether a remaining entry lists them.
        for (auto it = copies.begin(); it != copies.end();)
        {
            if (it->second.used)
            {
                it->second.used = false;
                ++it;
            }
            else
            {
                it = copies.erase (it);
            }
        }
    }

    void ThumbCache::keepNewest (const Show& show, int w, int h)
    {
        // A slot is a key without its grade: one slide as it is drawn, at one size.
        const auto slotOf = [] (Key key)
        {
            key.grade = Grade();
            return key;
        };

        std::unordered_map<Key, const Key*, KeyHash> newest;
        // The sources must be chosen for the same w and h as in get, or the keys would not match.
        // Slides that draw alike share one slot, as emplace ignores the second.
        for (const auto& slide : show.slides)
            newest.emplace (keyFor (slide, sourcesOf (slide, w, h), Grade(), w, h), nullptr);

        for (const auto& [key, entry] : entries)
        {
            const auto slot = newest.find (slotOf (key));
            if (slot == newest.end())
                continue;
            // Stamps come from a counter raised for each use, so no two entries tie. The pointers
            // to keys stay valid because nothing is inserted into entries here, and erasing one
            // element leaves the others in place.
            if (slot->second == nullptr || entries.at (*slot->second).stamp < entry.stamp)
                slot->second = &key;
        }

        std::unordered_set<const Key*> kept;
        for (const auto& [slot, key] : newest)
            if (key != nullptr)
                kept.insert (key);

        std::set<CopyKey> copiesKept;
        for (auto it = entries.begin(); it != entries.end();)
        {
            // The address alone identifies an entry, grade included, so no keys need comparing.
            if (kept.count (&it->first) == 0)
            {
                it = entries.erase (it);
                continue;
            }
            // Entries can share a copy, so the keys of all survivors are gathered before any copy
            // is dropped.
            copiesKept.insert (it->second.copyKeys.begin(), it->second.copyKeys.end());
            ++it;
        }

        for (auto it = copies.begin(); it != copies.end();)
            it = copiesKept.count (it->first) == 0 ? copies.erase (it) : std::next (it);
    }

    // The clock and the two counters run on, so later stamps are still higher than earlier ones.
    void ThumbCache::clear()
    {
        entries.clear();
        copies.clear();
    }

    int ThumbCache::size() const
    {
        // A slide kept under two grades counts twice; reduced copies are not counted.
        return (int) entries.size();
    }
}
