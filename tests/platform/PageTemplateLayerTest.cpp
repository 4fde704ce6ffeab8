/*
 * Tests how PageTemplateLayer drives a web page, using a fake page in place of a browser engine.
 * The fake logs the scripts, questions and sizes it is sent, and keeps each answer callback until
 * the test calls it, so the test decides when loading ends and when answers arrive. Calls made
 * before onLoaded() wait in the layer and are thinned out; later ones go straight to the page.
 * Results for the owner, such as boxes and picks, come back through the message queue, so tests
 * must pump messages before they look for them.
 */
#include "platform/PageTemplateLayer.h"
#include "platform/TemplateScripts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace
{
    using GM::Platform::PageTemplateLayer;

    /** A page that records what it is sent and answers when the test says so. */
    struct FakePage final : GM::Platform::TemplatePage
    {
        explicit FakePage (std::shared_ptr<juce::StringArray> log) : log (std::move (log)) {}

        void run (const juce::String& script) override { log->add (script); }
        // Logs the question with "ask " in front, to tell it from a plain run(), and answers
        // nothing by itself. Answers are kept in the order asked, so answers[0] belongs to the
        // first question.
        void ask (const juce::String& script, std::function<void (const juce::var&)> answer) override
        {
            log->add ("ask " + script);
            answers.push_back (std::move (answer));
        }
        void setSize (int w, int h) override { log->add ("size " + juce::String (w) + " " + juce::String (h)); }
        juce::Image picture() override { return {}; }

        std::shared_ptr<juce::StringArray> log;
        std::vector<std::function<void (const juce::var&)>> answers;
    };

    // Gives each test a layer on a fresh fake page that hasn't loaded yet. The layer owns the page
    // and `page` only points at it, so it must not be used after layer.reset(). The log is shared
    // and outlives both.
    struct TemplateLayerCore : ::testing::Test
    {
        TemplateLayerCore()
        {
            auto p = std::make_unique<FakePage> (log);
            page = p.get();
            layer = std::make_unique<PageTemplateLayer> (std::move (p));
        }

        std::shared_ptr<juce::StringArray> log = std::make_shared<juce::StringArray>();
        FakePage* page = nullptr;
        std::unique_ptr<PageTemplateLayer> layer;
    };

    TEST_F (TemplateLayerCore, CallsBeforeLoadWaitAndRunInOrder)
    {
        layer->tvMode();
        layer->play (12, "{}", 2.5f, 1, 0, 0.1f, "alive", 6);
        layer->move (2, 0.5f, 0);
        layer->fade();
        bool answered = false;
        layer->measure ([&answered] (juce::Rectangle<float>) { answered = true; });
        EXPECT_TRUE (log->isEmpty());
        // The four are tvMode, play, move and fade; measure isn't among them.
        EXPECT_EQ (layer->waiting().size(), 4);

        page->onLoaded();
        EXPECT_EQ (log->joinIntoString ("|"),
                   "H.tv(); 0|H.play(12,{},2.5,1,0,0.1,'alive',6); 0|H.move(2,0.5,0); 0|H.fade(); 0");
        EXPECT_TRUE (page->answers.empty());   // the early measure was dropped, not queued
        EXPECT_TRUE (layer->waiting().isEmpty());

        // A second navigation sends nothing again; later calls go at once.
        page->onLoaded();
        layer->clear();
        // Four scripts from the first load plus the clear make 5; a resend on the second
        // onLoaded() would make more.
        EXPECT_EQ (log->size(), 5);
        EXPECT_EQ ((*log)[4], "H.clear(); 0");
        GM::Test::pumpMessages (20);
        EXPECT_FALSE (answered);
    }

    // Each case runs its calls on a layer that hasn't loaded, then loads the page and compares the
    // whole log, so both what is dropped and the order of the rest are checked.
    TEST_F (TemplateLayerCore, CallsBeforeLoadKeepOnlyTheNewestOfEachKind)
    {
        // A page that takes long to load while the title is dragged about
        // holds what it must show, not every step of the drag.
        using Calls = std::function<void (PageTemplateLayer&)>;
        struct Case
        {
            const char* what;
            Calls calls;
            juce::String sent;
        };

        auto drag = [] (PageTemplateLayer& l)
        {
            // Steps 0 to 199 give x from 0 to 0.199, so the one move left must read
            // H.move(1,0.199,0).
            for (int step = 0; step < 200; ++step)
                l.move (1, (float) step / 1000.0f, 0);
        };

        const Case cases[] = {
            { "a drag keeps its last move",
              [&] (PageTemplateLayer& l) { l.tvMode(); l.play (3, "{}", 1, 1, 0, 0, "alive", 4); drag (l); },
              "H.tv(); 0|H.play(3,{},1,1,0,0,'alive',4); 0|H.move(1,0.199,0); 0" },
            { "a new title leaves TV mode and nothing of the old one",
              [&] (PageTemplateLayer& l)
              {
                  // still() starts a new title, so the waiting play, move and fade go, but the TV
                  // mode set before them stays.
                  l.tvMode(); l.play (3, "{}", 1, 1, 0, 0, "alive", 4); drag (l); l.fade();
                  l.still (5, "{}", 2, 1, 0, 0);
              },
              "H.tv(); 0|H.still(5,{},2,1,0,0); 0" },
            { "fades and moves after a title keep one each, in the order of the newest",
              [&] (PageTemplateLayer& l)
              {
                  // The last round calls fade and then move, so the one fade left comes before the
                  // one move left, after the play they act on.
                  l.play (3, "{}", 1, 1, 0, 0, "alive", 4);
                  for (int i = 0; i < 50; ++i) { l.fade(); l.move (2, 0, 0); }
              },
              "H.play(3,{},1,1,0,0,'alive',4); 0|H.fade(); 0|H.move(2,0,0); 0" },
            { "a clear takes the title away",
              [&] (PageTemplateLayer& l) { l.gallery ("{}"); drag (l); l.clear(); l.tvMode(); },
              "H.clear(); 0|H.tv(); 0" },
        };

        // Each case needs its own page and log, as a page that has loaded no longer makes calls
        // wait.
        for (const auto& c : cases)
        {
            auto sent = std::make_shared<juce::StringArray>();
            auto p = std::make_unique<FakePage> (sent);
            auto* fake = p.get();
            PageTemplateLayer loading (std::move (p));
            c.calls (loading);
            EXPECT_LE (loading.waiting().size(), 4) << c.what;
            fake->onLoaded();
            EXPECT_EQ (sent->joinIntoString ("|"), c.sent) << c.what;
        }
    }

    // While a question is open, further mouse moves only replace the waiting point. A hundred
    // moves therefore cost two questions, for x = 0 and x = 99, and not a growing line of stale
    // ones.
    TEST_F (TemplateLayerCore, ThePointerAsksForOneCursorAtATime)
    {
        page->onLoaded();
        layer->gallery ("{}");
        // Drops the gallery script from the log, leaving only what the mouse moves cause.
        log->clear();

        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        for (int x = 0; x < 100; ++x)
            layer->mouseMove (juce::MouseEvent (source, { (float) x, 30 }, {}, 0, 0, 0, 0, 0, layer.get(), layer.get(),
                                                now, { (float) x, 30 }, now, 0, false));

        // Asked at the first point; the newest waits for the answer.
        ASSERT_EQ (page->answers.size(), 1u);
        EXPECT_TRUE (log->contains ("ask " + GM::Platform::TemplateScripts::cursorAt ({ 0, 30 })));
        page->answers[0] (juce::var ("default"));
        ASSERT_EQ (page->answers.size(), 2u);
        EXPECT_EQ (log->strings.getLast(), "ask " + GM::Platform::TemplateScripts::cursorAt ({ 99, 30 }));

        // A failed question (void) still lets the next one go.
        page->answers[1] (juce::var());
        EXPECT_EQ (page->answers.size(), 2u);
        layer->mouseMove (juce::MouseEvent (source, { 5, 5 }, {}, 0, 0, 0, 0, 0, layer.get(), layer.get(),
                                            now, { 5, 5 }, now, 0, false));
        EXPECT_EQ (page->answers.size(), 3u);
    }

    TEST_F (TemplateLayerCore, MeasureAnswersThroughTheQueue)
    {
        page->onLoaded();
        std::vector<juce::Rectangle<float>> boxes;
        layer->measure ([&boxes] (juce::Rectangle<float> r) { boxes.push_back (r); });
        // A null callback has nobody to tell, so no question is sent and one answer slot is
        // expected.
        layer->measure (nullptr);
        ASSERT_EQ (page->answers.size(), 1u);
        EXPECT_EQ (log->joinIntoString ("|"), "ask H.box()");

        // The page answers with JSON text and not an object, and the layer turns x, y, w and h
        // into the rectangle.
        page->answers[0] (juce::var ("{\"x\":0.25,\"y\":0.3,\"w\":0.5,\"h\":0.4}"));
        EXPECT_TRUE (boxes.empty());   // never inside the engine's call
        ASSERT_TRUE (GM::Test::pumpUntil ([&boxes] { return ! boxes.empty(); }));
        // Delivers whatever else is posted, so a box reported twice would show in the count below.
        GM::Test::deliverPosted();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0], juce::Rectangle<float> (0.25f, 0.3f, 0.5f, 0.4f));

        layer->measure ([&boxes] (juce::Rectangle<float> r) { boxes.push_back (r); });
        // Text that can't be parsed gives no callback at all, not an empty rectangle, so the count
        // stays at 1.
        page->answers[1] (juce::var ("not json"));
        GM::Test::pumpMessages (20);
        EXPECT_EQ (boxes.size(), 1u);
    }

    // Both the box and the pick are already posted when the layer is destroyed. Delivering them
    // afterwards must not reach the callbacks, or an owner could be called by a layer that no
    // longer exists.
    TEST_F (TemplateLayerCore, AnswersAndPicksAreDroppedOnceTheLayerIsGone)
    {
        page->onLoaded();
        int calls = 0;
        layer->onPick = [&calls] (int) { ++calls; };
        layer->measure ([&calls] (juce::Rectangle<float>) { ++calls; });
        page->answers[0] (juce::var ("{\"x\":1}"));
        page->onMessage (juce::JSON::parse ("{\"pick\":5}"));
        layer.reset();
        GM::Test::pumpMessages (20);
        EXPECT_EQ (calls, 0);
    }

    TEST_F (TemplateLayerCore, PicksReachTheOwnerLater)
    {
        page->onLoaded();
        std::vector<int> picks;
        page->onMessage (juce::JSON::parse ("{\"pick\":3}"));   // no owner yet: nothing
        GM::Test::deliverPosted();
        layer->onPick = [&picks] (int id) { picks.push_back (id); };
        // A number is cut to its whole part, so 12.9 arrives as 12, while the text "12" is no
        // pick. Together with the early 3, which had no owner, that leaves exactly one entry.
        page->onMessage (juce::JSON::parse ("{\"pick\":12.9}"));
        page->onMessage (juce::JSON::parse ("{\"pick\":\"12\"}"));
        EXPECT_TRUE (picks.empty());
        ASSERT_TRUE (GM::Test::pumpUntil ([&picks] { return ! picks.empty(); }));
        GM::Test::deliverPosted();
        EXPECT_EQ (picks, std::vector<int> { 12 });
    }

    TEST_F (TemplateLayerCore, TheCursorIsTheOneThePageSetsUnderThePointer)
    {
        page->onLoaded();
        layer->gallery ("{}");
        log->clear();

        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        auto moveTo = [&] (float x, float y)
        {
            layer->mouseMove (juce::MouseEvent (source, { x, y }, {}, 0, 0, 0, 0, 0, layer.get(), layer.get(),
                                                now, { x, y }, now, 0, false));
        };

        struct Case
        {
            juce::var answer;
            juce::MouseCursor::StandardCursorType cursor;
        };

        // Neighbouring cases expect different cursors, so a cursor left over from the case before
        // fails the check.
        const Case cases[] = {
            { "pointer", juce::MouseCursor::PointingHandCursor },     // a gallery tile
            { "default", juce::MouseCursor::NormalCursor },
            { "pointer", juce::MouseCursor::PointingHandCursor },
            { "", juce::MouseCursor::NormalCursor },                  // nothing under it
            { "pointer", juce::MouseCursor::PointingHandCursor },
            { juce::var(), juce::MouseCursor::NormalCursor },         // the script failed
        };

        for (const auto& c : cases)
        {
            // The point is the same each time, yet every move asks anew once the last question is
            // answered, since the page under a resting pointer can change.
            moveTo (40, 30);
            ASSERT_FALSE (page->answers.empty());
            page->answers.back() (c.answer);
            EXPECT_TRUE (layer->getMouseCursor() == c.cursor) << c.answer.toString();
        }

        EXPECT_TRUE (log->contains ("ask " + GM::Platform::TemplateScripts::cursorAt ({ 40, 30 })));
    }

    // The layer lets clicks through to what lies beneath it until a gallery is shown. play()
    // doesn't change that, and clear() doesn't undo it once a gallery has been there.
    TEST_F (TemplateLayerCore, MousePassesThroughUntilTheFirstGallery)
    {
        juce::Component host;
        host.setBounds (0, 0, 200, 100);
        host.setVisible (true);
        host.addAndMakeVisible (*layer);
        layer->setBounds (host.getLocalBounds());

        EXPECT_EQ (host.getComponentAt (50, 50), &host);
        layer->play (1, "{}", 1, 1, 0, 0, "alive", 2);
        EXPECT_EQ (host.getComponentAt (50, 50), &host);

        layer->gallery ("{}");
        EXPECT_EQ (host.getComponentAt (50, 50), layer.get());
        layer->clear();
        EXPECT_EQ (host.getComponentAt (50, 50), layer.get());
        // The page never loads in this test, so sizes are passed on at once and don't wait with
        // the scripts.
        EXPECT_TRUE (log->contains ("size 200 100"));
        // The fixture owns the layer and the host is a local, so the layer is taken out before the
        // host is destroyed.
        host.removeAllChildren();
    }

    TEST_F (TemplateLayerCore, ScriptErrorsOfThePageGoToStandardError)
    {
        std::stringstream heard;
        // Sends std::cerr into `heard`. The old buffer must be put back before `heard` goes out of
        // scope, or later output would write to a dead stream.
        auto* before = std::cerr.rdbuf (heard.rdbuf());
        page->onLoaded();
        juce::var error (new juce::DynamicObject());
        error.getDynamicObject()->setProperty ("error", "TypeError: x is undefined (designs-t.js:12)");
        page->onMessage (error);
        // A message without an error property must print nothing; the exact comparison below would
        // catch an extra line.
        page->onMessage (juce::var (new juce::DynamicObject()));
        std::cerr.rdbuf (before);
        EXPECT_EQ (heard.str(), "GLIMMERLY TITLES: script error in the title page: TypeError: x is undefined (designs-t.js:12)\n");
    }

    TEST_F (TemplateLayerCore, PageRendersAtThePixelsTheLayerCoversInAScaledWindow)
    {
        // The control window is scaled to fit the main window: a layer of
        // 300 x 200 points there covers 450 x 300 pixels at 1.5.
        juce::Component holder, content;
        holder.setBounds (0, 0, 600, 400);
        content.setBounds (0, 0, 400, 260);
        holder.addAndMakeVisible (content);
        content.addAndMakeVisible (*layer);
        layer->setBounds (10, 10, 300, 200);
        EXPECT_TRUE (log->contains ("size 300 200"));

        // The transform sits on the parent, so the layer's own bounds stay 300 x 200 and only
        // painting shows it the new scale. The snapshot forces that paint without a window on
        // screen, and the size may follow later, hence the pumping.
        content.setTransform (juce::AffineTransform::scale (1.5f));
        holder.createComponentSnapshot (holder.getLocalBounds());
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return log->strings.getLast() == "size 450 300"; })) << log->strings.getLast();

        // Going back to scale 1 must send the smaller size again. The last log entry is checked,
        // since "size 300 200" is already in the log from the start.
        content.setTransform ({});
        holder.createComponentSnapshot (holder.getLocalBounds());
        EXPECT_TRUE (GM::Test::pumpUntil ([&] { return log->strings.getLast() == "size 300 200"; })) << log->strings.getLast();
        content.removeAllChildren();
    }

    // With a null page every call must still be harmless: measure() never calls back, and painting
    // leaves the image untouched.
    TEST (TemplateLayerWithoutPage, StaysEmptyAndNeverAnswers)
    {
        PageTemplateLayer layer (nullptr);
        bool called = false;
        layer.onPick = [&called] (int) { called = true; };
        layer.measure ([&called] (juce::Rectangle<float>) { called = true; });
        layer.play (1, "{}", 1, 1, 0, 0, "alive", 2);
        layer.setBounds (0, 0, 50, 50);
        // The image starts fully transparent, so an alpha of 0 at its centre after painting means
        // that the layer drew nothing there.
        juce::Image image (juce::Image::ARGB, 50, 50, true);
        juce::Graphics g (image);
        layer.paintEntireComponent (g, false);
        GM::Test::pumpMessages (20);
        EXPECT_FALSE (called);
        EXPECT_EQ (image.getPixelAt (25, 25).getAlpha(), 0);
    }
}
