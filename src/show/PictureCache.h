#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// Full pictures decoded only while they are needed. A slide made from a file
// keeps where its picture comes from and its thumbnail; the picture itself is
// decoded into a cache with a byte budget, at the size the TV needs, and given
// back when the slides near the one on air need the room.

namespace GM
{
    class PictureCache;
    struct Anim;

    /** Where one full picture comes from: a picture file, a page of a PDF or a
        video's first frame. Shared read-only by the slides (and their undo and
        clipboard copies) that show it; holds no pixels. */
    struct PictureSource
    {
        juce::File file;
        int page = -1;                          // PDF page from 1, -1 otherwise
        bool video = false;                     // the first frame of a video
        bool moving = false;                    // every frame of a moving picture
        std::shared_ptr<PictureCache> cache;    // where it is decoded

        /** The picture, decoded now when the cache does not hold it; null when
            the file cannot be read. Any thread. */
        juce::Image picture() const;

        /** The frames of a moving source, decoded now when the cache does not
            hold them; null when the file cannot be read. Any thread. */
        std::shared_ptr<const Anim> frames() const;

        /** The cache's key: the same file and page give the same key. */
        juce::String key() const;
    };

    using PictureSourcePtr = std::shared_ptr<const PictureSource>;

    /** Decoded pictures within a byte budget. When a new picture would pass the
        budget, the pictures of the slides furthest from the one on air go first
        (pictures of no slide in the running order before all others). Any thread:
        decoding runs outside the lock, and two threads asking for one picture at
        once share one decoding. */
    class PictureCache : public std::enable_shared_from_this<PictureCache>
    {
    public:
        /** Decodes a source so that it covers at least the given size (its full
            size when smaller); null when it cannot be read. */
        using Decoder = std::function<juce::Image (const PictureSource&, juce::Point<int> cover)>;

        /** Decodes every frame of a moving source, each at most as large as it must
            be to cover the given size; null when it cannot be read. */
        using FramesDecoder = std::function<std::shared_ptr<const Anim> (const PictureSource&, juce::Point<int> cover)>;

        PictureCache (std::int64_t budgetBytes, Decoder decoder, FramesDecoder framesDecoder = {});

        /** The program's cache, decoding through the platform's loaders. */
        static const std::shared_ptr<PictureCache>& standard();

        /** A source of this cache for the file (and page, or video). */
        PictureSourcePtr sourceFor (const juce::File& file, int page = -1, bool video = false);

        /** A source of this cache for every frame of a moving picture. */
        PictureSourcePtr framesSourceFor (const juce::File& file);

        /** The source's picture: held, or decoded now. */
        juce::Image fetch (const PictureSource& source);

        /** A moving source's frames, held as one entry: held, or decoded now. */
        std::shared_ptr<const Anim> fetchFrames (const PictureSource& source);

        /** The frames when they are held at the size asked now; else null, without decoding. */
        std::shared_ptr<const Anim> heldFrames (const PictureSource& source);

        /** The source's picture when it is held at the size asked now; else null,
            without decoding or waiting for a decode. */
        juce::Image heldPicture (const PictureSource& source);

        /** True when the source's picture is decoded and held. */
        bool holds (const PictureSource& source) const;

        /** The smallest size pictures are decoded to cover: the TV's pixels.
            Pictures decoded smaller than a larger new size are decoded again
            when next asked for. */
        void setCover (juce::Point<int> pixels);
        juce::Point<int> cover() const;

        /** Where the slides stand: the running order's sources (null for a slide
            without one) and the index on air, which eviction measures from. */
        void focus (const std::vector<PictureSourcePtr>& order, int onAir, bool loop);

        /** As focus, for slides of several sources each: every source with the
            index of its slide in a running order of `count` slides. */
        using Placed = std::pair<PictureSourcePtr, int>;
        void focusPlaced (const std::vector<Placed>& placed, int count, int onAir, bool loop);

        /** Bytes of the pictures held. */
        std::int64_t bytesHeld() const;
        std::int64_t budget() const { return budgetBytes; }

        /** A listener is told once of each file that could not be decoded, on the
            thread that asked for it; it is told again only after the file was read
            well meanwhile. listen returns the id that stopListening takes. */
        using FailureListener = std::function<void (const juce::File&)>;
        int listen (FailureListener listener);
        void stopListening (int id);

    private:
        struct Entry
        {
            juce::Image picture;
            std::shared_ptr<const Anim> frames;     // a moving source's, instead of picture
            std::int64_t bytes = 0;
            std::uint64_t stamp = 0;            // when last asked for
            juce::Point<int> coveredFor;        // the cover it was decoded for
            bool decoding = false;
            bool failed = false;
        };

        static std::int64_t bytesOf (const juce::Image& picture);
        static std::int64_t bytesOf (const Entry& entry);
        Entry fetchEntry (const PictureSource& source);
        bool coversNow (const Entry& entry) const;
        double distance (const juce::String& key) const;
        void makeRoom (const juce::String& keep);

        const std::int64_t budgetBytes;
        const Decoder decode;
        const FramesDecoder decodeFrames;
        mutable std::mutex lock;
        std::condition_variable decoded;
        std::map<juce::String, Entry> entries;
        std::set<juce::String> told;            // files whose failure was told
        std::map<int, FailureListener> listeners;
        int nextListener = 1;
        std::map<juce::String, int> positions;  // key to its first index in the running order
        int onAirIndex = 0;
        int slideCount = 0;
        bool loops = true;
        juce::Point<int> coverPixels { 1920, 1080 };
        std::int64_t held = 0;
        std::uint64_t clock = 0;
    };

    /** What pictures are decoded to cover for a TV of these pixels: the TV, but at
        least 1920 x 1080, so that the stage's copy stays as sharp on a small TV
        window and a TV not yet sized asks for nothing smaller. */
    inline juce::Point<int> coverForTv (juce::Rectangle<int> tvPixels)
    {
        return { std::max (1920, tvPixels.getWidth()), std::max (1080, tvPixels.getHeight()) };
    }

    /** The byte budget of the program's picture cache. */
    constexpr std::int64_t pictureBudget = std::int64_t (512) << 20;
}
