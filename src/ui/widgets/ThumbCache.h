#pragma once

#include "show/Show.h"
#include "show/SlideDrawing.h"

#include <cstdint>
#include <memory>
#include <map>
#include <tuple>
#include <unordered_map>

namespace GM
{
    /** Small pictures of slides, drawn by the slide's layout and graded, kept from
        one refresh to the next so that a view showing many slides redraws only
        those whose picture, layout, texts, grade or size changed.

        A thumbnail is drawn with drawSlide from a reduced copy of each of the
        slide's pictures (just large enough to cover the thumbnail), so that
        neither the full pictures nor their 1280-wide proxies are graded for it
        and the show's own picture caches are left alone. The reduced copies are
        kept too, so a change of grade only grades and draws the small copies.

        Entries are keyed by the identity of the pictures' pixel data (held by
        the entry, so that an address is never reused while the entry lives),
        the fields that decide how a slide draws (drawnFieldsOf), the grade and the size. The owner
        calls sweep() after each pass over its slides: entries not asked for
        since the previous sweep go, so the cache holds what one pass needs.

        One thread only (the message thread, or a helper thread that owns the
        cache); one cache per view. */
    class ThumbCache
    {
    public:
        ThumbCache();
        ~ThumbCache();
        ThumbCache (const ThumbCache&) = delete;
        ThumbCache& operator= (const ThumbCache&) = delete;

        /** Slide `index` drawn over a w x h ARGB picture with the show's grade; a null
            picture for an index outside the slides or a size below 1 x 1. */
        juce::Image get (const Show& show, int index, int w, int h);

        /** The same with another grade, for previews of a look. */
        juce::Image get (const Show& show, int index, int w, int h, const Grade& grade);

        /** The same for a copy of a slide, such as one handed to a helper thread
            that owns this cache. */
        juce::Image get (const Slide& slide, int w, int h, const Grade& grade);

        /** The pictures the slide is drawn from for a w x h thumbnail, each
            reduced as get reduces it (decoded now when the picture cache does
            not hold it), its first picture first; kept as get keeps them. For
            a view that draws the slide itself on another thread from these. */
        std::vector<juce::Image> coverCopies (const Slide& slide, int w, int h);

        /** For a view whose thumbnails are made elsewhere: the slide's thumbnail with
            this grade (exact set), else the newest one made of it with another
            grade (exact cleared), else null. Makes nothing. */
        juce::Image find (const Slide& slide, int w, int h, const Grade& grade, bool& exact);

        /** Keeps a thumbnail of the slide made elsewhere, as the newest of it. */
        void put (const Slide& slide, int w, int h, const Grade& grade, const juce::Image& thumb);

        /** Drops the thumbnails and reduced copies not asked for since the previous sweep. */
        void sweep();

        /** For a view that asks for its w x h thumbnails only as it paints them:
            keeps, for each slide as the show has it now, the thumbnail asked for
            last (whatever its grade, so that a row scrolled back into view finds
            a picture even when only the grade changed meanwhile), and the reduced
            copies those were drawn from. Everything else goes: older grades,
            slides changed or gone, other sizes. */
        void keepNewest (const Show& show, int w, int h);

        /** Drops everything. */
        void clear();

        /** Thumbnails held now. */
        int size() const;

        /** Thumbnails drawn so far, that is asked for and not found. */
        int drawn = 0;

        /** Reduced copies made so far. */
        int reduced = 0;

        /** A copy of the picture reduced (never enlarged) so that it still covers a
            w x h area, halved in steps by averaging and scaled once at the end.
            The picture itself when it is that small already. */
        static juce::Image reduceToCover (const juce::Image& picture, int w, int h);

    private:
        struct Key
        {
            std::vector<const void*> pictures;
            DrawnFields fields;
            Grade grade;
            int w = 0, h = 0;

            bool operator== (const Key&) const;
        };

        struct KeyHash
        {
            size_t operator() (const Key&) const;
        };

        using CopyKey = std::tuple<const void*, int, int>;

        struct Entry
        {
            std::vector<juce::Image> sources;   // keeps the keyed pixel data alive
            std::vector<CopyKey> copyKeys;      // the reduced copies it was drawn from
            juce::Image thumb;
            bool used = true;
            std::uint64_t stamp = 0;            // when it was last asked for
        };

        struct Reduced
        {
            juce::Image source;
            juce::Image copy;
            bool used = true;
        };

        static Key keyFor (const Slide& slide, const std::vector<juce::Image>& sources, const Grade& grade, int w, int h);
        juce::Image reducedCopy (const juce::Image& picture, int w, int h);
        void draw (Entry& entry, const Slide& slide, const Grade& grade, int w, int h);

        std::unordered_map<Key, Entry, KeyHash> entries;
        std::map<CopyKey, Reduced> copies;
        std::unique_ptr<Show> scratch;      // one slide at a time, drawn from reduced copies
        std::uint64_t clock = 0;
    };
}
