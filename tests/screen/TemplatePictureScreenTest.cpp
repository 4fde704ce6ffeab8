#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// The picture of a title page as it changes: what the page no longer covers
// turns transparent again (no trail of earlier frames), what did not change
// stays, a frame someone still holds keeps its pixels, and a smaller layer
// gets a smaller picture.

namespace
{
    using GM::Platform::PageTemplateLayer;

    // A box that moves and changes colour on step(), a half-transparent box
    // that never changes, and nothing anywhere else.
    const char* const pageText = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; background: transparent; overflow: hidden; }
div { position: absolute; width: 100px; height: 100px; }
#moving { left: 40px; top: 40px; background: rgb(0, 255, 0); }
#still { left: 480px; top: 200px; background: rgba(255, 0, 0, 0.5); }
</style></head><body><div id="moving"></div><div id="still"></div><script>
function step() {
  var box = document.getElementById('moving');
  box.style.left = '300px';
  box.style.background = 'rgb(255, 0, 255)';
}
</script></body></html>)";


    struct TemplatePictureScreen : ::testing::Test
    {
        void SetUp() override
        {
            auto file = temp.file ("page.html");
            ASSERT_TRUE (file.replaceWithText (pageText));
            auto p = GM::Platform::openWebKitPage (file);
            ASSERT_NE (p, nullptr);
            page = p.get();
            layer = std::make_unique<PageTemplateLayer> (std::move (p));
            layer->setBounds (0, 0, 640, 360);
            ASSERT_TRUE (GM::Test::pumpUntil ([this] { return layer->isReady() && at (90, 90) == juce::Colour (0xff00ff00); }))
                << at (90, 90).toString();
        }

        juce::Colour at (int x, int y) const
        {
            auto picture = page->picture();
            return picture.isValid() ? picture.getPixelAt (x, y) : juce::Colour();
        }

        GM::Test::TempFolder temp;
        GM::Platform::TemplatePage* page = nullptr;
        std::unique_ptr<PageTemplateLayer> layer;
    };

    TEST_F (TemplatePictureScreen, PictureIsThePageSizeWithItsTransparency)
    {
        auto picture = page->picture();
        EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (640, 360));
        EXPECT_EQ (picture.getFormat(), juce::Image::ARGB);
        EXPECT_EQ (at (600, 20).getAlpha(), 0);
        EXPECT_EQ (at (10, 340).getAlpha(), 0);

        // Half covered: JUCE's and the engine's pixels agree on order and premultiplying.
        auto half = at (530, 250);
        EXPECT_NEAR (half.getAlpha(), 128, 2);
        EXPECT_GE (half.getRed(), 250);
        EXPECT_LE (half.getGreen(), 3);
        EXPECT_LE (half.getBlue(), 3);
    }

    TEST_F (TemplatePictureScreen, MovedBoxLeavesNoTrailAndTheRestStays)
    {
        int changes = 0;
        auto layerPicture = page->onPicture;
        page->onPicture = [&changes, layerPicture]
        {
            ++changes;
            layerPicture();
        };
        auto halfBefore = at (530, 250);

        page->run ("step(); 0");
        ASSERT_TRUE (GM::Test::pumpUntil ([this] { return at (350, 90) == juce::Colour (0xffff00ff); })) << at (350, 90).toString();
        EXPECT_GT (changes, 0);

        EXPECT_EQ (at (90, 90).getAlpha(), 0);       // where the box was is clear again, no trail
        EXPECT_EQ (at (45, 45).getAlpha(), 0);
        EXPECT_EQ (at (530, 250), halfBefore);        // the untouched box is still there, not doubled
        EXPECT_EQ (at (600, 20).getAlpha(), 0);
    }

    TEST_F (TemplatePictureScreen, PictureHeldElsewhereKeepsItsFrame)
    {
        auto held = page->picture();
        page->run ("step(); 0");
        ASSERT_TRUE (GM::Test::pumpUntil ([this] { return at (350, 90) == juce::Colour (0xffff00ff); }));

        EXPECT_EQ (held.getPixelAt (90, 90), juce::Colour (0xff00ff00));
        EXPECT_EQ (held.getPixelAt (350, 90).getAlpha(), 0);
        EXPECT_EQ (at (530, 250), held.getPixelAt (530, 250));
    }

    TEST_F (TemplatePictureScreen, SmallerLayerGivesASmallerPicture)
    {
        layer->setBounds (0, 0, 320, 180);
        ASSERT_TRUE (GM::Test::pumpUntil ([this] { return page->picture().getWidth() == 320; }));
        ASSERT_TRUE (GM::Test::pumpUntil ([this] { return at (90, 90) == juce::Colour (0xff00ff00); }));
        EXPECT_EQ (page->picture().getHeight(), 180);
        EXPECT_EQ (at (300, 20).getAlpha(), 0);
    }

    TEST (TemplatePictureFonts, AFontThatLandsAfterThePictureBringsAnotherPicture)
    {
        // Words in a font that only starts loading when they are written: the
        // engine hides them while it loads, so the picture taken for the
        // writing can be blank, and the one that shows them must follow.
        auto font = GM::Platform::templatePageFile().getParentDirectory().getSiblingFile ("fonts").getChildFile ("Inter-Black.otf");
        ASSERT_TRUE (font.existsAsFile()) << font.getFullPathName();
        GM::Test::TempFolder temp;
        auto file = temp.file ("fonts.html");
        ASSERT_TRUE (file.replaceWithText (R"(<!doctype html><html><head><meta charset="utf-8"><style>
@font-face { font-family: 'Late'; src: url(')" + juce::URL (font).toString (false) + R"('); }
html, body { margin: 0; background: transparent; overflow: hidden; }
#words { position: absolute; left: 20px; top: 20px; font: 120px 'Late'; color: white; }
</style></head><body><div id="words"></div><script>
function write() { document.getElementById('words').textContent = 'WORDS'; }
</script></body></html>)"));

        auto page = GM::Platform::openWebKitPage (file);
        ASSERT_NE (page, nullptr);
        int pictures = 0;
        bool loaded = false;
        page->onLoaded = [&loaded] { loaded = true; };
        page->onPicture = [&pictures, &page] { ++pictures; page->picture(); };
        page->setSize (640, 360);
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return loaded && pictures > 0 && page->fontsLoaded() == 0; }, 60000))
            << page->fontsLoaded();

        page->run ("write()");
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return page->fontsLoaded() == 1; }, 60000)) << page->fontsLoaded();
        auto picture = page->picture();
        int ink = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 600; ++x)
                ink += picture.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        EXPECT_GT (ink, 2000);
    }
}
