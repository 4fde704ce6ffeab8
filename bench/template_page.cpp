// The program's own title page in a template layer at 1920 x 1080: how many
// frames a second reach the layer while its busiest templates play, each for
// a few seconds, printed beside the TV's goal of 30. Needs a display (run it
// with scripts/with-display).

#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "show/Tables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
    constexpr int width = 1920, height = 1080;
    constexpr double seconds = 4.0;
    constexpr double goal = 30.0;

    template <typename Done>
    bool waitFor (Done done, double milliseconds)
    {
        auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return done();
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
}

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;

    auto file = GM::Platform::templatePageFile();
    auto page = GM::Platform::openWebKitPage (file);
    if (page == nullptr)
    {
        std::fprintf (stderr, "NO TITLE PAGE OR NO WEB ENGINE: %s (run under scripts/with-display)\n",
                      file.getFullPathName().toRawUTF8());
        return 1;
    }

    auto* raw = page.get();
    GM::Platform::PageTemplateLayer layer (std::move (page));
    layer.setBounds (0, 0, width, height);

    int frames = 0;
    auto layerPicture = raw->onPicture;
    raw->onPicture = [&] { ++frames; if (layerPicture) layerPicture(); };

    if (! waitFor ([&] { return layer.isReady() && frames > 0; }, 20000))
    {
        std::fprintf (stderr, "THE PAGE DID NOT LOAD\n");
        return 1;
    }

    std::printf ("title page at %d x %d, each template playing for %.0f s\n", width, height, seconds);
    std::printf ("%-4s %-22s %10s %10s %16s\n", "id", "template", "fps", "goal fps", "page ms/frame");

    // The busiest: a crawl that never stops, confetti, a rotating starburst,
    // jittering bands with wobbling letters, and curtains across the frame.
    double slowest = 1e9;
    for (auto id : { 19, 55, 193, 201, 53 })
    {
        auto& t = *GM::tplById (id);
        layer.play (id, sampleWords (t), t.stillAt, 1, 0, 0, "repeat", t.length);
        waitFor ([] { return false; }, 300);   // the title is built and running

        auto first = frames;
        auto start = juce::Time::getMillisecondCounterHiRes();
        waitFor ([] { return false; }, seconds * 1000.0);
        auto rate = (frames - first) * 1000.0 / (juce::Time::getMillisecondCounterHiRes() - start);
        slowest = juce::jmin (slowest, rate);

        // The page's own share of a frame: posing every piece from the clock
        // and the style and layout that follow, 30 frames in a row.
        bool answered = false;
        double pageMs = 0;
        raw->ask ("(function(){var a=performance.now();for(var i=0;i<30;++i){Page.time(i/30);document.body.offsetHeight;}"
                  "return (performance.now()-a)/30;})()",
                  [&] (const juce::var& v) { pageMs = (double) v; answered = true; });
        waitFor ([&] { return answered; }, 5000);

        std::printf ("%-4d %-22s %10.1f %10.0f %16.2f\n", id, t.name.toRawUTF8(), rate, goal, pageMs);
        std::fflush (stdout);
    }
    layer.clear();
    std::printf ("slowest: %.1f fps (goal %.0f)\n", slowest, goal);
    return 0;
}
