// The program's own title page on a TV of 1920 x 1080 over a coloured slide,
// with the stage's copy playing the same title at the same time, as when a
// show is live. For each of the busiest templates, over one whole play:
// pictures a second that reach the TV layer (median of the one-second windows
// and the worst one), the time from the page's pose to that pose on the TV,
// and the message thread's processor time per TV picture; beside them, in the
// same run, the engine's own rate of back-to-back snapshots of the same
// title with nothing of ours around it, at full size and at the two thirds
// the layer may render at while a title moves, and the render scale the TV's
// layer chose (the one most of its inked pictures had). After them, for the
// two templates the engine draws slowest, what one snapshot costs: at full
// size, two thirds and half, against drawing the view the engine already
// holds into a surface of our own, with the page's canvas pixels and the
// elements whose CSS effects the engine draws in software.
// Beside the absolute figures, the TV's rate as a part of the engine's own
// rate at the scale the TV chose (the same on a faster or slower machine), and
// where the worst second went: for the TV's pictures and the stage's, the
// time waited before the pose (for the interval, or for the screen to take
// the pictures before), the engine's pose and snapshot, turning the snapshot
// into the picture on the web thread, the hand-over to the message thread and
// the paint, and the scale switches.
//   bench_template_page [--shared] [--timeline] [ids...]
// --shared: the stage draws a scaled copy of the TV's picture instead of a
// page of its own playing the same title. --timeline: every picture of the
// worst second, one a line. Needs a display (scripts/with-display).
//
// What is counted: every picture the TV's layer takes from its page, once,
// at the moment it takes it (blank ones too: a title's first moments may be
// empty). Its pose is on the TV when the window has painted it, or, for a
// blank picture after a blank one, which changes nothing on the screen, when
// the layer takes it; a picture replaced by a newer one before the window
// could paint it counts as taken but gives no latency.

#include "BenchSupport.h"
#include "TemplateBench.h"
#include "WebViewSnapshot.h"
#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "platform/WebThread.h"
#include "show/Tables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace
{
    using GM::Bench::load;
    using GM::Bench::waitFor;

    constexpr int width = 1920, height = 1080;
    constexpr double goalRate = 30.0, goalWorst = 24.0, goalLatency = 50.0, goalThread = 33.0 / 4.0;
    // Where the engine alone, at the scale the TV chose, makes fewer pictures
    // a second than this, the goal is a part of its rate instead.
    constexpr double engineEnough = 60.0, goalShare = 0.8;

    double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

    void pause (double milliseconds) { waitFor ([] { return false; }, milliseconds); }

    double median (const std::vector<double>& v) { return v.empty() ? 0.0 : GM::Bench::median (v); }

    /** Processor time of the calling thread (the message thread), in ms. */
    double threadMs()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    /** The template's words with their sample texts. */
    juce::String sampleWords (const GM::TplInfo& t)
    {
        juce::StringPairArray words (false);
        for (auto& code : juce::StringArray::fromTokens (t.codes, ",", ""))
            if (code.isNotEmpty())
                words.set (code, GM::tplDefault (code));
        return GM::wordsJson (words);
    }

    /** One picture of a page as the layer took it: its steps on the web
        thread, when the message thread took it and when it was on the
        screen (0 for never), how long its paint took, its scale and parts. */
    struct Taken
    {
        GM::Platform::PictureSteps steps;
        double taken = 0, shown = 0, paintMs = 0, scale = 1;
        int parts = 0;
    };

    /** A screen with a coloured slide and a template layer over it, which
        notes every picture of the page the layer takes. */
    struct Screen final : juce::Component
    {
        Screen (juce::Rectangle<int> area, const juce::File& file)
        {
            auto p = GM::Platform::openWebKitPage (file);
            if (p == nullptr)
                return;
            page = p.get();
            layer = std::make_unique<GM::Platform::PageTemplateLayer> (std::move (p));
            // The layer takes the picture in this call and paints what it
            // changed before it returns, when the screen is free for it.
            auto layersOwn = page->onPicture;
            page->onPicture = [this, layersOwn]
            {
                taking();
                layersOwn();
                taken();
                if (onTaken != nullptr)
                    onTaken();
            };
            setOpaque (true);
            addAndMakeVisible (*layer);
            setBounds (area);
            layer->setBounds (getLocalBounds());
            addToDesktop (0);
            setVisible (true);
        }

        ~Screen() override { layer.reset(); }

        void paint (juce::Graphics& g) override
        {
            paintStarted = nowMs();
            g.fillAll (juce::Colour (0xff2b4a78));
        }

        void paintOverChildren (juce::Graphics&) override
        {
            if (! pictures.empty() && paintStarted > 0)
                pictures.back().paintMs += nowMs() - paintStarted;
            paintStarted = 0;
            // The picture waiting to be seen is on the screen now.
            if (waiting > 0 && page->posedAt() == waiting)
                arrived (waiting);
        }

        /** Every picture the layer takes is counted once, when it takes it.
            Its pose reaches the TV when the layer has painted it there or,
            for a blank after a blank (nothing on the screen changes), when
            it is taken. */
        void taking()
        {
            waiting = page->posedAt();
            if (waiting > 0)
            {
                shown.push_back (nowMs());
                pictures.push_back ({ page->steps(), shown.back(), 0, 0, page->renderScale(), page->inkParts().getNumRectangles() });
            }
            if (waiting > 0 && ! page->inkParts().isEmpty())
                scales.push_back (page->renderScale());
        }

        void taken()
        {
            auto blank = page->inkParts().isEmpty();
            if (waiting > 0 && blank && lastBlank)
                arrived (waiting);
            lastBlank = blank;
        }

        void arrived (double posed)
        {
            latency.push_back (nowMs() - posed);
            if (! pictures.empty() && pictures.back().steps.posed == posed)
                pictures.back().shown = nowMs();
            waiting = 0;
        }

        void startCounting() { shown.clear(); latency.clear(); scales.clear(); pictures.clear(); }

        /** The scale most of the inked pictures were rendered at: 0 full
            size, 1 two thirds, 2 half; 0 when none had ink. */
        int levelChosen() const
        {
            int counts[3] {};
            for (auto s : scales)
                ++counts[s > 0.9 ? 0 : (s > 0.6 ? 1 : 2)];
            return (int) (std::max_element (std::begin (counts), std::end (counts)) - std::begin (counts));
        }

        /** The same as text, with the part of the inked pictures it had. */
        juce::String scaleChosen() const
        {
            if (scales.empty())
                return "-";
            auto most = levelChosen();
            auto count = std::count_if (scales.begin(), scales.end(), [most] (double s)
                                        { return (s > 0.9 ? 0 : (s > 0.6 ? 1 : 2)) == most; });
            return juce::String (most == 0 ? "1" : (most == 1 ? "2/3" : "1/2")) + " ("
                   + juce::String (juce::roundToInt (100.0 * (double) count / (double) scales.size())) + "%)";
        }

        GM::Platform::TemplatePage* page = nullptr;
        std::unique_ptr<GM::Platform::PageTemplateLayer> layer;
        double waiting = 0;        // the pose of the picture taken and not yet on the screen
        bool lastBlank = true;
        double paintStarted = 0;
        std::vector<double> shown, latency, scales;
        std::vector<Taken> pictures;
        std::function<void()> onTaken;   // after the layer has shown a picture
    };

    /** The stage drawing a scaled copy of the TV's picture. */
    struct StageCopy final : juce::Component
    {
        StageCopy (juce::Rectangle<int> area, Screen& tvScreen) : tv (tvScreen)
        {
            setOpaque (true);
            setBounds (area);
            addToDesktop (0);
            setVisible (true);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff2b4a78));
            auto picture = tv.page->picture();
            if (! picture.isValid())
                return;
            // Only where the TV's picture has ink, as the layer draws it.
            auto sx = (float) getWidth() / (float) picture.getWidth(), sy = (float) getHeight() / (float) picture.getHeight();
            juce::RectangleList<int> inked;
            for (auto part : tv.page->inkParts())
                inked.add (part.toFloat().transformedBy (juce::AffineTransform::scale (sx, sy))
                               .getSmallestIntegerContainer().expanded (1).getIntersection (getLocalBounds()));
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            if (g.reduceClipRegion (inked))
                g.drawImage (picture, getLocalBounds().toFloat());
        }

        Screen& tv;
    };

    /** Pictures in each whole second from start, the last part-second left out. */
    std::vector<double> perSecond (const std::vector<double>& times, double start, double end)
    {
        std::vector<double> counts;
        for (auto from = start; from + 1000.0 <= end; from += 1000.0)
            counts.push_back ((double) std::count_if (times.begin(), times.end(),
                                                      [from] (double t) { return t >= from && t < from + 1000.0; }));
        return counts;
    }

    /** Where the pictures taken from `from` to `to` spent their time: on the
        web thread, one after the other, the wait before the pose, the
        engine's pose and snapshot, and turning it into the picture (their
        sums are that thread's second for this page); then the hand-over to
        the message thread and the time to the screen. Each picture on a line
        of its own with `each`. */
    void printTimeline (const char* who, const std::vector<Taken>& all, double from, double to, bool each)
    {
        std::vector<const Taken*> in;
        for (auto& p : all)
            if (p.taken >= from && p.taken < to)
                in.push_back (&p);
        if (in.empty())
        {
            std::printf ("       %-6s no picture\n", who);
            return;
        }

        struct Sum { double total = 0, most = 0; void add (double v) { total += v; most = std::max (most, v); } };
        Sum wait, engine, convert, handover, screen, paint, gap;
        int held = 0, switches = 0, unshown = 0;
        const Taken* before = nullptr;
        for (auto& p : all)
            if (&p < in.front())
                before = &p;
        if (each)
            std::printf ("       %-6s %7s %7s %7s %8s %9s %7s %7s %6s %5s\n", who, "posed", "waited", "engine", "picture",
                         "hand-over", "screen", "paint", "scale", "parts");
        for (auto* p : in)
        {
            auto& st = p->steps;
            auto w = st.posed > 0 && st.wanted > 0 ? st.posed - st.wanted : 0.0;
            auto e = st.landed > 0 && st.posed > 0 ? st.landed - st.posed : 0.0;
            auto c = st.made > 0 && st.landed > 0 ? st.made - st.landed : 0.0;
            auto h = st.made > 0 ? p->taken - st.made : 0.0;
            auto sc = p->shown > 0 ? p->shown - p->taken : 0.0;
            wait.add (w);
            engine.add (e);
            convert.add (c);
            handover.add (h);
            screen.add (sc);
            paint.add (p->paintMs);
            held += st.heldByScreen ? 1 : 0;
            unshown += p->shown > 0 ? 0 : 1;
            if (before != nullptr)
            {
                gap.add (p->taken - before->taken);
                switches += std::abs (p->scale - before->scale) > 0.01 ? 1 : 0;
            }
            before = p;
            if (each)
                std::printf ("       %-6s %7.1f %7.1f %7.1f %8.1f %9.1f %7.1f %7.1f %6.2f %5d%s%s\n", "", st.posed - from, w, e, c, h, sc,
                             p->paintMs, p->scale, p->parts, st.heldByScreen ? "  held by the screen" : "",
                             p->shown > 0 ? "" : "  not shown alone");
        }
        auto n = (double) in.size();
        std::printf ("       %-6s %3d pictures; ms in all (the most for one): waited %.0f (%.0f, %d held by the screen), "
                     "engine %.0f (%.0f), to picture %.0f (%.0f); hand-over %.0f (%.0f), to screen %.0f (%.0f), paint %.0f (%.0f); "
                     "longest gap %.0f; %d scale switches; %d replaced before shown\n",
                     who, (int) n, wait.total, wait.most, held, engine.total, engine.most, convert.total, convert.most,
                     handover.total, handover.most, screen.total, screen.most, paint.total, paint.most, gap.most, switches, unshown);
    }

    /** Runs GLib's main context on the web thread until done, for at most so long. */
    bool spinUntil (const std::function<bool()>& done, double milliseconds)
    {
        auto until = nowMs() + milliseconds;
        while (! done() && nowMs() < until)
            g_main_context_iteration (nullptr, FALSE) || (g_usleep (500), true);
        return done();
    }

    /** The engine alone, on the web thread as the layers have it: the title
        posed and snapshotted back to back. Everything of it runs there. */
    struct Engine
    {
        Engine (const juce::File& file, double scale)
        {
            GM::Platform::WebThread::call ([&] { open (file, scale); });
        }

        ~Engine()
        {
            GM::Platform::WebThread::call ([this]
            {
                webkit_web_view_terminate_web_process (view);
                gtk_widget_destroy (window);
            });
        }

        /** What one picture costs, in ms: a snapshot of the posed title by
            the engine, and drawing the view the engine already holds into a
            surface of our own; with the page's canvas pixels and its
            elements drawn with CSS effects (filters, shadows, blending). */
        struct Cost
        {
            double snapshotMs = 0, drawMs = 0;
            juce::String facts;
        };

        Cost cost (const juce::String& play, double seconds)
        {
            Cost result;
            GM::Platform::WebThread::call ([&] { result = costs (play, seconds); });
            return result;
        }

        /** Snapshots a second over the title's whole play. */
        double rate (const juce::String& play, double seconds)
        {
            double result = 0;
            GM::Platform::WebThread::call ([&] { result = snapshots (play, seconds); });
            return result;
        }

    private:
        void open (const juce::File& file, double scale)
        {
            view = WEBKIT_WEB_VIEW (webkit_web_view_new_with_context (webkit_web_context_new_ephemeral()));
            webkit_settings_set_hardware_acceleration_policy (webkit_web_view_get_settings (view),
                                                              WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
            GdkRGBA clear { 0, 0, 0, 0 };
            webkit_web_view_set_background_color (view, &clear);
            window = gtk_offscreen_window_new();
            // Smaller by the scale with the layout kept, as the layer does while a title moves.
            gtk_widget_set_size_request (GTK_WIDGET (view), juce::roundToInt (width * scale), juce::roundToInt (height * scale));
            webkit_web_view_set_zoom_level (view, scale);
            gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (view));
            gtk_widget_show_all (window);
            g_signal_connect (view, "load-changed", G_CALLBACK (+[] (WebKitWebView*, WebKitLoadEvent e, gpointer data)
            {
                if (e == WEBKIT_LOAD_FINISHED)
                    *static_cast<bool*> (data) = true;
            }), &loaded);
            webkit_web_view_load_uri (view, juce::URL (file).toString (false).toRawUTF8());
            spinUntil ([this] { return loaded; }, 20000);
            run ("H.tv(); 0");
        }

        void run (const juce::String& script)
        {
            webkit_web_view_evaluate_javascript (view, script.toRawUTF8(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
        }

        double snapshots (const juce::String& play, double seconds)
        {
            run (play + "; 0");
            int done = 0;
            auto start = nowMs();
            while (nowMs() - start < seconds * 1000.0)
            {
                auto before = done;
                run ("Page.frame(); 0");
                webkit_web_view_get_snapshot (view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND,
                                              nullptr, [] (GObject* source, GAsyncResult* result, gpointer data)
                {
                    if (auto* surface = webkit_web_view_get_snapshot_finish (WEBKIT_WEB_VIEW (source), result, nullptr))
                        cairo_surface_destroy (surface);
                    ++*static_cast<int*> (data);
                }, &done);
                while (done == before)
                    g_main_context_iteration (nullptr, TRUE);
            }
            run ("H.clear(); 0");
            return done * 1000.0 / (nowMs() - start);
        }

        Cost costs (const juce::String& play, double seconds)
        {
            run (play + "; 0");
            Cost result;
            int pictures = 0;
            double snapping = 0, drawing = 0;
            auto start = nowMs();
            while (nowMs() - start < seconds * 1000.0)
            {
                run ("Page.frame(); 0");
                auto before = nowMs();
                GM::Bench::snapshotOnce (view);
                snapping += nowMs() - before;

                // The engine's own drawing of the view, as the window would show it.
                while (g_main_context_iteration (nullptr, FALSE)) {}
                auto* own = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, gtk_widget_get_allocated_width (GTK_WIDGET (view)),
                                                        gtk_widget_get_allocated_height (GTK_WIDGET (view)));
                auto* cr = cairo_create (own);
                before = nowMs();
                gtk_widget_draw (GTK_WIDGET (view), cr);
                cairo_surface_flush (own);
                drawing += nowMs() - before;
                cairo_destroy (cr);
                cairo_surface_destroy (own);
                ++pictures;
            }
            result.facts = ask (R"((function () {
  var canvas = 0, effects = 0, all = document.querySelectorAll('#stage *');
  for (var i = 0; i < all.length; ++i) {
    var e = all[i], s = getComputedStyle(e);
    if (e.tagName === 'CANVAS') canvas += e.width * e.height;
    if (s.filter !== 'none' || s.boxShadow !== 'none' || s.textShadow !== 'none' || s.mixBlendMode !== 'normal'
        || s.backdropFilter && s.backdropFilter !== 'none') ++effects;
  }
  return 'elements ' + all.length + ', with CSS effects ' + effects + ', canvas pixels ' + canvas;
})())");
            run ("H.clear(); 0");
            result.snapshotMs = pictures > 0 ? snapping / pictures : 0;
            result.drawMs = pictures > 0 ? drawing / pictures : 0;
            return result;
        }

        juce::String ask (const juce::String& script)
        {
            struct Asked { bool done = false; juce::String text; } asked;
            webkit_web_view_evaluate_javascript (view, script.toRawUTF8(), -1, nullptr, nullptr, nullptr,
                [] (GObject* source, GAsyncResult* result, gpointer data)
                {
                    auto* a = static_cast<Asked*> (data);
                    if (auto* value = webkit_web_view_evaluate_javascript_finish (WEBKIT_WEB_VIEW (source), result, nullptr))
                    {
                        auto* text = jsc_value_to_string (value);
                        a->text = juce::String::fromUTF8 (text);
                        g_free (text);
                        g_object_unref (value);
                    }
                    a->done = true;
                }, &asked);
            while (! asked.done)
                g_main_context_iteration (nullptr, TRUE);
            return asked.text;
        }

        WebKitWebView* view = nullptr;
        GtkWidget* window = nullptr;
        bool loaded = false;
    };
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;

    auto file = GM::Platform::templatePageFile();
    auto displays = juce::Desktop::getInstance().getDisplays().displays;
    auto tvArea = displays.size() > 1 ? displays.getReference (1).totalArea.withSize (width, height)
                                      : juce::Rectangle<int> (0, 0, width, height);
    std::vector<int> ids;
    bool shared = false, timeline = false;
    for (int i = 1; i < argc; ++i)
    {
        if (juce::String (argv[i]) == "--shared")
            shared = true;
        else if (juce::String (argv[i]) == "--timeline")
            timeline = true;
        else
            ids.push_back (std::atoi (argv[i]));
    }

    Screen tv (tvArea, file);
    // The stage's picture on the control screen: a page of its own, or a copy of the TV's.
    juce::Rectangle<int> stageArea { 40, 80, 640, 360 };
    std::unique_ptr<Screen> stage;
    std::unique_ptr<StageCopy> stageCopy;
    if (shared)
    {
        stageCopy = std::make_unique<StageCopy> (stageArea, tv);
        tv.onTaken = [&stageCopy] { stageCopy->repaint(); };
    }
    else
        stage = std::make_unique<Screen> (stageArea, file);
    if (tv.page == nullptr || (stage != nullptr && stage->page == nullptr))
    {
        std::fprintf (stderr, "NO TITLE PAGE OR NO WEB ENGINE: %s (run under scripts/with-display)\n",
                      file.getFullPathName().toRawUTF8());
        return 1;
    }
    tv.layer->tvMode();
    if (! waitFor ([&] { return tv.layer->isReady() && (stage == nullptr || stage->layer->isReady()); }, 20000))
    {
        std::fprintf (stderr, "THE PAGE DID NOT LOAD\n");
        return 1;
    }
    pause (1000);   // fonts

    Engine engine (file, 1.0), smaller (file, 2.0 / 3.0), half (file, 0.5);

    std::printf ("title page on a %d x %d TV with the stage (640 x 360) %s; load %.1f on %d processors\n",
                 width, height, shared ? "drawing a copy of the TV's picture" : "playing the same title in a page of its own",
                 load(), juce::SystemStats::getNumCpus());
    std::printf ("%-4s %-20s %8s %8s %10s %12s %12s %12s  %-22s %12s %9s %9s  %s\n", "id", "template", "TV p/s", "worst s",
                 "pose->TV ms", "msg ms/pic", "engine p/s", "at 2/3 p/s", "TV scale (of pictures)", "engine there",
                 "TV/engine", "worst/eng", "stage p/s");
    std::printf ("%-4s %-20s %8.0f %8.0f %10.0f %12.1f %12s %12s  %-22s %12s %9.2f   (the TV/engine goal where the engine "
                 "there makes fewer than %.0f a second)\n",
                 "", "goal", goalRate, goalWorst, goalLatency, goalThread, "", "", "", "", goalShare, engineEnough);

    // The busiest: a crawl that never stops, confetti, a rotating starburst,
    // jittering bands with wobbling letters, and curtains across the frame.
    bool met = true;
    // Template ids on the command line measure only those.
    if (ids.empty())
        ids = { 19, 55, 193, 201, 53 };
    struct Slow { double rate; int id; juce::String play; };
    std::vector<Slow> engineRates;
    for (auto id : ids)
    {
        auto& t = *GM::tplById (id);
        auto words = sampleWords (t);
        // The pictures the pages made while the engine was measured alone
        // reach the screens first, before counting starts.
        pause (300);
        tv.startCounting();
        if (stage != nullptr)
            stage->startCounting();
        auto threadBefore = threadMs();
        auto start = nowMs();
        tv.layer->play (id, words, t.stillAt, 1, 0, 0, "alive", t.length);
        if (stage != nullptr)
            stage->layer->play (id, words, t.stillAt, 1, 0, 0, "alive", t.length);
        pause (t.length * 1000.0);
        auto end = nowMs();
        auto threadPer = tv.shown.empty() ? 0.0 : (threadMs() - threadBefore) / (double) tv.shown.size();
        tv.layer->clear();
        if (stage != nullptr)
            stage->layer->clear();
        pause (300);

        auto seconds = perSecond (tv.shown, start, end);
        auto rate = median (seconds);
        auto worst = seconds.empty() ? 0.0 : *std::min_element (seconds.begin(), seconds.end());
        auto late = median (tv.latency);
        auto play = "H.play(" + juce::String (id) + "," + words + "," + juce::String (t.stillAt)
                    + ",1,0,0,'alive'," + juce::String (t.length) + ")";
        auto alone = engine.rate (play, t.length);
        auto aloneSmaller = smaller.rate (play, t.length);
        auto level = tv.levelChosen();
        auto there = level == 0 ? alone : (level == 1 ? aloneSmaller : half.rate (play, t.length));
        auto share = there > 0 ? rate / there : 0.0;
        auto worstShare = there > 0 ? worst / there : 0.0;
        auto good = there >= engineEnough ? rate >= goalRate && worst >= goalWorst && late <= goalLatency
                                          : share >= goalShare;
        met = met && good && threadPer <= goalThread;
        auto stageRate = stage != nullptr ? median (perSecond (stage->shown, start, end)) : 0.0;

        std::printf ("%-4d %-20s %8.1f %8.0f %10.1f %12.2f %12.1f %12.1f  %-22s %12.1f %9.2f %9.2f  %.1f\n", id, t.name.toRawUTF8(),
                     rate, worst, late, threadPer, alone, aloneSmaller, tv.scaleChosen().toRawUTF8(), there, share,
                     worstShare, stageRate);

        // Where the worst second went, the stage's page beside the TV's.
        if (! seconds.empty())
        {
            auto from = start + 1000.0 * (double) (std::min_element (seconds.begin(), seconds.end()) - seconds.begin());
            printTimeline ("TV", tv.pictures, from, from + 1000.0, timeline);
            if (stage != nullptr)
                printTimeline ("stage", stage->pictures, from, from + 1000.0, timeline);
        }
        std::fflush (stdout);
        engineRates.push_back ({ alone, id, play });
    }

    // What a picture costs the engine for the two it draws slowest.
    std::sort (engineRates.begin(), engineRates.end(), [] (const Slow& a, const Slow& b) { return a.rate < b.rate; });
    for (size_t i = 0; i < juce::jmin ((size_t) 2, engineRates.size()); ++i)
    {
        auto& slow = engineRates[i];
        auto& t = *GM::tplById (slow.id);
        auto full = engine.cost (slow.play, t.length);
        auto twoThirds = smaller.cost (slow.play, t.length);
        auto halfSize = half.cost (slow.play, t.length);
        std::printf ("%-4d %-20s a snapshot %.1f ms at full size, %.1f at 2/3, %.1f at 1/2; drawing the view the engine "
                     "holds into our own surface %.1f ms; %s\n",
                     slow.id, t.name.toRawUTF8(), full.snapshotMs, twoThirds.snapshotMs, halfSize.snapshotMs, full.drawMs,
                     full.facts.toRawUTF8());
        std::fflush (stdout);
    }
    std::printf ("goal %s; load %.1f at the end\n", met ? "met" : "not met", load());
    return 0;
}
