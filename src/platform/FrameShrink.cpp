/*
 * Shrinks a frame to a given width in two stages. shrinkToWidth works out the height, halves an
 * RGB picture while it is more than twice too large both ways, and lets bilinear do the remaining
 * step. The halving comes first because bilinear reads two neighbours in each direction and would
 * skip source pixels in a larger reduction. Both stages work in integers on 3-byte pixels, which
 * is why other formats branch off before them.
 */
#include "platform/FrameShrink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace GM::Platform
{
    namespace
    {
        /** The picture at half its size, each pixel the mean of a 2 x 2 block. */
        juce::Image halved (const juce::Image& source)
        {
            // An odd last column or row is left out: a width of 5 gives 2 pixels, made from
            // columns 0 to 3. A side of 1 stays 1, and the clamps to lastX and lastY below then
            // read the same pixel twice.
            const int w = std::max (1, source.getWidth() / 2), h = std::max (1, source.getHeight() / 2);
            juce::Image out (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
            const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData to (out, juce::Image::BitmapData::writeOnly);
            const int lastX = source.getWidth() - 1, lastY = source.getHeight() - 1;

            for (int y = 0; y < h; ++y)
            {
                const std::uint8_t* r0 = in.getLinePointer (std::min (2 * y, lastY));
                const std::uint8_t* r1 = in.getLinePointer (std::min (2 * y + 1, lastY));
                std::uint8_t* d = to.getLinePointer (y);
                for (int x = 0; x < w; ++x, d += 3)
                {
                    const int a = std::min (2 * x, lastX) * 3, b = std::min (2 * x + 1, lastX) * 3;
                    // The added 2 rounds the mean to nearest: 10, 11, 11 and 11 sum to 43, and 45
                    // >> 2 is 11.
                    for (int c = 0; c < 3; ++c)
                        d[c] = (std::uint8_t) ((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) >> 2);
                }
            }
            return out;
        }

        struct Tap
        {
            int at0, at1;   // byte offsets (x) or rows (y)
            int part;       // weight of the second, 0..256
        };

        // Places each output pixel centre on the source axis; step turns an index into a byte
        // offset (3) or leaves it a row number (1). From 6 to 4 with step 3, output 1 falls at 1.5
        // x 1.5 - 0.5 = 1.75, giving offsets 3 and 6 and part 192. At the far edge both offsets
        // may name the same pixel.
        std::vector<Tap> taps (int from, int to, int step)
        {
            std::vector<Tap> result ((size_t) to);
            const double scale = (double) from / to;
            for (int i = 0; i < to; ++i)
            {
                const double s = std::clamp ((i + 0.5) * scale - 0.5, 0.0, (double) (from - 1));
                const int i0 = (int) s;
                result[(size_t) i] = { i0 * step, std::min (i0 + 1, from - 1) * step, (int) std::lround ((s - i0) * 256) };
            }
            return result;
        }

        juce::Image bilinear (const juce::Image& source, int w, int h)
        {
            juce::Image out (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
            const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData to (out, juce::Image::BitmapData::writeOnly);
            const auto across = taps (source.getWidth(), w, 3), down = taps (source.getHeight(), h, 1);

            // Separable: each source row in use is resampled across once (kept
            // as 16-bit values, 256 times the byte), then pairs of such rows are
            // mixed down. Two rows are kept, since neighbouring output rows share them.
            const size_t n = (size_t) w * 3;
            // The two weights add up to 256, so the largest value is 255 x 256 = 65280, which fits
            // in 16 bits.
            std::vector<std::uint16_t> rowA (n), rowB (n);
            int heldA = -1, heldB = -1;
            const auto across1 = [&] (int y, std::vector<std::uint16_t>& row)
            {
                const std::uint8_t* r = in.getLinePointer (y);
                std::uint16_t* o = row.data();
                for (int x = 0; x < w; ++x, o += 3)
                {
                    const auto& tx = across[(size_t) x];
                    const int wx1 = tx.part, wx0 = 256 - wx1;
                    for (int c = 0; c < 3; ++c)
                        o[c] = (std::uint16_t) (r[tx.at0 + c] * wx0 + r[tx.at1 + c] * wx1);
                }
            };
            // The row y resampled, computed into the buffer that does not hold row `keep`.
            const auto rowFor = [&] (int y, int keep) -> const std::uint16_t*
            {
                if (y == heldA)
                    return rowA.data();
                if (y == heldB)
                    return rowB.data();
                // keep names the other row of the current pair, so fetching one never overwrites
                // the other and r0 stays valid while r1 is computed. With rows 0 and 1 held, the
                // pair 1 and 2 finds row 1 in rowB and puts row 2 over row 0 in rowA.
                if (heldA != keep)
                {
                    across1 (y, rowA);
                    heldA = y;
                    return rowA.data();
                }
                across1 (y, rowB);
                heldB = y;
                return rowB.data();
            };

            for (int y = 0; y < h; ++y)
            {
                const auto& ty = down[(size_t) y];
                const std::uint16_t* r0 = rowFor (ty.at0, ty.at1);
                const std::uint16_t* r1 = rowFor (ty.at1, ty.at0);
                const std::uint32_t wy1 = (std::uint32_t) ty.part, wy0 = 256 - wy1;
                std::uint8_t* d = to.getLinePointer (y);
                // Both passes weigh by 256, so the sum is 65536 times the byte, and 32768 is the
                // half that rounds it. White gives 65280 x 256, which shifts back to exactly 255.
                for (size_t i = 0; i < n; ++i)
                    d[i] = (std::uint8_t) ((r0[i] * wy0 + r1[i] * wy1 + 32768u) >> 16);
            }
            return out;
        }
    }

    juce::Image shrinkToWidth (const juce::Image& frame, int maxWidth)
    {
        if (! frame.isValid() || maxWidth <= 0 || frame.getWidth() <= maxWidth)
            return frame;

        // The height is fixed from the original frame, so the halvings below cannot make the shape
        // drift. A very flat frame still keeps one row.
        const int h = std::max (1, (int) std::lround ((double) frame.getHeight() * maxWidth / frame.getWidth()));
        if (frame.getFormat() != juce::Image::RGB)
            return frame.rescaled (maxWidth, h, juce::Graphics::mediumResamplingQuality);

        // 1920 x 1080 to a width of 500 has h = 281: one halving gives 960 x 540, which is no
        // longer over 1000 wide, and bilinear takes it from there. Assigning the halved picture
        // leaves the caller's frame untouched.
        juce::Image source = frame;
        while (source.getWidth() > 2 * maxWidth && source.getHeight() > 2 * h)
            source = halved (source);
        return bilinear (source, maxWidth, h);
    }
}
