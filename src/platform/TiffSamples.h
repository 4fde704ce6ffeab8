#pragma once

#include <juce_graphics/juce_graphics.h>

#include <tiffio.h>

// Grey and RGB TIFF pictures whose samples are not plain 8-bit integers:
// 1- to 32-bit integers, signed or not, and 16-, 32- and 64-bit floating
// point; stored in strips or tiles, interleaved or one plane per sample, with
// or without an alpha sample; and 8-bit grey with alpha. libtiff's own RGBA
// reader takes none of the floating-point or signed kinds and no 32-bit
// integers, and gives grey with alpha too bright; these are read here a band
// of rows at a time and turned into 8 bits.

namespace GM::Platform::Formats::TiffSamples
{
    /** True when the open picture is one read here. */
    bool reads (TIFF* tiff);

    /** The picture in its stored orientation (ARGB with alpha, else RGB), shrunk to
        the picture limit; null when it cannot be read whole. `damaged` is the flag
        the file's error handler sets, asked between bands. */
    juce::Image read (TIFF* tiff, bool alpha, const bool& damaged);
}
