/*
 * Checks where a logo is placed and what it looks like once drawn. The placement tests compare the
 * rectangle from GM::logoRect with figures worked out by hand, and the drawing tests read single
 * pixels after GM::drawLogoWith has painted on black. The logos are built in memory from plain
 * coloured frames, so a pixel's colour tells which frame was shown, at what opacity, and whether
 * the logo reached that spot at all.
 */
#include "show/Logo.h"
#include "DrawingSupport.h"
#include "TestSupport.h"

#include <cmath>

namespace
{
    const auto red = juce::Colour (0xffff0000);
    const auto blue = juce::Colour (0xff0000ff);
    const auto black = juce::Colour (0xff000000);

    // Frame times in ends are cumulative, in the same unit as total: { 0.5, 1.0 } with a total of
    // 1.0 gives two frames of half the loop each. Without ends, each frame gets 1.0 and total
    // stays 0, which is enough for the still logos here.
    GM::Logo logoOf (std::vector<juce::Image> frames, std::vector<double> ends = {}, double total = 0)
    {
        auto anim = std::make_shared<GM::Anim>();
        anim->frames = std::move (frames);
        // Counts anim->frames, not the frames parameter, which has already been moved from.
        anim->ends = ends.empty() ? std::vector<double> (anim->frames.size(), 1.0) : std::move (ends);
        anim->total = total;
        GM::Logo logo;
        logo.anim = anim;
        return logo;
    }

    // The expected rectangle holds for a logo twice as wide as high in the 1920 by 1080 area of
    // the test below.
    struct RectCase
    {
        const char* name;
        juce::String pos;
        float size, x, y;
        juce::Rectangle<float> expected;
    };

    TEST (LogoRect, PlacesTheLogoByItsPositionAndClampedSize)
    {
        const juce::Rectangle<float> area (0, 0, 1920, 1080);
        const float m = 48.6f;   // 0.045 of the height

        // The width is the size times the area's width, and the height follows the picture's
        // shape: 0.12 * 1920 = 230.4, half of that is 115.2. At the right edge x is 1920 - 48.6 -
        // 230.4 = 1641. Sizes are held between 0.02 and 0.6, so 0.9 gives 1152 and 0.01 gives
        // 38.4, as does a size that is not a number. For "free", x and y place the logo's centre
        // as fractions of the area, so it may hang over the edge.
        const RectCase cases[] {
            { "top right", "tr", 0.12f, 0, 0, { 1641.0f, m, 230.4f, 115.2f } },
            { "top left", "tl", 0.12f, 0, 0, { m, m, 230.4f, 115.2f } },
            { "bottom left", "bl", 0.12f, 0, 0, { m, 1080 - m - 115.2f, 230.4f, 115.2f } },
            { "bottom right", "br", 0.12f, 0, 0, { 1641.0f, 1080 - m - 115.2f, 230.4f, 115.2f } },
            { "empty code is bottom right", "", 0.12f, 0, 0, { 1641.0f, 1080 - m - 115.2f, 230.4f, 115.2f } },
            { "unknown code is bottom right", "middle", 0.12f, 0, 0, { 1641.0f, 1080 - m - 115.2f, 230.4f, 115.2f } },
            { "centre", "c", 0.12f, 0, 0, { 960 - 115.2f, 540 - 57.6f, 230.4f, 115.2f } },
            { "free", "free", 0.12f, 0.25f, 0.75f, { 480 - 115.2f, 810 - 57.6f, 230.4f, 115.2f } },
            { "free at the corner", "free", 0.12f, 0, 0, { -115.2f, -57.6f, 230.4f, 115.2f } },
            { "too large", "c", 0.9f, 0, 0, { 960 - 576, 540 - 288, 1152, 576 } },
            { "too small", "tl", 0.01f, 0, 0, { m, m, 38.4f, 19.2f } },
            { "not a number", "tl", std::nanf (""), 0, 0, { m, m, 38.4f, 19.2f } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto logo = logoOf ({ GM::Test::solidImage (400, 200, red) });
            logo.pos = c.pos;
            logo.size = c.size;
            logo.x = c.x;
            logo.y = c.y;
            const auto r = GM::logoRect (logo, area);
            EXPECT_NEAR (r.getX(), c.expected.getX(), 0.01);
            EXPECT_NEAR (r.getY(), c.expected.getY(), 0.01);
            EXPECT_NEAR (r.getWidth(), c.expected.getWidth(), 0.01);
            EXPECT_NEAR (r.getHeight(), c.expected.getHeight(), 0.01);
        }
    }

    TEST (LogoRect, FollowsTheAreaAndNeedsFrames)
    {
        auto logo = logoOf ({ GM::Test::solidImage (400, 200, red) });
        logo.pos = "tl";
        // The margin scales with the area and is added to its origin: 0.045 * 200 = 9, hence 109
        // and 59. The size is left at its default, which gives 0.12 * 400 = 48.
        EXPECT_EQ (GM::logoRect (logo, { 100, 50, 400, 200 }), juce::Rectangle<float> (109, 59, 48, 24));

        logo.on = false;   // the switch is for the drawing, not the placement
        EXPECT_FALSE (GM::logoRect (logo, { 0, 0, 1920, 1080 }).isEmpty());

        EXPECT_TRUE (GM::logoRect (GM::Logo(), { 0, 0, 1920, 1080 }).isEmpty());
        EXPECT_TRUE (GM::logoRect (logoOf ({}), { 0, 0, 1920, 1080 }).isEmpty());

        // A null image has no shape to take a height from, so the width is still worked out but
        // the height is zero.
        auto nullFrame = logoOf ({ juce::Image() });
        EXPECT_FLOAT_EQ (GM::logoRect (nullFrame, { 0, 0, 1920, 1080 }).getWidth(), 230.4f);
        EXPECT_FLOAT_EQ (GM::logoRect (nullFrame, { 0, 0, 1920, 1080 }).getHeight(), 0.0f);
    }

    // Draws a centred logo of half the area's width over black and gives the picture.
    juce::Image drawn (const GM::Logo& logo, double t)
    {
        juce::Image image (juce::Image::ARGB, 200, 100, true);
        image.clear (image.getBounds(), black);
        juce::Graphics g (image);
        GM::drawLogoWith (g, logo, { 0, 0, 200, 100 }, t);
        return image;
    }

    TEST (DrawLogo, OpacityIsClampedAndOffOrEmptyDrawsNothing)
    {
        struct Case { const char* name; float opacity; bool on; bool frames; juce::Colour centre; };
        // Opacity is held between 0.05 and 1. Over black the red channel shows it directly: 0.5 *
        // 255 rounds to 128, and a setting of 0 still gives 0.05 * 255, about 13.
        const Case cases[] {
            { "full", 1.0f, true, true, red },
            { "half", 0.5f, true, true, juce::Colour (128, 0, 0) },
            { "zero draws faintly", 0.0f, true, true, juce::Colour (13, 0, 0) },
            { "above one", 1.5f, true, true, red },
            { "switched off", 1.0f, false, true, black },
            { "no frames", 1.0f, true, false, black },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto logo = c.frames ? logoOf ({ GM::Test::solidImage (40, 20, red) }) : GM::Logo();
            logo.pos = "c";
            logo.size = 0.5f;
            logo.opacity = c.opacity;
            logo.on = c.on;
            const auto image = drawn (logo, 0);
            // The logo covers 100 by 50 pixels from (50, 25), so the first pixel lies at its
            // centre and the second well outside it.
            EXPECT_PIXEL (image, 100, 50, c.centre);
            EXPECT_PIXEL (image, 10, 10, black);
        }
    }

    TEST (DrawLogo, MovingLogoLoopsAndANegativeTimeShowsTheFirstFrame)
    {
        auto logo = logoOf ({ GM::Test::solidImage (40, 20, red), GM::Test::solidImage (40, 20, blue) },
                            { 0.5, 1.0 }, 1.0);
        logo.pos = "c";
        logo.size = 0.5f;

        struct Case { double t; juce::Colour colour; };
        // Times past the end wrap round the total of 1.0: 1.2 falls at 0.2 in the red frame, 1.6
        // at 0.6 and 99.99 at 0.99 in the blue one.
        for (auto c : { Case { 0.0, red }, Case { 0.7, blue }, Case { 1.2, red }, Case { 1.6, blue },
                        Case { -1.0, red }, Case { 99.99, blue } })
            EXPECT_PIXEL (drawn (logo, c.t), 100, 50, c.colour) << "t " << c.t;
    }

    TEST (DrawLogo, NeverDrawsOutsideItsAreaAndLeavesTheOpacityAtOne)
    {
        // The square logo is 50 pixels wide and centred on (100, 100), so it would span 75 to 125
        // both ways, while the area begins at 100.
        auto logo = logoOf ({ GM::Test::solidImage (40, 40, red) });
        logo.pos = "free";
        logo.x = 0;
        logo.y = 0;
        logo.size = 0.5f;
        logo.opacity = 0.5f;

        juce::Image image (juce::Image::ARGB, 300, 300, true);
        image.clear (image.getBounds(), black);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        GM::drawLogoWith (g, logo, { 100, 100, 100, 100 }, 0);

        // The logo is centred on the area's corner: three quarters fall outside and are clipped.
        EXPECT_PIXEL (image, 110, 110, juce::Colour (128, 0, 0));
        EXPECT_PIXEL (image, 95, 95, black);
        EXPECT_PIXEL (image, 110, 95, black);
        // Inside the area but past the logo's own edge at 125, so it stays black without any
        // clipping.
        EXPECT_PIXEL (image, 130, 130, black);

        // Uses the white set before the logo was drawn, at a spot outside the logo's area. It
        // comes out pure white only if the call has left neither its clip nor its half opacity
        // behind in g.
        g.fillRect (0, 0, 10, 10);
        EXPECT_PIXEL (image, 5, 5, juce::Colours::white);
    }
}
