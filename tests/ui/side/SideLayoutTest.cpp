/*
 * Tests the LAYOUT tab from its geometry up to the painted panel. LayoutGrid and the functions for
 * layout rows and points are checked directly, with no panel. The other tests share a fixture:
 * they change the selected slide in the show, call side.refresh() so the panel takes it in, then
 * click or take a snapshot. Clicks come back through the onLayout and onPickSlot callbacks, and it
 * is the callback, not the panel, that writes the layout to the slide. One test holds back a
 * picture decoder to see the previews both before and after the full pictures arrive.
 */
#include "SideSupport.h"

#include "show/PictureCache.h"
#include "show/Tables.h"
#include "ui/side/LayoutGrid.h"
#include "ui/side/TabRules.h"

#include <atomic>

// The LAYOUT tab: the grid of layouts and the picture slots with what a click
// hits, the previews drawn from copies of the slide, and the text editors.

namespace
{
    using GM::Test::SideFixture;

    // Selects the second slide, so that a change or a preview meant for it would be noticed if it
    // went to slide 0 instead. The tab named "template" is the LAYOUT tab. Nothing is refreshed
    // here; each test does that after setting up its slide.
    struct LayoutTab : SideFixture
    {
        LayoutTab()
        {
            addPictures (2);
            show.selected = 1;
            side.setTab ("template");
        }

        // Sends just the release, without a press, because the panel acts on mouseUp.
        void click (juce::Point<float> p) { side.mouseUp (GM::Test::mouseAt (side, p)); }
    };

    TEST (LayoutGrid, PlacesTenCardsThreeToARowAndThreeSlotsBelow)
    {
        // Of the 480 pixels, 20 on each side are margin. Three cards with two 12-pixel gaps leave
        // (440 - 24) / 3, cut to 138, and 138 * 9 / 16 is cut to 77. Slots keep their fractions:
        // 140 * 9 / 16 is 78.75.
        const GM::LayoutGrid grid (480);
        EXPECT_EQ (grid.cardWidth, 138);
        EXPECT_EQ (grid.cardHeight, 77);
        EXPECT_EQ (grid.stripTop, 652);
        EXPECT_FLOAT_EQ (grid.slotWidth, 140);
        EXPECT_FLOAT_EQ (grid.slotHeight, 78.75f);

        // Cards and slots share their left edges, 150 pixels apart. A card leaves a gap of 12 and
        // a slot, being 2 pixels wider, a gap of 10.
        const int xs[] = { 20, 170, 320 };
        const int ys[] = { 150, 265, 380, 495 };

        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (grid.card (i), juce::Rectangle<int> (xs[i % 3], ys[i / 3], 138, 77)) << i;

        for (int j = 0; j < 3; ++j)
            EXPECT_EQ (grid.slot (j), juce::Rectangle<float> ((float) xs[j], 652, 140, 78.75f)) << j;
    }

    TEST (LayoutGrid, ACardCountsWithItsLabelBandAndNotTheGaps)
    {
        const GM::LayoutGrid grid (480);

        struct Case { int x, y, card; };
        // A card answers over its 77 pixels and a label band of 28 below, so the first card takes
        // y 150 to 254 and 255 is already outside. The next row starts at 265. Left and top edges
        // count as inside, right and bottom edges do not.
        const Case cases[] = {
            { 20, 150, 0 }, { 157, 254, 0 },            // the first card's corners, its label band included
            { 157, 255, -1 },                           // below the label band
            { 158, 150, -1 }, { 169, 200, -1 },         // the 12-pixel gap
            { 170, 150, 1 }, { 320, 265, 5 }, { 457, 300, 5 },
            { 20, 495, 9 }, { 100, 599, 9 }, { 100, 600, -1 },
            { 170, 495, -1 },                           // where an eleventh card would be
            { 19, 150, -1 }, { 100, 149, -1 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (grid.cardAt ({ c.x, c.y }), c.card) << c.x << ", " << c.y;
    }

    TEST (LayoutGrid, ASlotCountsOnlyOnItsPictureAndOnlyUpToTheLayoutsCount)
    {
        const GM::LayoutGrid grid (480);

        struct Case { float x, y; int count, slot; };
        // Slot 0 reaches from 20 up to but not including 160, and from 652 up to but not including
        // 730.75. The point (330, 700) is tried with counts 3 and 2: it is slot 2 in the first
        // case and nothing in the second.
        const Case cases[] = {
            { 20, 652, 3, 0 }, { 159.9f, 730.7f, 3, 0 }, { 160, 700, 3, -1 }, { 159, 730.75f, 3, -1 },
            { 170, 652, 3, 1 }, { 330, 700, 3, 2 }, { 330, 700, 2, -1 }, { 459.9f, 700, 3, 2 }, { 460, 700, 3, -1 },
            { 100, 651.9f, 3, -1 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (grid.slotAt ({ c.x, c.y }, c.count), c.slot) << c.x << ", " << c.y << " of " << c.count;
    }

    TEST (LayoutRows, AnUnknownLayoutCountsAsTheFirst)
    {
        // An id that isn't in the table falls back to the first row, "photo", so callers get a
        // usable row for any string, the empty one included.
        EXPECT_EQ (GM::layoutRow ("quote").id, "quote");
        EXPECT_EQ (GM::layoutRow ("collage").id, "photo");
        EXPECT_EQ (GM::layoutRow ("").id, "photo");
        EXPECT_EQ (GM::layoutRow ("Quote").id, "photo") << "ids compare exactly";
    }

    TEST (LayoutPoints, BlankLinesAreNoPoints)
    {
        struct Case { const char* text; juce::StringArray points; };
        // Lines holding nothing but spaces or tabs are dropped, and Windows line ends leave no
        // stray character behind. Lines with text keep their spaces at both ends.
        const Case cases[] = {
            { "Doors open\n\n   \nBand on stage", { "Doors open", "Band on stage" } },
            { "One\r\nTwo\r\n", { "One", "Two" } },
            { "\t\n \n", {} },
            { "", {} },
            { "  indented stays  ", { "  indented stays  " } },
        };

        for (const auto& c : cases)
            EXPECT_EQ (GM::pointsFromText (c.text), c.points) << c.text;
    }

    TEST_F (LayoutTab, AClickOnACardOrItsLabelChoosesThatLayout)
    {
        // The callback below stands in for the controller. The panel reports the selected slide's
        // index and the id of the card, and the slide changes because the callback writes to it.
        side.refresh();
        juce::StringArray seen;     // the slide and layout each card click asks for
        side.onLayout = [&] (int slide, const juce::String& layout)
        {
            seen.add (juce::String (slide) + " " + layout);
            show.slides[(size_t) slide].layout = layout;    // as the controller does
        };

        click ({ 100, 500 });               // the tenth card
        // Puts the layout back so that the second click starts from the same state as the first.
        show.slides[1].layout = "photo";
        // y 477 is below the picture of the third row, which ends at 457, but inside its label
        // band, which ends at 485.
        click ({ 180, 380 + 77 + 20 });     // the eighth card's label band
        EXPECT_EQ (seen, juce::StringArray ({ "1 end", "1 bullets" }));
        EXPECT_EQ (show.slides[1].layout, "bullets");
        EXPECT_EQ (show.slides[0].layout, "photo") << "only the selected slide changes";

        click ({ 163, 300 });               // the gap between two cards
        EXPECT_EQ (seen.size(), 2);

        // Calling an empty std::function throws, so the panel has to check for one before it
        // reports a click.
        side.onLayout = nullptr;
        click ({ 30, 160 });                // no callback set: the panel itself writes nothing
        EXPECT_EQ (show.slides[1].layout, "bullets");
    }

    TEST_F (LayoutTab, ClicksDoNothingOffTheTabWithoutASelectionOrUnderAPage)
    {
        int reports = 0;
        side.onLayout = [&] (int, const juce::String&) { ++reports; };
        side.onPickSlot = [&] (int) { ++reports; };
        // With "three" the slots are there to be hit, so a click at (30, 660) would report slot 0
        // if the other conditions allowed it.
        show.slides[1].layout = "three";

        struct Case { const char* tab; const char* page; int selected; };
        // Each row breaks one condition: another tab is showing, a page lies over the tab, nothing
        // is selected (-1), or the selection is past the last slide (2).
        const Case cases[] = { { "script", "", 1 }, { "transition", "", 1 }, { "template", "gallery", 1 },
                               { "template", "", -1 }, { "template", "", 2 } };

        for (const auto& c : cases)
        {
            side.setTab (c.tab);
            side.setPage (c.page);
            show.selected = c.selected;
            side.refresh();
            click ({ 30, 160 });
            click ({ 30, 660 });
        }

        EXPECT_EQ (reports, 0);
        EXPECT_EQ (show.slides[1].layout, "three");
    }

    TEST_F (LayoutTab, ASlotClickAsksForThatSlotsPicture)
    {
        std::vector<int> slots;
        side.onPickSlot = [&] (int slot) { slots.push_back (slot); };
        side.onLayout = [] (int, const juce::String&) { FAIL() << "a slot is no layout card"; };

        // The slide has its own picture and one more, so the third slot has none. It can still be
        // clicked, which is how a missing picture gets chosen.
        show.slides[1].layout = "three";
        show.slides[1].morePictures.push_back (GM::Test::pictureSlide ("", juce::Colours::orange).picture);
        side.refresh();

        click ({ 30, 660 });
        click ({ 200, 700 });
        click ({ 400, 720 });
        click ({ 165, 700 });           // between two slots
        EXPECT_EQ (slots, (std::vector<int> { 0, 1, 2 }));

        // The same point reported slot 2 under "three"; the number of slots follows the layout,
        // not the pictures the slide holds.
        show.slides[1].layout = "two";
        side.refresh();
        click ({ 400, 720 });           // "two" has no third slot
        EXPECT_EQ (slots.size(), 3u);

        show.slides[1].layout = "quote";
        side.refresh();
        side.onLayout = nullptr;
        click ({ 30, 660 });            // the title editor's place: no slots here
        EXPECT_EQ (slots.size(), 3u);
    }

    TEST_F (LayoutTab, ShowsTheSlotsPicturesRepeatingItsOwnWhereOneIsMissing)
    {
        const auto own = juce::Colours::darkcyan;
        const auto extra = juce::Colour (0xffff8000);
        show.slides[1].layout = "three";
        show.slides[1].morePictures.push_back (GM::Test::pictureSlide ("", extra).picture);
        side.refresh();

        const auto picture = snapshot();
        const GM::LayoutGrid grid (480);
        // Slot 0 shows the slide's own picture and slot 1 the extra one. Slot 2 has nothing to
        // show and repeats the slide's own.
        const juce::Colour expected[] = { own, extra, own };

        for (int j = 0; j < 3; ++j)
        {
            const auto centre = grid.slot (j).getCentre().toInt();
            EXPECT_TRUE (GM::Test::near (picture.getPixelAt (centre.x, centre.y), expected[j], 6))
                << j << ": " << GM::Test::describe (picture.getPixelAt (centre.x, centre.y));
        }

        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 624, 440, 22 }, "PICTURES FOR THIS SLIDE - TAP ONE TO CHANGE IT",
                                          GM::f (13.5f, GM::Bold, 0.8f), GM::yellow));
    }

    TEST_F (LayoutTab, MarksTheCardOfTheSlidesLayoutAndNoneForAnUnknownOne)
    {
        const GM::LayoutGrid grid (480);

        // Finds the marked cards from the painted panel, by looking one pixel to the left of each
        // card at half its height. It takes a new snapshot on each call, so refresh the panel
        // first.
        auto marked = [&]
        {
            const auto picture = snapshot();
            std::vector<int> cards;

            for (int i = 0; i < 10; ++i)
            {
                const auto r = grid.card (i);
                // The mark is drawn outside the card, where an unmarked card has nothing.
                if (picture.getPixelAt (r.getX() - 1, r.getCentreY()) == GM::white)
                    cards.push_back (i);
            }

            return cards;
        };

        show.slides[1].layout = "quote";
        side.refresh();
        EXPECT_EQ (marked(), (std::vector<int> { 8 }));

        // The fallback to PHOTO decides which editors show, but it does not mark the PHOTO card:
        // the mark needs the slide's own id to match.
        show.slides[1].layout = "collage";
        side.refresh();
        EXPECT_TRUE (marked().empty());
        EXPECT_FALSE (side.titleEditor().isVisible()) << "an unknown layout edits as PHOTO";
        EXPECT_FALSE (side.pointsEditor().isVisible());
    }

    TEST_F (LayoutTab, PreviewsAreDrawnFromACopyAndTheSlideKeepsEveryField)
    {
        // A reference, so the checks further down read the slide in the show itself, after the
        // previews were drawn.
        auto& slide = show.slides[1];
        slide.layout = "two";
        slide.name = "GALA NIGHT";
        slide.notes = "keep";
        slide.seconds = 9.5;

        // Copying a juce::Image shares its pixels, and comparing two images asks whether they
        // share them. The later check therefore fails if the slide was given a new picture, even
        // one that looks the same.
        const auto picture = slide.picture;
        side.refresh();

        ASSERT_EQ (side.layoutTab().cards().size(), 10u);

        for (const auto& card : side.layoutTab().cards())
            EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (0, 0, 384, 216));

        EXPECT_EQ (slide.layout, "two");
        EXPECT_EQ (slide.title, "");
        EXPECT_EQ (slide.subtitle, "");
        EXPECT_TRUE (slide.points.isEmpty());
        EXPECT_EQ (slide.name, "GALA NIGHT");
        EXPECT_EQ (slide.notes, "keep");
        EXPECT_EQ (slide.seconds, 9.5);
        EXPECT_TRUE (slide.morePictures.empty());
        EXPECT_EQ (slide.picture, picture);
        EXPECT_EQ (show.slides[0].layout, "photo");

        // The sample words were drawn all the same: THE END shows "THANK YOU" in
        // white on black where the slide has no title of its own.
        const auto& end = side.layoutTab().cards()[9];
        // Makes sure index 9 really is THE END before its pixels are judged.
        EXPECT_EQ (GM::templates()[9].id, "end");
        EXPECT_GT (GM::Test::inkIn (end, { 40, 60, 304, 50 }, juce::Colours::black), 50);

        // The PHOTO card is the slide's picture, graded by the show's (empty)
        // grade, and the panel shows it at full strength.
        EXPECT_TRUE (GM::Test::near (side.layoutTab().cards()[0].getPixelAt (192, 108), juce::Colours::darkcyan, 4));
        const auto shown = snapshot();

        for (int i : { 0, 1 })
        {
            const auto centre = GM::LayoutGrid (480).card (i).getCentre();
            EXPECT_TRUE (GM::Test::near (shown.getPixelAt (centre.x, centre.y - 20), juce::Colours::darkcyan, 4))
                << i << ": " << GM::Test::describe (shown.getPixelAt (centre.x, centre.y - 20));
        }
    }

    TEST_F (LayoutTab, PicturesReadFromFilesAreFetchedOffTheMessageThreadWhileTheThumbnailsStandIn)
    {
        // A slide of two pictures read from files, through a cache whose decoder
        // notes the thread it runs on and, off the message thread, waits until
        // the test lets it go on: the first file is red, the second lime.
        GM::Test::TempFolder folder;
        const auto first = folder.file ("first.jpg"), second = folder.file ("second.jpg");
        // The files have to exist but hold no picture; the decoder below picks a colour by file
        // and does not read them.
        ASSERT_TRUE (first.replaceWithText ("stand-in") && second.replaceWithText ("stand-in"));
        // These are shared with the decoder's threads, hence atomic. They stand before the cache
        // because the decoder refers to them, and locals are destroyed in reverse order.
        std::atomic<bool> mayDecode { false }, onMessageThread { false };
        std::atomic<int> decodings { 0 };
        const auto cache = std::make_shared<GM::PictureCache> (std::int64_t (64) << 20,
            [&] (const GM::PictureSource& source, juce::Point<int>)
            {
                const bool here = juce::MessageManager::existsAndIsCurrentThread();
                onMessageThread = onMessageThread || here;
                // Waiting on the message thread would hang the test, since that thread is the one
                // that sets mayDecode. A decode there goes straight on and is caught by the
                // onMessageThread check instead.
                while (! mayDecode && ! here)
                    juce::Thread::sleep (1);
                ++decodings;
                juce::Image picture (juce::Image::RGB, 1600, 900, false);
                picture.clear (picture.getBounds(), source.file == first ? juce::Colours::red : juce::Colours::lime);
                return picture;
            });

        auto& slide = show.slides[1];
        slide.layout = "two";
        // With no picture in memory, the panel has to go through the source, and has the blue
        // thumbnail to show until then.
        slide.picture = {};
        slide.source = cache->sourceFor (first);
        slide.thumb = GM::Test::solidImage (320, 180, juce::Colours::blue, juce::Image::RGB);
        // The four lists run in parallel: entry 0 of each describes the second slot, here an empty
        // picture with its file, source and yellow thumbnail.
        slide.morePictures = { juce::Image() };
        slide.moreFiles = { second };
        slide.moreSources = { cache->sourceFor (second) };
        slide.moreThumbs = { GM::Test::solidImage (320, 180, juce::Colours::yellow, juce::Image::RGB) };

        const GM::LayoutGrid grid (480);
        const auto slotColour = [&] (const juce::Image& picture, int j)
        {
            const auto centre = grid.slot (j).getCentre().toInt();
            return picture.getPixelAt (centre.x, centre.y);
        };

        side.refresh();
        ASSERT_EQ (side.layoutTab().cards().size(), 10u);
        EXPECT_EQ (side.layoutTab().cards()[0].getPixelAt (192, 108), juce::Colours::blue) << "the thumbnail stands in";
        // Painted while the decoder is still held back, so the slots can show nothing but the
        // thumbnails.
        const auto early = side.createComponentSnapshot (side.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (GM::Test::near (slotColour (early, 0), juce::Colours::blue, 6)) << GM::Test::describe (slotColour (early, 0));
        EXPECT_TRUE (GM::Test::near (slotColour (early, 1), juce::Colours::yellow, 6)) << GM::Test::describe (slotColour (early, 1));
        // A decode on the message thread would not have waited, so a count above 0 here would give
        // it away.
        EXPECT_EQ (decodings.load(), 0);

        mayDecode = true;
        const auto late = snapshot();
        GM::Test::writePng (late, "layout_fetched.png");
        EXPECT_EQ (side.layoutTab().cards()[0].getPixelAt (192, 108), juce::Colours::red) << "drawn from the full picture once it came";
        EXPECT_TRUE (GM::Test::near (slotColour (late, 0), juce::Colours::red, 6)) << GM::Test::describe (slotColour (late, 0));
        EXPECT_TRUE (GM::Test::near (slotColour (late, 1), juce::Colours::lime, 6)) << GM::Test::describe (slotColour (late, 1));
        // One decode for each file, although the cards and the slots both draw from them.
        EXPECT_EQ (decodings.load(), 2);
        EXPECT_FALSE (onMessageThread.load()) << "a picture was decoded on the message thread";

        // Typing a title draws the previews again from the pictures at hand.
        slide.title = "GALA";
        side.refresh();
        EXPECT_EQ (side.layoutTab().cards()[0].getPixelAt (192, 108), juce::Colours::red);
        // Nothing is left to fetch, so the new title is drawn at once and the decode count stays
        // at 2.
        EXPECT_FALSE (side.cardsPending());
        EXPECT_EQ (decodings.load(), 2);
    }

    TEST_F (LayoutTab, PreviewsAreBuiltOnlyWhileTheTabShowsAndKeptOtherwise)
    {
        side.setTab ("script");
        side.refresh();
        EXPECT_TRUE (side.layoutTab().cards().empty());

        side.setTab ("template");
        side.refresh();
        ASSERT_EQ (side.layoutTab().cards().size(), 10u);
        // Shares its pixels with the card, so the comparison at the end tells a kept preview from
        // one drawn again with the same content.
        const auto first = side.layoutTab().cards()[0];

        // Without a selection the ten previews stay as they were instead of being cleared.
        show.selected = -1;
        side.refresh();
        ASSERT_EQ (side.layoutTab().cards().size(), 10u);
        EXPECT_EQ (side.layoutTab().cards()[0], first) << "no selection builds nothing new";
    }

    TEST_F (LayoutTab, EditorsShowTheSlidesTextsWithTheirLabels)
    {
        auto& slide = show.slides[1];
        slide.layout = "quote";
        slide.title = "Music is the answer";
        slide.subtitle = "A drummer";
        slide.points = { "one", "two" };
        side.refresh();

        EXPECT_EQ (side.titleEditor().getText(), "Music is the answer");
        EXPECT_EQ (side.layoutTab().subtitleEditor.getText(), "A drummer");
        // The points become one string with a line break between them, the reverse of
        // pointsFromText.
        EXPECT_EQ (side.pointsEditor().getText(), "one\ntwo") << "filled even while hidden";

        auto picture = snapshot();
        const auto font = GM::f (13.5f, GM::Bold, 0.8f);
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 624, 440, 22 }, "QUOTE", font, GM::yellow));
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 710, 440, 22 }, "WHO SAID IT", font, GM::yellow));

        // The two label bands stay where they are at y 624 and 710; the layout decides the words
        // in them.
        slide.layout = "bullets";
        side.refresh();
        picture = snapshot();
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 624, 440, 22 }, "TITLE", font, GM::yellow));
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 710, 440, 22 }, "POINTS - ONE PER LINE", font, GM::yellow));
        // The heading counts from 1, so the slide at index 1 is called slide 2.
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 78, 440, 22 }, "LAYOUT FOR SLIDE 2", GM::f (15, GM::Bold, 0.8f), GM::yellow));
    }
}
