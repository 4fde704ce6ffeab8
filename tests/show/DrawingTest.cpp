/*
 * Draws pictures and text into small in-memory images, then judges the result by its pixels. The
 * picture tests share one banded source, whose green top edge tells a fitted picture from a
 * cropped one. The text test needs the built-in typeface, which its fixture loads once before the
 * suite, and measures where the ink landed.
 */
#include "show/Drawing.h"
#include "DrawingSupport.h"
#include "TestSupport.h"

namespace
{
    const auto red = juce::Colour (0xffff0000);
    const auto green = juce::Colour (0xff00ff00);
    const auto black = juce::Colour (0xff000000);

    // A 4:3 picture, red with a thin green band along its top.
    juce::Image banded() { return GM::Test::twoTone (40, 30, red, { 0, 0, 40, 3 }, green); }

    struct PictureCase
    {
        const char* name;
        bool fill;
        juce::Rectangle<float> area;
        // In the image's coordinates, not relative to the area: (80, 40) is the centre of an 80 x
        // 40 area at (40, 20).
        juce::Point<int> probe;
        juce::Colour expected;
    };

    TEST (DrawPicture, FitsOrFillsCentredAndClipped)
    {
        const PictureCase cases[] {
            // Fitted into 160 x 90 the picture is 120 x 90 at x 20: black bars left and right.
            { "fit: left bar", false, { 0, 0, 160, 90 }, { 10, 45 }, black },
            { "fit: right bar", false, { 0, 0, 160, 90 }, { 150, 45 }, black },
            { "fit: picture", false, { 0, 0, 160, 90 }, { 80, 45 }, red },
            { "fit: top band shows", false, { 0, 0, 160, 90 }, { 80, 4 }, green },
            // Filling it is 160 x 120 at y -15: the band is cropped away.
            { "fill: left edge", true, { 0, 0, 160, 90 }, { 2, 45 }, red },
            { "fill: band cropped", true, { 0, 0, 160, 90 }, { 80, 4 }, red },
            // An area with an origin: nothing outside it, even when filling.
            { "offset: inside", true, { 40, 20, 80, 40 }, { 80, 40 }, red },
            { "offset: above", true, { 40, 20, 80, 40 }, { 80, 15 }, black },
            { "offset: left", true, { 40, 20, 80, 40 }, { 35, 40 }, black },
            // Nothing at all for an area without width or height.
            { "zero width", true, { 80, 0, 0, 90 }, { 80, 45 }, black },
            { "negative height", true, { 0, 90, 160, -20 }, { 80, 80 }, black },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            juce::Image image (juce::Image::ARGB, 160, 90, true);
            // Opaque black is needed because the pixel check compares alpha too; left transparent,
            // the untouched bars would not match.
            image.clear (image.getBounds(), black);
            juce::Graphics g (image);
            GM::drawPicture (g, banded(), c.area, c.fill);
            EXPECT_PIXEL (image, c.probe.x, c.probe.y, c.expected);
        }
    }

    TEST (DrawPicture, NullPictureDrawsNothingAndContextIsLeftAsFound)
    {
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        g.reduceClipRegion (10, 10, 80, 80);
        g.addTransform (juce::AffineTransform::translation (5, 5));
        // In the shifted coordinates the clip starts at (5, 5), so comparing it later notices a
        // leftover transform as well as a leftover clip.
        const auto clip = g.getClipBounds();

        GM::drawPicture (g, juce::Image(), { 0, 0, 50, 50 }, true);
        GM::drawPicture (g, banded(), { 0, 0, 50, 50 }, true);

        EXPECT_EQ (g.getClipBounds(), clip);
        // The area lands at x 5 to 55, so columns 5 to 9 would turn red if drawing replaced the
        // caller's clip instead of narrowing it.
        EXPECT_EQ (GM::Test::inkIn (image, { 0, 0, 10, 100 }, juce::Colours::transparentBlack), 0);
        EXPECT_PIXEL (image, 30, 30, red);
    }

    using TextBlock = GM::Test::WithFonts;

    TEST_F (TextBlock, DrawsInsideItsRoundedAreaAndNothingWhenEmpty)
    {
        juce::Image image (juce::Image::RGB, 300, 100, true);
        juce::Graphics g (image);

        GM::textBlock (g, {}, GM::f (40, GM::Black), juce::Colours::white, { 10, 10, 280, 80 },
                       juce::Justification::centred, 1);
        EXPECT_EQ (GM::Test::inkIn (image, image.getBounds(), juce::Colours::black), 0);

        GM::textBlock (g, "Summer Tour", GM::f (40, GM::Black), juce::Colours::white, { 20.4f, 30.6f, 259.2f, 40.3f },
                       juce::Justification::centred, 1);
        const auto ink = GM::Test::inkBounds (image, juce::Colours::black);
        EXPECT_FALSE (ink.isEmpty());
        // Position and size round separately: 20.4 and 259.2 give 20 and 259, so the right edge is
        // 279, although 279.6 itself would round to 280.
        EXPECT_TRUE (juce::Rectangle<int> (20, 31, 259, 40).contains (ink)) << ink.toString();
    }
}
