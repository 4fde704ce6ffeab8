#include "platform/PixelRows.h"

#include <gtest/gtest.h>

#include <vector>

// Rows of a picture stored turned, placed upright a band at a time as the JPEG
// decoder hands them over, give the same picture as turning it whole: at every
// seam between bands, in every orientation, at three and four bytes a pixel.

namespace
{
    using namespace GM::Platform;

    juce::Image noisePicture (bool alpha, int w, int h)
    {
        auto image = Pixels::uncleared (alpha, w, h);
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::writeOnly);
        juce::uint32 seed = 7;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < bits.pixelStride * w; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                bits.getLinePointer (y)[x] = (juce::uint8) (seed >> 24);
            }
        return image;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;
        const juce::Image::BitmapData x (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData y (b, juce::Image::BitmapData::readOnly);
        for (int row = 0; row < a.getHeight(); ++row)
            if (std::memcmp (x.getLinePointer (row), y.getLinePointer (row), (size_t) (x.pixelStride * a.getWidth())) != 0)
                return false;
        return true;
    }
}

TEST (TurnRows, BandsPlacedUprightMatchTheWholePictureTurned)
{
    constexpr int w = 37, h = 150;
    for (const bool alpha : { false, true })
    {
        const auto stored = noisePicture (alpha, w, h);
        const juce::Image::BitmapData in (stored, juce::Image::BitmapData::readOnly);
        for (int orientation = 1; orientation <= 8; ++orientation)
            for (const int band : { 1, 7, 64 })
            {
                const bool swap = orientation >= 5;
                auto upright = Pixels::uncleared (alpha, swap ? h : w, swap ? w : h);
                const auto turn = Pixels::turnInto (upright, w, h, orientation);
                for (int first = 0; first < h; first += band)
                {
                    // Each band in a buffer of its own, as the decoder fills one.
                    const int rows = std::min (band, h - first);
                    std::vector<juce::uint8> rowsOf ((size_t) (rows * w * in.pixelStride));
                    for (int r = 0; r < rows; ++r)
                        std::memcpy (rowsOf.data() + r * w * in.pixelStride, in.getLinePointer (first + r),
                                     (size_t) (w * in.pixelStride));
                    Pixels::placeRows (turn, first, rows, w, rowsOf.data(), w * in.pixelStride);
                }
                EXPECT_TRUE (samePixels (upright, Pixels::orient (stored, orientation)))
                    << "orientation " << orientation << ", bands of " << band << (alpha ? ", ARGB" : ", RGB");
            }
    }
}
