/*
 * Keeps canvases for reuse on the maker's side and passes finished pictures through a single slot
 * under a mutex. The maker calls canvas, draws, then put; the shower calls take, shows the
 * picture, then seen. The canvas list is touched outside the lock, so canvas and put must stay on
 * one thread.
 */
#include "platform/PictureHandover.h"

#include <algorithm>

namespace GM::Platform
{
    PictureHandover::Canvas PictureHandover::canvas (int width, int height)
    {
        // Canvases of another size are of no more use.
        canvases.erase (std::remove_if (canvases.begin(), canvases.end(), [&] (const Canvas& c)
                                        { return c.image.getWidth() != width || c.image.getHeight() != height; }),
                        canvases.end());

        // Held only here: the shower has let go of it (its reference count
        // falls atomically, after it last read the pixels).
        for (auto& c : canvases)
            if (c.image.getReferenceCount() == 1)
                return c;

        canvases.push_back ({ juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType()), {} });
        return canvases.back();
    }

    bool PictureHandover::put (PagePicture picture)
    {
        // Images compare equal when they share pixels, so this finds the canvas that was drawn
        // into.
        for (auto& c : canvases)
            if (c.image == picture.image)
                c.inked = picture.ink;

        std::lock_guard<std::mutex> hold (lock);
        auto tell = ! waiting.has_value();
        waiting = std::move (picture);
        ++sinceSeen;
        return tell;
    }

    int PictureHandover::unseen() const
    {
        std::lock_guard<std::mutex> hold (lock);
        return sinceSeen;
    }

    std::optional<PagePicture> PictureHandover::take()
    {
        std::lock_guard<std::mutex> hold (lock);
        auto picture = std::move (waiting);
        // A moved-from optional still counts as filled; without the reset, put would not tell
        // again.
        waiting.reset();
        return picture;
    }

    bool PictureHandover::seen()
    {
        std::lock_guard<std::mutex> hold (lock);
        auto had = sinceSeen > 0;
        sinceSeen = 0;
        return had;
    }
}
