#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "TestSupport.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

// A TV-sized layer over a coloured slide while its page moves (it then renders
// smaller and is scaled up) and once it stands (full size): the slide shows
// wherever the page is transparent, a moved box leaves no trail, and colours
// and half transparency come through at both scales. Pictures go to
// /tmp/renders/tscale. And on the real screen, with a page as sparse as
// confetti: a moved box leaves no trail and the empty middle of the TV, between
// two far boxes, is not painted again.

namespace
{
    using GM::Platform::PageTemplateLayer;

    // A box posed by the program's frame call, at the place the test sets, and
    // a half-transparent disc that never moves (its rows of ink differ in
    // width, so the layer draws it in many parts that touch).
    const char* const pageText = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; background: transparent; overflow: hidden; }
div { position: absolute; width: 300px; height: 300px; }
#box { left: 100px; top: 100px; background: rgb(0, 255, 0); }
#half { left: 1400px; top: 600px; background: rgba(255, 0, 0, 0.5); border-radius: 50%; }
</style></head><body><div id="box"></div><div id="half"></div><script>
var x = 100, moving = true, frames = 0;
var Page = { frame: function () { ++frames; document.getElementById('box').style.left = x + 'px'; return moving ? 1 : 0; } };
</script></body></html>)";

    const char* const twoBoxesText = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; background: transparent; overflow: hidden; }
div { position: absolute; width: 60px; height: 60px; background: rgb(0, 255, 0); }
#a { left: 100px; top: 100px; }
#b { left: 1700px; top: 900px; }
</style></head><body><div id="a"></div><div id="b"></div><script>
var x = 100;
var Page = { frame: function () { document.getElementById('a').style.left = x + 'px'; return 0; } };
</script></body></html>)";

    const juce::Colour slide (0xff2050a0), green (0xff00ff00);

    /** The slide below the layer; it notes whether a paint reached its middle. */
    struct Slide final : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            middlePainted = middlePainted || g.clipRegionIntersects (middle);
            g.fillAll (slide);
        }

        const juce::Rectangle<int> middle { 900, 500, 100, 60 };
        bool middlePainted = false;
    };

    /** A TV-sized slide with a template layer over it showing the page text. */
    struct SlideWithLayer
    {
        explicit SlideWithLayer (const char* text)
        {
            auto file = temp.file ("page.html");
            auto p = file.replaceWithText (text) ? GM::Platform::openWebKitPage (file) : nullptr;
            if (p == nullptr)
                return;
            page = p.get();
            tv.setBounds (0, 0, 1920, 1080);
            layer = std::make_unique<PageTemplateLayer> (std::move (p));
            tv.addAndMakeVisible (*layer);
            layer->setBounds (tv.getLocalBounds());
        }

        GM::Test::TempFolder temp;
        Slide tv;
        std::unique_ptr<PageTemplateLayer> layer;
        GM::Platform::TemplatePage* page = nullptr;   // null when the engine could not start
    };

    TEST (TemplateScaleScreen, TransparentOverTheSlideWithoutTrailsMovingAndStanding)
    {
        SlideWithLayer rig (pageText);
        ASSERT_NE (rig.page, nullptr);
        auto& tv = rig.tv;
        auto& layer = *rig.layer;
        auto* page = rig.page;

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
            // Half red over the slide, down the disc's middle across all its
            // parts: none is drawn twice where it meets the next.
            for (int y = 620; y < 880; ++y)
            {
                auto half = image.getPixelAt (1550, y);
                EXPECT_NEAR (half.getRed(), (255 + slide.getRed()) / 2, 3) << y;
                EXPECT_NEAR (half.getBlue(), slide.getBlue() / 2, 3) << y;
            }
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

    TEST (TemplateScaleScreen, AMovedBoxLeavesNoTrailAndTheEmptyMiddleIsNotPaintedAgain)
    {
        SlideWithLayer rig (twoBoxesText);
        ASSERT_NE (rig.page, nullptr);
        auto& tv = rig.tv;
        auto& layer = *rig.layer;
        tv.addToDesktop (0);
        tv.setVisible (true);

        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return layer.isReady(); }));
        ASSERT_TRUE (GM::Test::waitForColour ({ 130, 130 }, green)) << "the first box never showed";
        ASSERT_TRUE (GM::Test::waitForColour ({ 1730, 930 }, green)) << "the second box never showed";
        ASSERT_TRUE (GM::Test::waitForColour ({ 950, 530 }, slide));

        tv.middlePainted = false;
        rig.page->run ("x = 600; 0");
        ASSERT_TRUE (GM::Test::waitForColour ({ 630, 130 }, green)) << "the moved box never showed";
        GM::Test::keep (tv.getBounds(), "template-sparse");
        EXPECT_EQ (GM::Test::colourAt ({ 130, 130 }), slide) << "a trail where the box was";
        EXPECT_EQ (GM::Test::colourAt ({ 1730, 930 }), green);
        EXPECT_EQ (GM::Test::colourAt ({ 950, 530 }), slide);
        EXPECT_FALSE (tv.middlePainted) << "the whole breadth between the boxes was painted again";
        tv.removeFromDesktop();
    }
}
