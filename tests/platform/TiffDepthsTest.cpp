#include "platform/Platform.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cmath>

// TIFF pictures whose samples are not 8-bit integers: floating point of three
// widths, 16- and 32-bit integers, 1 to 4 bits, in planes or tiles, grey with
// white at 0, with straight or premultiplied alpha. Each is made by
// ImageMagick from one colourful picture with a see-through edge, and its
// 8-bit twin is what ImageMagick itself reads from it, written as plain 8-bit
// TIFF; both are loaded here, and must agree pixel for pixel within a level.

namespace
{
    namespace T = GM::Test;

    struct TiffDepths : ::testing::Test
    {
        void SetUp() override
        {
            // Colours across, a dark band down, and alpha fading out to the right.
            ASSERT_TRUE (T::runIn (temp.folder,
                "convert -size 48x32 gradient:'rgb(250,20,10)'-'rgb(10,40,240)' -rotate 90 -resize 48x32\\! "
                "\\( -size 32x48 gradient:white-'rgb(60,60,60)' -rotate 90 \\) -compose multiply -composite "
                "\\( -size 32x48 gradient:white-'rgb(40,40,40)' -rotate 270 \\) -alpha off -compose copy_opacity -composite "
                "PNG32:base.png"));
        }

        /** The picture loaded, with or without its alpha; null when it did not load. */
        juce::Image load (const juce::String& name, bool alpha) const
        {
            const auto loaded = GM::Platform::loadPictures (temp.file (name), alpha);
            return loaded.size() == 1 ? loaded[0].image : juce::Image();
        }

        /** Expects two pictures of one size whose pixels differ by at most `levels`. */
        static void expectSame (const juce::Image& got, const juce::Image& twin, int levels, const juce::String& what)
        {
            ASSERT_TRUE (got.isValid()) << what << " could not be opened";
            ASSERT_TRUE (twin.isValid()) << what << ": the twin could not be opened";
            ASSERT_EQ (got.getBounds(), twin.getBounds()) << what;
            int worst = 0, worstX = 0, worstY = 0;
            for (int y = 0; y < got.getHeight(); ++y)
                for (int x = 0; x < got.getWidth(); ++x)
                {
                    // Premultiplied values, as the picture holds them.
                    const auto a = got.getPixelAt (x, y).getPixelARGB(), b = twin.getPixelAt (x, y).getPixelARGB();
                    const int d = std::max ({ std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                                              std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
                    if (d > worst)
                        worst = d, worstX = x, worstY = y;
                }
            EXPECT_LE (worst, levels) << what << " at " << worstX << "," << worstY << ": "
                                      << got.getPixelAt (worstX, worstY).toDisplayString (true) << " against "
                                      << twin.getPixelAt (worstX, worstY).toDisplayString (true);
        }

        T::TempFolder temp;
    };

    TEST_F (TiffDepths, EveryDepthAndLayoutLoadsWithTheColoursOfItsEightBitTwin)
    {
        struct Case { const char* name; const char* options; int levels = 1; };
        const Case cases[] = {
            { "float32.tif",          "-alpha off -depth 32 -define quantum:format=floating-point" },
            { "float16.tif",          "-alpha off -depth 16 -define quantum:format=floating-point" },
            { "float64.tif",          "-alpha off -depth 64 -define quantum:format=floating-point" },
            { "float32-alpha.tif",    "-depth 32 -define quantum:format=floating-point" },
            // The twin's straight 8-bit colours lose a little of what premultiplied floats keep.
            { "float32-premul.tif",   "-depth 32 -define quantum:format=floating-point -define tiff:alpha=associated", 2 },
            { "float32-planes.tif",   "-depth 32 -define quantum:format=floating-point -interlace plane" },
            { "float32-tiles.tif",    "-depth 32 -define quantum:format=floating-point -define tiff:tile-geometry=16x16" },
            { "float32-tiled-planes.tif",
                                      "-depth 32 -define quantum:format=floating-point -define tiff:tile-geometry=16x16 -interlace plane" },
            { "float32-grey.tif",     "-alpha off -colorspace gray -depth 32 -define quantum:format=floating-point" },
            { "float32-grey-alpha.tif", "-colorspace gray -depth 32 -define quantum:format=floating-point" },
            { "uint16.tif",           "-alpha off -depth 16" },
            { "uint16-alpha.tif",     "-depth 16" },
            { "uint16-planes.tif",    "-depth 16 -interlace plane -compress lzw" },
            { "uint16-tiles.tif",     "-depth 16 -define tiff:tile-geometry=16x16 -compress zip" },
            { "uint32.tif",           "-alpha off -depth 32" },
            { "grey16-white-is-0.tif", "-alpha off -colorspace gray -depth 16 -define tiff:photometric=min-is-white" },
            { "grey4.tif",            "-alpha off -colorspace gray -depth 4" },
            { "grey2.tif",            "-alpha off -colorspace gray -depth 2" },
            { "bilevel.tif",          "-alpha off -colorspace gray -threshold 50% -depth 1 -compress group4" },
            { "rgb4.tif",             "-alpha off -depth 4" },
        };

        for (const auto& c : cases)
        {
            const juce::String name (c.name);
            const auto twin = name.replace (".tif", "-twin.tif");
            ASSERT_TRUE (T::runIn (temp.folder, "convert base.png " + juce::String (c.options) + " " + name));
            ASSERT_TRUE (T::runIn (temp.folder, "convert " + name + " -depth 8 -define quantum:format=unsigned "
                                                 "-define tiff:alpha=unassociated -compress none " + twin));
            for (const bool alpha : { true, false })
                // Premultiplying adds a rounding of its own to both.
                expectSame (load (name, alpha), load (twin, alpha), alpha ? c.levels + 1 : c.levels,
                            name + (alpha ? " with alpha" : " opaque"));
        }
    }

    TEST_F (TiffDepths, EightBitGreyWithAlphaKeepsItsGrey)
    {
        // Stored straight: grey 60 at a quarter of full alpha.
        ASSERT_TRUE (T::runIn (temp.folder, "convert -size 8x8 xc:'graya(60,0.25)' -colorspace gray -depth 8 "
                                            "-define tiff:alpha=unassociated -compress none grey-alpha.tif"));
        const auto see = load ("grey-alpha.tif", true);
        ASSERT_TRUE (see.isValid());
        const auto pixel = see.getPixelAt (4, 4);
        EXPECT_NEAR (pixel.getAlpha(), 64, 1);
        EXPECT_NEAR (pixel.getRed(), 60, 3) << pixel.toDisplayString (true);
        EXPECT_EQ (pixel.getRed(), pixel.getBlue());
        const auto opaque = load ("grey-alpha.tif", false);
        ASSERT_TRUE (opaque.isValid());
        EXPECT_NEAR (opaque.getPixelAt (4, 4).getRed(), 15, 1) << "over black";
    }

    /** Writes a 16-bit signed RGB TIFF through libtiff, each sample from `value`. */
    bool writeSigned (const juce::File& file, int w, int h, const std::function<std::int16_t (int x, int y, int c)>& value)
    {
        TIFF* tiff = TIFFOpen (file.getFullPathName().toRawUTF8(), "w");
        if (tiff == nullptr)
            return false;
        TIFFSetField (tiff, TIFFTAG_IMAGEWIDTH, (std::uint32_t) w);
        TIFFSetField (tiff, TIFFTAG_IMAGELENGTH, (std::uint32_t) h);
        TIFFSetField (tiff, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField (tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField (tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_INT);
        TIFFSetField (tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField (tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField (tiff, TIFFTAG_ROWSPERSTRIP, 4);
        std::vector<std::int16_t> row ((size_t) w * 3);
        bool ok = true;
        for (int y = 0; y < h && ok; ++y)
        {
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    row[(size_t) (x * 3 + c)] = value (x, y, c);
            ok = TIFFWriteScanline (tiff, row.data(), (std::uint32_t) y, 0) >= 0;
        }
        TIFFClose (tiff);
        return ok;
    }

    TEST_F (TiffDepths, SignedSamplesShowTheirPositiveHalfAndBlackBelowZero)
    {
        // Red rises across from -32768 to 32767, green is half way up, blue stays below zero.
        const auto file = temp.file ("signed.tif");
        ASSERT_TRUE (writeSigned (file, 256, 4, [] (int x, int, int c) -> std::int16_t
        {
            return c == 0 ? (std::int16_t) (x * 257 - 32768) : c == 1 ? (std::int16_t) 16384 : (std::int16_t) -5;
        }));
        const auto image = load ("signed.tif", false);
        ASSERT_TRUE (image.isValid()) << "could not be opened";
        for (int x : { 0, 100, 127, 128, 160, 200, 255 })
        {
            const auto pixel = image.getPixelAt (x, 2);
            const auto stored = x * 257 - 32768;
            EXPECT_NEAR (pixel.getRed(), stored <= 0 ? 0 : std::lround (stored * 255.0 / 32767), 1) << x;
            EXPECT_NEAR (pixel.getGreen(), 128, 1) << x;
            EXPECT_EQ (pixel.getBlue(), 0) << x;
        }
    }
}
