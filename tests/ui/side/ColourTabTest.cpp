/*
 * Checks the grading tab of the side panel from the bottom up. The first tests call plain
 * functions: the LUT tables, the rounding to percent, the grade behind a card and the arithmetic
 * of the grid. The rest drive a whole Side through a fixture that fills a Show with three slides,
 * opens the tab and waits for its cards. Cards arrive later than the refresh that asks for them,
 * so a test that changes what they depend on refreshes or calls a chip's onChange, then landed(),
 * and then reads cards or pixels.
 */
#include "show/LutBank.h"
#include "show/Looks.h"
#include "ui/side/ColourRules.h"
#include "ui/side/Side.h"

#include "../Parts.h"
#include "../ViewSupport.h"
#include "PageSupport.h"

#include <gtest/gtest.h>

// The side panel's COLOUR tab: its tables, its cards and grids, and its controls.

namespace
{
    using namespace GM;
    using GM::Test::snapshot;

    // A LUT names its collection by index into this table, and the offered order is a list of the
    // same indices: 3 comes first, so VC leads, and 0 comes last. Reordering the table itself
    // would change what those numbers mean.
    TEST (LutCollections, CodesTitlesAndOfferedOrder)
    {
        const auto& c = lutCollections();
        ASSERT_EQ (c.size(), 5u);
        EXPECT_EQ (c[0].code, "QU S6");
        EXPECT_EQ (c[0].title, "QUENDRA - SEASON 6");
        EXPECT_EQ (c[3].code, "VC");
        EXPECT_EQ (c[4].title, "BRISTAVE");
        EXPECT_EQ (lutCollectionOrder(), (std::vector<int> { 3, 1, 4, 2, 0 }));

        const int counts[] = { 17, 5, 6, 12, 17 };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ ((int) lutsOfCollection (i).size(), counts[i]) << i;

        // The function gives ascending positions in lutList(), not LUTs, so an entry can be put in
        // a grade's lut field as it is.
        const auto vc = lutsOfCollection (3);
        EXPECT_TRUE (std::is_sorted (vc.begin(), vc.end()));
        for (int k : vc)
            EXPECT_EQ (lutList()[(size_t) k].collection, 3);
    }

    TEST (ColourRules, PercentRoundsHalfAwayFromZero)
    {
        // 0.125 makes 12.5 and has to give 13, where rounding half to even would give 12. 0.005
        // makes 0.5 and has to give 1 rather than 0.
        const std::pair<double, int> cases[] = { { 0.25, 25 }, { 0.257, 26 }, { 0.125, 13 }, { 0.0, 0 }, { 1.0, 100 }, { 0.005, 1 } };
        for (auto [fraction, percent] : cases)
            EXPECT_EQ (percentOf (fraction), percent) << fraction;
        EXPECT_EQ (percentOf (std::nan ("")), 0);
    }

    // A card's grade is a copy of the current one with the card's own look or LUT put in, so
    // saturation and the rest carry over. The exception is an amount of 0, which lutCardGrade
    // raises for a LUT.
    TEST (ColourRules, CardGradesChangeOneThing)
    {
        Grade g;
        g.look = "warm";
        g.saturation = 30;
        g.lut = 4;
        g.lutAmount = 0;

        const auto look = lookCardGrade (g, "mono");
        EXPECT_EQ (look.look, "mono");
        EXPECT_EQ (look.saturation, 30);
        EXPECT_EQ (look.lut, 4);

        const auto lut = lutCardGrade (g, 7);
        EXPECT_EQ (lut.lut, 7);
        EXPECT_FLOAT_EQ (lut.lutAmount, 0.01f);     // a LUT still shows at intensity 0
        EXPECT_EQ (lut.look, "warm");

        g.lutAmount = 0.6f;
        EXPECT_FLOAT_EQ (lutCardGrade (g, 7).lutAmount, 0.6f);

        const auto none = lutCardGrade (g, -1);
        EXPECT_EQ (none.lut, -1);
        EXPECT_FLOAT_EQ (none.lutAmount, 0.6f);
    }

    TEST (ColourRules, CellsAndTheirHitAreas)
    {
        // Four columns at a pitch of 112 (102 wide and a gap of 10), rows at a pitch of 95 (57 of
        // picture, 30 of label, 8 of gap). Cell 5 is column 1 of row 1: x = 20 + 112 = 132, y =
        // 152 + 95 = 247. The LUT grid starts at 226, so cell 17, column 1 of row 4, has y = 226 +
        // 4 * 95 = 606.
        EXPECT_EQ (colourCell (0, 480, false), juce::Rectangle<int> (20, 152, 102, 57));
        EXPECT_EQ (colourCell (5, 480, false), juce::Rectangle<int> (132, 247, 102, 57));
        EXPECT_EQ (colourCell (15, 480, false), juce::Rectangle<int> (356, 437, 102, 57));
        EXPECT_EQ (colourCell (0, 480, true).getY(), 226);
        EXPECT_EQ (colourCell (17, 480, true), juce::Rectangle<int> (132, 606, 102, 57));

        // Points on both sides of the edges. A cell takes clicks on its picture and its label, y
        // 152 to 238 in the first row. The right and bottom edges are already outside: 20 + 102 =
        // 122 misses.
        struct Case { int x, y, cell; };
        const Case cases[] = {
            { 20, 152, 0 },         // top left corner is inside
            { 121, 152, 0 },        // last column of the card
            { 122, 160, -1 },       // the 10-pixel gap between cards
            { 131, 160, -1 },
            { 132, 160, 1 },
            { 50, 238, 0 },         // the bottom of the label band
            { 50, 239, -1 },        // the 8-pixel gap under it
            { 50, 246, -1 },
            { 50, 247, 4 },
            { 19, 160, -1 },
        };
        for (const auto& c : cases)
            EXPECT_EQ (colourCellAt ({ c.x, c.y }, 480, 16, false), c.cell) << c.x << "," << c.y;

        // The second point is where cell 1 would lie, from x 132 on, but with a count of 1 the
        // grid ends after cell 0.
        EXPECT_EQ (colourCellAt ({ 30, 230 }, 480, 1, true), 0);
        EXPECT_EQ (colourCellAt ({ 140, 230 }, 480, 1, true), -1);     // no such cell
    }

    // Slide 1 is on air and slide 0 is selected, kept apart so that a card made from the wrong one
    // can be told. The constructor waits for the first cards, so a test can read the looks grid at
    // once.
    struct ColourTab : GM::Test::PaintedView
    {
        ColourTab()
        {
            GM::Test::addSlides (show, 3);
            show.onAir = 1;
            show.selected = 0;
            side.setSize (480, 822);
            side.setTab ("colour");
            side.refresh();
            landed();
        }

        /** Runs the message loop until the cards the last refresh asked for have landed. */
        bool landed() { return GM::Test::pumpUntil ([this] { return ! side.cardsPending(); }); }

        // Hands the release straight to the panel's own handler, past JUCE's search for the
        // component under the pointer. The point is in the panel's coordinates, the ones
        // colourCell uses.
        void clickAt (int x, int y)
        {
            side.mouseUp (GM::Test::mouseAt (side, { (float) x, (float) y }));
        }

        // Declared before the panel, which is built on it: members are made in this order and
        // destroyed in reverse.
        Show show;
        Side side { show, Side::LayerMaker() };
        int edits = 0;
    };

    TEST_F (ColourTab, ChipsLabelsAndLayout)
    {
        EXPECT_EQ (side.colourTab().colourChips.ids, juce::StringArray ({ "looks", "luts" }));
        EXPECT_EQ (side.colourTab().colourChips.labels, juce::StringArray ({ "LOOKS", "LUTS" }));
        EXPECT_EQ (side.colourTab().lutChips.ids, juce::StringArray ({ "3", "1", "4", "2", "0" }));
        EXPECT_EQ (side.colourTab().lutChips.labels, juce::StringArray ({ "VC", "MM", "BR", "TD", "QU S6" }));
        EXPECT_EQ (side.colourTab().colourChips.chipHeight, 38);
        EXPECT_EQ (side.colourTab().lutChips.chipHeight, 38);

        // A sixteenth look card ends, label included, at 437 + 57 + 30 = 524, above the brightness
        // slider at 544. The eighteenth LUT card ends at 606 + 57 + 30 = 693, above the intensity
        // slider at 709. That slider overlaps the warmth slider (694 to 738), so the two must not
        // show together.
        EXPECT_EQ (side.colourTab().brightnessSlider.getBounds(), juce::Rectangle<int> (20, 544, 440, 44));
        EXPECT_EQ (side.colourTab().warmthSlider.getBounds(), juce::Rectangle<int> (20, 694, 440, 44));
        EXPECT_EQ (side.colourTab().intensitySlider.getBounds(), juce::Rectangle<int> (20, 709, 440, 44));
        EXPECT_EQ (side.colourTab().holdPill.getBounds(), juce::Rectangle<int> (20, 758, 215, 46));
        EXPECT_EQ (side.colourTab().resetColourPill.getBounds(), juce::Rectangle<int> (245, 758, 215, 46));
        EXPECT_EQ (side.colourTab().colourChips.getBounds(), juce::Rectangle<int> (20, 104, 440, 38));
        EXPECT_EQ (side.colourTab().lutChips.getBounds(), juce::Rectangle<int> (20, 152, 440, 38));
    }

    // A card has a copy made at its cell's size in physical pixels, 102 by 57 at scale 1 and 204
    // by 114 at scale 2. Until that copy lands, the double size card is scaled while painting.
    // Both ways must agree within 2 steps per channel, or the swap would be seen.
    TEST_F (ColourTab, CardsAreMadeAtTheirCellsSizeOnScreenAndLookAsTheDoubleSizeOnesScaledDown)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            auto paint = [&] { return side.createComponentSnapshot (side.getLocalBounds(), true, scale); };
            paint();            // tells the panel the display's scale
            ASSERT_TRUE (landed());
            const auto cell = colourCell (0, side.getWidth(), false);
            ASSERT_EQ (side.colourTab().lookCardsSized().size(), looks().size());
            EXPECT_EQ (side.colourTab().lookCardsSized()[0].getWidth(), (int) (cell.getWidth() * scale));
            EXPECT_EQ (side.colourTab().lookCardsSized()[0].getHeight(), (int) (cell.getHeight() * scale));

            // kept is a copy of the list, so emptying the tab's own list leaves it whole, ready to
            // be put back for the next scale.
            const auto sized = paint();
            const auto kept = side.colourTab().lookCardsSized();
            GM::Test::part<GM::ColourTab> (side).setLookCardsSized ({});        // as before the sized cards land
            const auto scaled = paint();
            EXPECT_LE (GM::Test::largestDifference (sized, scaled), 2);
            GM::Test::part<GM::ColourTab> (side).setLookCardsSized (kept);
        }
    }

    TEST_F (ColourTab, SubTabsDecideWhatShows)
    {
        EXPECT_TRUE (side.saturationSlider().isVisible());
        EXPECT_TRUE (side.colourTab().holdPill.isVisible());
        EXPECT_FALSE (side.colourTab().lutChips.isVisible());
        EXPECT_FALSE (side.colourTab().intensitySlider.isVisible());
        EXPECT_EQ (side.colourTab().lookCards().size(), looks().size());

        side.colourTab().colourChips.onChange ("luts");
        ASSERT_TRUE (landed());
        EXPECT_EQ (side.colourTab().grid(), "luts");
        EXPECT_FALSE (side.saturationSlider().isVisible());
        EXPECT_TRUE (side.colourTab().lutChips.isVisible());
        EXPECT_TRUE (side.colourTab().intensitySlider.isVisible());
        EXPECT_EQ (side.colourTab().lutIds(), lutsOfCollection (3));
        EXPECT_EQ (side.colourTab().lutCards().size(), side.colourTab().lutIds().size() + 1);

        // Another collection changes the grid shown, not the grade.
        show.grade.lut = side.colourTab().lutIds()[2];
        // The id is the collection's index, not the chip's place in the row: 0 is the last chip.
        // Its 17 LUTs and the NO LUT card make 18.
        side.colourTab().lutChips.onChange ("0");
        ASSERT_TRUE (landed());
        EXPECT_EQ (side.colourTab().lutCollection(), 0);
        EXPECT_EQ (side.colourTab().lutIds(), lutsOfCollection (0));
        EXPECT_EQ (side.colourTab().lutCards().size(), 18u);
        EXPECT_EQ (show.grade.lut, lutsOfCollection (3)[2]);

        side.openPage ("logo");
        EXPECT_FALSE (side.colourTab().holdPill.isVisible());
        EXPECT_FALSE (side.colourTab().colourChips.isVisible());
    }

    TEST_F (ColourTab, IntensityShowsTheAmountInPercent)
    {
        show.grade.lutAmount = 0.25f;
        side.refresh();
        EXPECT_EQ (side.colourTab().intensitySlider.value, 25);
        show.grade.lutAmount = 0.257f;
        side.refresh();
        EXPECT_EQ (side.colourTab().intensitySlider.value, 26);

        show.grade.saturation = -40;
        side.refresh();
        EXPECT_EQ (side.saturationSlider().value, -40);
    }

    TEST_F (ColourTab, LutCardsShowTheirLutEvenAtIntensityZero)
    {
        ASSERT_TRUE (LutBank::get().load().isEmpty());
        show.grade.lutAmount = 0;
        side.colourTab().colourChips.onChange ("luts");
        ASSERT_TRUE (landed());
        ASSERT_GE (side.colourTab().lutCards().size(), 2u);

        // Searches for one pixel where a LUT card departs from NO LUT and stops there. It shows
        // that some card differs, not that each does.
        const auto noLut = side.colourTab().lutCards()[0];
        bool differs = false;
        for (size_t c = 1; c < side.colourTab().lutCards().size(); ++c)
            for (int y = 0; y < noLut.getHeight() && ! differs; ++y)
                for (int x = 0; x < noLut.getWidth() && ! differs; ++x)
                    differs = noLut.getPixelAt (x, y) != side.colourTab().lutCards()[c].getPixelAt (x, y);
        EXPECT_TRUE (differs);
    }

    TEST_F (ColourTab, CardsComeFromTheSlideOnAir)
    {
        const auto before = side.colourTab().lookCards()[0];
        show.onAir = 2;
        side.refresh();
        ASSERT_TRUE (landed());
        EXPECT_NE (before.getPixelAt (10, 10), side.colourTab().lookCards()[0].getPixelAt (10, 10));

        // Without a slide on air the cards are kept.
        const auto kept = side.colourTab().lookCards()[0];
        // Index 9 is past the three slides. Comparing pixel data compares the blocks of pixels
        // themselves, so the card must be the very same one and not a new one with equal colours.
        show.onAir = 9;
        side.refresh();
        ASSERT_TRUE (landed());
        ASSERT_EQ (side.colourTab().lookCards().size(), looks().size());
        EXPECT_TRUE (side.colourTab().lookCards()[0].getPixelData() == kept.getPixelData());
    }

    TEST_F (ColourTab, CardsAreTheThumbnailGradedWithoutTheLayoutOrItsTexts)
    {
        // A slide whose layout draws a big white title over its picture, and
        // whose thumbnail is another colour than its picture.
        const auto red = juce::Colour (0xffc02020);
        // This is the slide on air in the fixture. Red can come only from the thumbnail, blue from
        // the picture and white from the title, so the colour found tells the source.
        auto& slide = show.slides[1];
        slide.layout = "photoTitle";
        slide.title = "WWWWWWWW";
        slide.picture = GM::Test::solidImage (1280, 720, juce::Colour (0xff2040c0));
        slide.thumb = GM::Test::solidImage (320, 180, red);

        // Validity is checked first because allPixels finds nothing wrong in an empty area and
        // would pass a card that was never made.
        auto plainRed = [&red] (const juce::Image& card)
        {
            return card.isValid() && GM::Test::allPixels (card, card.getBounds(), red);
        };

        // The looks' first card is no look at all, and NO LUT no LUT: with no
        // adjustment either, they are the thumbnail as it is.
        side.refresh();
        ASSERT_TRUE (landed());
        ASSERT_EQ (looks()[0].id, "none");
        ASSERT_FALSE (side.colourTab().lookCards().empty());
        EXPECT_TRUE (plainRed (side.colourTab().lookCards()[0])) << "the thumbnail's colour, no title on it";

        side.colourTab().colourChips.onChange ("luts");
        ASSERT_TRUE (landed());
        ASSERT_FALSE (side.colourTab().lutCards().empty());
        EXPECT_TRUE (plainRed (side.colourTab().lutCards()[0]));

        // Typing a title regrades nothing: the cards do not show it.
        const auto count = side.colourTab().lutCards().size();
        const auto kept = side.colourTab().lutCards()[0];
        slide.title = "Another title";
        side.refresh();
        ASSERT_TRUE (landed());
        ASSERT_EQ (side.colourTab().lutCards().size(), count);
        EXPECT_TRUE (side.colourTab().lutCards()[0].getPixelData() == kept.getPixelData());
    }

    TEST_F (ColourTab, GridClicksAskForTheGrade)
    {
        // Made as the controller makes it.
        side.onGrade = [this] (const GM::Grade& grade)
        {
            show.grade = grade;
            ++edits;
        };
        const auto& rows = looks();

        clickAt (140, 250);     // look cell 5
        EXPECT_EQ (show.grade.look, rows[5].id);
        EXPECT_EQ (edits, 1);

        // x 126 lies in the gap from 122 to 131. The look alone would not reveal a stray hit on
        // cell 5, which is already chosen; the count does.
        clickAt (126, 250);     // the gap
        EXPECT_EQ (show.grade.look, rows[5].id);
        EXPECT_EQ (edits, 1);

        // Cell 0 of this grid is NO LUT, so cell n stands for lutIds()[n - 1]. The two clicks
        // bring the count to 3.
        side.colourTab().colourChips.onChange ("luts");
        clickAt (140, 230);     // LUT cell 1
        EXPECT_EQ (show.grade.lut, side.colourTab().lutIds()[0]);
        clickAt (30, 230);      // NO LUT
        EXPECT_EQ (show.grade.lut, -1);
        EXPECT_EQ (edits, 3);

        side.openPage ("music");
        clickAt (140, 230);
        EXPECT_EQ (edits, 3);
    }

    TEST_F (ColourTab, PaintsTheSelectedCardWithAThickFrame)
    {
        show.grade.look = looks()[1].id;
        side.refresh();
        ASSERT_TRUE (landed());
        const auto image = snapshot (side);

        // The selected card's frame lies 2 pixels outside its picture area.
        const auto selected = colourCell (1, 480, false);
        // One pixel left of the picture, x = 132 - 1 = 131, falls on the frame. The tolerances
        // work in opposite directions: 4 asks for almost pure white, while 40 asks the other
        // card's edge to be clearly away from white.
        EXPECT_TRUE (GM::Test::near (image.getPixelAt (selected.getX() - 1, selected.getCentreY()), juce::Colours::white, 4));
        const auto other = colourCell (2, 480, false);
        EXPECT_FALSE (GM::Test::near (image.getPixelAt (other.getX() - 1, other.getCentreY()), juce::Colours::white, 40));

        GM::Test::saveRender (image, "colour-looks.png");
    }

    TEST_F (ColourTab, LutGridSelectionAndRender)
    {
        side.colourTab().colourChips.onChange ("luts");
        ASSERT_TRUE (landed());
        auto image = snapshot (side);
        const auto noLut = colourCell (0, 480, true);
        EXPECT_TRUE (GM::Test::near (image.getPixelAt (noLut.getX() - 1, noLut.getCentreY()), juce::Colours::white, 4));

        // A LUT of another collection selects nothing here, not even NO LUT.
        show.grade.lut = lutsOfCollection (0)[0];
        side.refresh();
        image = snapshot (side);
        EXPECT_FALSE (GM::Test::near (image.getPixelAt (noLut.getX() - 1, noLut.getCentreY()), juce::Colours::white, 40));

        show.grade.lut = side.colourTab().lutIds()[3];
        side.refresh();
        ASSERT_TRUE (landed());
        // The point (25, 231) is 5 pixels in from the corner of cell 0 at (20, 226). It is
        // compared with (10, 10) in the card because the card is twice the cell's size.
        image = snapshot (side);
        // Every card is drawn at full strength, whatever was painted before it.
        EXPECT_TRUE (GM::Test::near (image.getPixelAt (25, 231), side.colourTab().lutCards()[0].getPixelAt (10, 10), 12));
        GM::Test::saveRender (image, "colour-luts.png");
    }
}
