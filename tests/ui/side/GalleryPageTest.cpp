/*
 * Runs the side panel's gallery page both with and without the layers that draw the templates, and
 * paints the shared page header by itself. Without layers the page has to explain their absence in
 * a notice; with them the gallery layer covers that place, so the same rectangle is probed for ink
 * in both cases. Recording layers show which words reach which layer, and the DONE pill is
 * followed from click to callback.
 */
#include "SideSupport.h"
#include "TestSupport.h"

#include "ui/side/GalleryPage.h"
#include "ui/side/PageHeader.h"

// The gallery page, its header and its notice where there is no gallery
// layer, and the page header shared by the full pages.

namespace
{
    using GM::Test::SideFixture;

    struct WithoutLayers : SideFixture
    {
        WithoutLayers() : SideFixture (GM::Test::noLayers()) {}
    };

    struct WithLayers : SideFixture {};

    // Ends at y 164, well inside the gallery layer, which starts at 84 and runs to the panel's
    // bottom at 84 + 738 = 822.
    const juce::Rectangle<int> noticeArea { 20, 104, 440, 60 };

    TEST_F (WithoutLayers, TheGalleryPageSaysTheTemplatesAreNotHere)
    {
        EXPECT_EQ (side.galleryLayer(), nullptr);
        EXPECT_EQ (side.cardLayer(), nullptr);
        EXPECT_TRUE (side.galleryPage().noLayer());

        addPictures (1);
        side.openPage ("gallery");
        const auto picture = snapshot();

        EXPECT_GT (GM::Test::inkIn (picture, noticeArea, GM::panel), 100);
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 24, 320, 26 }, "201 TEMPLATES", GM::f (15, GM::Bold, 0.8f), GM::yellow));
        EXPECT_TRUE (GM::Test::showsText (picture, { 20, 54, 440, 22 }, "TAP ONE FOR THIS TITLE - SCROLL FOR MORE",
                                          GM::f (14, GM::SemiBold, 0.3f), juce::Colour (0x99ffffff),
                                          juce::Justification::centredLeft, { 20, 60, 440, 16 }));   // DONE covers the top

        // The notice fits on its two lines unsqueezed.
        juce::GlyphArrangement lines;
        // Lays the notice out again on its own: at most two lines, and a minimum horizontal scale
        // of 1.0 forbids narrowing the letters. The right limit is 20 + 440 = 460.
        lines.addFittedText (GM::f (16, GM::SemiBold, 0), GM::GalleryPage::notice, 20, 104, 440, 60,
                             juce::Justification::topLeft, 2, 1.0f);
        EXPECT_EQ (lines.getBoundingBox (0, -1, true).getRight() <= 460, true);

        // Refreshing and laying out without layers is fine.
        side.openPage ("");
        side.setSize (400, 700);
        EXPECT_TRUE (side.scriptTab().timeSlider.isVisible());
    }

    TEST_F (WithLayers, TheGalleryLayerCoversThePageUnderItsHeader)
    {
        EXPECT_FALSE (side.galleryPage().noLayer());
        side.openPage ("gallery");
        EXPECT_TRUE (side.galleryLayer()->isVisible());
        EXPECT_EQ (side.galleryLayer()->getBounds(), juce::Rectangle<int> (0, 84, 480, 738));
        // Both start as true so that false can only come from the call. The card layer must let
        // clicks through to the panel beneath it.
        bool clicks = true, childClicks = true;
        side.cardLayer()->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (childClicks);

        // No notice under the layer.
        side.hideLayers();
        // The page is still open with its layer hidden, so the picture would now show a notice
        // drawn underneath by mistake.
        EXPECT_FALSE (side.galleryLayer()->isVisible());
        EXPECT_FALSE (side.cardLayer()->isVisible());
        EXPECT_EQ (GM::Test::inkIn (snapshot(), noticeArea, GM::panel), 0);
    }

    TEST_F (WithLayers, TheGalleryLayerDrawsTheWordsItIsGiven)
    {
        const auto* gallery = dynamic_cast<const GM::Test::SideRecordingLayer*> (side.galleryLayer());
        const auto* card = dynamic_cast<const GM::Test::SideRecordingLayer*> (side.cardLayer());
        ASSERT_NE (gallery, nullptr);
        ASSERT_NE (card, nullptr);
        // The card layer may have been called during set-up, so it is compared with its own
        // earlier calls and not with an empty list.
        const auto cardCalls = card->calls;

        side.showGallery ("{\"l1\":\"Anna\"}");
        EXPECT_EQ (gallery->calls, juce::StringArray ({ "gallery {\"l1\":\"Anna\"}" }));
        EXPECT_EQ (card->calls, cardCalls) << "the card layer is not the gallery";
    }

    TEST_F (WithLayers, DoneAsksForThePageToClose)
    {
        side.openPage ("gallery");
        int done = 0;
        // Replaces the callback set by the panel, which is why the page stays open here.
        // triggerClick only posts the click, so the count is right only after deliverPosted().
        GM::Test::part<GM::GalleryPage> (side).onDone = [&] { ++done; };
        GM::Test::part<GM::GalleryPage> (side).donePill.triggerClick();
        GM::Test::deliverPosted();
        EXPECT_EQ (done, 1);
        EXPECT_EQ (side.page(), "gallery") << "the page closes through the wiring";
        EXPECT_TRUE (side.galleryPage().donePill.on);

        // A click with no callback set must simply do nothing; getting through it is the whole
        // check.
        GM::Test::part<GM::GalleryPage> (side).onDone = nullptr;
        GM::Test::part<GM::GalleryPage> (side).donePill.triggerClick();
        GM::Test::deliverPosted();
    }

    TEST (PageHeader, DrawsTheSubtitleOnlyWhenThereIsOne)
    {
        // A plain TEST has no suite set-up to load the typefaces, so it is done here before any
        // text is drawn.
        GM::Fonts::get().load();

        for (bool subtitled : { false, true })
        {
            juce::Image picture (juce::Image::ARGB, 480, 100, true);
            juce::Graphics g (picture);
            g.fillAll (GM::panel);
            GM::pageHeader (g, "PLAYLIST", subtitled ? "4 SONGS" : "", 480);

            EXPECT_TRUE (GM::Test::showsText (picture, { 20, 24, 320, 26 }, "PLAYLIST", GM::f (15, GM::Bold, 0.8f), GM::yellow));
            EXPECT_EQ (GM::Test::inkIn (picture, { 20, 54, 440, 22 }, GM::panel) > 0, subtitled);
            EXPECT_EQ (GM::Test::inkIn (picture, { 340, 0, 140, 100 }, GM::panel), 0) << "DONE's place stays free";
        }
    }
}
