#pragma once

#include <juce_graphics/juce_graphics.h>

// Scales one picture into a ready canvas quickly enough to do for every
// frame of a moving picture on the TV: bilinear sampling, row bands spread
// over the helper threads, placed as drawPicture places it.

namespace GM
{
    /** Where a w x h picture lands in an area of cw x ch pixels when fitted
        (or, with fill, covering it), centred: the same placement as drawPicture. */
    juce::Rectangle<double> placedPicture (int w, int h, int cw, int ch, bool fill);

    /** Fills the whole canvas (ARGB or RGB, any size): the picture scaled into
        its place with bilinear sampling over black, opaque; black outside it.
        A premultiplied picture comes out as if drawn over black. An RGB canvas
        holds the same colours: JUCE draws it onto an ARGB target as a plain
        copy, where it blends an ARGB one pixel by pixel. Any thread. */
    void scaleInto (juce::Image& canvas, const juce::Image& picture, bool fill);

    /** Writes a row of opaque ARGB pixels into a row of an RGB image: an ARGB
        pixel's low three bytes in memory are the RGB pixel's, in that order. */
    void packOpaqueRow (juce::uint8* out, const juce::uint32* row, int width);

    /** The other way: a row of an RGB image as opaque ARGB pixels. */
    void unpackOpaqueRow (juce::uint32* row, const juce::uint8* in, int width);
}
