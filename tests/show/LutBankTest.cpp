/*
 * Checks the colour table bank from both ends: the picture built into the program must be what the
 * recipes generate, and pictures generated here must read back as the values they were made from.
 * load returns an empty string on success and a message on failure, so comparing its result with
 * an empty juce::String is the success check throughout. Identity strips from identities() serve
 * as the known input for layout, grading and alpha tests, and as the baseline that the built-in
 * tables must differ from.
 */
#include "show/Looks.h"
#include "show/LutBank.h"
#include "../../resources/lutgen/LutRecipes.h"
#include "GradingSupport.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cmath>
#include <set>

namespace
{
    using GM::LutBank;
    namespace LutGen = GM::LutGen;

    // A default Recipe leaves colours as they are, so count sets only how many strips the
    // generated picture has. The bank takes exactly 57; other counts serve as bad input.
    std::vector<LutGen::Recipe> identities (size_t count)
    {
        return std::vector<LutGen::Recipe> (count, LutGen::Recipe());
    }

    TEST (LutBank, BuiltInImageFillsTheBank)
    {
        LutBank bank;
        EXPECT_EQ (bank.count, 0);
        EXPECT_EQ (bank.load(), juce::String());
        EXPECT_EQ (bank.count, 57);
        // 107811 is 33 x 33 x 33 grid points times 3 channels.
        EXPECT_EQ (bank.data.size(), (size_t) 57 * 107811);
        for (float v : bank.data)
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f);
    }

    TEST (LutBank, BuiltInImageIsWhatTheRecipesMake)
    {
        // Fails when a recipe changed and resources/luts.png was not written again.
        const auto stored = juce::ImageFileFormat::loadFrom (BinaryData::luts_png, (size_t) BinaryData::luts_pngSize);
        const auto made = LutGen::makeImage();
        // The size is 33 x 33 = 1089 across and 57 strips of 33 rows = 1881 down. These checks
        // stop the test before the loop reads both pictures with the bounds of one.
        ASSERT_EQ (stored.getWidth(), 1089);
        ASSERT_EQ (stored.getHeight(), 1881);
        ASSERT_EQ (made.getBounds(), stored.getBounds());
        // A value that lands on a rounding boundary may round either way with
        // another compiler's float code: one level off, at a few pixels only.
        int differing = 0, offByOne = 0;
        for (int y = 0; y < made.getHeight(); ++y)
            for (int x = 0; x < made.getWidth(); ++x)
            {
                const auto a = made.getPixelAt (x, y), b = stored.getPixelAt (x, y);
                // The worst channel decides for the pixel, so each pixel enters at most one count:
                // differences of 1, 0 and 3 give 3, which adds to differing and not to offByOne.
                const int most = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                             std::abs (a.getBlue() - b.getBlue()) });
                differing += most > 1 ? 1 : 0;
                offByOne += most == 1 ? 1 : 0;
            }
        EXPECT_EQ (differing, 0);
        EXPECT_LE (offByOne, 16);
    }

    TEST (LutBank, ListNamesTheRecipesInFiveCollections)
    {
        const auto& list = GM::lutList();
        const auto& recipes = LutGen::recipes();
        ASSERT_EQ (list.size(), (size_t) 57);
        ASSERT_EQ (recipes.size(), list.size());

        // Collection c covers the indexes from entry c up to, but not including, entry c + 1.
        // Index 17 is thus the first of collection 1, and the closing 57 gives collection 4 its
        // upper end.
        const int firstOfCollection[] = { 0, 17, 22, 28, 40, 57 };
        std::set<juce::String> names;
        for (size_t i = 0; i < list.size(); ++i)
        {
            SCOPED_TRACE (list[i].name);
            EXPECT_EQ (list[i].name, recipes[i].name);
            EXPECT_GE ((int) i, firstOfCollection[list[i].collection]);
            EXPECT_LT ((int) i, firstOfCollection[list[i].collection + 1]);
            EXPECT_EQ (list[i].name, list[i].name.toUpperCase());
            const auto words = juce::StringArray::fromTokens (list[i].name, " ", "");
            EXPECT_TRUE (words.size() >= 1 && words.size() <= 3);
            EXPECT_TRUE (names.insert (list[i].name).second) << "named twice";
        }
    }

    TEST (LutBank, IdentityStripPassesColoursThrough)
    {
        // The generator's layout and its recipe at rest, read back by the bank.
        LutBank bank;
        ASSERT_EQ (bank.load (LutGen::makeImage (identities (57))), juce::String());
        ASSERT_EQ (bank.count, 57);
        // The first and last tables are enough to show a wrong offset between tables.
        for (int lut : { 0, 56 })
            for (int b = 0; b < 33; ++b)
                for (int g = 0; g < 33; ++g)
                    for (int r = 0; r < 33; ++r)
                    {
                        // Red runs fastest, then green, then blue: one step of red moves 3 floats,
                        // of green 99 and of blue 3267.
                        const float* point = bank.lut (lut) + ((b * 33 + g) * 33 + r) * 3;
                        const int grid[] = { r, g, b };
                        for (int ch = 0; ch < 3; ++ch)
                            ASSERT_EQ (point[ch], (float) std::lround (grid[ch] * 255.0 / 32.0) / 255.0f);
                    }

        // Every 24-bit colour once, graded through the identity LUT at full strength.
        juce::Image all (juce::Image::ARGB, 4096, 4096, false);
        {
            // The inner block ends this write access before the picture is graded. As 4096 x 4096
            // is 2^24, y * 4096 + x gives each colour once.
            const juce::Image::BitmapData bits (all, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < 4096; ++y)
            {
                auto* row = reinterpret_cast<juce::uint32*> (bits.getLinePointer (y));
                for (int x = 0; x < 4096; ++x)
                    row[x] = 0xff000000u | (juce::uint32) (y * 4096 + x);
            }
        }
        GM::Grade grade;
        grade.lut = 0;
        const auto graded = GM::gradeImage (all, grade, bank);
        // If grading had handed back the same pixels, the comparison below would compare the
        // picture with itself and pass.
        ASSERT_NE (graded.getPixelData(), all.getPixelData());

        const juce::Image::BitmapData in (all, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (graded, juce::Image::BitmapData::readOnly);
        int worst = 0;
        for (int y = 0; y < 4096; ++y)
        {
            const auto* a = reinterpret_cast<const juce::uint32*> (in.getLinePointer (y));
            const auto* b = reinterpret_cast<const juce::uint32*> (out.getLinePointer (y));
            for (int x = 0; x < 4096; ++x)
                for (int shift : { 0, 8, 16, 24 })
                    worst = std::max (worst, std::abs ((int) ((a[x] >> shift) & 0xff) - (int) ((b[x] >> shift) & 0xff)));
        }
        // Stored grid values are already up to half a level off, and rounding the result can add
        // another half. Alpha is held to the same limit.
        EXPECT_LE (worst, 1);
    }

    TEST (LutBank, ReadsPremultipliedPicturesUnpremultiplied)
    {
        // The same strips stored as half-transparent ARGB read as the opaque ones do,
        // to within the rounding that premultiplying costs.
        const auto opaque = LutGen::makeImage (identities (57));
        // Every seventh row gets alpha 200 and the rows between stay opaque, so one picture mixes
        // both kinds.
        juce::Image faded (juce::Image::ARGB, opaque.getWidth(), opaque.getHeight(), true);
        for (int y = 0; y < opaque.getHeight(); y += 7)
            for (int x = 0; x < opaque.getWidth(); ++x)
                faded.setPixelAt (x, y, opaque.getPixelAt (x, y).withAlpha ((juce::uint8) 200));
        for (int y = 0; y < opaque.getHeight(); ++y)
            if (y % 7 != 0)
                for (int x = 0; x < opaque.getWidth(); ++x)
                    faded.setPixelAt (x, y, opaque.getPixelAt (x, y));

        LutBank a, b;
        ASSERT_EQ (a.load (opaque), juce::String());
        ASSERT_EQ (b.load (faded), juce::String());
        float worst = 0;
        for (size_t i = 0; i < a.data.size(); ++i)
            worst = std::max (worst, std::abs (a.data[i] - b.data[i]));
        // At alpha 200 one stored step is worth 255 / 200 = 1.275 levels once unpremultiplied, so
        // the limit is just under two steps.
        EXPECT_LE (worst, 2.5f / 255.0f);
        EXPECT_GT (b.data[(size_t) 32 * 3], 0.99f);   // grid point (32, 0, 0) of LUT 0: full red, not 200/255
    }

    TEST (LutBank, PictureThatCannotFillTheBankLeavesItEmptyAndSaysSo)
    {
        struct Case
        {
            const char* what;
            juce::Image image;
        };
        const Case cases[] {
            { "one strip short", LutGen::makeImage (identities (56)) },
            { "one strip over", LutGen::makeImage (identities (58)) },
            { "too narrow", juce::Image (juce::Image::RGB, 1088, 1881, true) },
            { "null", juce::Image() },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            LutBank bank;
            // The bank is filled first, so a failed load has to clear what an earlier one left,
            // not merely add nothing.
            ASSERT_EQ (bank.load (LutGen::makeImage (identities (57))), juce::String());
            const auto status = bank.load (c.image);
            EXPECT_TRUE (status.isNotEmpty());
            EXPECT_EQ (status, status.toUpperCase());
            EXPECT_EQ (bank.count, 0);
            EXPECT_TRUE (bank.data.empty());

            GM::Grade grade;
            grade.lut = 0;
            // The grade still names table 0, which an empty bank does not have, so it must count
            // as no change.
            EXPECT_TRUE (GM::changesNothing (grade, bank));
        }

        LutBank bank;
        const char notAPicture[] = "not a picture at all";
        // Bytes that do not decode must be reported just as a picture of the wrong size is.
        const auto status = bank.load (notAPicture, sizeof (notAPicture));
        EXPECT_TRUE (status.isNotEmpty());
        EXPECT_EQ (bank.count, 0);
    }

    TEST (LutBank, BuiltInLutsAreDistinctAndChangeColours)
    {
        const auto& bank = GM::Test::builtInLuts();
        ASSERT_EQ (bank.count, 57);
        // Mean absolute difference per channel value on the 0 to 1 scale: the limit of 0.02 below
        // is about 5 levels of 255, and 0.01 about 2.5.
        const auto meanDifference = [&] (const float* a, const float* b)
        {
            double sum = 0;
            for (int i = 0; i < LutBank::valuesPerLut; ++i)
                sum += std::abs (a[i] - b[i]);
            return sum / LutBank::valuesPerLut;
        };

        // The baseline goes through the same 8-bit picture and load as the built-in tables, so
        // rounding does not pass for a difference.
        LutBank identity;
        ASSERT_EQ (identity.load (LutGen::makeImage (identities (57))), juce::String());
        for (int i = 0; i < bank.count; ++i)
        {
            SCOPED_TRACE (GM::lutList()[(size_t) i].name);
            EXPECT_GT (meanDifference (bank.lut (i), identity.lut (0)), 0.02);
            // Stopping at j < i compares each pair once and never a table with itself.
            for (int j = 0; j < i; ++j)
                EXPECT_GT (meanDifference (bank.lut (i), bank.lut (j)), 0.01) << "too close to " << GM::lutList()[(size_t) j].name;
        }
    }
}
