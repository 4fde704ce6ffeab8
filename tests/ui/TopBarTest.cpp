/*
 * Checks the top bar at three levels: the text its static functions build from a show, the state
 * and bounds of its pills, and the pixels it paints. The fixture's bar keeps working on the
 * fixture's show, so a test changes the show and then calls refresh to bring the pills up to date.
 * The static functions read the show directly and need no refresh. Colours are looked up in
 * snapshots at fixed coordinates, which ties those tests to the bar's size of 1680 by 78.
 */
#include "show/Palette.h"
#include "ui/control/TopBar.h"

#include "TestSupport.h"
#include "ViewSupport.h"

#include <gtest/gtest.h>

namespace
{
    using namespace GM::Test;

    // Only the name and the main flag differ between test screens; the size is the same for each.
    GM::ScreenInfo screen (const juce::String& name, bool isMain = false)
    {
        GM::ScreenInfo s;
        s.name = name;
        s.width = 1920;
        s.height = 1080;
        s.isMain = isMain;
        return s;
    }

    /** A logo of n frames. */
    std::shared_ptr<const GM::Anim> frames (int n)
    {
        // With n = 0 this is still a valid pointer, to an animation without frames, which the logo
        // test needs as a case apart from nullptr.
        auto anim = std::make_shared<GM::Anim>();
        for (int i = 0; i < n; ++i)
            anim->frames.push_back (solidImage (8, 8, juce::Colours::red));
        return anim;
    }

    // The show is declared before the bar because the bar is built from it; members are
    // constructed in that order and destroyed in reverse, so the show outlives the bar.
    struct TopBarTest : PaintedView
    {
        TopBarTest()
        {
            bar.setSize (1680, 78);
            // Brings the bar in line with the default show, so that the first refresh in a test
            // finds only the changes the test made.
            bar.refresh();
        }

        GM::Show show;
        GM::TopBar bar { show };
    };

    TEST_F (TopBarTest, RefreshRepaintsOnlyWhenWhatTheBarShowsChanged)
    {
        struct Case { const char* what; std::function<void (GM::Show&)> change; bool repaints; };
        // The cases build on each other, since the show is not reset between them. The three flags
        // are therefore flipped rather than set, which makes each a real change whatever the
        // default is.
        const Case cases[] = {
            { "nothing", [] (GM::Show&) {}, false },
            { "the grade", [] (GM::Show& s) { s.grade.saturation = 40; }, false },
            { "live", [] (GM::Show& s) { s.live = ! s.live; }, true },
            { "blackout", [] (GM::Show& s) { s.blackout = ! s.blackout; }, true },
            { "titles", [] (GM::Show& s) { s.titlesOn = ! s.titlesOn; }, true },
            { "the show's name", [] (GM::Show& s) { s.showName = "Gala"; }, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            c.change (show);
            // The change is already made before this call, so only a repaint caused by refresh
            // itself is counted.
            EXPECT_EQ (repaints (bar, [this] { bar.refresh(); }), c.repaints);
        }
    }

    TEST_F (TopBarTest, ScreenLabelNamesTheTvScreenOrAsksForOne)
    {
        const auto font = GM::f (15, GM::Bold, 0.4f);
        const juce::String longer ("TV: SCREEN 2  HDMI-1");
        // The screen's name is shown only if the text leaves more than 70 of the pill's width
        // free. This is the exact limit: at fits the name is dropped, at fits + 1 it stays.
        const float fits = font.getStringWidthFloat (longer) + 70;

        struct Case
        {
            std::vector<GM::ScreenInfo> screens;
            int tv;
            float pillWidth;
            const char* label;
        };

        // tv is an index from 0, so 1 reads SCREEN 2. With two screens both 2 and -1 are out of
        // range, and with none even 0 is; each of these asks for a screen. The name appears in
        // capitals.
        const Case cases[] = {
            { {}, 1, 1000, "TV: PICK A SCREEN" },
            { {}, 0, 1000, "TV: PICK A SCREEN" },
            { { screen ("Main", true), screen ("hdmi-1") }, 2, 1000, "TV: PICK A SCREEN" },
            { { screen ("Main", true), screen ("hdmi-1") }, -1, 1000, "TV: PICK A SCREEN" },
            { { screen ("Main", true), screen ("hdmi-1") }, 1, fits + 1, "TV: SCREEN 2  HDMI-1" },
            { { screen ("Main", true), screen ("hdmi-1") }, 1, fits, "TV: SCREEN 2" },       // 70 spare is not enough
            { { screen ("Main", true), screen ("hdmi-1") }, 0, 1000, "TV: SCREEN 1  MAIN" },
            { { screen ("Main", true), screen ("A monitor with a very long name indeed") }, 1, 184, "TV: SCREEN 2" },
        };

        for (const auto& c : cases)
        {
            show.screens = c.screens;
            show.tvScreen = c.tv;
            // The font and the width are passed in, so widths can be tried without resizing the
            // bar.
            EXPECT_EQ (GM::TopBar::screenLabel (show, font, c.pillWidth), c.label) << c.tv << " " << c.pillWidth;
        }
    }

    TEST_F (TopBarTest, RefreshSetsLabelsAndLitStatesFromTheShow)
    {
        // These first checks describe a default show, as the fixture's refresh left it.
        EXPECT_EQ (bar.screenPill.getButtonText(), "TV: PICK A SCREEN");
        EXPECT_EQ (bar.livePill.getButtonText(), "GO LIVE");
        EXPECT_EQ (bar.titlesPill.getButtonText(), "TITLES ON");
        EXPECT_TRUE (bar.titlesPill.on);
        EXPECT_FALSE (bar.livePill.on);
        EXPECT_FALSE (bar.blackoutPill.on);

        show.live = true;
        show.blackout = true;
        show.titlesOn = false;
        // The test does not set tvScreen; the SCREEN 2 expected below comes from its default
        // index, 1.
        show.screens = { screen ("Main", true), screen ("X") };
        bar.refresh();

        EXPECT_EQ (bar.livePill.getButtonText(), "ON AIR");
        EXPECT_TRUE (bar.livePill.on);
        EXPECT_TRUE (bar.blackoutPill.on);
        EXPECT_EQ (bar.titlesPill.getButtonText(), "TITLES OFF");
        EXPECT_FALSE (bar.titlesPill.on);
        // Only the start is compared, because whether the name follows depends on the pill's
        // width.
        EXPECT_TRUE (bar.screenPill.getButtonText().startsWith ("TV: SCREEN 2"));

        // Going off air has to undo both the label and the lit state.
        show.live = false;
        bar.refresh();
        EXPECT_EQ (bar.livePill.getButtonText(), "GO LIVE");
        EXPECT_FALSE (bar.livePill.on);
    }

    TEST_F (TopBarTest, LogoPillIsLitOnlyForALoadedLogoThatIsOn)
    {
        struct Case
        {
            int frameCount;     // -1: no frames at all
            bool on;
            bool lit;
        };

        // The pill needs at least one frame as well as the switch. Each case sets both fields, so
        // nothing carries over from the one before.
        for (const auto& c : { Case { -1, true, false }, Case { 0, true, false },
                               Case { 1, false, false }, Case { 1, true, true }, Case { 3, true, true } })
        {
            show.logo.anim = c.frameCount < 0 ? nullptr : frames (c.frameCount);
            show.logo.on = c.on;
            bar.refresh();
            EXPECT_EQ (bar.logoPill.on, c.lit) << c.frameCount << " " << c.on;
        }
    }

    TEST_F (TopBarTest, PillsSitOnTheirPlaces)
    {
        struct Place
        {
            GM::Pill* pill;
            juce::Rectangle<int> bounds;
        };

        // At 1680 wide the pills up to the screen pill stand 10 apart and those after it 12 apart.
        // The live pill ends at 1500 + 160 = 1660, 20 from the right edge.
        for (const auto& p : { Place { &bar.addPicturesPill, { 340, 16, 196, 46 } }, Place { &bar.openPill, { 546, 16, 112, 46 } },
                               Place { &bar.savePill, { 668, 16, 92, 46 } }, Place { &bar.logoPill, { 770, 16, 92, 46 } },
                               Place { &bar.templatesPill, { 872, 16, 136, 46 } }, Place { &bar.screenPill, { 1018, 16, 184, 46 } },
                               Place { &bar.titlesPill, { 1214, 16, 132, 46 } }, Place { &bar.blackoutPill, { 1358, 16, 130, 46 } },
                               Place { &bar.livePill, { 1500, 16, 160, 46 } } })
            EXPECT_EQ (p.pill->getBounds(), p.bounds) << p.pill->getButtonText();

        // A wider bar keeps the screen pill at most 400 wide, right of the left group.
        bar.setSize (2000, 78);
        // The right group moves with the edge, so titles start at 1214 + 320 = 1534 and the screen
        // pill ends 12 before that, at 1522. From 1018 that would be 504 wide; the limit of 400
        // moves its left side to 1522 - 400 = 1122.
        EXPECT_EQ (bar.screenPill.getBounds(), juce::Rectangle<int> (1122, 16, 400, 46));
        EXPECT_EQ (bar.livePill.getX(), 1820);

        EXPECT_EQ (bar.addPicturesPill.icon, GM::Pill::plus);
        EXPECT_EQ (bar.openPill.icon, GM::Pill::folder);
        EXPECT_EQ (bar.screenPill.icon, GM::Pill::screen);
    }

    TEST_F (TopBarTest, LivePillIsLitWithARedDotOnlyWhileLive)
    {
        // Left end of the live pill's body, and the dot's centre at (x + 24, 39).
        const juce::Point<int> body (1500 + 6, 39), dot (1500 + 24, 39);

        // The default show is not live, so this picture is the unlit state to compare with.
        auto off = snapshot (bar);
        EXPECT_TRUE (near (off.getPixelAt (body.x, body.y), GM::black)) << "unlit: open";
        EXPECT_FALSE (near (off.getPixelAt (dot.x, dot.y), GM::red));

        show.live = true;
        // Without this the pill would keep its old lit state, as it is refresh that copies live
        // into it.
        bar.refresh();
        auto on = snapshot (bar);
        EXPECT_TRUE (near (on.getPixelAt (body.x, body.y), GM::white)) << "lit: white";
        EXPECT_TRUE (near (on.getPixelAt (dot.x, dot.y), GM::red));
        // A dot 12 across reaches 6 from its centre, so a point 8 above must already show the
        // pill's body.
        EXPECT_FALSE (near (on.getPixelAt (1500 + 24, 39 - 8), GM::red)) << "the dot is 12 across";

        // The blackout pill next to it follows the show's blackout alone.
        EXPECT_TRUE (near (on.getPixelAt (1358 + 6, 39), GM::black));
    }

    TEST_F (TopBarTest, ShowLineIsYellowForANamedShowAndGreyOtherwise)
    {
        // The area below the name where the show line is drawn.
        const juce::Rectangle<int> line (24, 46, 300, 22);

        EXPECT_EQ (GM::TopBar::showLine (show), "NEW SHOW - NOT SAVED YET");
        auto unnamed = snapshot (bar);
        // No pixel may be yellow here, while for the grey one match is enough, since glyphs cover
        // only part of the area.
        EXPECT_FALSE (anyPixel (unnamed, line, GM::yellow));
        EXPECT_TRUE (anyPixel (unnamed, line, juce::Colour (0xff999999))) << "grey text";

        show.showName = "Summer party";
        bar.refresh();
        // The show's name is put in capitals after the prefix.
        EXPECT_EQ (GM::TopBar::showLine (show), "SHOW: SUMMER PARTY");
        auto named = snapshot (bar);
        EXPECT_TRUE (anyPixel (named, line, GM::yellow));

        // The hair line along the bottom row, the name in white above.
        EXPECT_TRUE (allPixels (named, { 0, 77, 1680, 1 }, GM::hair));
        // Text again, so a single white pixel will do, whereas the line above must fill row 77,
        // the last of 78, from end to end.
        EXPECT_TRUE (anyPixel (named, { 24, 6, 200, 44 }, GM::white));
    }
}
