#pragma once

#include "platform/PictureSteps.h"

#include <juce_graphics/juce_graphics.h>

#include <mutex>
#include <optional>
#include <vector>

// Pictures of a page made on one thread and shown on another. The maker draws
// each into a canvas nobody else holds and hands it over; the shower takes
// only the newest, so a slow screen skips pictures but never shows them out
// of order, and a canvas it still holds is never drawn over.

namespace GM::Platform
{
    struct PagePicture
    {
        juce::Image image;
        double posedAt = 0;              // when the page was posed for it, in ms of the high-resolution counter
        juce::Rectangle<int> ink;        // where it is not fully transparent
        juce::RectangleList<int> inkParts;   // the parts of ink that hold any
        double scale = 1;                // of the size it was rendered at to the page's size
        int fonts = 0;                   // the page's fonts loaded when it was posed; -1 while some were loading
        PictureSteps steps;              // when it went through each step on its way
    };

    class PictureHandover
    {
    public:
        /** An image to draw the next picture into and where it still has ink
            from the last picture drawn into it (the rest of it is clear). */
        struct Canvas
        {
            juce::Image image;
            juce::Rectangle<int> inked;
        };

        /** The maker's: a canvas of this size that no one else holds. */
        Canvas canvas (int width, int height);

        /** The maker's: hands the picture over, made in a canvas of this one's.
            True when the shower has to be told: no picture was waiting. */
        bool put (PagePicture picture);

        /** The maker's: pictures handed over since the shower last looked. */
        int unseen() const;

        /** The shower's: the newest picture, if one came since the last call. */
        std::optional<PagePicture> take();

        /** The shower's: it has shown what it took. True when pictures had
            come since it last said so. */
        bool seen();

    private:
        std::vector<Canvas> canvases;     // the maker's alone
        mutable std::mutex lock;
        std::optional<PagePicture> waiting;
        int sinceSeen = 0;
    };
}
