/*
 * Copies a cairo snapshot's pixels into the canvas image and hands that image back with a record
 * of where the ink lies. The snapshot's memory is first mapped in, then measured for its ink
 * bounds and tiles, and then copied: row by row when the sizes match, through a scaling cairo
 * paint when they differ. Both paths cover the union of the new ink and the canvas's earlier ink,
 * so what the last picture left behind is overwritten along with the new drawing.
 */
#include "platform/SnapshotPicture.h"
#include "platform/PictureInk.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace GM::Platform
{
    void mapForReading (const unsigned char* data, size_t bytes)
    {
#ifdef MADV_POPULATE_READ
        static const auto page = (std::uintptr_t) sysconf (_SC_PAGESIZE);
        if (data == nullptr || bytes == 0 || page == 0)
            return;
        // madvise takes a page-aligned start, so the range grows outwards to whole pages: with
        // pages of 4096, 5000 bytes at address 4100 become 4096 up to 12288.
        auto first = (std::uintptr_t) data & ~(page - 1);
        auto end = ((std::uintptr_t) data + bytes + page - 1) & ~(page - 1);
        (void) madvise ((void*) first, end - first, MADV_POPULATE_READ);
#else
        (void) data;
        (void) bytes;
#endif
    }

    PagePicture snapshotPicture (cairo_surface_t* surface, PictureHandover::Canvas canvas, int inkTile)
    {
        auto width = canvas.image.getWidth(), height = canvas.image.getHeight();
        auto w = cairo_image_surface_get_width (surface);
        auto h = cairo_image_surface_get_height (surface);
        auto* source = cairo_image_surface_get_data (surface);
        auto stride = cairo_image_surface_get_stride (surface);
        mapForReading (source, (size_t) stride * (size_t) h);
        auto ink = inkBounds (source, stride, w, h);
        auto parts = inkTiles (source, stride, w, h, inkTile);

        juce::Rectangle<int> inked;
        {
            juce::Image::BitmapData bits (canvas.image, juce::Image::BitmapData::readWrite);
            if (w == width && h == height)
            {
                // Both are premultiplied BGRA words in memory: rows copy as they are.
                auto rows = ink.getUnion (canvas.inked).getIntersection ({ width, height });
                for (int y = rows.getY(); y < rows.getBottom(); ++y)
                    std::memcpy (bits.getLinePointer (y), source + (size_t) y * (size_t) stride, (size_t) w * 4);
                inked = ink;
            }
            else
            {
                // A picture made smaller while the title moves is
                // scaled up here, with a bilinear filter.
                auto back = juce::AffineTransform::scale ((float) width / (float) w, (float) height / (float) h);
                // Bilinear filtering spreads ink past its scaled edge, so the box gets two more
                // pixels on each side: at twice the size, ink from x 100 to 200 becomes 198 to
                // 402.
                auto now = ink.toFloat().transformedBy (back).getSmallestIntegerContainer().expanded (2)
                              .getIntersection ({ width, height });
                // Empty ink is handled apart, since growing an empty box by two would give it an
                // area.
                auto area = ink.isEmpty() ? canvas.inked : now.getUnion (canvas.inked);
                if (! area.isEmpty())
                {
                    auto* target = cairo_image_surface_create_for_data (bits.data, CAIRO_FORMAT_ARGB32, width, height, bits.lineStride);
                    auto* cr = cairo_create (target);
                    // The clip is set before the scale, so it is in the page's pixels.
                    cairo_rectangle (cr, area.getX(), area.getY(), area.getWidth(), area.getHeight());
                    cairo_clip (cr);
                    // SOURCE copies transparent pixels too, which wipes old ink; the default
                    // operator would blend over it and leave it showing.
                    cairo_set_operator (cr, CAIRO_OPERATOR_SOURCE);
                    cairo_scale (cr, (double) width / w, (double) height / h);
                    cairo_set_source_surface (cr, surface, 0, 0);
                    cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_BILINEAR);
                    cairo_paint (cr);
                    cairo_destroy (cr);
                    cairo_surface_destroy (target);
                }
                inked = ink.isEmpty() ? juce::Rectangle<int>() : now;
                juce::RectangleList<int> scaled;
                // Kept apart, as the parts of a full-size picture are:
                // the layer draws each, and no pixel may be drawn twice.
                for (auto part : parts)
                    scaled.add (part.toFloat().transformedBy (back).getSmallestIntegerContainer()
                                      .expanded (2).getIntersection ({ width, height }));
                scaled.consolidate();
                parts = scaled;
            }
        }

        return { canvas.image, 0, inked, parts };
    }
}
