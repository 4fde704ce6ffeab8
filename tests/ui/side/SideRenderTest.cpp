/*
 * Builds a show of three generated scenes and walks one panel through its tabs, changing the
 * selected slide in place between pictures. Each step sets the tab and the slide first and calls
 * render last, since render does the refresh that carries those changes to the widgets. The two
 * tests after it build a panel of their own on an empty show, with a maker that returns no
 * template layer, and take the snapshot directly.
 */
#include "SideSupport.h"

// Pictures of each tab and page of the side panel, written as PNG files (into
// $GM_RENDERS, else captures/ beside the test program) for looking at. Each
// render is also checked where it must differ from the bare panel.

namespace
{
    using GM::Test::SideFixture;

    // Slide 1 is the selected one, so the tests edit show.slides[1] to change what the panel
    // shows; the other two give it neighbours.
    struct SideRenders : SideFixture
    {
        SideRenders()
        {
            const std::pair<juce::Colour, juce::Colour> looks[] = {
                { juce::Colour (0xff2b6cb0), juce::Colour (0xff2f855a) },
                { juce::Colour (0xffc05621), juce::Colour (0xff744210) },
                { juce::Colour (0xff6b46c1), juce::Colour (0xff1a202c) },
            };
            const char* names[] = { "Opening - the hall fills", "The first dance", "Curtain call" };

            for (int i = 0; i < 3; ++i)
            {
                GM::Slide slide;
                slide.name = names[i];
                slide.picture = GM::Test::scenePicture (looks[i].first, looks[i].second);
                show.slides.push_back (slide);
            }

            show.slides[1].notes = "Lights down after the first chorus.\nCue the band leader.";
            show.slides[1].title = "The first dance";
            show.slides[1].subtitle = "Anna and Tom";
            show.selected = 1;
            show.onAir = 2;
        }

        // Changes to the show reach the widgets only through the refresh, so it comes before the
        // snapshot, which also waits for pending cards. The ink check starts at y 70, below the
        // tab chips, so the chips alone can't satisfy it.
        void render (const juce::String& name)
        {
            side.refresh();
            const auto picture = snapshot();
            GM::Test::writePng (picture, name);
            EXPECT_GT (GM::Test::inkIn (picture, { 20, 70, 440, 600 }, GM::panel), 1000) << name;
        }
    };

    TEST_F (SideRenders, EachTabAndTheGalleryPage)
    {
        side.setTab ("script");
        render ("side-script.png");

        side.setTab ("template");
        // Set after the tab but before render, whose refresh picks it up.
        show.slides[1].layout = "photoTitle";
        render ("side-layout.png");

        show.slides[1].layout = "three";
        show.slides[1].morePictures.push_back (GM::Test::scenePicture (juce::Colour (0xff319795), juce::Colour (0xff22543d)));
        render ("side-layout-three.png");

        show.slides[1].layout = "bullets";
        show.slides[1].points = { "Doors open at eight", "Dinner", "Dancing until late" };
        render ("side-layout-bullets.png");

        side.setTab ("transition");
        render ("side-transition.png");

        side.setTab ("colour");
        render ("side-colour-looks.png");
        GM::Test::part<GM::ColourTab> (side).setGrid ("luts");
        render ("side-colour-luts.png");
        GM::Test::part<GM::ColourTab> (side).setGrid ("looks");

        side.setTab ("script");
        show.slides[1].video = true;
        show.slides[1].videoLength = 24;
        show.slides[1].videoSound = false;
        // The top of the time slider for this clip: twice its 24 seconds.
        show.slides[1].seconds = 48;
        render ("side-script-video.png");
        EXPECT_TRUE (side.scriptTab().videoSoundPill.isVisible());
    }

    TEST_F (SideRenders, TheGalleryPageWithoutALayer)
    {
        // Declared before the panel, which goes on reading it, so that it is destroyed after it.
        GM::Show bare;
        GM::Side panel (bare, GM::Test::noLayers());
        panel.setSize (480, 822);
        panel.openPage ("gallery");
        const auto picture = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        GM::Test::writePng (picture, "side-gallery.png");
        // This strip lies inside the area the gallery layer would cover, so the ink here has to
        // come from the page itself.
        EXPECT_GT (GM::Test::inkIn (picture, { 20, 104, 440, 60 }, GM::panel), 100);
    }

    TEST_F (SideRenders, AnEmptyShow)
    {
        GM::Show bare;
        GM::Side panel (bare, GM::Test::noLayers());
        panel.setSize (480, 822);
        panel.refresh();
        const auto picture = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        GM::Test::writePng (picture, "side-empty.png");

        // The yellow heading naming the tabs, the grey hint under it, and
        // nothing else: no tab pills, no slide, no controls.
        int yellowInk = 0;
        for (int y = 30; y < 54; ++y)
            for (int x = 20; x < 460; ++x)
                yellowInk += GM::Test::near (picture.getPixelAt (x, y), GM::yellow, 40) ? 1 : 0;
        EXPECT_GT (yellowInk, 150);
        EXPECT_GT (GM::Test::inkIn (picture, { 20, 62, 440, 40 }, GM::panel), 400);
        EXPECT_EQ (GM::Test::inkIn (picture, { 20, 110, 440, 700 }, GM::panel), 0);
        // With no slides, no chapters and no page open, even the tab chips are hidden, so no child
        // may be visible.
        for (auto* child : panel.getChildren())
            EXPECT_FALSE (child->isVisible()) << child->getName();
    }
}
