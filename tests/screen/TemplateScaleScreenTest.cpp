#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// A TV-sized layer over a coloured slide while its page moves (it then renders
// smaller and is scaled up) and once it stands (full size): the slide shows
// wherever the page is transparent, a moved box leaves no trail, and colours
// and half transparency come through at both scales. Pictures go to
// /tmp/renders/tscale.

namespace
{
    using GM::Platform::PageTemplateLayer;

    // A box posed by the program's frame call, at the place the test sets, and
    // a half-transparent box that never moves.
    const char* const pageText = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; background: transparent; overflow: hidden; }
div { position: absolute; width: 300px; height: 300px; }
#box { left: 100px; top: 100px; background: rgb(0, 255, 0); }
#half { left: 1400px; top: 600px; background: rgba(255, 0, 0, 0.5); }
</style></head><body><div id="box"></div><div id="half"></div><script>
var x = 100, moving = true, frames = 0;
var Page = { frame: function () { ++frames; document.getElementById('box').style.left = x + 'px'; return moving ? 1 : 0; } };
</script></body></html>)";

    const juce::Colour slide (0xff2050a0);

    struct Slide final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (slide); }
    };

    TEST (TemplateScaleScreen, TransparentOverTheSlideWithoutTrailsMovingAndStanding)
    {
        GM::Test::TempFolder temp;
        auto file = temp.file ("page.html");
        ASSERT_TRUE (file.replaceWithText (pageText));
        auto p = GM::Platform::openWebKitPage (file);
        ASSERT_NE (p, nullptr);
        auto* page = p.get();
        Slide tv;
        tv.setBounds (0, 0, 1920, 1080);
        PageTemplateLayer layer (std::move (p));
        tv.addAndMakeVisible (layer);
        layer.setBounds (tv.getLocalBounds());

        auto shot = [&tv] { return tv.createComponentSnapshot (tv.getLocalBounds(), true, 1.0f); };
        auto boxAt = [&] (int left) { return shot().getPixelAt (left + 150, 250) == juce::Colour (0xff00ff00); };
        auto save = [] (const juce::Image& image, const juce::String& name)
        {
            auto folder = juce::File ("/tmp/renders/tscale");
            folder.createDirectory();
            auto out = folder.getChildFile (name);
            out.deleteFile();
            juce::FileOutputStream stream (out);
            juce::PNGImageFormat().writeImageToStream (image, stream);
        };
        auto expectClearAround = [] (const juce::Image& image, int left, const char* when)
        {
            SCOPED_TRACE (when);
            EXPECT_EQ (image.getPixelAt (left + 150, 250), juce::Colour (0xff00ff00));   // the box's middle
            for (auto at : { juce::Point<int> (250, 250), juce::Point<int> (110, 390), juce::Point<int> (1800, 100),
                             juce::Point<int> (20, 1060), juce::Point<int> (left - 6, 250), juce::Point<int> (left + 306, 250) })
                if (at.x < left - 3 || at.x > left + 303)
                    EXPECT_EQ (image.getPixelAt (at.x, at.y), slide) << at.toString();
            auto half = image.getPixelAt (1550, 750);   // half red over the slide
            EXPECT_NEAR (half.getRed(), (255 + slide.getRed()) / 2, 3);
            EXPECT_NEAR (half.getBlue(), slide.getBlue() / 2, 3);
        };

        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return layer.isReady() && boxAt (100); }));
        page->run ("x = 901; 0");
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return boxAt (901); }));
        EXPECT_EQ (page->picture().getBounds(), juce::Rectangle<int> (1920, 1080));   // scaled up to the page's size
        auto moving = shot();
        save (moving, "moving.png");
        expectClearAround (moving, 901, "moving");

        // Standing: the next picture is at full size, with sharp edges.
        page->run ("moving = false; x = 400; 0");
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return boxAt (400); }));
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { auto s = shot(); return s.getPixelAt (399, 250) == slide && s.getPixelAt (400, 250) == juce::Colour (0xff00ff00); }))
            << "the standing picture is not at full size";
        auto standing = shot();
        save (standing, "standing.png");
        expectClearAround (standing, 400, "standing");
        EXPECT_EQ (standing.getPixelAt (1100, 250), slide);   // where the box stood while moving
        tv.removeAllChildren();
    }
}
