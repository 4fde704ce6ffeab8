/*
 * Draws text on small black pictures and compares glyph data to check that characters a typeface
 * lacks are borrowed from another font, while text it has keeps its own shapes and spacing. One
 * draw helper fills a path made from a given font and the other draws straight with a weight of
 * GM::f. Both give pictures of one size, so the tests can measure ink in them and count the pixels
 * that differ from the box of an unassigned character. The title test needs at least one of its
 * families installed and is skipped otherwise.
 */
#include "show/FontFamilies.h"
#include "show/Fonts.h"
#include "show/TitleText.h"
#include "DrawingSupport.h"

#include "BinaryData.h"

namespace
{
    using FontFallback = GM::Test::WithFonts;

    // The literals here hold UTF-8 bytes, while juce::String's plain constructor from a const
    // char* expects ASCII, so the bytes have to go through CharPointer_UTF8.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    juce::Image draw (const juce::String& text, const juce::Font& font)
    {
        // The last argument clears the picture to black, which is what the ink is later measured
        // against.
        juce::Image image (juce::Image::RGB, 80, 64, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (GM::TL::textPath (font, text, 10, 32, false));
        return image;
    }

    juce::Image draw (const juce::String& text, GM::W weight)
    {
        juce::Image image (juce::Image::RGB, 80, 64, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (GM::f (40, weight));
        g.drawSingleLineText (text, 10, 46);
        return image;
    }

    // Counts the pixels that near() rejects at 64, so faint differences in edge smoothing don't
    // add up. The loops follow a's size only, so both pictures must have the same one.
    int differing (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! GM::Test::near (a.getPixelAt (x, y), b.getPixelAt (x, y), 64))
                    ++count;
        return count;
    }

    // Every character of names in other scripts draws as itself: with ink and
    // unlike the empty box drawn for a character no font has (an unassigned one).
    TEST_F (FontFallback, NamesInOtherScriptsDrawNoEmptyBox)
    {
        const char* names[] = {
            "\xe6\x98\xa5\xe3\x81\xae\xe6\xad\x8c",          // Japanese
            "\xe5\xa4\x8f\xe5\xa4\xa9\xe9\x9f\xb3\xe4\xb9\x90",  // Chinese
            "\xeb\x85\xb8\xeb\x9e\x98 \xed\x95\x98\xeb\x82\x98",  // Korean
            "\xd4\x80\xd4\x82 \xd4\x90",                       // Cyrillic beyond the embedded font
            "\xe2\x99\xaa Song \xe2\x99\xab",                  // symbols
        };

        for (auto weight : { GM::Regular, GM::Bold, GM::Black })
        {
            // The box is drawn anew for each weight, so that a character is compared with the box
            // of its own weight.
            const auto tofu = draw (juce::String::charToString (0x0378), weight);
            // If the box left no ink, every inked character would differ from it and the
            // comparison below would prove nothing.
            ASSERT_GT (GM::Test::inkIn (tofu, tofu.getBounds(), juce::Colours::black), 30) << "the empty box draws";

            for (auto* name : names)
                for (auto c : utf8 (name))
                {
                    // A space rightly leaves no ink and would fail the check below.
                    if (c == ' ')
                        continue;
                    SCOPED_TRACE (juce::String::toHexString ((int) c) + " weight " + juce::String ((int) weight));
                    const auto drawn = draw (juce::String::charToString (c), weight);
                    // Both checks are needed: the empty box would pass the one for ink, and a
                    // blank picture could pass the one for difference.
                    EXPECT_GT (GM::Test::inkIn (drawn, drawn.getBounds(), juce::Colours::black), 30);
                    EXPECT_GT (differing (drawn, tofu), 60);
                }
        }
    }

    // A borrowed character takes room like any other: a name of several keeps
    // them apart, at about the size of the letters around them.
    TEST_F (FontFallback, BorrowedCharactersTakeTheirRoom)
    {
        const auto font = GM::f (40);
        const auto one = font.getStringWidthFloat (utf8 ("\xe6\x98\xa5"));
        EXPECT_GT (one, 25.0f);
        EXPECT_LT (one, 50.0f);
        // The literal is split before B because B is a hex digit and would otherwise be read as
        // part of the escape \xa5.
        EXPECT_NEAR (font.getStringWidthFloat (utf8 ("A\xe6\x98\xa5\xe6\x98\xa5" "B")),
                     font.getStringWidthFloat ("AB") + 2 * one, 0.5f);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, utf8 ("A\xe6\x98\xa5\xe2\x99\xaa" "B"), 0, 40);
        // The glyphs are read by index up to 3 below, so a wrong count has to end the test here.
        ASSERT_EQ (glyphs.getNumGlyphs(), 4);
        // Starts at the second glyph and compares each with the one before it, allowing half a
        // unit of overlap.
        for (int i = 1; i < 4; ++i)
            EXPECT_GE (glyphs.getGlyph (i).getLeft(), glyphs.getGlyph (i - 1).getRight() - 0.5f) << i;
        const auto han = glyphs.getGlyph (1).getBounds();
        EXPECT_GT (han.getHeight(), 25.0f);
    }

    // Text the embedded typeface has draws exactly as that typeface alone draws it.
    TEST_F (FontFallback, TextTheEmbeddedFontHasDrawsAsBefore)
    {
        // The same embedded bold font without any fallback, as the measure for the typeface that
        // GM::f gives.
        auto plain = juce::Typeface::createSystemTypefaceFor (BinaryData::InterBold_otf,
                                                               (size_t) BinaryData::InterBold_otfSize);
        auto withFallback = GM::f (30, GM::Bold).getTypefacePtr();
        ASSERT_NE (plain, nullptr);
        // If both were one object, the comparisons below would compare it with itself and pass
        // whatever it did.
        ASSERT_NE (withFallback, plain);

        // Mixes accents, a dash, Cyrillic, Greek and a fraction with plain letters; pairs such as
        // AV also bring kerning into the offsets.
        const auto text = utf8 ("Mon spectacle \xc3\xa9t\xc3\xa9 2024 \xe2\x80\x94 AVOID \xd0\x96\xce\xa9 \xc2\xbd");
        juce::Array<int> plainGlyphs, glyphs;
        juce::Array<float> plainOffsets, offsets;
        plain->getGlyphPositions (text, plainGlyphs, plainOffsets);
        withFallback->getGlyphPositions (text, glyphs, offsets);
        EXPECT_EQ (glyphs, plainGlyphs);
        EXPECT_EQ (offsets, plainOffsets);
        EXPECT_EQ (withFallback->getStringWidth (text), plain->getStringWidth (text));
        EXPECT_EQ (withFallback->getAscent(), plain->getAscent());
        EXPECT_EQ (withFallback->getHeightToPointsFactor(), plain->getHeightToPointsFactor());

        // Both typefaces are asked for the plain one's glyph numbers, so the fallback has to leave
        // the embedded font's numbering as it is.
        for (auto glyph : plainGlyphs)
        {
            juce::Path mine, theirs;
            EXPECT_EQ (withFallback->getOutlineForGlyph (glyph, mine), plain->getOutlineForGlyph (glyph, theirs));
            EXPECT_TRUE (mine == theirs) << glyph;
        }
    }

    // Titles set in a family of their own borrow too, and keep the family's
    // own letters as they were.
    TEST_F (FontFallback, TitleFamiliesDrawWhatTheyLack)
    {
        const auto han = utf8 ("\xe6\x98\xa5"), note = utf8 ("\xe2\x99\xaa");
        // Counts the families really checked, so that a machine with none of them reports a skip
        // and not an empty success.
        int tried = 0;
        for (auto* family : { "Avenir Next", "Futura", "Georgia", "Courier New" })
        {
            if (! GM::familyInstalled (GM::localFamily (family)))
                continue;
            ++tried;
            SCOPED_TRACE (family);
            const auto font = GM::TL::familyFont (family, 700, 40);
            const auto tofu = draw (juce::String::charToString (0x0378), font);
            for (auto& text : { han, note })
            {
                const auto drawn = draw (text, font);
                EXPECT_GT (GM::Test::inkIn (drawn, drawn.getBounds(), juce::Colours::black), 30);
                EXPECT_GT (differing (drawn, tofu), 40);
            }

            // The heights 14 and 40 don't matter here: a juce::Typeface gives its offsets for a
            // font of height 1.
            auto plain = juce::Font (GM::localFamily (family), "Bold", 14.0f).getTypefacePtr();
            auto mine = font.getTypefacePtr();
            ASSERT_NE (mine, plain);
            juce::Array<int> plainGlyphs, glyphs;
            juce::Array<float> plainOffsets, offsets;
            plain->getGlyphPositions ("Hello World 2024", plainGlyphs, plainOffsets);
            mine->getGlyphPositions ("Hello World 2024", glyphs, offsets);
            EXPECT_EQ (glyphs, plainGlyphs);
            EXPECT_EQ (offsets, plainOffsets);
        }
        if (tried == 0)
            GTEST_SKIP() << "none of the title families is installed";
    }
}
