/*
 * Checks how title looks turn into pixels and how a slide comes to show a title. The look tests
 * build a look with lookOf, render it through drawn onto a plain picture, then probe single pixels
 * or measure ink against the background colour. The slide tests go one level up: a fixture holds a
 * show with one chapter and one slide, the tests change its fields, and title renders through
 * GM::drawTitle. Expected positions are worked out by hand for a 960 x 540 picture. The template
 * still hook is global state, so the test that sets it clears it again.
 */
#include "show/TextLookDrawing.h"
#include "show/TitleText.h"
#include "show/Titles.h"
#include "show/Tables.h"
#include "DrawingSupport.h"
#include "TestSupport.h"

namespace
{
    using Titles = GM::Test::WithFonts;

    // Alpha comes first and is full in all three, so a pixel read back from an opaque picture can
    // be compared with them directly.
    const auto black = juce::Colour (0xff000000);
    const auto white = juce::Colour (0xffffffff);
    const auto yellow = juce::Colour (0xffffd60a);

    // Sets just the style and the animation. Size, offsets, font and words keep their defaults,
    // and tests that need others change the returned copy.
    GM::TextLook lookOf (juce::String style, juce::String anim)
    {
        GM::TextLook look;
        look.style = style;
        look.anim = anim;
        return look;
    }

    // Draws a look on a black 960 x 540 picture, so that canvas units are pixels.
    juce::Image drawn (const GM::TextLook& look, juce::String l1, juce::String l2, double t, double hold = 5,
                       int w = 960, int h = 540, juce::Colour background = black)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        image.clear (image.getBounds(), background);
        juce::Graphics g (image);
        // The area is the whole picture, so a caller that passes another w or h also changes the
        // scale from canvas units to pixels.
        GM::drawTextLook (g, look, l1, l2, t, image.getBounds().toFloat(), hold);
        return image;
    }

    TEST (TitleText, SpacedPutsAHairSpaceBetweenCharacters)
    {
        const auto hair = juce::String::charToString ((juce::juce_wchar) 0x200a);
        EXPECT_EQ (GM::TL::spaced (""), "");
        EXPECT_EQ (GM::TL::spaced ("A"), "A");
        EXPECT_EQ (GM::TL::spaced ("AB C"), "A" + hair + "B" + hair + " " + hair + "C");
        // Three characters held in five UTF-8 bytes: 3 plus 2 hair spaces gives 5. Splitting
        // between bytes would give 9.
        EXPECT_EQ (GM::TL::spaced (juce::CharPointer_UTF8 ("\xc3\x89t\xc3\xa9")).length(), 5);
    }

    TEST_F (Titles, BuiltInFontTakesTheWeightBandsAndAPointHeight)
    {
        auto& fonts = GM::Fonts::get();
        struct Case { int weight; int face; };

        // The pair 499 and 500 pins a band edge exactly, and 1200 shows that weights above 900
        // stay on the last face.
        for (auto c : { Case { 300, 0 }, Case { 499, 0 }, Case { 500, 1 }, Case { 650, 2 }, Case { 700, 3 },
                        Case { 800, 4 }, Case { 900, 5 }, Case { 1200, 5 } })
        {
            const auto font = GM::TL::font (lookOf ("title", "none"), c.weight, 32);
            // Compares typeface pointers, so the font must use the very face that Fonts loaded,
            // not one that merely has the same name.
            EXPECT_EQ (font.getTypefacePtr(), fonts.faces[(size_t) c.face]) << c.weight;
            EXPECT_NEAR (font.getHeightInPoints(), 32.0f, 0.01f) << c.weight;
        }

        // An unknown font id is no error: the built-in faces are used, still chosen by weight, so
        // 900 gives face 5.
        auto unknown = lookOf ("title", "none");
        unknown.font = "no such font";
        EXPECT_EQ (GM::TL::font (unknown, 900, 20).getTypefacePtr(), fonts.faces[5]);
    }

    TEST_F (Titles, FamilyFontsTakeBoldFrom700AndFallBackWhenMissing)
    {
        auto georgia = lookOf ("title", "none");
        georgia.font = "georgia";
        // The id ends up at a typeface with another name, so this check depends on the fonts that
        // the test run can find.
        EXPECT_EQ (GM::TL::font (georgia, 700, 30).getTypefaceName(), "C059");
        EXPECT_EQ (GM::TL::font (georgia, 700, 30).getTypefaceStyle(), "Bold");
        EXPECT_EQ (GM::TL::font (georgia, 600, 30).getTypefaceStyle(), "Regular");
        EXPECT_NEAR (GM::TL::font (georgia, 600, 30).getHeightInPoints(), 30.0f, 0.01f);

        // familyFont takes a family name, not an id from the title font table. The fallback keeps
        // the asked weight, hence face 5 for 900.
        const auto missing = GM::TL::familyFont ("No Such Family 42", 900, 30);
        EXPECT_EQ (missing.getTypefacePtr(), GM::Fonts::get().faces[5]);
    }

    TEST_F (Titles, EveryTitleFontDrawsInk)
    {
        // A copy of the table, so the extra row with a missing family stays inside this test.
        auto families = GM::titleFonts();
        families.push_back ({ "missing", "MISSING", "No Such Family 42" });

        for (const auto& row : families)
        {
            const auto font = GM::TL::familyFont (row.family, 900, 40);

            juce::Image image (juce::Image::RGB, 400, 80, true);
            juce::Graphics g (image);
            // The picture starts out black and the shadow is transparent with radius 0, so ink
            // found against black can come only from the white letters.
            GM::TL::fillText (g, font, "Summer Tour", 200, 40, true, white, {}, 0);
            EXPECT_GT (GM::Test::inkIn (image, image.getBounds(), black), 300) << row.id << " " << row.family;
        }
    }

    TEST_F (Titles, TextPathCentresOnXWithYTheOpticalMiddle)
    {
        const auto font = GM::TL::font (lookOf ("title", "none"), 900, 40);
        const auto width = GM::TL::width (font, "HOLLOW");
        const auto centred = GM::TL::textPath (font, "HOLLOW", 300, 100, true).getBounds();
        const auto left = GM::TL::textPath (font, "HOLLOW", 300, 100, false).getBounds();

        // Glyph outlines leave out the blank space at the sides of the letters, so their bounds
        // differ a little from the measured width. The tolerances of 3, 4 and 6 allow for that.
        EXPECT_NEAR (centred.getCentreX(), 300, 3);
        EXPECT_NEAR (left.getX(), 300, 4);
        EXPECT_NEAR (left.getWidth(), width, 6);
        // Capitals sit on the baseline, 0.32 of the point height below y.
        EXPECT_NEAR (left.getBottom(), 100 + 0.32f * 40, 1);
        EXPECT_EQ (GM::TL::width (font, ""), 0);
        EXPECT_TRUE (GM::TL::textPath (font, "", 0, 0, true).isEmpty());
    }

    TEST_F (Titles, ShadowIsJuceDropShadowOfTheGlyphs)
    {
        const auto font = GM::TL::font (lookOf ("title", "none"), 900, 40);
        const auto red = juce::Colour (0xb2ff0000), blue = juce::Colour (0x990000ff);

        // Shadows are kept and drawn again: the same shadow under another
        // transform is the kept one, and one that differs in place, colour or
        // radius is never taken for it.
        struct Way { const char* name; float x; juce::Colour shade; int radius; juce::AffineTransform transform; juce::Colour before; };
        // The order of the rows matters. The second repeats the first shadow while it may still be
        // kept, the next three each change one value, and the last returns to the first after the
        // others have been drawn.
        const Way ways[] = {
            { "first",          150, red,  8, {}, white },
            { "again, scaled",  150, red,  8, juce::AffineTransform::scale (2.0f), juce::Colours::transparentBlack },
            { "a pixel right",  151, red,  8, {}, white },
            { "other colour",   150, blue, 8, {}, white },
            { "other radius",   150, red,  4, {}, white },
            { "first, again",   150, red,  8, {}, white },
        };

        for (const auto& way : ways)
        {
            SCOPED_TRACE (way.name);
            juce::Image ours (juce::Image::ARGB, 600, 240, true), juces (juce::Image::ARGB, 600, 240, true);
            {
                juce::Graphics g (ours);
                g.addTransform (way.transform);
                g.setColour (way.before);   // a colour left behind must not change the shadow
                // The letters are fully transparent, which leaves the shadow alone in the picture.
                // The scaled row also leaves a transparent colour behind, so a shadow drawn at the
                // context's current opacity would vanish there.
                GM::TL::fillText (g, font, "Shadow", way.x, 60, true, juce::Colours::transparentWhite,
                                  way.shade, (float) way.radius);
            }
            {
                juce::Graphics g (juces);
                g.addTransform (way.transform);
                // The reference is drawn from the same text path under the same transform, so any
                // difference comes from the shadow and not from the placing of the glyphs.
                juce::DropShadow (way.shade, way.radius, {}).drawForPath (g, GM::TL::textPath (font, "Shadow", way.x, 60, true));
            }

            // worst is the largest difference in any compared channel. lit counts pixels where the
            // reference is clearly visible, because two blank pictures would otherwise agree
            // perfectly.
            int worst = 0, lit = 0;

            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 600; ++x)
                {
                    // Premultiplied, as stored: a clear pixel has no colour to compare.
                    const auto a = ours.getPixelAt (x, y).getPixelARGB(), b = juces.getPixelAt (x, y).getPixelARGB();

                    // Green is left out because neither shade has any. The cast to int keeps the
                    // subtraction signed.
                    for (auto channel : { &juce::PixelARGB::getAlpha, &juce::PixelARGB::getRed, &juce::PixelARGB::getBlue })
                        worst = std::max (worst, std::abs ((int) (a.*channel)() - (int) (b.*channel)()));

                    lit += b.getAlpha() > 40 ? 1 : 0;
                }

            EXPECT_GT (lit, 1000);
            EXPECT_LE (worst, 3);
        }
    }

    // The name bar of a "lower" look is a solid rectangle of the look's colour:
    // from x 57.6 + dx, y 410.4 to 456.4, 68 units wide with an empty line 1.
    struct EntryCase
    {
        const char* name;
        juce::String anim;
        double t;
        // In pixels of the default 960 x 540 picture, which makes it canvas units as well.
        juce::Point<int> probe;
        juce::Colour expected;
    };

    // Halfway through the 0.6 s, 0.875 is 1 - 0.5 cubed, and 255 * 0.875 gives the grey 223. At
    // 0.15 s the sliding bar covers 294.6 to 362.6, so x 320 is inside at half strength and x 590
    // is still bare. At rest the bar ends at 605.6, so white at x 607 proves that pop overshoots,
    // and black there at 0.6 s that it has come back.
    TEST_F (Titles, EntryAnimationsOverTheFirstSixTenths)
    {
        // Shifted half the area to the right (offX 0.5): the bar rests at 537.6 .. 605.6.
        const EntryCase cases[] {
            { "none at 0", "none", 0.0, { 560, 430 }, white },
            { "fade at 0 draws nothing", "fade", 0.0, { 560, 430 }, black },
            { "fade at 0.3 is 0.875", "fade", 0.3, { 560, 430 }, juce::Colour (223, 223, 223) },
            { "fade from 0.6 is whole", "fade", 0.6, { 560, 430 }, white },
            { "slide at 0 draws nothing", "slide", 0.0, { 320, 430 }, black },
            { "slide at 0.15: half, 243 to the left", "slide", 0.15, { 320, 430 }, juce::Colour (128, 128, 128) },
            { "slide at 0.15: not yet in place", "slide", 0.15, { 590, 430 }, black },
            { "slide settled", "slide", 2.0, { 590, 430 }, white },
            { "pop at 0 draws nothing", "pop", 0.0, { 560, 430 }, black },
            { "pop grows the bar past its size near 0.35 s", "pop", 0.35, { 607, 430 }, white },
            { "pop settles at its size", "pop", 0.6, { 607, 430 }, black },
            { "other animation draws at once", "zoom", 0.0, { 560, 430 }, white },
            { "negative time fades nothing in", "fade", -1.0, { 560, 430 }, black },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto look = lookOf ("lower", c.anim);
            // Half of 960 is 480, which moves the left edge from 57.6 to 537.6. Without the shift,
            // a bar 243 to the left of its place would lie outside the picture and could not be
            // probed.
            look.offX = 0.5f;
            EXPECT_PIXEL (drawn (look, "", "x", c.t), c.probe.x, c.probe.y, c.expected);
        }
    }

    TEST_F (Titles, SeeThroughLooksLoseNothingAtTheirEdges)
    {
        // Fading at 0.3 s a look is the settled look at opacity 0.875: the same
        // pixels as drawing it through a layer of that opacity over the whole
        // picture, shadows and all.
        struct Case { const char* style; float size, offX, offY; };

        // Sizes from 0.6 to 2.5 and offsets of either sign change how far the drawing reaches, so
        // an area cut too tightly around a look shows up in at least some rows.
        for (auto c : { Case { "box", 1, 0, 0 }, Case { "lower", 1.5f, 0.2f, -0.3f }, Case { "title", 1, 0, 0 },
                        Case { "end", 1, 0, 0 }, Case { "caption", 0.6f, -0.1f, 0.1f }, Case { "title", 2.5f, 0, 0.1f } })
        {
            SCOPED_TRACE (testing::Message() << c.style << " size " << c.size);
            auto settled = lookOf (c.style, "none");
            settled.size = c.size;
            settled.offX = c.offX;
            settled.offY = c.offY;
            // Copied after size and offsets are set, so the two looks differ in their animation
            // alone.
            auto fading = settled;
            fading.anim = "fade";

            // Over grey, so that the black shadows show.
            const auto grey = juce::Colour (0xff808080);
            const auto image = drawn (fading, "Summer Tour 2026", "Live at the Riverside", 0.3, 5, 960, 540, grey);

            juce::Image expected (juce::Image::ARGB, 960, 540, true);
            {
                juce::Graphics g (expected);
                g.fillAll (grey);
                // The layer collects the whole look first and then blends it once. Fading letters
                // and shadow one by one would instead let the shadow show through the letters.
                g.beginTransparencyLayer (0.875f);
                // Any time would do here, since a look with the animation "none" is settled from
                // the start.
                GM::drawTextLook (g, settled, "Summer Tour 2026", "Live at the Riverside", 10, { 0, 0, 960, 540 }, 5);
                g.endTransparencyLayer();
            }

            int worst = 0;

            for (int y = 0; y < 540; ++y)
                for (int x = 0; x < 960; ++x)
                {
                    const auto a = image.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                    worst = std::max ({ worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                        std::abs (a.getBlue() - b.getBlue()) });
                }

            // Rounding inside the layer moves a few levels; a cut edge would show as far more.
            EXPECT_LE (worst, 6);
            // Two pictures of bare grey would also match, so this makes sure that something was
            // drawn.
            EXPECT_FALSE (GM::Test::inkBounds (image, grey).isEmpty());
        }
    }

    TEST_F (Titles, AccentRulesGrowInUnlessTheAnimationIsNone)
    {
        // The rule of "line" under an empty line 1 is 60 wide at x 67.2, y 443.2.
        struct Case { juce::String anim; double t; juce::Colour expected; };

        // The probe at x 120 lies 52.8 along the 60 wide rule, so it turns yellow only when the
        // rule has nearly finished growing. "zoom" has no entry movement of its own, which shows
        // that the rule grows by itself.
        for (auto c : { Case { "none", 0.0, yellow }, Case { "zoom", 0.0, black }, Case { "zoom", 0.6, yellow },
                        Case { "type", 0.0, black } })
            EXPECT_PIXEL (drawn (lookOf ("line", c.anim), "", "x", c.t), 120, 445, c.expected) << c.anim << " " << c.t;
    }

    TEST_F (Titles, TypingFillsLineOneThenLineTwoOverTheHoldTime)
    {
        // "box": line 1 around y 426.6, line 2 around y 456.6, the panel full size from the start.
        const juce::Rectangle<int> line1 (70, 410, 400, 30), line2 (70, 445, 400, 24);
        // Ink is counted against the panel's own dark colour, so the panel itself does not count
        // as letters. The two areas do not overlap, which keeps the lines apart.
        auto inkAt = [&] (double t, double hold, juce::Rectangle<int> where)
        {
            auto image = drawn (lookOf ("box", "type"), "ABCDEFGH", "abcdefgh", t, hold);
            return GM::Test::inkIn (image, where, juce::Colour (0xff0c0c0e));
        };

        EXPECT_EQ (inkAt (0, 5, line1), 0);
        EXPECT_EQ (inkAt (0, 5, line2), 0);
        EXPECT_GT (inkAt (0.75, 5, line1), 100);     // 5 s slide: 1.6 s of typing, half typed
        EXPECT_EQ (inkAt (0.75, 5, line2), 0);
        EXPECT_GT (inkAt (1.6, 5, line2), 100);
        EXPECT_GT (inkAt (0.6, 1, line2), 100);      // 1 s slide: typed within 0.6 s

        // The panel does not grow with the letters: over white its dark edge stays put.
        auto early = drawn (lookOf ("box", "type"), "ABCDEFGH", "abcdefgh", 0, 5, 960, 540, white);
        auto late = drawn (lookOf ("box", "type"), "ABCDEFGH", "abcdefgh", 10, 5, 960, 540, white);
        // At time 0 no letter is typed yet, so these bounds are those of the panel alone.
        const auto panel = GM::Test::inkBounds (early, white);
        // Guards the comparison below, which two empty rectangles would also pass.
        EXPECT_GT (panel.getWidth(), 150);
        EXPECT_EQ (panel, GM::Test::inkBounds (late, white));
    }

    TEST_F (Titles, LongLinesShrinkToFitTheCanvas)
    {
        const juce::String longLine ("An Extraordinarily Long Title That Cannot Fit");

        auto title = drawn (lookOf ("title", "none"), longLine, {}, 10);
        const auto ink = GM::Test::inkBounds (title, black);
        // The ink must stay within 440 of the centre at 480, which is x 40 to 920.
        EXPECT_GT (ink.getX(), 480 - 440);
        EXPECT_LT (ink.getRight(), 480 + 440);

        // "cinema" rules sit 0.95 of the point size above and below y 243.
        auto cinema = lookOf ("cinema", "none");
        // The width has to be measured on the text as it is drawn, in capitals with hair spaces,
        // because both make the line longer.
        const auto whole = GM::TL::spaced (longLine.toUpperCase());
        const auto points = std::floor (36 * 825.6f / GM::TL::width (GM::TL::font (cinema, 300, 36), whole));
        // Makes sure that the line really shrank from 36. Otherwise the rule positions below could
        // not tell a shrunken title from an unshrunken one.
        ASSERT_LT (points, 30);
        const auto image = drawn (cinema, longLine, {}, 10);
        auto lit = [] (const juce::Image& picture, int x, float y) { return picture.getPixelAt (x, (int) std::floor (y)).getRed() > 150; };
        // At 24 points the upper rule would be at 243 - 22.8 = 220.2. Adding 0.75 lands in the
        // thin rule, at row 220, and 3 less lands above it.
        const auto ruleTop = 243 - 0.95f * points;
        EXPECT_TRUE (lit (image, 480 + 380, ruleTop + 0.75f));          // the upper rule, past the letters' ends
        EXPECT_FALSE (lit (image, 480 + 380, ruleTop - 3));
        EXPECT_TRUE (lit (image, 480 + 380, 243 + 0.95f * points + 0.75f));

        // This text fits, so it keeps 36 points: 243 - 34.2 + 0.75 is 209.55, which is row 209.
        const auto shortRule = drawn (cinema, "Short", {}, 10);
        EXPECT_TRUE (lit (shortRule, 480, 243 - 0.95f * 36 + 0.75f));
        EXPECT_FALSE (lit (shortRule, 480 + 380, 243 - 0.95f * 36 + 0.75f));   // short text, short rule
    }

    TEST_F (Titles, PlacesStylesAndFollowsOffsetsAndTheAreaShape)
    {
        // A style nobody knows gets the fallback: centred, 26 points, at y 226.8.
        const auto unknown = GM::Test::inkBounds (drawn (lookOf ("weird", "none"), "HOLLOW", {}, 10), black);
        // HOLLOW has capitals only, so its letters end at the baseline, 226.8 + 8.32 = 235.1.
        EXPECT_NEAR (unknown.getCentreX(), 480, 4);
        EXPECT_NEAR (unknown.getBottom(), 226.8 + 0.32 * 26, 8);   // the shadow blurs a few pixels below

        // offX 0.25 moves the look a quarter of the area's width.
        auto moved = lookOf ("box", "none");
        moved.offX = 0.25f;
        const auto atRest = GM::Test::inkBounds (drawn (lookOf ("box", "none"), "Name", {}, 10), black);
        const auto shifted = GM::Test::inkBounds (drawn (moved, "Name", {}, 10), black);
        // A quarter of 960 is 240. The words are the same, so the left edges can be compared
        // directly.
        EXPECT_NEAR (shifted.getX() - atRest.getX(), 240, 1);

        // In a 4:3 area the canvas is squeezed horizontally.
        const auto squeezed = GM::Test::inkBounds (drawn (lookOf ("box", "none"), "Name", {}, 10, 5, 720, 540), black);
        // 720 / 960 is 0.75 across, while the height is still 540, so the vertical place must not
        // move.
        EXPECT_NEAR (squeezed.getWidth(), atRest.getWidth() * 0.75, 2);
        EXPECT_NEAR (squeezed.getY(), atRest.getY(), 1);

        // Size 2 doubles the box about its top-left corner.
        auto doubled = lookOf ("box", "none");
        doubled.size = 2;
        const auto big = GM::Test::inkBounds (drawn (doubled, "Name", {}, 10), black);
        // An unmoved left edge with a doubled width shows that the growth goes to the right and
        // not out from the middle.
        EXPECT_NEAR (big.getX(), atRest.getX(), 1);
        EXPECT_NEAR (big.getWidth(), atRest.getWidth() * 2, 2);
    }

    TEST_F (Titles, EmptyWordsDrawNothingAndTheContextIsLeftAsFound)
    {
        EXPECT_TRUE (GM::Test::inkBounds (drawn (lookOf ("end", "none"), {}, {}, 10), black).isEmpty());

        juce::Image image (juce::Image::ARGB, 200, 100, true);
        juce::Graphics g (image);
        // The clip is narrower than the area drawn into, so a clip left reduced or reset to the
        // whole area would both show in the comparison.
        g.reduceClipRegion (0, 0, 150, 100);
        const auto clip = g.getClipBounds();
        // At 0.3 s the fade is still under way, so the look is drawn partly see-through, not in
        // its settled state.
        GM::drawTextLook (g, lookOf ("end", "fade"), "A", "B", 0.3, { 0, 0, 200, 100 }, 5);
        EXPECT_EQ (g.getClipBounds(), clip);
    }

    //==============================================================================
    // Which slide shows which title.

    struct ShowFixture : Titles
    {
        // The test framework makes a new fixture for each test, so changes to the show do not
        // carry over to the next one.
        GM::Show show;

        void SetUp() override
        {
            GM::Chapter chapter;
            // The id differs from the chapter's position, 0, so looking a chapter up by position
            // instead of id would fail.
            chapter.id = 4;
            chapter.name = "Finale";
            chapter.on = true;
            chapter.title = lookOf ("lower", "none");
            show.chapters.push_back (chapter);

            GM::Slide slide;
            slide.chapter = 4;
            show.slides.push_back (slide);
        }

        // Gives a reference, so tests edit the slide in the show itself before they draw.
        GM::Slide& slide() { return show.slides.front(); }

        // The default time of 10 s is well past the entry animations. The title is drawn from the
        // show as it stands at the call, so changes must come first.
        juce::Image title (int index = 0, bool stills = false, double t = 10)
        {
            juce::Image image (juce::Image::ARGB, 960, 540, true);
            image.clear (image.getBounds(), black);
            juce::Graphics g (image);
            GM::drawTitle (g, show, index, image.getBounds().toFloat(), t, stills);
            return image;
        }

        // x 60 is just inside the bar of a "lower" look, which starts at 57.6. This works only for
        // that style at rest, and whatever is not exactly white counts as not shown.
        bool shown (int index = 0) { return title (index).getPixelAt (60, 430) == white; }
    };

    using SlideTitle = ShowFixture;

    TEST_F (SlideTitle, ShowsByChapterOrPictureAndTheShowsSwitch)
    {
        // With titles set by chapter, the chapter's switch decides and titleVis is ignored, as in
        // the second row. With byPicture it is the other way round: only titleVis 1 shows the
        // title, even when the chapter is off. titlesOn false overrides both.
        struct Case
        {
            const char* name;
            bool chapterOn, byPicture;
            // In these rows titleVis is 0 for not set, 1 for shown and 2 for hidden, and titleMode
            // 1 means that the slide uses its own look. A chapter of -1 stands for none.
            int chapter, titleVis, titleMode;
            bool titlesOn, expected;
        };

        const Case cases[] {
            { "chapter titles on", true, false, 4, 0, 0, true, true },
            { "chapter titles off", false, false, 4, 1, 0, true, false },
            { "by picture, not set", true, true, 4, 0, 0, true, false },
            { "by picture, shown", false, true, 4, 1, 0, true, true },
            { "by picture, hidden", true, true, 4, 2, 0, true, false },
            { "show's titles off", true, false, 4, 1, 0, false, false },
            { "no chapter, own look shown", true, false, -1, 1, 1, true, true },
            { "no chapter, own look hidden", true, false, -1, 2, 1, true, false },
            { "no chapter and no own look", true, false, -1, 1, 0, true, false },
            { "chapter id names none", true, false, 9, 1, 0, true, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The show is shared by all rows, so each turn sets every field that the table varies
            // and nothing is left over from the row before.
            show.chapters.front().on = c.chapterOn;
            show.chapters.front().byPicture = c.byPicture;
            show.titlesOn = c.titlesOn;
            slide().chapter = c.chapter;
            slide().titleVis = c.titleVis;
            slide().titleMode = c.titleMode;
            // The own look is filled in for every row, also where titleMode is 0, so its mere
            // presence must not make it show.
            slide().ownTitle = lookOf ("lower", "none");
            slide().ownTitle.words.set ("l1", "Own");
            EXPECT_EQ (shown(), c.expected);
        }
    }

    TEST_F (SlideTitle, OutOfRangeIndexesAndTemplatesDrawNothing)
    {
        // The show has one slide, so 1 is the first index past the end.
        for (int index : { -1, 1, 7 })
            EXPECT_TRUE (GM::Test::inkBounds (title (index), black).isEmpty()) << index;

        show.chapters.front().title.isTemplate = true;
        show.chapters.front().title.templateId = 1;
        // Stills are allowed here, but this test sets no hook, so there is no picture to draw for
        // the template.
        EXPECT_TRUE (GM::Test::inkBounds (title (0, true), black).isEmpty());
    }

    TEST_F (SlideTitle, ChapterLookWithoutWordsShowsTheChapterLabelAndName)
    {
        show.chapters.front().title = lookOf ("title", "none");
        const auto unnamed = GM::Test::inkBounds (title(), black);
        ASSERT_FALSE (unnamed.isEmpty());
        EXPECT_NEAR (unnamed.getCentreX(), 480, 6);
        // Line 2 (the name) sits under line 1 at y 226.8 + 0.85 * 58.
        EXPECT_GT (unnamed.getBottom(), 270);

        // Typed words win; a chapter without a name has no second line.
        show.chapters.front().title.words.set ("l1", "Typed");
        show.chapters.front().name = {};
        // With one line left, the ink ends well above where the second line's middle would be.
        EXPECT_LT (GM::Test::inkBounds (title(), black).getBottom(), 260);
    }

    TEST_F (SlideTitle, TemplateStillsComeOnlyThroughTheHookWhenAllowed)
    {
        show.chapters.front().title.isTemplate = true;
        show.chapters.front().title.templateId = 1;   // "NEON SIGN", complete at 5.43 s
        show.chapters.front().title.offX = 0.5f;

        // Holds its own copy of the words, since the hook receives them by reference and they are
        // checked only after the drawing is over.
        struct Call { int id; double t; int w, h; juce::StringPairArray words; };
        std::vector<Call> calls;
        // The hook captures calls by reference, so it must be removed before that list goes out of
        // scope.
        GM::setTplStill ([&] (int id, const juce::StringPairArray& words, double t, int w, int h, float)
        {
            calls.push_back ({ id, t, w, h, words });
            return GM::Test::solidImage (w, h, white);
        });

        // Both pictures are drawn before the hook is cleared, and the checks come afterwards, so a
        // failing one cannot leave the hook set for later tests.
        const auto notAllowed = title (0, false, 2);
        const auto allowed = title (0, true, 10);
        GM::setTplStill (nullptr);

        EXPECT_TRUE (GM::Test::inkBounds (notAllowed, black).isEmpty());
        // One call for two drawings shows that the first never reached the hook. It is an
        // assertion because the lines below read calls[0].
        ASSERT_EQ (calls.size(), 1u);
        EXPECT_EQ (calls[0].id, 1);
        // The still is asked for at the time the template is complete, not at the 10 s passed to
        // title.
        EXPECT_NEAR (calls[0].t, 5.43, 1e-4);
        EXPECT_EQ (calls[0].w, 960);
        EXPECT_EQ (calls[0].h, 540);
        // The label counts the chapter's position in the show, starting from 1, and not its id,
        // which is 4.
        EXPECT_EQ (calls[0].words["A"], "CHAPTER 1");
        EXPECT_EQ (calls[0].words["S"], "Finale");

        // Drawn moved by offX and clipped to the area.
        EXPECT_PIXEL (allowed, 100, 270, black);
        // The still is as wide as the area and moved by 0.5 * 960 = 480, so it covers x 480 to the
        // right edge, with 700 inside and 100 outside.
        EXPECT_PIXEL (allowed, 700, 270, white);
    }
}
