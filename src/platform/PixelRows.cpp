/*
 * Builds upright pictures from decoded rows: it checks and fits sizes, allocates images, shrinks
 * or copies pixels into them and turns them by their orientation number from 1 to 8. RowShrinker
 * averages source rows into target rows as they arrive. turnInto works out where stored pixels
 * land, and placeRows writes bands of rows there; BandPlacer does that on a helper thread while
 * the decoder fills a second buffer. orient turns an image that is already complete. Colours are
 * stored premultiplied, in blue, green, red order.
 */
#include "platform/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/mman.h>

namespace GM::Platform::Pixels
{
    // The order of the tests matters: the sides are multiplied only once both are known to be
    // within the side limit.
    bool sourceSizeIsSane (std::int64_t w, std::int64_t h)
    {
        return w > 0 && h > 0 && w <= maxSourceSide && h <= maxSourceSide && w * h <= maxSourcePixels;
    }

    // Keeps the proportions by scaling both sides with the root of the area ratio. For 4000 x 3000
    // and a limit of 3,000,000 the ratio is 0.25, so s is 0.5 and the result is 2000 x 1500. A
    // picture within the limit keeps its size, and one without area gives an empty point.
    juce::Point<int> fitWithin (std::int64_t w, std::int64_t h, std::int64_t maxPixels)
    {
        if (w <= 0 || h <= 0)
            return {};
        if (w * h <= maxPixels)
            return { (int) w, (int) h };
        const double s = std::sqrt ((double) maxPixels / ((double) w * (double) h));
        auto tw = std::max<std::int64_t> (1, (std::int64_t) std::floor ((double) w * s));
        auto th = std::max<std::int64_t> (1, (std::int64_t) std::floor ((double) h * s));
        // Raising a side to 1 can break the limit. A 1,000,000 x 1 picture with a limit of 100
        // first becomes about 10,000 x 1; the longer side is then cut down until 100 x 1 is
        // reached.
        while (tw * th > maxPixels && (tw > 1 || th > 1))   // rounding of very long thin shapes
        {
            if (tw >= th) --tw; else --th;
        }
        return { (int) std::min (tw, w), (int) std::min (th, h) };
    }

    namespace
    {
        /** A large picture's memory comes fresh from the system and its first write faults in
            every page: 4 KiB pages cost more time than the decoding itself. Asking for large
            pages before anything is written makes that a few hundred faults instead of tens
            of thousands. Only advice: the system may ignore it. */
        juce::Image withLargePages (juce::Image image)
        {
            constexpr std::uintptr_t large = std::uintptr_t (2) << 20;
            if (! image.isValid())
                return image;
            const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
            const auto begin = reinterpret_cast<std::uintptr_t> (data.data);
            const auto end = begin + (std::uintptr_t) data.lineStride * (std::uintptr_t) image.getHeight();
            // Rounded inwards to 2 MiB borders, so the advice touches no memory outside the
            // picture: a buffer from 3 to 9 MiB gives the range 4 to 8 MiB. A small buffer may
            // hold no whole large page, and then last is not above first.
            const auto first = (begin + large - 1) & ~(large - 1), last = end & ~(large - 1);
            if (last > first)
                ::madvise (reinterpret_cast<void*> (first), last - first, MADV_HUGEPAGE);
            return image;
        }
    }

    // Starts out all zero, so rows a decoder never delivers stay transparent, or black without
    // alpha.
    juce::Image blank (bool alpha, int w, int h)
    {
        if (w <= 0 || h <= 0)
            return {};
        return withLargePages (juce::Image (alpha ? juce::Image::ARGB : juce::Image::RGB, w, h, true, juce::SoftwareImageType()));
    }

    // The pixels hold arbitrary values until written, so use it only where the whole picture gets
    // filled, as the copies and turns below do.
    juce::Image uncleared (bool alpha, int w, int h)
    {
        if (w <= 0 || h <= 0)
            return {};
        return withLargePages (juce::Image (alpha ? juce::Image::ARGB : juce::Image::RGB, w, h, false, juce::SoftwareImageType()));
    }

    RowShrinker::RowShrinker (juce::Image& target, int sourceWidth_, int sourceHeight_)
        : image (target),
          data (image, juce::Image::BitmapData::writeOnly),
          sourceWidth (sourceWidth_), sourceHeight (sourceHeight_),
          same (target.getWidth() == sourceWidth_ && target.getHeight() == sourceHeight_),
          alpha (target.getFormat() == juce::Image::ARGB)
    {
        // A source row or column feeds just one target row or column, so a larger target would be
        // left with gaps.
        jassert (target.getWidth() <= sourceWidth && target.getHeight() <= sourceHeight);
        if (! same)
        {
            columnOf.resize ((size_t) sourceWidth);
            // The target column of each source column, rounded down. Five columns shrunk to two
            // map to 0, 0, 0, 1, 1; the shares differ in size, which is why counts are kept per
            // column. The product is taken in 64 bits because two large sides would overflow an
            // int.
            for (int x = 0; x < sourceWidth; ++x)
                columnOf[(size_t) x] = (int) ((std::int64_t) x * image.getWidth() / sourceWidth);
            sums.assign ((size_t) image.getWidth() * 4, 0);
            counts.assign ((size_t) image.getWidth(), 0);
        }
    }

    // Expects premultiplied values and a line already set by flush. Without alpha the colours are
    // stored alone, which is the picture over black.
    inline void RowShrinker::put (int x, std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
    {
        auto* p = line + (std::ptrdiff_t) x * data.pixelStride;
        if (alpha)
            reinterpret_cast<juce::PixelARGB*> (p)->setARGB ((juce::uint8) a, (juce::uint8) r, (juce::uint8) g, (juce::uint8) b);
        else
            reinterpret_cast<juce::PixelRGB*> (p)->setARGB (255, (juce::uint8) r, (juce::uint8) g, (juce::uint8) b);
    }

    // Takes the next source row as RGBA, four bytes a pixel, from top to bottom. Rows beyond the
    // source height are ignored.
    void RowShrinker::add (const std::uint8_t* rgba, bool premultiplied)
    {
        if (nextRow >= sourceHeight)
            return;

        // At equal size there is nothing to average: the row is converted straight into its target
        // line and the sums stay unused.
        if (same)
        {
            bandRow = nextRow++;
            auto* out = data.getLinePointer (bandRow);
            const int step = data.pixelStride;
            static_assert (juce::PixelRGB::indexB == 0 && juce::PixelRGB::indexR == 2);
            static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexR == 2 && juce::PixelARGB::indexA == 3);
            for (int x = 0; x < sourceWidth; ++x, rgba += 4, out += step)
            {
                const std::uint32_t a = rgba[3];
                std::uint32_t r = rgba[0], g = rgba[1], b = rgba[2];
                if (a != 255)
                {
                    if (premultiplied)
                    {
                        // A premultiplied colour cannot exceed its alpha; clamping keeps bad input
                        // from producing an invalid pixel.
                        r = std::min (r, a);
                        g = std::min (g, a);
                        b = std::min (b, a);
                    }
                    else
                    {
                        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 /
                        // 255, which is 100.
                        r = (r * a + 127) / 255;
                        g = (g * a + 127) / 255;
                        b = (b * a + 127) / 255;
                    }
                }
                if (alpha)
                {
                    out[0] = (juce::uint8) b;
                    out[1] = (juce::uint8) g;
                    out[2] = (juce::uint8) r;
                    out[3] = (juce::uint8) a;
                }
                else
                {
                    out[0] = (juce::uint8) b;
                    out[1] = (juce::uint8) g;
                    out[2] = (juce::uint8) r;
                }
            }
            return;
        }

        // Consecutive source rows share a target row: with 6 rows shrunk to 2, rows 0 to 2 go to
        // row 0 and rows 3 to 5 to row 1. A change of target row means the gathered band is
        // complete and has to be written before the sums are used again.
        const int row = (int) ((std::int64_t) nextRow * image.getHeight() / sourceHeight);
        if (row != bandRow)
        {
            flush();
            bandRow = row;
        }
        for (int x = 0; x < sourceWidth; ++x, rgba += 4)
        {
            const auto t = (size_t) columnOf[(size_t) x];
            // Both kinds of input are summed as colour times 255 after premultiplying: straight
            // colours are multiplied by their alpha, premultiplied ones by 255. The hidden colour
            // of a transparent pixel thus adds nothing and cannot bleed into its neighbours. The
            // cap at a * 255 keeps the averaged colour from exceeding the averaged alpha.
            const std::uint64_t a = rgba[3], scale = premultiplied ? 255 : a;
            sums[t * 4 + 0] += std::min<std::uint64_t> (rgba[0] * scale, a * 255);
            sums[t * 4 + 1] += std::min<std::uint64_t> (rgba[1] * scale, a * 255);
            sums[t * 4 + 2] += std::min<std::uint64_t> (rgba[2] * scale, a * 255);
            sums[t * 4 + 3] += a;
            ++counts[t];
        }
        // No later row will trigger the flush of the last band, so it happens here. If the source
        // ends early, its last band is still only in the sums.
        if (++nextRow == sourceHeight)
            flush();
    }

    void RowShrinker::flush()
    {
        // Nothing has been gathered before the first row, and at equal size the lines are already
        // written.
        if (bandRow < 0 || same)
            return;
        line = data.getLinePointer (bandRow);
        const int width = image.getWidth();
        for (int x = 0; x < width; ++x)
        {
            auto* s = &sums[(size_t) x * 4];
            const auto n = std::max<std::uint32_t> (1, counts[(size_t) x]);
            // Colour sums carry the extra factor 255 and alpha sums do not. One opaque red pixel
            // among four gives a red sum of 65025 and an alpha sum of 255; divided by 1020 and by
            // 4 both are 63.75, stored as 64.
            const double perValue = 1.0 / (255.0 * n), perAlpha = 1.0 / n;
            put (x, (std::uint32_t) ((double) s[3] * perAlpha + 0.5),
                 (std::uint32_t) ((double) s[0] * perValue + 0.5),
                 (std::uint32_t) ((double) s[1] * perValue + 0.5),
                 (std::uint32_t) ((double) s[2] * perValue + 0.5));
        }
        // Cleared for the next band. Flushing again before another row is added would write an
        // empty line over the finished one.
        std::fill (sums.begin(), sums.end(), 0);
        std::fill (counts.begin(), counts.end(), 0);
    }

    juce::Image fromRgba (const std::uint8_t* rgba, int w, int h, std::ptrdiff_t stride,
                          int targetW, int targetH, bool alpha)
    {
        // Never larger than the source, as RowShrinker requires.
        auto image = blank (alpha, std::min (targetW, w), std::min (targetH, h));
        if (! image.isValid())
            return {};
        RowShrinker rows (image, w, h);
        for (int y = 0; y < h; ++y)
            rows.add (rgba + stride * y);
        return image;
    }

    // Copies at full size, swapping red and blue into the image's byte order and making each pixel
    // opaque where there is an alpha channel.
    juce::Image fromRgb (const std::uint8_t* rgb, int w, int h, std::ptrdiff_t stride, bool alpha)
    {
        if (w <= 0 || h <= 0)
            return {};
        auto image = uncleared (alpha, w, h);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
        {
            const auto* in = rgb + stride * y;
            auto* out = data.getLinePointer (y);
            if (alpha)
                for (int x = 0; x < w; ++x, in += 3, out += 4)
                {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                    out[3] = 255;
                }
            else
                for (int x = 0; x < w; ++x, in += 3, out += 3)
                {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                }
        }
        return image;
    }

    // An image without alpha is returned as it is, sharing its pixels; otherwise the result is a
    // new RGB image and the source stays unchanged.
    juce::Image overBlack (const juce::Image& image)
    {
        if (image.getFormat() != juce::Image::ARGB)
            return image;
        auto out = uncleared (false, image.getWidth(), image.getHeight());
        const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dst (out, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto* in = src.getLinePointer (y);
            auto* to = dst.getLinePointer (y);
            // Premultiplied colours are the picture laid over black.
            for (int x = 0; x < image.getWidth(); ++x, in += src.pixelStride, to += dst.pixelStride)
                reinterpret_cast<juce::PixelRGB*> (to)->set (*reinterpret_cast<const juce::PixelARGB*> (in));
        }
        return out;
    }

    namespace
    {
        /** Copies pixels of a fixed size from an affine walk over the source: the target's pixel
            (x, y) comes from origin + x * stepX + y * stepY. Done in square tiles so that a turn,
            which reads the source down its columns, stays within the cache. */
        template <int bytes>
        void copyTurned (const juce::uint8* origin, std::ptrdiff_t stepX, std::ptrdiff_t stepY,
                         juce::Image::BitmapData& dst, int w, int h)
        {
            constexpr int tile = 64;
            for (int ty = 0; ty < h; ty += tile)
                for (int tx = 0; tx < w; tx += tile)
                {
                    const int yEnd = std::min (h, ty + tile), xEnd = std::min (w, tx + tile);
                    for (int y = ty; y < yEnd; ++y)
                    {
                        // The start is worked out afresh for each row of a tile, since a step may
                        // be negative or a whole source line.
                        const auto* in = origin + tx * stepX + y * stepY;
                        auto* out = dst.getLinePointer (y) + (std::ptrdiff_t) tx * bytes;
                        for (int x = tx; x < xEnd; ++x, in += stepX, out += bytes)
                            std::memcpy (out, in, bytes);
                    }
                }
        }
    }

    // Describes the way from stored to upright pixels as a start address and two byte steps. w and
    // h are the stored size; for orientations 5 to 8 upright must already have the sides swapped.
    // With orientation 6 and 4 x 3 stored pixels, (0, 0) lands at (2, 0), (1, 0) at (2, 1) and (0,
    // 1) at (1, 0): stepX is one line down and stepY one pixel to the left.
    Turn turnInto (juce::Image& upright, int w, int h, int orientation)
    {
        // Where the stored pixel (x, y) lands in the upright picture.
        const auto landing = [&] (int x, int y) -> juce::Point<int>
        {
            switch (orientation)
            {
                case 2:  return { w - 1 - x, y };
                case 3:  return { w - 1 - x, h - 1 - y };
                case 4:  return { x, h - 1 - y };
                case 5:  return { y, x };
                case 6:  return { h - 1 - y, x };
                case 7:  return { h - 1 - y, w - 1 - x };
                case 8:  return { y, w - 1 - x };
                default: return { x, y };
            }
        };
        juce::uint8* data = nullptr;
        std::ptrdiff_t line = 0;
        int bytes = 0;
        {
            // The addresses are kept beyond this block, so the image's pixels must stay alive and
            // in place for as long as the returned Turn is used.
            const juce::Image::BitmapData pixels (upright, juce::Image::BitmapData::writeOnly);
            data = pixels.data;
            line = pixels.lineStride;
            bytes = pixels.pixelStride;
        }
        const auto address = [&] (juce::Point<int> p) { return (std::ptrdiff_t) p.x * bytes + (std::ptrdiff_t) p.y * line; };
        const auto at00 = address (landing (0, 0));
        return { data + at00, address (landing (1, 0)) - at00, address (landing (0, 1)) - at00, bytes };
    }

    namespace
    {
        /** Three-byte pixels turned by a quarter: each stored column is a run of
            one upright line, written here in rising addresses. A few columns of
            every row are first copied side by side into a small tile, so that the
            column walk reads one compact block instead of a page per row; then
            every pixel but a run's last is one four-byte load and store, whose
            fourth byte the next pixel overwrites. */
        void placeColumns3 (const Turn& turn, int firstRow, int rows, int width, const juce::uint8* band,
                            std::ptrdiff_t stride)
        {
            constexpr int columns = 16;
            constexpr std::ptrdiff_t tileLine = columns * 3 + 4;   // room for the last pixel's fourth byte
            std::vector<juce::uint8> tile ((size_t) (tileLine * rows), 0);
            // A four-byte store spills into the next higher address, so a run has to be written
            // upwards for the following pixel to repair it. When stepY is negative, that means
            // taking the rows from last to first.
            const bool rising = turn.stepY > 0;

            for (int x0 = 0; x0 < width; x0 += columns)
            {
                const int x1 = std::min (width, x0 + columns);
                for (int r = 0; r < rows; ++r)
                    std::memcpy (tile.data() + r * tileLine, band + r * stride + (std::ptrdiff_t) x0 * 3,
                                 (size_t) (x1 - x0) * 3);

                for (int x = x0; x < x1; ++x)
                {
                    const auto* in = tile.data() + (std::ptrdiff_t) (x - x0) * 3;
                    auto* start = turn.origin + (std::ptrdiff_t) x * turn.stepX + (std::ptrdiff_t) firstRow * turn.stepY;

                    // Rows in the order their pixels lie in the upright line.
                    for (int i = 0; i + 1 < rows; ++i)
                    {
                        const int r = rising ? i : rows - 1 - i;
                        std::memcpy (start + (std::ptrdiff_t) r * turn.stepY, in + r * tileLine, 4);
                    }
                    // The run's highest pixel gets exactly three bytes: what lies after it may
                    // belong to a band already placed or to the end of the line.
                    const int last = rising ? rows - 1 : 0;
                    std::memcpy (start + (std::ptrdiff_t) last * turn.stepY, in + last * tileLine, 3);
                }
            }
        }
    }

    // Writes a band of stored rows, the first of them being row firstRow of the picture, to its
    // upright place. Bands may come in varying heights, as the target follows from the row number
    // alone.
    void placeRows (const Turn& turn, int firstRow, int rows, int width, const juce::uint8* band, std::ptrdiff_t stride)
    {
        // A step of three bytes from one stored row to the next means that stored columns run
        // along upright lines, as in a quarter turn.
        if (turn.bytes == 3 && (turn.stepY == 3 || turn.stepY == -3) && rows > 0)
        {
            placeColumns3 (turn, firstRow, rows, width, band, stride);
            return;
        }

        // A few columns at a time over all the rows, so that a turn writes short runs of each upright line.
        constexpr int columns = 16;
        for (int x0 = 0; x0 < width; x0 += columns)
        {
            const int x1 = std::min (width, x0 + columns);
            for (int r = 0; r < rows; ++r)
            {
                const auto* in = band + r * stride + (std::ptrdiff_t) x0 * turn.bytes;
                auto* out = turn.origin + x0 * turn.stepX + (firstRow + r) * turn.stepY;
                if (turn.bytes == 3)
                    for (int x = x0; x < x1; ++x, in += 3, out += turn.stepX)
                        std::memcpy (out, in, 3);
                else
                    for (int x = x0; x < x1; ++x, in += turn.bytes, out += turn.stepX)
                        std::memcpy (out, in, (size_t) turn.bytes);
            }
        }
    }

    // One decoder thread drives this: nextBand gives a buffer to fill, place hands it over, and
    // finish waits for the rest. No band may hold more than bandRows rows.
    BandPlacer::BandPlacer (const Turn& t, int w, std::ptrdiff_t bandStride, int bandRows)
        : turn (t), width (w), stride (bandStride)
    {
        for (auto& buffer : buffers)
            buffer.resize ((size_t) (bandStride * bandRows));
        // Started last, when the buffers it reads have their size.
        helper = std::thread ([this] { work(); });
    }

    BandPlacer::~BandPlacer()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            // Set under the lock so that the helper cannot test the condition, miss the
            // notification and then sleep for good. A band still pending is placed before the
            // helper ends.
            ending = true;
        }
        changed.notify_all();
        helper.join();
    }

    juce::uint8* BandPlacer::nextBand()
    {
        // The other buffer may still be placed; this one was handed over two bands ago.
        std::unique_lock<std::mutex> hold (lock);
        // A buffer is free once it is neither waiting for the helper nor being placed by it;
        // filling it earlier would change rows still being read.
        changed.wait (hold, [this] { return pending != filling && ! (busy && placing == filling); });
        return buffers[filling].data();
    }

    void BandPlacer::place (int first, int count)
    {
        {
            std::unique_lock<std::mutex> hold (lock);
            // There is one slot for a waiting band. This waits until the helper has picked up the
            // previous one, not until it is placed.
            changed.wait (hold, [this] { return pending < 0; });
            pending = filling;
            firstRow = first;
            rows = count;
        }
        changed.notify_all();
        // Needs no lock, since the helper never reads filling; it works with the index it was
        // given in pending.
        filling = 1 - filling;
    }

    bool BandPlacer::finish()
    {
        std::unique_lock<std::mutex> hold (lock);
        // Both conditions are needed: a band that was picked up is no longer pending but may not
        // be written yet.
        changed.wait (hold, [this] { return pending < 0 && ! busy; });
        return ! failed;
    }

    void BandPlacer::work()
    {
        for (;;)
        {
            int index = 0, first = 0, count = 0;
            {
                std::unique_lock<std::mutex> hold (lock);
                changed.wait (hold, [this] { return pending >= 0 || ending; });
                // Checked on pending rather than ending, so a band handed over before the end is
                // not lost.
                if (pending < 0)
                    return;
                index = pending;
                first = firstRow;
                count = rows;
                // The slot is emptied and busy set under the same lock. Between two separate locks
                // the band would seem done, and finish could return too early.
                pending = -1;
                busy = true;
                placing = index;
            }
            changed.notify_all();
            bool placed = true;
            try
            {
                // Runs without the lock, so the decoder can fill the other buffer and hand it over
                // meanwhile.
                placeRows (turn, first, count, width, buffers[index].data(), stride);
            }
            catch (...)
            {
                placed = false;   // the picture is incomplete: the decoder learns it at finish
            }
            {
                const std::lock_guard<std::mutex> hold (lock);
                busy = false;
                // Once set it stays set: a later band that succeeds does not make the picture
                // whole.
                failed = failed || ! placed;
            }
            changed.notify_all();
        }
    }

    juce::Image orient (const juce::Image& image, int orientation)
    {
        // Orientation 1 and numbers out of range need no turn; the same image comes back, sharing
        // its pixels.
        if (orientation < 2 || orientation > 8 || ! image.isValid())
            return image;

        const int w = image.getWidth(), h = image.getHeight();
        const bool swap = orientation >= 5;
        const int ow = swap ? h : w, oh = swap ? w : h;
        // uncleared makes only RGB and ARGB images, so a single-channel mask is allocated
        // separately to keep its format.
        auto out = image.getFormat() == juce::Image::SingleChannel
                       ? juce::Image (juce::Image::SingleChannel, ow, oh, false, juce::SoftwareImageType())
                       : uncleared (image.getFormat() == juce::Image::ARGB, ow, oh);
        const juce::Image::BitmapData src (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dst (out, juce::Image::BitmapData::writeOnly);

        // Where the upright picture's pixel (ux, uy) is stored, as a stored (x, y) for the
        // corners (0, 0), (1, 0) and (0, 1): the walk over the source is affine.
        const auto stored = [&] (int ux, int uy) -> juce::Point<int>
        {
            switch (orientation)
            {
                case 2:  return { w - 1 - ux, uy };             // mirrored
                case 3:  return { w - 1 - ux, h - 1 - uy };     // upside down
                case 4:  return { ux, h - 1 - uy };             // mirrored upside down
                case 5:  return { uy, ux };                     // transposed
                case 6:  return { uy, h - 1 - ux };             // turned right
                case 7:  return { w - 1 - uy, h - 1 - ux };     // transversed
                default: return { w - 1 - uy, ux };             // 8: turned left
            }
        };
        const auto address = [&] (juce::Point<int> p)
        {
            return (std::ptrdiff_t) p.x * src.pixelStride + (std::ptrdiff_t) p.y * src.lineStride;
        };
        // Three probes give the whole walk. For orientation 6 and 4 x 3 stored pixels, upright (0,
        // 0) is stored at (0, 2), (1, 0) at (0, 1) and (0, 1) at (1, 2): stepX goes one source
        // line up and stepY one pixel to the right.
        const auto at00 = address (stored (0, 0));
        const auto stepX = address (stored (1, 0)) - at00, stepY = address (stored (0, 1)) - at00;
        const auto* origin = src.data + at00;

        // The pixel size is a template argument so that each copy has a fixed length; the target
        // has the source's format and thus the same size.
        switch (src.pixelStride)
        {
            case 1:  copyTurned<1> (origin, stepX, stepY, dst, ow, oh); break;
            case 3:  copyTurned<3> (origin, stepX, stepY, dst, ow, oh); break;
            default: copyTurned<4> (origin, stepX, stepY, dst, ow, oh); break;
        }
        return out;
    }
}
