#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <vector>

namespace GM::Platform
{
    /** A video grade made ready for frames: the colour cube laid out for
        lookups, tables that place each 8-bit value on the cube's axes, and the
        overlay stretched to the frame size (worked out on the first frame of
        each size). Frames are 3 bytes a pixel in JUCE's RGB order (blue,
        green, red), as the players decode them.

        A grade is made on one thread and then used by one grading thread at a
        time (the stretched overlay is kept between frames); a new grade is a
        new object, never a change to one in use. */
    class FrameGrade
    {
    public:
        explicit FrameGrade (const VideoGrade& grade);

        /** False when the grade leaves frames as they are: no cube (dimension
            below 2, or a cube of the wrong length). The overlay goes with the
            cube, so a grade without one changes nothing. */
        bool active() const { return dimension >= 2; }

        /** Writes the graded frame into `out` (an RGB picture of the frame's
            size). The rows are spread over `threads` threads, the calling one
            included, all joined before it returns. */
        void apply (const std::uint8_t* source, int sourceStride, juce::Image& out, int threads);

        /** How many threads grade a frame of this many pixels: one per
            million pixels, at least 1, at most 4 or the machine's threads. */
        static int threadsFor (int pixels);

    private:
        void stretchOverlay (int w, int h);
        void gradeRows (const std::uint8_t* source, int sourceStride, std::uint8_t* out, int outStride,
                        int w, int y0, int y1) const;

        int dimension = 0;
        std::vector<float> quads;               // cube points as (blue, green, red, alpha)
        std::int32_t redAt[256] {}, greenAt[256] {}, blueAt[256] {};   // float offsets of the lower point
        float redPart[256] {}, greenPart[256] {}, bluePart[256] {};     // how far past it
        juce::Image overlay;                    // as handed over; null for none
        std::vector<std::uint32_t> stretched;   // the overlay at the frame size, (blue, green, red, 255)
        int stretchedW = 0, stretchedH = 0;
    };
}
