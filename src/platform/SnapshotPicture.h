#pragma once

#include "platform/PictureHandover.h"

#include <cairo.h>

namespace GM::Platform
{
    /** The engine's snapshot (premultiplied ARGB, at the page's size or
        smaller) drawn into the canvas, which is at the page's size: only where
        it has ink now or had it in the canvas's last picture (the rest of the
        canvas is clear already); a smaller snapshot is scaled up. The picture
        holds the canvas's image, its ink and the ink's parts in squares of
        `tile` pixels, in the page's pixels; its pose, scale and fonts are the
        caller's to fill in. */
    PagePicture snapshotPicture (cairo_surface_t* snapshot, PictureHandover::Canvas canvas, int tile);
}
