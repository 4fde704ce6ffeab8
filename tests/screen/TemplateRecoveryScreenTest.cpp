/*
 * Drives template layers over live web pages by pumping the message loop, then checks that they
 * recover, report trouble once and clean up. Recovery is judged from three sides: the process ids,
 * the log of calls the test page keeps, and the pixels of its picture. The layer tests own a
 * PageTemplateLayer and may keep a raw pointer to the page inside it, while the live tests go
 * through LiveRig, whose controller opens and closes the TV window. The notice handler, the chosen
 * page path and the program's name outlive a single test, so they are reset around their use.
 */
#include "AppCoreProbe.h"
#include "platform/PageTemplateLayer.h"
#include "platform/TemplateNotice.h"
#include "platform/WebKitTemplatePage.h"
#include "ui/control/ControlWindow.h"
#include "ProtocolPage.h"
#include "ScreenCapture.h"
#include "WebProcesses.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <functional>

// Template layers when their page goes wrong, under the test display: a web
// process killed from outside, a page that will not load or is missing, and
// the processes and files the layers leave behind.

namespace
{
    using GM::Platform::PageTemplateLayer;
    using GM::Test::pumpUntil;
    using GM::Test::webProcessIds;

    using GM::Test::protocolPage;

    // Turns the page's callback into a return value by running the message loop until the answer
    // comes. Without an answer the result is an empty string.
    juce::String evaluate (GM::Platform::TemplatePage& page, const juce::String& expression)
    {
        bool answered = false;
        juce::String value;
        page.ask (expression, [&] (const juce::var& v) { value = v.toString(); answered = true; });
        pumpUntil ([&] { return answered; });
        return value;
    }

    /** Counts the status lines the layers say, each run starting afresh. */
    struct Notices
    {
        Notices()
        {
            // A problem already reported by an earlier test would otherwise stay silent here, and
            // the count of lines would be wrong.
            GM::Platform::forgetTemplateProblems();
            GM::Platform::setTemplateNotice ([this] (const juce::String& line) { lines.add (line); });
        }
        ~Notices()
        {
            // The handler captures this object, so it has to go before lines is destroyed.
            GM::Platform::setTemplateNotice (nullptr);
            GM::Platform::forgetTemplateProblems();
        }
        juce::StringArray lines;
    };

    TEST (TemplateRecoveryScreen, KilledWebProcessIsReplacedAndTheTitleComesBack)
    {
        // Taken before the page opens, so that the difference afterwards is this layer's process
        // alone.
        auto before = webProcessIds();
        auto p = GM::Platform::openWebKitPage (protocolPage());
        ASSERT_NE (p, nullptr);
        auto* page = p.get();
        PageTemplateLayer layer (std::move (p));
        layer.setBounds (0, 0, 640, 360);
        layer.tvMode();
        // Read before play, so the time measured from here is never shorter than what the title
        // has really played.
        const auto playedFrom = juce::Time::getMillisecondCounterHiRes();
        layer.play (4, "{\"A\": \"Mina\"}", 2, 1, 0, 0, "repeat", 6);
        layer.move (1.5f, 0.1f, 0);
        ASSERT_TRUE (pumpUntil ([&] { return layer.isReady(); }));

        auto cardShows = [page]
        {
            auto picture = page->picture();
            return picture.isValid() && picture.getPixelAt (320, 180) == juce::Colour (0xffff0000);
        };
        ASSERT_TRUE (pumpUntil (cardShows));

        // The layer's own process: the one that was not there before.
        auto own = GM::Test::webProcessesSince (before);
        // Exactly one new process must exist before the kill, so that the signal cannot hit a
        // process of another layer.
        ASSERT_EQ (own.size(), 1u);
        GM::Test::pumpMessages (1200);   // the title has played a while
        ASSERT_EQ (::kill (own[0], SIGKILL), 0);

        // A new process loads the page again and gets the title back where it had got to.
        ASSERT_TRUE (pumpUntil ([&] { return ! layer.isReady(); })) << "the end of the process went unnoticed";
        // The order of the two waits matters: waiting only for ready could pass at once on the
        // state from before the kill.
        ASSERT_TRUE (pumpUntil ([&] { return layer.isReady(); }));
        auto calls = juce::StringArray::fromTokens (evaluate (*page, "calls.join('|')"), "|", "");
        // The log splits into tv, play, its arguments, at, the seconds and move, so the seconds
        // are item 4.
        ASSERT_EQ (calls.size(), 6) << calls.joinIntoString ("|");
        // It had played for more than a second, and for no longer than since it started.
        auto at = calls[4].getIntValue();
        auto played = (juce::Time::getMillisecondCounterHiRes() - playedFrom) / 1000.0;
        EXPECT_TRUE (at >= 1 && at <= played) << at << " of " << played << " s";
        // The seconds vary from run to run. Once checked against their range they are set to 1, so
        // the whole order of calls can be compared as one string.
        calls.set (4, "1");
        EXPECT_EQ (calls.joinIntoString ("|"), "tv|play|4 2 1 0 0 repeat 6|at|1|move");
        EXPECT_EQ (evaluate (*page, "document.getElementById('words').textContent"), "Mina");
        // The red card could still be a picture left from the killed process. Hiding it and
        // showing it again needs two fresh pictures, which only the new process can give.
        page->run ("document.getElementById('card').style.display = 'none'; 0");
        ASSERT_TRUE (pumpUntil ([&] { return ! cardShows(); }));
        page->run ("document.getElementById('card').style.display = 'block'; 0");
        EXPECT_TRUE (pumpUntil (cardShows)) << "no pictures from the new process";
        auto now = GM::Test::webProcessesSince (before);
        ASSERT_EQ (now.size(), 1u);
        EXPECT_NE (now[0], own[0]);
    }

    TEST (TemplateRecoveryScreen, PageThatFailsToLoadSaysSoOnceAndKeepsOnlyWhatItWouldShow)
    {
        Notices notices;
        GM::Test::TempFolder temp;
        auto file = temp.file ("show.html");
        ASSERT_TRUE (file.replaceWithText ("<!doctype html><p>gone before it loads</p>"));

        std::vector<std::unique_ptr<PageTemplateLayer>> layers;
        bool failed[2] = { false, false };
        for (int i = 0; i < 2; ++i)
        {
            auto page = GM::Platform::openWebKitPage (file);
            ASSERT_NE (page, nullptr);
            auto* raw = page.get();
            // The layer must hold the page before the handler is wrapped below, because the
            // wrapper copies the handler found there and passes the failure on to it.
            layers.push_back (std::make_unique<PageTemplateLayer> (std::move (page)));
            // Each page's failure is noted once the layer has taken it.
            raw->onFailed = [layerTakes = raw->onFailed, &noted = failed[i]] (const juce::String& why)
            {
                layerTakes (why);
                noted = true;
            };
        }
        file.deleteFile();   // the load begins on the next turn of the loop

        auto& layer = *layers[0];
        ASSERT_TRUE (pumpUntil ([&] { return failed[0] && failed[1]; })) << "a page's failure never came";
        EXPECT_EQ (notices.lines, juce::StringArray (GM::Platform::templatePageMessage));   // two layers, one line

        layer.tvMode();
        // Calls to a page that never loads must not pile up: of these fifty plays, the move and
        // the still, just the still is left waiting, next to the TV mode.
        for (int i = 0; i < 50; ++i)
            layer.play (i, "{}", 1, 1, 0, 0, "alive", 2);
        layer.move (2, 0, 0);
        layer.still (7, "{}", 1, 1, 0, 0);
        EXPECT_FALSE (layer.isReady());
        EXPECT_EQ (layer.waiting(), juce::StringArray ("H.tv()", "H.still(7,{},1,1,0,0)"));
        // A fade drops the waiting still, since nothing would be on show, but the TV mode is a
        // setting of the page and stays.
        layer.fade();
        EXPECT_EQ (layer.waiting(), juce::StringArray ("H.tv()"));
    }

    /** Going live with the controller and its windows, as in the program. */
    struct LiveRig
    {
        LiveRig()
        {
            GM::Slide slide;
            slide.picture = GM::Test::solidImage (1920, 1080, colour, juce::Image::RGB);
            core.show.slides = { slide };
            core.onSay = [this] (const juce::String& text) { said.add (text); };
            // Template notices take the same way as the controller's own status lines and end up
            // in said. This is set before the window is built, so that a problem met while
            // building it is caught too.
            GM::Platform::setTemplateNotice ([this] (const juce::String& text) { core.say (text); });
            window = std::make_unique<GM::ControlWindow> (core.show, core);
            core.controlWindow = window.get();
            core.startTimer (33);
        }

        // The timer stops first so that no tick runs during the teardown. goLive is a toggle, so
        // it is called only while a TV window is open, and the controller lets go of the control
        // window before that is destroyed.
        ~LiveRig()
        {
            core.stopTimer();
            if (core.tvWindow() != nullptr)
                core.goLive();
            core.controlWindow = nullptr;
            GM::Platform::setTemplateNotice (nullptr);
        }

        /** True once every title layer of the windows has loaded its page,
            so that each has its web process. */
        bool layersLoaded()
        {
            // Walks the component tree depth first and stops at the first layer that is not ready.
            // A window without layers counts as loaded.
            std::function<bool (juce::Component&)> loaded = [&] (juce::Component& c)
            {
                if (auto* layer = dynamic_cast<PageTemplateLayer*> (&c); layer != nullptr && ! layer->isReady())
                    return false;
                for (auto* child : c.getChildren())
                    if (! loaded (*child))
                        return false;
                return true;
            };
            return loaded (*window);
        }

        // Reads the real screen at the middle of the second monitor, not a component's own
        // picture. With a single monitor the rectangle is empty and the point is (0, 0).
        bool tvShowsTheSlide()
        {
            auto tv = core.show.screens.size() > 1 ? core.show.screens[1].bounds : juce::Rectangle<int>();
            return GM::Test::waitForColour (tv.getCentre(), colour);
        }

        const juce::Colour colour { 0xff2080c0 };
        GM::Test::AppCoreProbe core { false };
        // Declared after core, so it is destroyed before the controller it was built with.
        std::unique_ptr<GM::ControlWindow> window;
        juce::StringArray said;
    };

    TEST (TemplateRecoveryScreen, GoingLiveAgainLeavesNoWebProcessesBehind)
    {
        ASSERT_TRUE (GM::Test::clearScreen());
        LiveRig rig;
        ASSERT_EQ (rig.core.show.screens.size(), 2u) << "needs scripts/with-display's two monitors";
        // The control window's own layers start their processes first.
        ASSERT_TRUE (pumpUntil ([&] { return rig.layersLoaded(); }));
        // The baseline stays the same for all rounds, so a process left over from round 0 would
        // make round 1 count two instead of one.
        auto before = webProcessIds();

        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE (round);
            rig.core.goLive();
            ASSERT_NE (rig.core.tvWindow(), nullptr);
            ASSERT_TRUE (rig.tvShowsTheSlide());
            EXPECT_TRUE (pumpUntil ([&] { return GM::Test::webProcessesSince (before).size() == 1; }));
            rig.core.goLive();
            EXPECT_TRUE (pumpUntil ([&] { return GM::Test::webProcessesSince (before).empty(); }))
                << GM::Test::webProcessesSince (before).size();
        }
        EXPECT_TRUE (rig.said.isEmpty()) << rig.said.joinIntoString (", ");
    }

    TEST (TemplateRecoveryScreen, MissingPageLeavesTheTvAndStageWorkingWithOneStatusLine)
    {
        ASSERT_TRUE (GM::Test::clearScreen());
        GM::Platform::forgetTemplateProblems();
        GM::Test::TempFolder temp;
        // The path is never created, and it is set before the rig so that the control window's
        // layers meet the missing page as well.
        GM::Platform::useTemplatePage (temp.file ("Templates/show.html"));
        {
            LiveRig rig;
            rig.core.goLive();
            ASSERT_NE (rig.core.tvWindow(), nullptr);
            EXPECT_EQ (rig.core.tvWindow()->layer, nullptr);
            EXPECT_TRUE (rig.tvShowsTheSlide());
            EXPECT_TRUE (pumpUntil ([&] { return rig.window->stage.onAirImage().getPixelAt (260, 146) == rig.colour; }))
                << "the stage's copy of the TV";
            // Off the air and on again: the second opening meets the same missing page, yet said
            // must still hold a single line.
            rig.core.goLive();
            rig.core.goLive();
            EXPECT_TRUE (rig.tvShowsTheSlide());
            EXPECT_EQ (rig.said, juce::StringArray (GM::Platform::templatePageMessage));
        }
        // Done after the rig's scope has closed, so none of its windows is left when the page path
        // changes back.
        GM::Platform::useTemplatePage ({});
        GM::Platform::forgetTemplateProblems();
    }

    TEST (TemplateRecoveryScreen, LayersWriteNothingToDisk)
    {
        // WebKit would keep its caches and HSTS list under the program's name,
        // here one of this run's own (other test programs may run beside it).
        juce::String before (g_get_prgname());
        auto name = "glimmerly-disk-check-" + juce::String (getpid());
        g_set_prgname (name.toRawUTF8());
        ASSERT_EQ (juce::String (g_get_prgname()), name);
        const juce::File places[] = { juce::File (g_get_user_data_dir()).getChildFile (name),
                                      juce::File (g_get_user_cache_dir()).getChildFile (name) };

        // Created after the program's name is set, because the folders checked below are derived
        // from that name.
        auto layer = std::make_unique<PageTemplateLayer> (GM::Platform::openWebKitPage (protocolPage()));
        layer->still (1, "{}", 1, 1, 0, 0);
        ASSERT_TRUE (pumpUntil ([&] { return layer->isReady(); }));
        GM::Test::pumpMessages (300);
        layer.reset();
        // Gives the ending web process time to write, so that files left at shutdown are found
        // too.
        GM::Test::pumpMessages (300);
        for (auto& place : places)
        {
            EXPECT_FALSE (place.exists()) << place.getFullPathName();
            // Clears away what a failed check found, so the run leaves no folder behind.
            place.deleteRecursively();
        }
        g_set_prgname (before.toRawUTF8());
    }
}
