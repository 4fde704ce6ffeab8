/*
 * Draws single slides into off-screen images and looks at chosen pixels, or at how much ink a
 * rectangle holds. Strong plain colours stand for the parts: red for the main picture, blue for an
 * extra one, green for a marked band or a still, and yellow for bars and dots. Most tests go
 * through the helper that puts one slide into a throwaway show; those that need the clock, the
 * grade or the caches build the show themselves. Coordinates belong to a 1920 by 1080 frame unless
 * a case gives another size.
 */
#include "show/SlideDrawing.h"
#include "DrawingSupport.h"
#include "TestSupport.h"

namespace
{
    using SlideDrawing = GM::Test::WithFonts;

    const auto black = juce::Colour (0xff000000);
    const auto white = juce::Colour (0xffffffff);
    const auto red = juce::Colour (0xffff0000);
    const auto blue = juce::Colour (0xff0000ff);
    const auto green = juce::Colour (0xff00ff00);
    // The colour expected of the bars and the bullet dots.
    const auto yellow = juce::Colour (0xffffd60a);

    // The default picture is 4:3 on purpose: fitted into 1920 by 1080 it is 1440 wide and leaves
    // 240 pixels of black on either side, which a 16:9 picture would not.
    GM::Slide slideOf (juce::String layout, juce::Image picture = GM::Test::solidImage (400, 300, red))
    {
        GM::Slide slide;
        slide.layout = layout;
        slide.picture = picture;
        return slide;
    }

    // Draws slide 0 of a show holding only this slide, over white so that the black fill shows.
    juce::Image drawn (const GM::Slide& slide, int w = 1920, int h = 1080, int index = 0, bool raw = true)
    {
        // The show lives only for this call, so nothing cached by one drawing reaches the next.
        // With raw on by default the grade stays out of the colours, and the index can be set past
        // the only slide to test bad values.
        GM::Show show;
        show.slides.push_back (slide);
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), white);
        juce::Graphics g (image);
        GM::drawSlide (g, show, index, image.getBounds().toFloat(), raw, false, 0);
        return image;
    }

    // One pixel to check on one drawn slide; the size is given only where the frame is not 1920 by
    // 1080.
    struct Probe
    {
        const char* name;
        GM::Slide slide;
        juce::Point<int> at;
        juce::Colour expected;
        int width = 1920, height = 1080;
    };

    // Takes the slide by value and returns the changed copy, so a variant can be written inside a
    // table row.
    GM::Slide with (GM::Slide slide, std::function<void (GM::Slide&)> change)
    {
        change (slide);
        return slide;
    }

    TEST_F (SlideDrawing, PicturesAreFittedFilledAndPlacedByLayout)
    {
        const auto fill = [] (GM::Slide& s) { s.fill = true; };
        const auto blueExtra = [] (GM::Slide& s) { s.morePictures = { GM::Test::solidImage (10, 10, blue) }; };
        // A 4:3 picture with a green band along its top tenth.
        const auto banded = GM::Test::twoTone (400, 300, red, { 0, 0, 400, 30 }, green);

        // The banded picture tells fitting from filling. Fitted, it is scaled by 3.6 and its band
        // covers the top 108 rows, so y 50 is green. Filled, it is scaled by 4.8 to 1440 rows, of
        // which 180 are cut at the top; the band is only 144 high and disappears, so y 50 is red.
        const Probe probes[] {
            { "photo fit: bar left", slideOf ("photo"), { 100, 540 }, black },
            { "photo fit: bar right", slideOf ("photo"), { 1820, 540 }, black },
            { "photo fit: picture", slideOf ("photo"), { 960, 540 }, red },
            { "photo fit: top kept", slideOf ("photo", banded), { 960, 50 }, green },
            { "photo fill: no bars", with (slideOf ("photo"), fill), { 20, 540 }, red },
            { "photo fill: top cropped", with (slideOf ("photo", banded), fill), { 960, 50 }, red },
            { "video on quote layout is a fitted picture", with (slideOf ("quote"), [] (GM::Slide& s) { s.video = true; s.title = "Q"; }), { 100, 540 }, black },
            { "video on quote layout: no quote mark", with (slideOf ("quote"), [] (GM::Slide& s) { s.video = true; }), { 960, 300 }, red },
            { "photoTitle covers, whatever fill says", slideOf ("photoTitle"), { 20, 300 }, red },
            { "two: left cell", slideOf ("two"), { 940, 540 }, red },
            { "two: gap", slideOf ("two"), { 960, 540 }, black },
            { "two: right cell repeats the picture", slideOf ("two"), { 980, 540 }, red },
            { "two: right cell shows the extra", with (slideOf ("two"), blueExtra), { 980, 540 }, blue },
            { "three: left", with (slideOf ("three"), blueExtra), { 1220, 540 }, red },
            { "three: column gap", with (slideOf ("three"), blueExtra), { 1236, 540 }, black },
            { "three: top right is the extra", with (slideOf ("three"), blueExtra), { 1500, 266 }, blue },
            { "three: row gap", with (slideOf ("three"), blueExtra), { 1500, 540 }, black },
            { "three: bottom right repeats the main", with (slideOf ("three"), blueExtra), { 1500, 800 }, red },
            { "two: null picture leaves black", slideOf ("two", {}), { 500, 540 }, black },
            { "4:3 two: gap", slideOf ("two"), { 720, 540 }, black, 1440, 1080 },
            { "thumbnail two: gap", slideOf ("two"), { 128, 72 }, black, 256, 144 },
            { "thumbnail two: cell", slideOf ("two"), { 120, 72 }, red, 256, 144 },
        };

        for (const auto& p : probes)
        {
            // Names the failing row, since the pixel check itself is the same line for the whole
            // table.
            SCOPED_TRACE (p.name);
            EXPECT_PIXEL (drawn (p.slide, p.width, p.height), p.at.x, p.at.y, p.expected);
        }
    }

    // The canvas starts white, so finding no pixel other than black shows that the whole area was
    // painted. Indexes -1, 1 and 5 all miss a show with a single slide.
    TEST_F (SlideDrawing, OutOfRangeIndexesAndUnknownLayoutsLeaveTheAreaBlack)
    {
        for (int index : { -1, 1, 5 })
            EXPECT_TRUE (GM::Test::inkBounds (drawn (slideOf ("photo"), 192, 108, index), black).isEmpty()) << index;

        // The title is set to show that an unknown layout draws no text either, not just no
        // picture.
        auto unknown = slideOf ("nonsense");
        unknown.title = "Hello";
        EXPECT_TRUE (GM::Test::inkBounds (drawn (unknown, 192, 108), black).isEmpty());

        // Index 0 is out of range too while the show has no slides.
        GM::Show empty;
        juce::Image image (juce::Image::ARGB, 100, 50, true);
        juce::Graphics g (image);
        GM::drawSlide (g, empty, 0, { 0, 0, 100, 50 }, false, true, 0);
        EXPECT_PIXEL (image, 50, 25, black);
    }

    // The fixed points pin the decoration of each layout. A 4:3 frame of 1440 by 1080 keeps the
    // title bar at the same height and centres it at x 720 instead of 960.
    TEST_F (SlideDrawing, BarsBandsAndRulesSitAtTheirDesignPlaces)
    {
        // White and 16:9, so it covers the frame without bars, and any grey read from the shade or
        // the band comes from what is laid over it.
        const auto white1 = GM::Test::solidImage (160, 90, white);
        auto titled = [&] (juce::String layout)
        {
            auto s = slideOf (layout, white1);
            s.title = "Title";
            s.subtitle = "Sub";
            return s;
        };

        // The section rule ends at 1920 - 160 = 1760, so x 1770 is already black. That black also
        // shows that the white picture is not drawn there in this layout.
        const Probe probes[] {
            { "photoTitle bar", titled ("photoTitle"), { 180, 746 }, yellow },
            { "photoTitle: above the shade", titled ("photoTitle"), { 1800, 550 }, white },
            { "photoTitle: shade near the bottom", titled ("photoTitle"), { 1800, 1079 }, juce::Colour (47, 47, 47) },
            { "photoCaption band", titled ("photoCaption"), { 1800, 990 }, juce::Colour (71, 71, 71) },
            { "photoCaption bar", titled ("photoCaption"), { 124, 990 }, yellow },
            { "title bar", titled ("title"), { 960, 672 }, yellow },
            { "title bar, 4:3", titled ("title"), { 720, 672 }, yellow, 1440, 1080 },
            { "section rule", titled ("section"), { 1000, 701 }, juce::Colour (64, 64, 64) },
            { "section rule ends 160 from the right", titled ("section"), { 1770, 701 }, black },
            { "bullets bar", titled ("bullets"), { 220, 284 }, yellow },
            { "end bar", titled ("end"), { 960, 626 }, yellow },
        };

        for (const auto& p : probes)
        {
            SCOPED_TRACE (p.name);
            EXPECT_PIXEL (drawn (p.slide, p.width, p.height), p.at.x, p.at.y, p.expected);
        }
    }

    // Each text is drawn alone, first the title and then the subtitle, so ink found in a rectangle
    // can only belong to the text being tested.
    TEST_F (SlideDrawing, TextsStayInTheirRectangles)
    {
        // Each layout's title, looked for in the rows above its bar or rule.
        struct Case { juce::String layout; juce::Rectangle<int> titleArea, subtitleArea; int barTop; };

        for (const auto& c : { Case { "title", { 120, 300, 1680, 330 }, { 120, 712, 1680, 90 }, 668 },
                               Case { "end", { 100, 330, 1720, 260 }, { 100, 664, 1720, 90 }, 622 },
                               Case { "section", { 152, 440, 1620, 220 }, { 160, 360, 1600, 70 }, 700 } })
        {
            SCOPED_TRACE (c.layout.toStdString());
            auto slide = slideOf (c.layout);
            slide.title = "Summer";
            auto image = drawn (slide);
            // Cutting the image at barTop keeps the bar or rule out of the ink, whose bounds would
            // otherwise reach below the title's rectangle.
            const auto ink = GM::Test::inkBounds (image.getClippedImage ({ 0, 0, 1920, c.barTop }), black);
            EXPECT_FALSE (ink.isEmpty());
            EXPECT_TRUE (c.titleArea.expanded (2).contains (ink)) << ink.toString();

            // With the title gone its rectangle has to be empty: a lone subtitle stays in its own
            // place and does not move up.
            slide.title = {};
            slide.subtitle = "Live at the Riverside";
            image = drawn (slide);
            EXPECT_GT (GM::Test::inkIn (image, c.subtitleArea, black), 200);
            EXPECT_EQ (GM::Test::inkIn (image, c.titleArea, black), 0);
        }
    }

    // Optional texts and decorations: what is drawn when a part is there, and what is left out or
    // kept when it is empty.
    TEST_F (SlideDrawing, QuoteAttributionAndBulletPoints)
    {
        const juce::Rectangle<int> attribution (220, 740, 1480, 80);
        auto quote = slideOf ("quote");
        quote.title = "Words";
        EXPECT_EQ (GM::Test::inkIn (drawn (quote), attribution, black), 0);     // no lone "- "
        quote.subtitle = "Plato";
        EXPECT_GT (GM::Test::inkIn (drawn (quote), attribution, black), 100);
        EXPECT_GT (GM::Test::inkIn (drawn (quote), { 0, 40, 1920, 330 }, black), 1000);   // the quotation mark

        // Every point gets its dot, an empty one too; the seventh row starts below the frame.
        auto bullets = slideOf ("bullets");
        bullets.points = { "One", "", "Three", "Four", "Five", "Six", "Seven" };
        const auto image = drawn (bullets);

        // Rows are 120 apart from y 360, and the probe sits 41 below each row's top: 401 for the
        // first dot, 1001 for the sixth. A seventh row would start at 360 + 720 = 1080, the height
        // of the frame.
        for (int k = 0; k < 6; ++k)
            EXPECT_PIXEL (image, 179, 360 + 120 * k + 41, yellow) << "dot " << k;

        // The rectangles start at x 230, right of the dots at 179, so the second row counts as
        // empty although its dot is drawn.
        EXPECT_GT (GM::Test::inkIn (image, { 230, 360, 1520, 84 }, black), 100);
        EXPECT_EQ (GM::Test::inkIn (image, { 230, 480, 1520, 84 }, black), 0);
    }

    // The still picture is green and the frames are red and blue, so the colour tells which source
    // was drawn.
    TEST_F (SlideDrawing, MovingPictureFrameByTimeOnThePhotoLayoutOnly)
    {
        auto anim = std::make_shared<GM::Anim>();
        anim->frames = { GM::Test::solidImage (16, 9, red), GM::Test::solidImage (16, 9, blue) };
        anim->ends = { 0.5, 1.0 };
        anim->total = 1.0;

        auto slide = slideOf ("photo", GM::Test::solidImage (16, 9, green));
        slide.anim = anim;

        struct Case { double t; juce::Colour colour; };
        // The frames end at 0.5 and 1.0 and the time wraps at the total: 0.7 falls in the second
        // frame, 1.2 is 0.2 into the next round and 5.0 is the start of a round, so both give the
        // first frame.
        for (auto c : { Case { 0.0, red }, Case { 0.7, blue }, Case { 1.2, red }, Case { 5.0, red } })
        {
            GM::Show show;
            show.slides.push_back (slide);
            juce::Image image (juce::Image::ARGB, 160, 90, true);
            juce::Graphics g (image);
            GM::drawSlide (g, show, 0, { 0, 0, 160, 90 }, true, false, c.t);
            EXPECT_PIXEL (image, 80, 45, c.colour) << c.t;
        }

        // Other layouts ignore the animation: photoTitle shows the green still, probed high up
        // where its shade does not reach.
        slide.layout = "photoTitle";
        EXPECT_PIXEL (drawn (slide, 160, 90), 80, 20, green);
    }

    // Raw and proxy are separate switches. Raw skips the grade but not the proxy, and asking for a
    // proxy does not stop the grade, so each of the four combinations leaves its own mark in the
    // two caches.
    TEST_F (SlideDrawing, RawProxyAndGradedPictures)
    {
        // A picture wider than 1280 has a proxy; the black & white look turns red grey.
        const auto wide = GM::Test::solidImage (2000, 1000, red);

        struct Case { bool raw, proxy; bool grey; bool proxied, graded; };
        for (auto c : { Case { true, false, false, false, false }, Case { true, true, false, true, false },
                        Case { false, false, true, false, true }, Case { false, true, true, true, true } })
        {
            // A new show for each case, because drawing fills its caches and the checks below read
            // them as a sign of the path taken.
            GM::Show show;
            show.grade.look = "bw";
            show.slides.push_back (slideOf ("photo", wide));
            juce::Image image (juce::Image::ARGB, 200, 100, true);
            juce::Graphics g (image);
            GM::drawSlide (g, show, 0, { 0, 0, 200, 100 }, c.raw, c.proxy, 0);

            const auto centre = image.getPixelAt (100, 50);
            SCOPED_TRACE (testing::Message() << "raw " << c.raw << " proxy " << c.proxy << ": " << GM::Test::describe (centre));
            // Pure red has a red of 255 and a green of 0, so the two are equal only after the look
            // has taken the colour out.
            EXPECT_EQ (centre.getRed() == centre.getGreen(), c.grey);
            EXPECT_EQ (! show.proxyCache.empty(), c.proxied);
            EXPECT_EQ (! show.gradedCache.empty(), c.graded);
        }
    }
}
