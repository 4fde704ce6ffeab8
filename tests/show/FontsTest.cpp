/*
 * Checks the shared set of six Inter typefaces and the fonts GM::f makes from it: weight, height,
 * tracking and the fallback when the typefaces are gone. Weights are tested both by the identity
 * of the typeface and by the ink they leave.
 */
#include "show/Fonts.h"
#include "DrawingSupport.h"

namespace
{
    using Fonts = GM::Test::WithFonts;

    TEST_F (Fonts, EverySixWeightsIsAnInterFaceOfItsOwnStyle)
    {
        const char* styles[] { "Regular", "Medium", "SemiBold", "Bold", "ExtraBold", "Black" };
        auto& fonts = GM::Fonts::get();

        for (int w = 0; w < 6; ++w)
        {
            // The weight's number is the index into faces, so GM::W and the styles above must keep
            // the same order.
            ASSERT_NE (fonts.faces[(size_t) w], nullptr) << w;
            EXPECT_EQ (fonts.faces[(size_t) w]->getName(), "Inter") << w;
            // Spaces are removed so that "Semi Bold" and "SemiBold" count as one style.
            EXPECT_EQ (fonts.faces[(size_t) w]->getStyle().removeCharacters (" "), styles[w]) << w;
            EXPECT_EQ (GM::f (20, (GM::W) w).getTypefacePtr(), fonts.faces[(size_t) w]) << w;
        }
    }

    TEST_F (Fonts, WeightsOutsideTheSixTakeRegular)
    {
        for (int w : { -1, 6, 7, 100 })
            EXPECT_EQ (GM::f (20, (GM::W) w).getTypefacePtr(), GM::Fonts::get().faces[0]) << w;
    }

    TEST_F (Fonts, HeightIsAJuceHeightAndTrackingAKerningFactor)
    {
        auto plain = GM::f (44, GM::Bold);
        EXPECT_FLOAT_EQ (plain.getHeight(), 44.0f);
        EXPECT_EQ (plain.getExtraKerningFactor(), 0.0f);

        auto tracked = GM::f (44, GM::Bold, 6);
        // JUCE takes kerning as a share of the height, so a tracking of 6 at height 44 becomes
        // about 0.136.
        EXPECT_FLOAT_EQ (tracked.getExtraKerningFactor(), 6.0f / 44.0f);
        // Seven letters at 6 each add about 42, so a gain of 30 leaves some room.
        EXPECT_GT (tracked.getStringWidthFloat ("SECTION"), plain.getStringWidthFloat ("SECTION") + 30);

        // A zero height cannot carry a tracking; it must not turn into an infinite factor.
        EXPECT_TRUE (std::isfinite (GM::f (0, GM::Bold, 6).getExtraKerningFactor()));
    }

    TEST_F (Fonts, HeavierWeightsPutMoreInk)
    {
        auto inkOf = [] (GM::W weight)
        {
            juce::Image image (juce::Image::RGB, 200, 60, true);
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (GM::f (40, weight));
            g.drawText ("Hello", image.getBounds(), juce::Justification::centred);
            return GM::Test::inkIn (image, image.getBounds(), juce::Colours::black);
        };

        EXPECT_GT (inkOf (GM::Regular), 200);
        EXPECT_GT (inkOf (GM::Black), inkOf (GM::Regular) * 5 / 4);
    }

    TEST_F (Fonts, WithoutTheTypefacesTheDefaultFontStillDraws)
    {
        // Only the font made between release and load lacks the typefaces. They are loaded again
        // before the first check, so a failure leaves the shared set whole for other tests.
        GM::Fonts::get().release();
        auto font = GM::f (30, GM::Bold);
        GM::Fonts::get().load();

        EXPECT_NE (font.getTypefaceName(), "Inter");

        juce::Image image (juce::Image::RGB, 120, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("Hello", image.getBounds(), juce::Justification::centred);
        EXPECT_GT (GM::Test::inkIn (image, image.getBounds(), juce::Colours::black), 50);
    }
}
