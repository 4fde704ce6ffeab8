/*
 * Tests the logo page as a view of the Show's logo settings: what its pills, sliders and chips say
 * for a given state, and what they ask for when used. A request leaves through the page's
 * callbacks, which the fixture ties to a fake controller that changes the same Show and records
 * the call. The tests therefore check three things in turn: the call, the changed setting and the
 * text the page shows afterwards.
 */
#include "show/Logo.h"
#include "ui/side/LogoPage.h"

#include "../ViewSupport.h"
#include "FakeController.h"
#include "PageSupport.h"

#include <gtest/gtest.h>

// The logo page: its texts, its values and its preview.

namespace
{
    using namespace GM;

    // Builds an animation of identical red ellipses on transparent ground. ends holds the running
    // time at which each frame stops, not its length: 3 frames over 1.2 give 0.4, 0.8 and 1.2, the
    // last equal to total.
    std::shared_ptr<const Anim> logoFrames (int frames, double total)
    {
        auto anim = std::make_shared<Anim>();
        for (int i = 0; i < frames; ++i)
        {
            juce::Image frame (juce::Image::ARGB, 200, 100, true);
            juce::Graphics g (frame);
            g.setColour (juce::Colours::red);
            g.fillEllipse (0, 0, 200, 100);
            anim->frames.push_back (frame);
            anim->ends.push_back (total * (i + 1) / frames);
        }
        anim->total = total;
        return anim;
    }

    struct LogoPageView : GM::Test::PaintedView
    {
        LogoPageView()
        {
            // The selected slide and the one on air differ, so a text that says SLIDE 4 can only
            // come from the selected index, 3 + 1.
            GM::Test::addSlides (show, 4);
            show.onAir = 0;
            show.selected = 3;
            page.setSize (480, 822);
            // The settings are changed as the controller changes them.
            page.onLogoOn = [this] (bool on) { controller.setLogoOn (on); };
            page.onLogoHidden = [this] (int slide, bool hidden) { controller.setLogoHidden (slide, hidden); };
            page.onLogoLook = [this] (const juce::String& corner, float size, float strength)
            {
                controller.setLogoLook (corner, size, strength);
            };
            page.refresh();
        }

        // Puts a logo in place without reading a file: the frames are made here and the path only
        // supplies a name. The subtitle drops its leading 012_ and shows the rest in capitals.
        void load (int frames = 1, double total = 0)
        {
            show.logo.anim = logoFrames (frames, total);
            show.logo.file = juce::File ("/tmp/012_Studio Mark.png");
            page.refresh();
        }

        Show show;
        GM::Test::FakeController controller { show };
        LogoPage page { show };
    };

    TEST_F (LogoPageView, WithoutALogoOnlyDoneAndPickShow)
    {
        EXPECT_FALSE (page.onPill.isVisible());
        EXPECT_FALSE (page.sizeSlider.isVisible());
        EXPECT_TRUE (page.pickPill.isVisible());
        EXPECT_EQ (page.pickPill.getButtonText(), "PICK A LOGO - PICTURE OR GIF");
        EXPECT_EQ (page.subtitle(), "ON EVERY PICTURE ON THE TV - NEVER COLOURED");
        GM::Test::saveRender (GM::Test::snapshot (page), "logo-none.png");
    }

    TEST_F (LogoPageView, TextsFollowTheLogo)
    {
        load();
        EXPECT_EQ (page.pickPill.getButtonText(), "CHANGE THE LOGO");
        EXPECT_EQ (page.subtitle(), "STUDIO MARK.PNG");
        EXPECT_TRUE (page.onPill.on);
        EXPECT_EQ (page.onPill.getButtonText(), "LOGO ON THE TV");

        load (3, 1.2);
        EXPECT_EQ (page.subtitle(), "STUDIO MARK.PNG  |  MOVING GIF");
        load (3, 0);        // frames without a length are no moving picture
        EXPECT_EQ (page.subtitle(), "STUDIO MARK.PNG");
    }

    TEST_F (LogoPageView, HidePillHasThreeTexts)
    {
        load();
        EXPECT_EQ (page.hidePill.getButtonText(), "HIDE ON SLIDE 4");
        EXPECT_FALSE (page.hidePill.on);

        // Calling onClick directly runs the handler at once, with no message loop. The new text is
        // read without a refresh by the test, so the page has to bring itself up to date.
        page.hidePill.onClick();
        EXPECT_TRUE (show.slides[3].noLogo);
        EXPECT_EQ (page.hidePill.getButtonText(), "HIDDEN ON SLIDE 4");
        EXPECT_TRUE (page.hidePill.on);
        EXPECT_EQ (page.coverText(), "LOGO HIDDEN ON THIS SLIDE");
        EXPECT_EQ (controller.calls, juce::StringArray ("setLogoHidden 3 true"));

        // The slide is still marked as hidden at this point, so LOGO OFF has to win over the text
        // for a hidden slide.
        page.onPill.onClick();
        EXPECT_EQ (page.coverText(), "LOGO OFF");
        EXPECT_EQ (page.onPill.getButtonText(), "LOGO OFF");
        GM::Test::saveRender (GM::Test::snapshot (page), "logo-off.png");

        // There are four slides, so 9 names none. The pill loses its number, the preview falls
        // back to slide 0, and the click must not reach the controller: the list still holds the
        // two earlier calls.
        show.selected = 9;          // a stale index must not crash the preview
        page.refresh();
        EXPECT_EQ (page.hidePill.getButtonText(), "HIDE ON THIS SLIDE");
        EXPECT_EQ (page.previewSlide(), 0);
        page.hidePill.onClick();
        EXPECT_EQ (controller.calls, juce::StringArray ({ "setLogoHidden 3 true", "setLogoOn false" }));
    }

    TEST_F (LogoPageView, ValuesInPercent)
    {
        // 0.125 makes 12.5 percent and shows as 13; the way back divides by 100, so 3 becomes
        // 0.03. Corner, size and strength travel in one call, so moving one control must send the
        // other two as they stand.
        load();
        show.logo.size = 0.125f;
        show.logo.opacity = 0.5f;
        page.refresh();
        EXPECT_EQ (page.sizeSlider.value, 13);
        EXPECT_EQ (page.strengthSlider.value, 50);

        page.sizeSlider.onChange (3);
        EXPECT_FLOAT_EQ (show.logo.size, 0.03f);
        page.strengthSlider.onChange (40);
        EXPECT_FLOAT_EQ (show.logo.opacity, 0.4f);
        EXPECT_FLOAT_EQ (show.logo.size, 0.03f) << "each slider keeps the other's value";
        EXPECT_EQ (controller.calls.size(), 2);

        show.logo.pos = "free";
        page.refresh();
        EXPECT_EQ (page.positionChips.selected, "free");
        EXPECT_FALSE (page.positionChips.ids.contains ("free"));     // no chip lit
        page.positionChips.onChange ("bl");
        EXPECT_EQ (show.logo.pos, "bl");
        EXPECT_FLOAT_EQ (show.logo.opacity, 0.4f);
        EXPECT_EQ (controller.calls.size(), 3);
    }

    TEST_F (LogoPageView, PreviewShowsTheLogoInItsCorner)
    {
        load();
        show.logo.pos = "tl";
        page.refresh();
        // The expected place comes from the same logoRect and box as the layout. Its centre is
        // probed because the ellipse leaves the corners of the logo's rectangle transparent.
        const auto image = GM::Test::snapshot (page);
        const auto box = LogoPage::previewBox (480);
        const auto logo = logoRect (show.logo, box);
        EXPECT_TRUE (GM::Test::near (image.getPixelAt ((int) logo.getCentreX(), (int) logo.getCentreY()), juce::Colours::red, 6));
        EXPECT_EQ (page.sizeSlider.getY(), page.positionChips.getBottom() + 18);
        EXPECT_EQ (page.pickPill.getBounds(), juce::Rectangle<int> (20, 355, 440, 46));
        EXPECT_EQ (page.positionChips.getY(), 499);
        GM::Test::saveRender (image, "logo.png");
    }
}
