// The template layer at 1920 x 1080 with a page that animates all the time:
// how long it takes from a change on the page until the changed picture is in
// the layer's image, and how many frames a second reach the layer over 10 s.
// Beside them, the web engine's own snapshot of the same page in the same run,
// taken back to back with nothing of ours around it, and the processor time
// each frame costs in the web process and in this one, to show which side
// limits the rate. Needs a display (run it with scripts/with-display).

#include "BenchSupport.h"
#include "TemplateBench.h"
#include "WebViewSnapshot.h"
#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "platform/WebThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    using GM::Bench::load;
    using GM::Bench::waitFor;

    constexpr double step = 33.0;
    constexpr int width = 1920, height = 1080;

    const char* const pageText = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; background: transparent; overflow: hidden; }
#title { position: absolute; left: 200px; top: 700px; width: 1200px; height: 200px; border-radius: 30px;
         background: linear-gradient(90deg, rgba(255,200,0,0.9), rgba(255,0,120,0.6));
         font: bold 120px sans-serif; color: white; text-shadow: 0 4px 20px black; }
</style></head><body><div id="title">Title 0</div><script>
var n = 0, title = document.getElementById('title');
function frame(t) {
  title.style.transform = 'translateX(' + (Math.sin(t / 500) * 300) + 'px)';
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
var H = { mark: function (k) { n = k; title.textContent = 'Title ' + k; } };
</script></body></html>)";

    double median (const std::vector<double>& v) { return v.empty() ? 0.0 : GM::Bench::median (v); }


    /** Milliseconds of processor time this process has used, all threads. */
    double ownProcessorTime()
    {
        rusage use {};
        getrusage (RUSAGE_SELF, &use);
        return (double) (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0
             + (double) (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
    }

    /** Milliseconds of processor time used by the web processes this one started. */
    double webProcessorTime()
    {
        auto self = juce::String (getpid());
        auto tick = 1000.0 / (double) sysconf (_SC_CLK_TCK);
        double total = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
            auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
            // After the name (and an empty token): state, parent, ... user
            // time is the 12th, system time the 13th.
            if (fields.size() > 13 && fields[2] == self
                  && entry.getFile().getChildFile ("cmdline").loadFileAsString().contains ("WebProcess"))
                total += (fields[12].getDoubleValue() + fields[13].getDoubleValue()) * tick;
        }
        return total;
    }

    /** The engine alone: one snapshot after another of its own view, on the
        web thread where every GTK and WebKit call is made. */
    std::vector<double> engineSnapshotsHere (const juce::File& file, int rounds)
    {
        // A context of its own, as the layers have: WebKit's default one
        // would be let go at exit, away from the thread that made it.
        auto* view = WEBKIT_WEB_VIEW (webkit_web_view_new_with_context (webkit_web_context_new_ephemeral()));
        webkit_settings_set_hardware_acceleration_policy (webkit_web_view_get_settings (view),
                                                          WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        GdkRGBA clear { 0, 0, 0, 0 };
        webkit_web_view_set_background_color (view, &clear);
        auto* window = gtk_offscreen_window_new();
        gtk_widget_set_size_request (GTK_WIDGET (view), width, height);
        gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (view));
        gtk_widget_show_all (window);

        bool loaded = false;
        g_signal_connect (view, "load-changed", G_CALLBACK (+[] (WebKitWebView*, WebKitLoadEvent e, gpointer data)
        {
            if (e == WEBKIT_LOAD_FINISHED)
                *static_cast<bool*> (data) = true;
        }), &loaded);
        webkit_web_view_load_uri (view, juce::URL (file).toString (false).toRawUTF8());
        auto until = juce::Time::getMillisecondCounterHiRes() + 20000;
        while (! loaded && juce::Time::getMillisecondCounterHiRes() < until)
            g_main_context_iteration (nullptr, TRUE);

        std::vector<double> times;
        for (int i = 0; i < rounds; ++i)
        {
            auto start = juce::Time::getMillisecondCounterHiRes();
            GM::Bench::snapshotOnce (view);
            times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
        gtk_widget_destroy (window);
        return times;
    }

    std::vector<double> engineSnapshots (const juce::File& file, int rounds)
    {
        std::vector<double> times;
        GM::Platform::WebThread::call ([&] { times = engineSnapshotsHere (file, rounds); });
        return times;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;

    auto folder = juce::File::createTempFile ("template-bench");
    folder.createDirectory();
    auto file = folder.getChildFile ("show.html");
    file.replaceWithText (pageText);

    auto page = GM::Platform::openWebKitPage (file);
    if (page == nullptr)
    {
        std::fprintf (stderr, "NO WEB ENGINE: run under a display (scripts/with-display)\n");
        folder.deleteRecursively();
        return 1;
    }

    auto* raw = page.get();
    auto held = std::make_unique<GM::Platform::PageTemplateLayer> (std::move (page));
    auto& layer = *held;
    layer.setBounds (0, 0, width, height);

    // Every picture the layer gets, counted on top of the layer's own handling.
    int frames = 0;
    auto layerPicture = raw->onPicture;
    // Taken at once, as a screen that shows every picture would.
    raw->onPicture = [&] { ++frames; raw->picture(); if (layerPicture) layerPicture(); };

    if (! waitFor ([&] { return layer.isReady() && frames > 0; }, 20000))
    {
        std::fprintf (stderr, "THE PAGE DID NOT LOAD\n");
        folder.deleteRecursively();
        return 1;
    }

    // From a change on the page to the changed frame in the layer's image.
    std::vector<double> latency;
    for (int k = 1; k <= 40; ++k)
    {
        auto before = frames;
        auto start = juce::Time::getMillisecondCounterHiRes();
        raw->run ("H.mark(" + juce::String (k) + "); 0");
        if (waitFor ([&] { return frames > before; }, 2000))
            latency.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        waitFor ([] { return false; }, 20);
    }

    // Frames sustained while the page animates.
    auto first = frames;
    auto start = juce::Time::getMillisecondCounterHiRes();
    auto ownBefore = ownProcessorTime(), webBefore = webProcessorTime();
    waitFor ([] { return false; }, 10000);
    auto sustained = frames - first;
    auto rate = sustained * 1000.0 / (juce::Time::getMillisecondCounterHiRes() - start);
    auto perFrame = [sustained] (double milliseconds) { return sustained > 0 ? milliseconds / sustained : 0.0; };
    auto ownPerFrame = perFrame (ownProcessorTime() - ownBefore);
    auto webPerFrame = perFrame (webProcessorTime() - webBefore);

    // The engine alone, with the layer and its web process gone.
    held.reset();
    waitFor ([] { return false; }, 500);
    auto engine = engineSnapshots (file, 40);

    std::printf ("template layer, 1920 x 1080 animating page\n");
    std::printf ("  change to frame in the layer: %6.1f ms median (%3.0f %% of the %.0f ms step)\n",
                 median (latency), 100.0 * median (latency) / step, step);
    std::printf ("  engine's own snapshot:        %6.1f ms median\n", median (engine));
    std::printf ("  frames sustained over 10 s:   %6.1f a second (goal: 30)\n", rate);
    std::printf ("  processor time a frame:       %6.1f ms in the web process, %.1f ms in this one\n",
                 webPerFrame, ownPerFrame);
    std::printf ("  load average during the run:  %6.1f on %d processors\n", load(), juce::SystemStats::getNumCpus());

    folder.deleteRecursively();
    return 0;
}
