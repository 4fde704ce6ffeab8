/*
 * Runs a whole side panel on its TITLES tab over a show of one chapter and three pictures, with a
 * recording layer that logs each call as text such as "still 1" or "clear". The tests alter the
 * show or the view, let the panel refresh or scroll, then compare the log, the layer's visibility
 * and the panel's cardShown() string, which have to agree. Where only later calls matter, the log
 * is emptied first. The last group draws the panel into PNG files and checks a pixel and a line of
 * text on the way.
 */
#include "SideSupport.h"

#include "show/Tables.h"

// The TITLES tab inside the side panel: the title card layer laid over the
// template card, and renders of the tab (written as PNG for looking at).

namespace
{
    using GM::Test::SideRecordingLayer;
    using GM::Test::SideFixture;

    // The slides set no title of their own, so the selected one takes the chapter's template look
    // and an edit through look() reaches the card.
    struct SideTitles : SideFixture
    {
        SideTitles()
        {
            GM::Chapter chapter;
            chapter.id = 4;
            chapter.name = "The first dance";
            chapter.on = true;
            chapter.title.isTemplate = true;
            chapter.title.templateId = 1;
            show.chapters.push_back (chapter);

            for (int i = 0; i < 3; ++i)
            {
                GM::Slide slide;
                slide.name = "Picture " + juce::String (i + 1);
                // The first colour's hue turns by 0, 0.15 and 0.30 of the circle, so the three
                // pictures can be told apart.
                slide.picture = GM::Test::scenePicture (juce::Colour (0xff2b6cb0).withRotatedHue (0.15f * (float) i), juce::Colour (0xff2f855a));
                slide.chapter = 4;
                show.slides.push_back (slide);
            }

            show.selected = 1;
            show.onAir = 0;
            side.setTab ("titles");
        }

        SideRecordingLayer& card() { return GM::Test::part<SideRecordingLayer> (side, side.cardLayer()); }
        // Fetched from the vector at each call, so it stays valid after chapters are added; it
        // needs at least one chapter.
        GM::TextLook& look() { return show.chapters[0].title; }
    };

    TEST_F (SideTitles, CardFollowsTheTemplateCardAndSendsAStillOnlyOnChange)
    {
        side.refresh();
        ASSERT_TRUE (side.scrollView().isVisible());
        EXPECT_EQ (card().calls, juce::StringArray ("still 1"));
        EXPECT_TRUE (card().isVisible());
        // previewTop() counts from the top of the titles tab, while the bounds are in side panel
        // coordinates, hence the added 70. The size keeps 16:9: 432 * 9 / 16 = 243.
        EXPECT_EQ (card().getBounds(), juce::Rectangle<int> (20, 70 + side.titlePanel().previewTop(), 432, 243));
        EXPECT_TRUE (side.cardShown().isNotEmpty());

        // The show is unchanged, so neither call may send a second still.
        side.refresh();
        side.syncCard();
        EXPECT_EQ (card().calls.size(), 1);

        // Each of a word, the size, an offset and the template sends one new still.
        const std::function<void()> changes[] = {
            [this] { look().words.set ("A", "Anna"); },
            [this] { look().size = 1.2f; },
            [this] { look().offX = 0.1f; },
            [this] { look().offY = -0.1f; },
            [this] { look().templateId = 3; },
        };

        // The edits pile up, so each step is measured against the count just before it. Exactly
        // one more entry after both refresh() and syncCard() shows that the second call does not
        // repeat the first, and before is then the index of the new entry.
        for (const auto& change : changes)
        {
            const int before = card().calls.size();
            change();
            side.refresh();
            side.syncCard();
            EXPECT_EQ (card().calls.size(), before + 1);
            EXPECT_TRUE (card().calls[before].startsWith ("still "));
        }

        EXPECT_EQ (card().calls.strings.getLast(), juce::String ("still 3"));
    }

    TEST_F (SideTitles, CardPartlyOutOfViewIsHiddenAndCleared)
    {
        side.refresh();
        // A tab no taller than the view could not scroll, and the card would stay in sight.
        ASSERT_GT (side.titlePanel().getHeight(), side.scrollView().getHeight());
        card().calls.clear();

        const int top = side.titlePanel().previewTop();
        GM::Test::part<GM::Side::ScrollView> (side).setViewPosition (0, top + 1);   // the card's top above the view
        // The scroll alone has to hide the card: nothing calls refresh() or syncCard() in between.
        EXPECT_FALSE (card().isVisible());
        EXPECT_EQ (card().calls, juce::StringArray ("clear"));
        EXPECT_TRUE (side.cardShown().isEmpty());

        side.syncCard();                                 // nothing left to clear
        EXPECT_EQ (card().calls.size(), 1);

        GM::Test::part<GM::Side::ScrollView> (side).setViewPosition (0, 0);
        EXPECT_TRUE (card().isVisible());
        // Clearing also forgets what was shown, so the same still is sent again although the show
        // did not change.
        EXPECT_EQ (card().calls, juce::StringArray ({ "clear", "still 1" }));
    }

    TEST_F (SideTitles, CardBelowTheViewIsHidden)
    {
        side.setSize (480, 560);                         // the card runs past the bottom
        side.refresh();
        EXPECT_FALSE (card().isVisible());
        // No still went out before, so there must not be a clear either.
        EXPECT_TRUE (card().calls.isEmpty()) << card().calls.joinIntoString (",") << side.titlePanel().previewTop() << " " << side.scrollView().getBounds().toString();
        EXPECT_TRUE (side.cardShown().isEmpty()) << card().calls.joinIntoString (",") << " " << card().getBounds().toString()
                                             << " " << side.titlePanel().previewTop();
    }

    TEST_F (SideTitles, TextLookChapterWithoutSlidesOrOtherTabHideTheCard)
    {
        const std::function<void()> hiders[] = {
            [this] { look().isTemplate = false; },
            [this] { side.setTab ("script"); },
            [this] { show.slides.clear(); show.selected = -1; show.openChapter = 4; },
        };

        // Each round puts back the template look and the tab first. The hider that empties the
        // slides must stay last, because it is not undone and a further round would have no
        // picture to show a card over.
        for (const auto& hide : hiders)
        {
            look().isTemplate = true;
            side.setTab ("titles");
            side.refresh();
            ASSERT_TRUE (card().isVisible());
            card().calls.clear();

            hide();
            side.refresh();
            EXPECT_FALSE (card().isVisible());
            EXPECT_EQ (card().calls, juce::StringArray ("clear"));
            EXPECT_TRUE (side.cardShown().isEmpty());
        }
    }

    TEST_F (SideTitles, NoCardLayerIsSkipped)
    {
        // The layer pointer is null here, and refresh() still has to fill and show the tab's own
        // controls.
        GM::Side bare (show, GM::Test::noLayers());
        bare.setSize (480, 822);
        bare.setTab ("titles");
        bare.refresh();
        EXPECT_EQ (bare.cardLayer(), nullptr);
        EXPECT_TRUE (bare.titlePanel().kindChips.isVisible());
    }

    //==============================================================================
    struct TitleRenders : SideTitles
    {
        void render (const juce::String& name)
        {
            side.refresh();
            const auto picture = snapshot();
            GM::Test::writePng (picture, name);

            // The preview picture lies under the card or the grid.
            const auto at = picture.getPixelAt (40, 70 + side.titlePanel().previewTop() + 10);
            // The sampled pixel lies 20 pixels in from the left edge of the card area and 10 below
            // its top.
            EXPECT_GT (at.getBlue(), 60) << name;
        }
    };

    TEST_F (TitleRenders, ChapterOwnTemplateAndLowerThird)
    {
        look().isTemplate = false;
        look().style = "cinema";
        look().anim = "fade";
        show.openChapter = 4;
        render ("titles-chapter.png");
        EXPECT_TRUE (GM::Test::showsText (snapshot(), { 20, 70 + 18, 440, 22 }, "CHAPTER 1  -  3 PICTURES",
                                          GM::f (15, GM::Bold, 0.8f), GM::yellow));

        // With no chapter open the tab goes back to the selected picture, slide 1, which now gets
        // a title of its own.
        show.openChapter = -1;
        auto& slide = show.slides[1];
        slide.titleMode = 1;
        slide.ownTitle.style = "title";
        slide.ownTitle.anim = "pop";
        slide.ownTitle.colour = GM::titleColours()[2];
        slide.ownTitle.words.set ("l1", "Anna & Tom");
        slide.ownTitle.words.set ("l2", "married today");
        render ("titles-own.png");

        // The whole tab, down to the colour swatches and the size slider.
        GM::Test::writePng (GM::Test::part<GM::TitlePanel> (side).createComponentSnapshot (GM::Test::part<GM::TitlePanel> (side).getLocalBounds(), true, 1.0f),
                            "titles-own-whole-tab.png");

        // Mode 0 hands the picture back to the chapter's title, so the edits to look() are drawn
        // again.
        slide.titleMode = 0;
        look().isTemplate = true;
        look().templateId = 2;
        render ("titles-template.png");

        look().isTemplate = false;
        look().style = "box";
        look().anim = "slide";
        look().accent = GM::titleColours()[8];
        render ("titles-lower-third.png");
    }
}
