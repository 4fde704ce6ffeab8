#pragma once

#include "platform/PictureHandover.h"

#include <cairo.h>

#include <cstddef>

namespace GM::Platform
{
    /** The engine's snapshot (premultiplied ARGB, at the page's size or
        smaller) drawn into the canvas, which is at the page's size: only where
        it has ink now or had it in the canvas's last picture (the rest of the
        canvas is clear already); a smaller snapshot is scaled up. The picture
        holds the canvas's image, its ink and the ink's parts in squares of
        `tile` pixels, in the page's pixels; its pose, scale and fonts are the
        caller's to fill in. */
    /** The engine hands each snapshot over in memory freshly mapped into
        this process: read page by page, every page stops the thread once to
        be mapped, which on some machines costs as much as the engine's
        drawing. This maps the whole range in one call beforehand; where the
        system cannot, the reads map the pages as they did. */
    void mapForReading (const unsigned char* data, size_t bytes);

    PagePicture snapshotPicture (cairo_surface_t* snapshot, PictureHandover::Canvas canvas, int tile);
}
