#pragma once

#include "show/Grading.h"

#include <gtest/gtest.h>

namespace GM::Test
{
    /** The program's LUT bank, filled from the built-in image on first use. */
    inline const LutBank& builtInLuts()
    {
        static const juce::String status = LutBank::get().load();
        EXPECT_EQ (status, juce::String());
        return LutBank::get();
    }

    /** A picture of seeded random colours; with `alphas`, random opacity too
        (premultiplied, as JUCE keeps ARGB pictures), a tenth of it fully transparent. */
    inline juce::Image randomPicture (int w, int h, int seed, bool alphas = false)
    {
        juce::Random random (seed);
        juce::Image picture (juce::Image::ARGB, w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                juce::uint8 a = 255;
                if (alphas)
                    a = random.nextInt (10) == 0 ? 0 : (juce::uint8) random.nextInt (256);
                const auto c = juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                             (juce::uint8) random.nextInt (256), a);
                picture.setPixelAt (x, y, c);
            }
        return picture;
    }

    /** The stored, premultiplied pixel of an ARGB picture. */
    inline juce::PixelARGB storedPixel (const juce::Image& picture, int x, int y)
    {
        const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::readOnly);
        return *reinterpret_cast<const juce::PixelARGB*> (bits.getPixelPointer (x, y));
    }
}
