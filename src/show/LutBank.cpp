/*
 * Turns one picture holding all the LUTs into a flat array of floats. The built-in and encoded
 * forms of load each end in the one taking a decoded picture, which checks its size against
 * lutList() and then copies it point by point. The bank is either filled completely or left empty,
 * with the reason as the returned text.
 */
#include "show/LutBank.h"
#include "show/Looks.h"

#include "BinaryData.h"

namespace GM
{
    namespace
    {
        /** A pixel's colour as stored, unpremultiplied: RGB as it is, ARGB divided by its
            alpha (all 0 when transparent), a one-channel pixel as grey. */
        juce::PixelRGB storedColour (const juce::Image::BitmapData& bits, int x, int y)
        {
            const auto* p = bits.getPixelPointer (x, y);
            juce::PixelRGB c;
            switch (bits.pixelFormat)
            {
                case juce::Image::RGB:
                    c.set (*reinterpret_cast<const juce::PixelRGB*> (p));
                    break;
                case juce::Image::ARGB:
                {
                    auto argb = *reinterpret_cast<const juce::PixelARGB*> (p);
                    // JUCE keeps ARGB pixels multiplied by their alpha: a red of 64 at alpha 128
                    // comes back as about 127.
                    argb.unpremultiply();
                    c.set (argb);
                    break;
                }
                case juce::Image::SingleChannel:
                    c.setARGB (255, *p, *p, *p);
                    break;
                case juce::Image::UnknownFormat:
                default:
                    break;
            }
            return c;
        }
    }

    LutBank& LutBank::get()
    {
        static LutBank bank;
        return bank;
    }

    juce::String LutBank::load()
    {
        return load (BinaryData::luts_png, (size_t) BinaryData::luts_pngSize);
    }

    juce::String LutBank::load (const void* encoded, size_t size)
    {
        const auto image = juce::ImageFileFormat::loadFrom (encoded, size);
        if (! image.isValid())
        {
            // A failed decode never reaches the overload that empties the bank, so an earlier fill
            // is dropped here.
            count = 0;
            data.clear();
            return "BUILT-IN LUTS MISSING: THE LUT IMAGE DOES NOT DECODE";
        }
        return load (image);
    }

    juce::String LutBank::load (const juce::Image& image)
    {
        // Emptied before the size check, so that a refused picture leaves no older LUTs behind.
        count = 0;
        data.clear();

        const int expectedCount = (int) lutList().size();
        const int width = gridSize * gridSize;
        const int height = gridSize * expectedCount;
        if (image.getWidth() != width || image.getHeight() != height)
            return "BUILT-IN LUTS MISSING: THE LUT IMAGE IS " + juce::String (image.getWidth()) + " X "
                   + juce::String (image.getHeight()) + " PIXELS, NOT " + juce::String (width) + " X "
                   + juce::String (height);

        data.assign ((size_t) expectedCount * valuesPerLut, 0.0f);
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::readOnly);
        for (int i = 0; i < expectedCount; ++i)
        {
            float* out = data.data() + (size_t) i * valuesPerLut;
            for (int g = 0; g < gridSize; ++g)
                for (int b = 0; b < gridSize; ++b)
                    for (int r = 0; r < gridSize; ++r)
                    {
                        // Blue picks the tile, red the column in it and green the row. For i = 1,
                        // r = 2, g = 1, b = 3 the pixel is x = 3 * 33 + 2 = 101, y = 33 + 1 = 34,
                        // and its values start at ((3 * 33 + 1) * 33 + 2) * 3 = 9906 within that
                        // LUT.
                        const auto c = storedColour (bits, b * gridSize + r, gridSize * i + g);
                        float* point = out + ((b * gridSize + g) * gridSize + r) * 3;
                        point[0] = c.getRed() / 255.0f;
                        point[1] = c.getGreen() / 255.0f;
                        point[2] = c.getBlue() / 255.0f;
                    }
        }
        // Set last, so that a count above 0 means every value is written.
        count = expectedCount;
        return {};
    }
}
