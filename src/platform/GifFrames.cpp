/*
 * Reads a GIF in two passes, each with its own handle. countFrames walks the records without
 * decompressing pixels, which finds structural damage early and gives the frame count that
 * frameSize needs to share out the memory budget. Then a Composer decodes the images: next gathers
 * the control data that precedes an image, has draw put it on the canvas, and picture copies the
 * canvas out. Frames must be taken in order, since each one builds on what its predecessor left
 * behind.
 */
#include "platform/PictureFormats.h"
#include "platform/PixelRows.h"
#include "platform/Stopping.h"

#include <algorithm>

#include <gif_lib.h>

// GIF through giflib, record by record. Frames are composed on a canvas that
// already has the output size: each output pixel samples one canvas pixel, so
// a huge canvas or hundreds of frames never need more than the output itself,
// and at full size the result is exact. Disposal follows the graphic control
// blocks; the canvas starts transparent, as web browsers show it.

namespace GM::Platform::Formats
{
    namespace
    {
        // Owns the giflib handle and closes it on every way out. Copying is forbidden because two
        // owners would close the same handle twice. A failed open leaves gif null, which callers
        // check before use.
        struct GifFile
        {
            explicit GifFile (const juce::File& file)
            {
                int error = 0;
                gif = DGifOpenFileName (file.getFullPathName().toRawUTF8(), &error);
            }
            ~GifFile()
            {
                if (gif != nullptr)
                {
                    int error = 0;
                    DGifCloseFile (gif, &error);
                }
            }
            GifFile (const GifFile&) = delete;
            GifFile& operator= (const GifFile&) = delete;

            GifFileType* gif = nullptr;
        };

        // The defaults serve an image that has no control block before it: nothing disposed, no
        // transparent index, no delay.
        struct Control
        {
            int disposal = DISPOSAL_UNSPECIFIED;
            int transparent = NO_TRANSPARENT_COLOR;
            int delay = 0;   // hundredths of a second
        };

        /** Reads an extension; a graphic control block updates control. False on damage. */
        bool readExtension (GifFileType* gif, Control& control)
        {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension (gif, &code, &block) == GIF_ERROR)
                return false;
            // The first byte of a block is its length and the data follows it, hence block + 1
            // below. Shorter blocks are passed over, and control keeps its values.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
            {
                GraphicsControlBlock gcb {};
                if (DGifExtensionToGCB (block[0], block + 1, &gcb) == GIF_OK)
                {
                    control.disposal = gcb.DisposalMode;
                    control.transparent = gcb.TransparentColor;
                    control.delay = gcb.DelayTime;
                }
            }
            // The remaining sub-blocks must be read up to the null that ends them, or the next
            // record type would be taken from the middle of this extension.
            while (block != nullptr)
                if (DGifGetExtensionNext (gif, &block) == GIF_ERROR)
                    return false;
            return true;
        }

        /** How many frames the file holds, up to limit; -1 when it is damaged before that. */
        int countFrames (const juce::File& file, int limit)
        {
            GifFile f (file);
            if (f.gif == nullptr)
                return -1;
            int frames = 0;
            Control ignored;
            while (frames < limit)
            {
                GifRecordType type = UNDEFINED_RECORD_TYPE;
                // A read that fails after at least one frame counts as the end of the file.
                // Composer::next applies the same rule, so both passes agree on where such a file
                // stops.
                if (DGifGetRecordType (f.gif, &type) == GIF_ERROR)
                    return frames > 0 && f.gif->Error == D_GIF_ERR_READ_FAILED ? frames : -1;   // no trailer
                if (type == TERMINATE_RECORD_TYPE)
                    break;
                if (type == EXTENSION_RECORD_TYPE)
                {
                    if (! readExtension (f.gif, ignored))
                        return -1;
                }
                else if (type == IMAGE_DESC_RECORD_TYPE)
                {
                    if (DGifGetImageDesc (f.gif) == GIF_ERROR)
                        return -1;
                    int codeSize = 0;
                    GifByteType* block = nullptr;
                    if (DGifGetCode (f.gif, &codeSize, &block) == GIF_ERROR)
                        return -1;
                    // Steps over the compressed data block by block. Errors inside the compression
                    // itself therefore show up only when the Composer decodes the lines.
                    while (block != nullptr)
                        if (DGifGetCodeNext (f.gif, &block) == GIF_ERROR)
                            return -1;
                    ++frames;
                }
                else
                    return -1;
            }
            return frames;
        }

        /** Composes frames in order on a canvas of the output size. */
        class Composer
        {
        public:
            // Fixes the sampling between the GIF's screen and the output. The size must be
            // positive and no taller than the screen: otherwise two output rows would claim one
            // source row, and the earlier of them would stay clear.
            Composer (GifFileType* gif_, juce::Point<int> size)
                : gif (gif_), width (size.x), height (size.y),
                  canvas ((size_t) width * (size_t) height)
            {
                const int sw = gif->SWidth, sh = gif->SHeight;
                // Takes the source column under each output pixel's centre: 10 columns to 4 gives
                // 1, 3, 6 and 8. The list never decreases, which the binary searches in spanOf
                // rely on.
                for (int x = 0; x < width; ++x)
                    sourceX.push_back ((int) (((std::int64_t) x * 2 + 1) * sw / (2 * (std::int64_t) width)));
                // The reverse map for rows, from source row to output row, with -1 for rows that
                // are not sampled. Draw can thus place a line as soon as it is decoded, in
                // whatever order interlacing delivers it.
                targetRowOf.assign ((size_t) sh, -1);
                for (int y = 0; y < height; ++y)
                    targetRowOf[(size_t) (((std::int64_t) y * 2 + 1) * sh / (2 * (std::int64_t) height))] = y;
            }

            /** Reads up to the next frame and draws it; false at the end or on damage (see damaged). */
            bool next (double& delay)
            {
                for (;;)
                {
                    GifRecordType type = UNDEFINED_RECORD_TYPE;
                    if (DGifGetRecordType (gif, &type) == GIF_ERROR)
                    {
                        // Running out of data after a drawn frame is a normal end; any other read
                        // error marks the file as damaged. The return value is false either way,
                        // so callers look at damaged to tell them apart.
                        damaged = ! (drawn > 0 && gif->Error == D_GIF_ERR_READ_FAILED);
                        return false;
                    }
                    if (type == TERMINATE_RECORD_TYPE)
                        return false;
                    if (type == EXTENSION_RECORD_TYPE)
                    {
                        if (! readExtension (gif, control))
                            return fault();
                        continue;
                    }
                    // The order matters: draw uses the image rectangle and colour map that
                    // DGifGetImageDesc has just filled in.
                    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc (gif) == GIF_ERROR || ! draw())
                        return fault();
                    delay = control.delay / 100.0;
                    // A control block holds for the one image after it, so the next image starts
                    // from the defaults. Draw has already copied the disposal it needs later.
                    control = {};
                    ++drawn;
                    return true;
                }
            }

            /** The canvas as it stands: ARGB, or RGB over black. */
            juce::Image picture (bool alpha) const
            {
                auto image = Pixels::blank (alpha, width, height);
                if (! image.isValid())
                    return {};
                juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        const auto& p = canvas[(size_t) y * (size_t) width + (size_t) x];
                        if (alpha)
                            *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y)) = p;
                        else
                            reinterpret_cast<juce::PixelRGB*> (data.getPixelPointer (x, y))->set (p);   // clear is black
                    }
                return image;
            }

            bool damaged = false;

        private:
            bool fault()
            {
                damaged = true;
                return false;
            }

            /** Output columns [first, last) and rows that sample inside a source rectangle. */
            struct Span { int x0, x1, y0, y1; };
            // Columns are turned into output columns, while y0 and y1 stay source rows. With
            // sourceX 1, 3, 6, 8, an image at left 3 and 4 wide covers source columns 3 to 6 and
            // gets output columns 1 and 2. An image that falls between samples gets an empty span.
            Span spanOf (int left, int top, int w, int h) const
            {
                const auto x0 = (int) (std::lower_bound (sourceX.begin(), sourceX.end(), left) - sourceX.begin());
                const auto x1 = (int) (std::lower_bound (sourceX.begin(), sourceX.end(), left + w) - sourceX.begin());
                return { x0, x1, top, top + h };
            }

            void clear (const Span& s)
            {
                // An image may reach below the screen, so its rows are cut to those that
                // targetRowOf covers.
                for (int sy = std::max (0, s.y0); sy < std::min (s.y1, (int) targetRowOf.size()); ++sy)
                    if (const int y = targetRowOf[(size_t) sy]; y >= 0)
                        for (int x = s.x0; x < s.x1; ++x)
                            canvas[(size_t) y * (size_t) width + (size_t) x] = juce::PixelARGB (0, 0, 0, 0);
            }

            // Disposal is put off until the next image arrives, so that picture can still show the
            // frame before it is cleared or undone. False means that the image cannot be drawn,
            // and next then reports damage.
            bool draw()
            {
                // What the previous frame asked to leave behind.
                if (previousDisposal == DISPOSE_BACKGROUND)
                    clear (previousSpan);
                else if (previousDisposal == DISPOSE_PREVIOUS && ! saved.empty())
                    canvas = saved;

                const auto& d = gif->Image;
                const ColorMapObject* colours = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
                if (colours == nullptr || d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0)
                    return false;
                const auto span = spanOf (d.Left, d.Top, d.Width, d.Height);
                // Saved after the previous frame's disposal and before this frame's pixels, so
                // restoring it removes exactly this frame.
                if (control.disposal == DISPOSE_PREVIOUS)
                    saved = canvas;

                line.resize ((size_t) d.Width);
                // Interlaced lines come in four passes. For a height of 10 these are rows 0 and 8,
                // then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
                static constexpr int start[] = { 0, 4, 2, 1 }, step[] = { 8, 8, 4, 2 };
                const int passes = d.Interlace ? 4 : 1;
                for (int pass = 0; pass < passes; ++pass)
                {
                    for (int r = d.Interlace ? start[pass] : 0; r < d.Height; r += d.Interlace ? step[pass] : 1)
                    {
                        // Lines come out of the decoder in sequence, so one has to be decoded even
                        // when its row is not sampled and is dropped just below.
                        if (DGifGetLine (gif, line.data(), d.Width) == GIF_ERROR)
                            return false;
                        const std::int64_t sy = (std::int64_t) d.Top + r;
                        const int y = sy < (std::int64_t) targetRowOf.size() ? targetRowOf[(size_t) sy] : -1;
                        if (y < 0)
                            continue;
                        for (int x = span.x0; x < span.x1; ++x)
                        {
                            // The span holds just the columns whose source lies inside the image,
                            // so the index into line runs from 0 to Width - 1.
                            const int index = line[(size_t) (sourceX[(size_t) x] - d.Left)];
                            // A transparent index, or one beyond the colour table, leaves what
                            // earlier frames drew there.
                            if (index == control.transparent || index >= colours->ColorCount)
                                continue;
                            const auto& c = colours->Colors[index];
                            canvas[(size_t) y * (size_t) width + (size_t) x] = juce::PixelARGB (255, c.Red, c.Green, c.Blue);
                        }
                    }
                }
                // Kept for the next call, because next resets control as soon as this one returns.
                previousDisposal = control.disposal;
                previousSpan = span;
                return true;
            }

            GifFileType* gif;
            int width, height;
            std::vector<juce::PixelARGB> canvas, saved;
            std::vector<int> sourceX, targetRowOf;
            std::vector<GifPixelType> line;
            Control control;
            int previousDisposal = DISPOSAL_UNSPECIFIED, drawn = 0;
            Span previousSpan {};
        };

        // Must pass before a Composer is made: the null test covers a failed open, and the
        // constructor reads the screen size to build its tables.
        bool screenIsSane (const GifFileType* gif)
        {
            return gif != nullptr && Pixels::sourceSizeIsSane (gif->SWidth, gif->SHeight);
        }
    }

    juce::Image gifPicture (const juce::File& file, bool alpha)
    {
        // The first frame is the picture, but a file damaged further on is still refused.
        if (countFrames (file, 100000) < 1)
            return {};
        // The count has used up its handle, so the file is opened afresh and read from the start.
        GifFile f (file);
        if (! screenIsSane (f.gif))
            return {};
        Composer composer (f.gif, Pixels::fitWithin (f.gif->SWidth, f.gif->SHeight, Pixels::maxPicturePixels));
        double delay = 0;
        if (! composer.next (delay))
            return {};
        return composer.picture (alpha);
    }

    Frames gifFrames (const juce::File& file, const FrameAsk& ask)
    {
        // The count stops at maxFrames, so records beyond that are neither read nor checked for
        // damage. Both -1 for damage and a single frame end in an empty result.
        const int count = countFrames (file, ask.maxFrames);
        if (count < 2)
            return {};

        GifFile f (file);
        if (! screenIsSane (f.gif))
            return {};
        Composer composer (f.gif, frameSize (f.gif->SWidth, f.gif->SHeight, count, ask));
        Frames result;
        double delay = 0;
        // The count is tested first, so no image past the limit is decoded. Frames and delays are
        // added in pairs and stay equal in number.
        while ((int) result.frames.size() < count && composer.next (delay))
        {
            // A stop gives up the whole animation rather than returning its beginning.
            if (stopping())
                return {};
            result.frames.push_back (askedFrame (composer.picture (true), ask));
            result.delays.push_back (delay);
        }
        // The loop ends the same way for a finished file and a broken one. Damage discards the
        // frames composed so far.
        if (composer.damaged)
            return {};
        return result;
    }
}
