#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "TestSupport.h"
#include "ScreenCapture.h"

#include <gtest/gtest.h>

// A TV-sized window whose page holds two small boxes at opposite corners, as
// sparse as confetti: when one box moves, the screen shows it at its new place
// with nothing left where it was, and the empty middle of the TV, between the
// boxes, is not painted again.

namespace
{
    using GM::Platform::PageTemplateLayer;

    const char* const pageText = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; background: transparent; overflow: hidden; }
div { position: absolute; width: 60px; height: 60px; background: rgb(0, 255, 0); }
#a { left: 100px; top: 100px; }
#b { left: 1700px; top: 900px; }
</style></head><body><div id="a"></div><div id="b"></div><script>
var x = 100;
var Page = { frame: function () { document.getElementById('a').style.left = x + 'px'; return 0; } };
</script></body></html>)";

    const juce::Colour slideColour (0xff2050a0), green (0xff00ff00);

    /** The slide below the layer; it notes whether a paint reached the middle. */
    struct Slide final : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            middlePainted = middlePainted || g.clipRegionIntersects (middle);
            g.fillAll (slideColour);
        }

        const juce::Rectangle<int> middle { 900, 500, 100, 60 };
        bool middlePainted = false;
    };

    TEST (TemplateSparseScreen, AMovedBoxLeavesNoTrailAndTheEmptyMiddleIsNotPaintedAgain)
    {
        GM::Test::TempFolder temp;
        auto file = temp.file ("page.html");
        ASSERT_TRUE (file.replaceWithText (pageText));
        auto p = GM::Platform::openWebKitPage (file);
        ASSERT_NE (p, nullptr);
        auto* page = p.get();

        Slide tv;
        PageTemplateLayer layer (std::move (p));
        tv.addAndMakeVisible (layer);
        tv.setBounds (0, 0, 1920, 1080);
        layer.setBounds (tv.getLocalBounds());
        tv.addToDesktop (0);
        tv.setVisible (true);

        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return layer.isReady(); }));
        ASSERT_TRUE (GM::Test::waitForColour ({ 130, 130 }, green)) << "the first box never showed";
        ASSERT_TRUE (GM::Test::waitForColour ({ 1730, 930 }, green)) << "the second box never showed";
        ASSERT_TRUE (GM::Test::waitForColour ({ 950, 530 }, slideColour));

        tv.middlePainted = false;
        page->run ("x = 600; 0");
        ASSERT_TRUE (GM::Test::waitForColour ({ 630, 130 }, green)) << "the moved box never showed";
        GM::Test::keep (tv.getBounds(), "template-sparse");
        EXPECT_EQ (GM::Test::colourAt ({ 130, 130 }), slideColour) << "a trail where the box was";
        EXPECT_EQ (GM::Test::colourAt ({ 1730, 930 }), green);
        EXPECT_EQ (GM::Test::colourAt ({ 950, 530 }), slideColour);
        EXPECT_FALSE (tv.middlePainted) << "the whole breadth between the boxes was painted again";
        tv.removeFromDesktop();
    }
}
