#include "platform/PixelRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

namespace
{
    /** The stored picture put upright band by band, each band in a buffer of its own
        as the decoder fills one: placed at once, or handed to a placer's helper. */
    juce::Image placedUpright (const juce::Image& stored, int orientation, int band, bool onHelper)
    {
        const int w = stored.getWidth(), h = stored.getHeight();
        const bool swap = orientation >= 5;
        auto upright = Pixels::uncleared (stored.getFormat() == juce::Image::ARGB, swap ? h : w, swap ? w : h);
        const auto turn = Pixels::turnInto (upright, w, h, orientation);
        const juce::Image::BitmapData in (stored, juce::Image::BitmapData::readOnly);
        const auto rowBytes = (std::ptrdiff_t) w * in.pixelStride;

        std::vector<juce::uint8> own ((size_t) (rowBytes * band));
        auto placer = onHelper ? std::make_unique<Pixels::BandPlacer> (turn, w, rowBytes, band) : nullptr;
        for (int first = 0; first < h; first += band)
        {
            const int rows = std::min (band, h - first);
            auto* buffer = placer != nullptr ? placer->nextBand() : own.data();
            for (int r = 0; r < rows; ++r)
                std::memcpy (buffer + r * rowBytes, in.getLinePointer (first + r), (size_t) rowBytes);
            if (placer != nullptr)
                placer->place (first, rows);
            else
                Pixels::placeRows (turn, first, rows, w, buffer, rowBytes);
        }
        if (placer != nullptr)
            placer->finish();
        return upright;
    }

    void expectEveryTurnMatches (bool onHelper)
    {
        constexpr int w = 37, h = 150;
        for (const bool alpha : { false, true })
        {
            const auto stored = noisePicture (alpha, w, h);
            for (int orientation = 1; orientation <= 8; ++orientation)
                for (const int band : { 1, 7, 64 })
                    EXPECT_TRUE (samePixels (placedUpright (stored, orientation, band, onHelper),
                                             Pixels::orient (stored, orientation)))
                        << "orientation " << orientation << ", bands of " << band << (alpha ? ", ARGB" : ", RGB");
        }
    }
}

TEST (TurnRows, BandsPlacedUprightMatchTheWholePictureTurned)
{
    expectEveryTurnMatches (false);
}

TEST (TurnRowsThreads, BandsPlacedOnTheHelperMatchTheWholePictureTurned)
{
    expectEveryTurnMatches (true);
}
