#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Shared by the picture, page and frame loaders: the memory limits that keep
// one hostile file from taking the machine's memory, and the few pixel chores
// every decoder needs (sizing, writing decoded rows into a juce::Image while
// shrinking, turning by a stored orientation).

namespace GM::Platform::Pixels
{
    /** Pixels kept from one file (all pages or all frames together): 768 MiB of pixel bytes. */
    constexpr std::int64_t keptBytes = std::int64_t (768) << 20;

    /** The largest single picture handed out: 64 million pixels (256 MiB as ARGB), more than any camera's. */
    constexpr std::int64_t maxPicturePixels = std::int64_t (64) << 20;

    /** The largest buffer a library may decode at once for a page or an animation canvas: 32 million pixels. */
    constexpr std::int64_t maxWorkPixels = std::int64_t (32) << 20;

    /** The pixels of pages or frames a loader may have its library decode at once on several threads together. */
    constexpr std::int64_t maxWorkPixelsInFlight = std::int64_t (64) << 20;

    /** Sources larger than this on a side, or in pixels, are taken as damaged. */
    constexpr std::int64_t maxSourceSide = 1 << 20;
    constexpr std::int64_t maxSourcePixels = std::int64_t (1) << 32;

    /** True when a decoder's reported size is one we are willing to read at all. */
    bool sourceSizeIsSane (std::int64_t w, std::int64_t h);

    /** The size w x h scaled down (never up) to hold at most maxPixels, keeping the aspect ratio. */
    juce::Point<int> fitWithin (std::int64_t w, std::int64_t h, std::int64_t maxPixels);

    /** A cleared software image (ARGB with alpha, else RGB), or a null image when it cannot be made. */
    juce::Image blank (bool alpha, int w, int h);

    /** A software image whose pixels the caller overwrites whole (ARGB with alpha, else RGB). */
    juce::Image uncleared (bool alpha, int w, int h);

    /** Writes rows of straight-alpha RGBA bytes (top to bottom, source size) into an image of the
        same or a smaller size, averaging the pixels that fall together. An RGB image gets the
        pixels over black, as JUCE's own conversion to RGB lays them. */
    class RowShrinker
    {
    public:
        RowShrinker (juce::Image& target, int sourceWidth, int sourceHeight);

        /** The next source row: sourceWidth x 4 bytes, R G B A, straight or premultiplied alpha. */
        void add (const std::uint8_t* rgba, bool premultiplied = false);

        /** Rows added so far. */
        int rowsDone() const { return nextRow; }

    private:
        void flush();
        void put (int x, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b);

        juce::Image image;
        juce::Image::BitmapData data;
        juce::uint8* line = nullptr;
        int sourceWidth, sourceHeight, nextRow = 0, bandRow = -1;
        bool same, alpha;
        std::vector<int> columnOf;
        std::vector<std::uint64_t> sums;   // premultiplied r, g, b and alpha per target pixel
        std::vector<std::uint32_t> counts;
    };

    /** Writes a whole straight-alpha RGBA buffer into a new image of the given size (at most the source's). */
    juce::Image fromRgba (const std::uint8_t* rgba, int w, int h, std::ptrdiff_t stride,
                          int targetW, int targetH, bool alpha);

    /** A new opaque image (ARGB with alpha, else RGB) from a whole buffer of R G B bytes. */
    juce::Image fromRgb (const std::uint8_t* rgb, int w, int h, std::ptrdiff_t stride, bool alpha);

    /** An ARGB picture made opaque over black (RGB), as JUCE's own conversion to RGB
        makes it and as moving frames are made; other pictures stay as they are. */
    juce::Image overBlack (const juce::Image& image);

    /** Where decoded rows of a stored picture land in its upright image: the stored pixel (x, y)
        goes to origin + x * stepX + y * stepY. Plain pointers only, so it may live where a
        decoder jumps out on an error. */
    struct Turn
    {
        juce::uint8* origin = nullptr;
        std::ptrdiff_t stepX = 0, stepY = 0;
        int bytes = 0;
    };

    /** The walk for an upright image (already at its upright size) of a storedW x storedH picture. */
    Turn turnInto (juce::Image& upright, int storedW, int storedH, int orientation);

    /** Puts rows of stored pixels (in the upright image's pixel format) into their upright places. */
    void placeRows (const Turn& turn, int firstRow, int rows, int width, const juce::uint8* band, std::ptrdiff_t stride);

    /** Puts bands of decoded rows upright on a helper thread while the decoder fills the
        next band: two band buffers take turns. The image the turn writes into must
        outlive the placer; destroying it waits for the band being placed. */
    class BandPlacer
    {
    public:
        BandPlacer (const Turn& turn, int width, std::ptrdiff_t bandStride, int bandRows);
        ~BandPlacer();
        BandPlacer (const BandPlacer&) = delete;
        BandPlacer& operator= (const BandPlacer&) = delete;

        /** The buffer for the next band, once the helper has put its last band upright. */
        juce::uint8* nextBand();

        /** Hands the band just filled (stored rows firstRow .. firstRow + rows - 1) over. */
        void place (int firstRow, int rows);

        /** Waits until every band handed over is upright; false when one could not be placed. */
        bool finish();

    private:
        void work();

        const Turn turn;
        const int width;
        const std::ptrdiff_t stride;
        std::vector<juce::uint8> buffers[2];
        int filling = 0;                    // the buffer nextBand gives; decoder's side only

        std::mutex lock;
        std::condition_variable changed;
        int pending = -1, firstRow = 0, rows = 0;   // a band handed over, guarded by lock
        bool busy = false;                          // the helper is placing, guarded by lock
        int placing = -1;                           // the buffer it places, guarded by lock
        bool ending = false;                        // guarded by lock
        bool failed = false;                        // a band could not be placed, guarded by lock
        std::thread helper;                         // last: it starts once the rest is set
    };

    /** The picture turned upright for a stored orientation (1 to 8, as EXIF and TIFF give it). */
    juce::Image orient (const juce::Image& image, int orientation);
}
