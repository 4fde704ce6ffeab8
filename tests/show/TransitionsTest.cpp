#include "show/Transitions.h"
#include "show/Tables.h"
#include "DrawingSupport.h"
#include "TestSupport.h"

namespace
{
    const auto red = juce::Colour (0xffff0000);
    const auto blue = juce::Colour (0xff0000ff);
    const auto black = juce::Colour (0xff000000);
    const auto white = juce::Colour (0xffffffff);

    juce::Image transition (const juce::Image& from, const juce::Image& to, const juce::String& id, float t,
                            int w = 100, int h = 50)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        GM::drawTransition (g, from, to, id, t, { 0, 0, (float) w, (float) h });
        return image;
    }

    struct Case
    {
        juce::String id;
        float t;
        juce::Point<int> probe;
        juce::Colour expected;
    };

    TEST (DrawTransition, EveryIdAtItsEndsAndInBetween)
    {
        // Both pictures are smaller than the area: they are stretched to it.
        const auto from = GM::Test::solidImage (40, 20, red);
        const auto to = GM::Test::solidImage (30, 30, blue);

        const Case cases[] {
            { "cut", 0.0f, { 50, 25 }, blue },
            { "cut", 0.5f, { 99, 49 }, blue },
            { "dissolve", 0.0f, { 50, 25 }, red },
            { "dissolve", -1.0f, { 50, 25 }, red },
            { "dissolve", 0.25f, { 50, 25 }, juce::Colour (223, 0, 32) },    // to at 0.125
            { "dissolve", 0.75f, { 50, 25 }, juce::Colour (32, 0, 223) },    // to at 0.875
            { "dissolve", 1.0f, { 50, 25 }, blue },
            { "dissolve", 1.2f, { 0, 0 }, blue },
            { "flash", 0.25f, { 50, 25 }, juce::Colour (255, 128, 128) },    // white at alpha 128
            { "flash", 0.5f, { 50, 25 }, white },
            { "flash", 0.75f, { 50, 25 }, juce::Colour (128, 128, 255) },
            { "flash", 0.0f, { 50, 25 }, red },
            { "black", 0.25f, { 50, 25 }, juce::Colour (127, 0, 0) },
            { "black", 0.5f, { 50, 25 }, black },
            { "black", 0.75f, { 50, 25 }, juce::Colour (0, 0, 127) },
            { "zoom", 0.0f, { 50, 25 }, red },
            { "zoom", 0.5f, { 50, 25 }, juce::Colour (128, 0, 64) },         // from at 0.5 over to under black at 0.5
            { "zoom", 1.0f, { 50, 25 }, blue },
            { "spin", 0.5f, { 50, 25 }, juce::Colour (128, 0, 64) },         // unknown ids zoom
            { "whip", 0.0f, { 50, 25 }, red },
            { "whip", 0.5f, { 25, 25 }, red },                               // from leaves to the left,
            { "whip", 0.5f, { 75, 25 }, blue },                              // to enters from the right
            { "whip", 1.0f, { 50, 25 }, blue },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE ((c.id + " at " + juce::String (c.t)).toStdString());
            EXPECT_PIXEL (transition (from, to, c.id, c.t), c.probe.x, c.probe.y, c.expected);
        }
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    // Every row of the transition table has a drawing of its own: a row whose
    // id the drawing does not know would fall to the zoom and look like it.
    TEST (DrawTransition, EveryTableRowDrawsItsOwnChange)
    {
        const auto from = GM::Test::twoTone (100, 50, red, { 10, 10, 30, 20 }, white);
        const auto to = GM::Test::twoTone (100, 50, blue, { 60, 20, 30, 20 }, black);
        const auto& rows = GM::transitions();
        ASSERT_FALSE (rows.empty());

        for (float t : { 0.25f, 0.5f })
        {
            std::vector<juce::Image> drawn;
            for (auto& row : rows)
                drawn.push_back (transition (from, to, row.id, t));

            for (size_t i = 0; i < rows.size(); ++i)
                for (size_t j = i + 1; j < rows.size(); ++j)
                    EXPECT_FALSE (samePixels (drawn[i], drawn[j]))
                        << rows[i].id << " and " << rows[j].id << " draw alike at " << t;

            // An id outside the table is drawn as the zoom, pixel for pixel.
            EXPECT_TRUE (samePixels (transition (from, to, "no such transition", t), transition (from, to, "zoom", t)));
        }
    }

    TEST (DrawTransition, DissolveOfSameSizedPicturesIsFromThenToOverBlack)
    {
        // Pictures of the area's size take a one-pass mix: it must give what
        // drawing `from` and then `to` at the eased opacity over black gives.
        juce::Random random (42);
        auto noise = [&] (juce::Image::PixelFormat format, int w, int h)
        {
            juce::Image image (format, w, h, true);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                          (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256)));
            return image;
        };

        // Drawn slides are RGB, outgoing pictures with a title or a video frame ARGB.
        using Formats = std::pair<juce::Image::PixelFormat, juce::Image::PixelFormat>;
        for (const auto& [fromFormat, toFormat] : { Formats { juce::Image::ARGB, juce::Image::ARGB },
                                                    Formats { juce::Image::RGB, juce::Image::ARGB },
                                                    Formats { juce::Image::ARGB, juce::Image::RGB },
                                                    Formats { juce::Image::RGB, juce::Image::RGB } })
        for (float t : { 0.1f, 0.25f, 0.5f, 0.75f, 0.99f })
        {
            const auto from = noise (fromFormat, 67, 31), to = noise (toFormat, 67, 31);   // an odd width: the last pixels of a row too
            const auto e = t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
            juce::Image expected (juce::Image::ARGB, 67, 31, true);
            {
                juce::Graphics g (expected);
                g.fillAll (juce::Colours::black);
                g.drawImageAt (from, 0, 0);
                g.setOpacity (e);
                g.drawImageAt (to, 0, 0);
            }

            const auto image = transition (from, to, "dissolve", t, 67, 31);
            int worst = 0;

            for (int y = 0; y < 31; ++y)
                for (int x = 0; x < 67; ++x)
                {
                    const auto a = image.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                    worst = std::max ({ worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                        std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
                }

            EXPECT_LE (worst, 1) << "t " << t << ", formats " << fromFormat << " " << toFormat;
        }
    }

    TEST (DrawTransition, ZoomScalesAboutTheCentre)
    {
        // Red with a blue middle: the red frame is 20 pixels wide at rest.
        const auto framed = GM::Test::twoTone (100, 100, red, { 20, 20, 60, 60 }, blue);

        auto image = transition ({}, framed, "zoom", 0.999f, 100, 100);
        EXPECT_PIXEL (image, 5, 50, red);    // the incoming picture is almost at rest
        EXPECT_PIXEL (image, 25, 50, blue);

        image = transition ({}, framed, "zoom", 0.0f, 100, 100);
        EXPECT_PIXEL (image, 5, 50, black);  // the black cover is opaque at the start

        // Half way the outgoing picture is scaled by 1.3 about the centre: its
        // frame runs from 50 - 1.3 * 50 = -15 to 11, at opacity 0.5.
        image = transition (framed, {}, "zoom", 0.5f, 100, 100);
        EXPECT_PIXEL (image, 5, 50, juce::Colour (128, 0, 0));
        EXPECT_PIXEL (image, 15, 50, juce::Colour (0, 0, 128));
    }

    TEST (DrawTransition, WhipGhostsTrailBy70And140PixelsAtHalfWay)
    {
        // A transparent picture with a red stripe at its right edge.
        juce::Image stripe (juce::Image::ARGB, 400, 50, true);
        stripe.clear ({ 390, 0, 10, 50 }, red);

        // Half way the outgoing picture is shifted left by 200: its stripe at 190..200,
        // the faint copies 70 and 140 pixels further left.
        auto image = transition (stripe, {}, "whip", 0.5f, 400, 50);
        EXPECT_PIXEL (image, 195, 25, red);
        EXPECT_PIXEL (image, 125, 25, juce::Colour (77, 0, 0));
        EXPECT_PIXEL (image, 55, 25, juce::Colour (77, 0, 0));
        EXPECT_PIXEL (image, 160, 25, black);

        // At the start there is no swing: the copies lie under the picture itself.
        image = transition (stripe, {}, "whip", 0.0f, 400, 50);
        EXPECT_PIXEL (image, 395, 25, red);
        EXPECT_PIXEL (image, 325, 25, black);
        EXPECT_PIXEL (image, 255, 25, black);
    }

    TEST (DrawTransition, NullPicturesLeaveBlackAndTheOpacityEndsAtOne)
    {
        juce::Image image (juce::Image::ARGB, 60, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        GM::drawTransition (g, {}, {}, "dissolve", 0.5f, { 0, 0, 60, 40 });
        EXPECT_PIXEL (image, 30, 20, black);

        GM::drawTransition (g, GM::Test::solidImage (10, 10, red), GM::Test::solidImage (10, 10, blue),
                            "dissolve", 0.5f, { 0, 0, 60, 40 });
        g.drawImageAt (GM::Test::solidImage (10, 10, white), 0, 0);
        EXPECT_PIXEL (image, 5, 5, white);
    }

    TEST (AlphaByte, ClampsAndRounds)
    {
        EXPECT_EQ (GM::alphaByte (-0.5f), 0);
        EXPECT_EQ (GM::alphaByte (0.0f), 0);
        EXPECT_EQ (GM::alphaByte (0.5f), 128);
        EXPECT_EQ (GM::alphaByte (1.0f), 255);
        EXPECT_EQ (GM::alphaByte (3.0f), 255);
        EXPECT_EQ (GM::alphaByte (std::nanf ("")), 0);
    }
}
