/*
 * Runs the template layer against a real WebKit page and asks the page itself, through evaluate(),
 * what has reached it. The fixture opens the page, keeps a plain pointer to it and hands the
 * ownership to a layer; loaded() then pumps messages until that layer is ready. Some tests call
 * the layer before that point and check what is kept for the page. The tests outside the fixture
 * open a page of their own to watch its process, its drags and its pointer moves. Answers come by
 * callback, so the tests pump messages while they wait.
 */
#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "platform/WebThread.h"
#include "ProtocolPage.h"
#include "TestSupport.h"
#include "WebProcesses.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>

// The template layer with the real web engine and a page that stands in for
// the title page, under the test display.

namespace
{
    using GM::Platform::PageTemplateLayer;

    juce::File testPage() { return GM::Test::protocolPage(); }


    /** Evaluates an expression in the page and waits for its value. */
    juce::var evaluate (GM::Platform::TemplatePage& page, const juce::String& expression)
    {
        bool answered = false;
        juce::var value;
        // The flag is set after the value, so once it is true the value is in place.
        page.ask (expression, [&] (const juce::var& v) { value = v; answered = true; });
        GM::Test::pumpUntil ([&] { return answered; });
        return value;
    }

    struct TemplateLayerScreen : ::testing::Test
    {
        void SetUp() override
        {
            // A fatal failure in SetUp() keeps the test body from running, so the tests can use
            // page and layer without checking them.
            ASSERT_TRUE (testPage().existsAsFile()) << testPage().getFullPathName();
            auto p = GM::Platform::openWebKitPage (testPage());
            ASSERT_NE (p, nullptr);
            // Taken before the move below, which leaves p empty.
            page = p.get();
            layer = std::make_unique<PageTemplateLayer> (std::move (p));
            layer->setBounds (0, 0, 640, 360);
        }

        bool loaded() { return GM::Test::pumpUntil ([this] { return layer->isReady(); }); }

        // Not owned: the layer holds the page, so this pointer is no good after layer.reset().
        GM::Platform::TemplatePage* page = nullptr;
        std::unique_ptr<PageTemplateLayer> layer;
    };

    TEST_F (TemplateLayerScreen, CallsArriveInOrderAndMeasureAnswers)
    {
        // All of these are called before the page has loaded and must reach it later in the same
        // order.
        layer->tvMode();
        layer->play (12, "{}", 2.5f, 1.5f, 0, 0.1f, "alive", 6);
        layer->move (2, 0.5f, 0);
        layer->fade();
        bool early = false;
        // Unlike the calls above, a measurement asked for before loading is not kept: its callback
        // must still be uncalled at the end of the test.
        layer->measure ([&early] (juce::Rectangle<float>) { early = true; });
        ASSERT_TRUE (loaded());

        // Play leaves two entries, its name and a line of its values, so four calls make five
        // entries. The size of 2 in the box below comes from move(), which came after play's own.
        EXPECT_EQ (evaluate (*page, "calls.join('|')").toString(), "tv|play|12 2.5 1.5 0 0.1 alive 6|move|fade");

        std::optional<juce::Rectangle<float>> box;
        layer->measure ([&box] (juce::Rectangle<float> r) { box = r; });
        ASSERT_TRUE (GM::Test::pumpUntil ([&box] { return box.has_value(); }));
        EXPECT_EQ (*box, juce::Rectangle<float> (5, 12, 2, 1));   // calls seen, last id, last size, tv
        EXPECT_FALSE (early);
    }

    TEST_F (TemplateLayerScreen, PickArrivesAfterGallery)
    {
        std::vector<int> picks;
        layer->onPick = [&picks] (int id) { picks.push_back (id); };
        ASSERT_TRUE (loaded());
        // Gives a pick that comes too early the time to show itself before the list is checked.
        GM::Test::pumpMessages (200);
        EXPECT_TRUE (picks.empty());

        layer->gallery ("{}");
        ASSERT_TRUE (GM::Test::pumpUntil ([&picks] { return ! picks.empty(); }));
        // Waits on after the first pick, so that a second, wrong one would be in the list too.
        GM::Test::pumpMessages (200);
        EXPECT_EQ (picks, std::vector<int> { 12 });   // the pick given as text is ignored
    }

    TEST_F (TemplateLayerScreen, DestroyedLayerWithAnswerInFlightCallsNothing)
    {
        ASSERT_TRUE (loaded());
        int calls = 0;
        layer->onPick = [&calls] (int) { ++calls; };
        layer->measure ([&calls] (juce::Rectangle<float>) { ++calls; });
        layer->gallery ("{}");
        // No messages are pumped between the requests and this reset, so the answers find the
        // layer already gone.
        layer.reset();
        // Time for late answers to come in; one that still reached a callback would raise the
        // count.
        GM::Test::pumpMessages (500);
        EXPECT_EQ (calls, 0);
    }

    TEST_F (TemplateLayerScreen, HostileWordsAreShownAndNotRun)
    {
        ASSERT_TRUE (loaded());
        juce::var words (new juce::DynamicObject());
        // The quote and brackets would end the string and the call around it if the words were
        // pasted into script unescaped.
        words.getDynamicObject()->setProperty ("A", "x\"});window.hacked=1;//");
        layer->play (1, juce::JSON::toString (words, true), 1, 1, 0, 0, "alive", 2);
        // Not JSON at all: it closes an object and a call, then tries to open new ones.
        layer->still (1, "{}); window.hacked=2; ({", 1, 1, 0, 0);
        // Valid JSON whose value tries to end a script element and start another.
        layer->gallery ("{\"A\": \"</script><script>window.hacked=3</script>\"}");

        EXPECT_EQ (evaluate (*page, "String(calls.length)").toString(), "4");   // play and its line, still, gallery
        // Each of the three texts would set a different number, so a failure here tells which one
        // ran.
        EXPECT_EQ (evaluate (*page, "String(window.hacked)").toString(), "undefined");
        EXPECT_EQ (evaluate (*page, "document.getElementById('words').textContent").toString(),
                   "</script><script>window.hacked=3</script>");
        // The second entry is play's line of values: the words before them have not shifted or
        // changed them.
        EXPECT_EQ (evaluate (*page, "calls[1]").toString(), "1 1 1 0 0 alive 2");
    }

    TEST_F (TemplateLayerScreen, GalleryTakesClicksAndWheel)
    {
        juce::Component host;
        host.setBounds (0, 0, 640, 360);
        host.addAndMakeVisible (*layer);
        ASSERT_TRUE (loaded());

        // A hidden component finds nothing under a point, so the host must be visible before it is
        // asked.
        host.setVisible (true);
        EXPECT_EQ (host.getComponentAt (100, 100), &host);     // passes through before the gallery
        layer->gallery ("{}");
        EXPECT_EQ (host.getComponentAt (100, 100), layer.get());

        auto source = juce::Desktop::getInstance().getMainMouseSource();
        auto time = juce::Time::getCurrentTime();
        juce::MouseEvent down (source, { 100, 100 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                               0, 0, 0, 0, 0, layer.get(), layer.get(), time, { 100, 100 }, time, 1, false);
        // The host is not on the desktop and gets no real mouse input, so the events are handed
        // straight to the layer.
        layer->mouseDown (down);
        layer->mouseUp (down.withNewPosition (juce::Point<float> (100, 100)));
        juce::MouseWheelDetails wheel { 0, -0.2f, false, false, false };
        layer->mouseWheelMove (down, wheel);

        // The click reaches the page some time after mouseUp() returns, so the count is asked for
        // again until it is 1.
        EXPECT_TRUE (GM::Test::pumpUntil ([this] { return evaluate (*page, "String(clicks)").toString() == "1"; }))
            << evaluate (*page, "String(clicks)").toString();
        EXPECT_TRUE (GM::Test::pumpUntil ([this] { return evaluate (*page, "String(wheels)").toString() != "0"; }));
        // The layer belongs to the fixture and outlives this local host.
        host.removeAllChildren();
    }

    TEST (TemplatePageScreen, WebProcessEndsWithTheLayer)
    {
        // Processes of layers closed just before may still be ending: only
        // the one that this layer started counts.
        auto before = GM::Test::webProcessIds();
        auto layer = std::make_unique<PageTemplateLayer> (GM::Platform::openWebKitPage (testPage()));
        ASSERT_TRUE (GM::Test::pumpUntil ([&layer] { return layer->isReady(); }));
        EXPECT_EQ (GM::Test::webProcessesSince (before).size(), 1u);
        layer.reset();
        // The process ends on its own time after the layer is gone, so this waits instead of
        // checking once.
        EXPECT_TRUE (GM::Test::pumpUntil ([&before] { return GM::Test::webProcessesSince (before).empty(); }));
    }

    TEST (TemplatePageScreen, TemplateDragLeavesThePageAsText)
    {
        auto page = GM::Platform::openWebKitPage (testPage());
        ASSERT_NE (page, nullptr);
        bool loaded = false;
        juce::StringArray drags;
        page->onLoaded = [&loaded] { loaded = true; };
        page->onDrag = [&drags] (const juce::String& text) { drags.add (text); };
        page->setSize (640, 360);
        ASSERT_TRUE (GM::Test::pumpUntil ([&loaded] { return loaded; }));
        // Pressed where the page has laid out its tile.
        ASSERT_TRUE (GM::Test::pumpUntil ([&page]
        {
            // With no element at the point, the empty object gives the text "undefined" instead of
            // an error, and the wait goes on.
            return evaluate (*page, "String((document.elementFromPoint(50, 325) || {}).id)").toString() == "tile";
        }));

        auto source = juce::Desktop::getInstance().getMainMouseSource();
        auto time = juce::Time::getCurrentTime();
        juce::Component target;
        juce::MouseEvent press (source, { 50, 325 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                0, 0, 0, 0, 0, &target, &target, time, { 50, 325 }, time, 1, false);
        page->mouse (press, { 50, 325 }, true, false);
        // Fourteen moves, from 55 to 120, with a pause before each so the engine can take them one
        // by one; moves that wait together are merged, as the next test shows. The button is never
        // released: the drag must come while it is held.
        for (int x = 55; x <= 120; x += 5)
        {
            GM::Test::pumpMessages (20);
            page->mouse (press, { (float) x, 325 }, false, false);
        }
        ASSERT_TRUE (GM::Test::pumpUntil ([&drags] { return ! drags.isEmpty(); }));
        EXPECT_EQ (drags, juce::StringArray ("GLIMMERLY-TEMPLATE:7"));
    }

    TEST (TemplatePageScreen, PointerMovesWaitingForTheEngineBecomeTheNewestOne)
    {
        auto page = GM::Platform::openWebKitPage (testPage());
        ASSERT_NE (page, nullptr);
        bool loaded = false;
        page->onLoaded = [&loaded] { loaded = true; };
        page->setSize (640, 360);
        ASSERT_TRUE (GM::Test::pumpUntil ([&loaded] { return loaded; }));

        // Counts the pointer moves the engine's view is given.
        static std::atomic<int> moves { 0 };
        // The counter is static because the handler below captures nothing, so it keeps its value
        // between runs and is reset here.
        moves = 0;
        GM::Platform::WebThread::call ([]
        {
            auto* windows = gtk_window_list_toplevels();
            // Looks through GTK's top-level windows for offscreen ones and listens on the widget
            // inside. The handler returns FALSE, so the view still gets each move after it is
            // counted.
            for (auto* w = windows; w != nullptr; w = w->next)
                if (GTK_IS_OFFSCREEN_WINDOW (w->data))
                    if (auto* child = gtk_bin_get_child (GTK_BIN (w->data)))
                        g_signal_connect (child, "motion-notify-event",
                                          G_CALLBACK (+[] (GtkWidget*, GdkEvent*, gpointer) -> gboolean { ++moves; return FALSE; }),
                                          nullptr);
            // Frees the list alone; the windows in it are not the caller's to release.
            g_list_free (windows);
        });

        // The engine busy elsewhere while the pointer crosses the page.
        std::atomic<bool> busy { true };
        // Holds the engine's thread in a loop until busy is cleared, so the moves sent meanwhile
        // have to wait.
        GM::Platform::WebThread::post ([&busy] { while (busy) juce::Thread::sleep (1); });
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        auto time = juce::Time::getCurrentTime();
        juce::Component target;
        // 200 moves, from x 100 to 299. Just the last may reach the view, hence "299 100" and a
        // count of 1 below.
        for (int x = 100; x < 300; ++x)
        {
            juce::MouseEvent move (source, { (float) x, 100 }, {}, 0, 0, 0, 0, 0, &target, &target, time,
                                   { (float) x, 100 }, time, 0, false);
            page->mouse (move, { (float) x, 100 }, false, false);
        }
        busy = false;
        // Waits for the last position first, so the count is read after the move has arrived.
        ASSERT_TRUE (GM::Test::pumpUntil ([&page] { return evaluate (*page, "lastMove").toString() == "299 100"; }));
        EXPECT_EQ (moves.load(), 1);
    }

    TEST_F (TemplateLayerScreen, PageDrawsTransparentOverAPicture)
    {
        struct Picture final : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::blue); }
        } picture;
        picture.setBounds (0, 0, 640, 360);
        picture.addAndMakeVisible (*layer);

        layer->still (1, "{}", 1, 1, 0, 0);
        ASSERT_TRUE (loaded());
        auto red = [this]
        {
            // The picture may not be there yet, so it is checked before its middle pixel is read;
            // full red there means the page has drawn its card.
            auto image = page->picture();
            return image.isValid() && image.getPixelAt (320, 180).getRed() == 255;
        };
        ASSERT_TRUE (GM::Test::pumpUntil (red));

        auto capture = picture.createComponentSnapshot (picture.getLocalBounds(), true, 1.0f);
        auto folder = juce::File ("/tmp/renders/tlayer");
        folder.createDirectory();
        juce::FileOutputStream out (folder.getChildFile ("template-layer-over-picture.png"));
        // A JUCE file stream opens at the end of an existing file, so an earlier picture is cut
        // away before the new one is written.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (capture, out);

        EXPECT_EQ (capture.getPixelAt (320, 180), juce::Colour (0xffff0000));   // the page's card
        EXPECT_EQ (capture.getPixelAt (40, 40), juce::Colour (0xff0000ff));     // the picture through the page
        EXPECT_EQ (capture.getPixelAt (600, 340), juce::Colour (0xff0000ff));
        // The local picture goes before the fixture's layer does, so the layer is taken out of it
        // first.
        picture.removeAllChildren();
    }
}
