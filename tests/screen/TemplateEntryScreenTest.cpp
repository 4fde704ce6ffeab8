#include "platform/PageTemplateLayer.h"
#include "platform/WebKitTemplatePage.h"
#include "show/Tables.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// Titles entering on a TV-sized layer with the program's own page, as the TV
// gets them in real time: every picture shows a later pose than the one
// before, and a strip of what the layer painted on the TV at each thirtieth
// of a second goes to /tmp/renders/tentry for a person to look at.

namespace
{
    using GM::Platform::PageTemplateLayer;

    juce::String sampleWords (const GM::TplInfo& t)
    {
        juce::StringPairArray words (false);
        for (auto& code : juce::StringArray::fromTokens (t.codes, ",", ""))
            if (code.isNotEmpty())
                words.set (code, GM::tplDefault (code));
        return GM::wordsJson (words);
    }

    struct Shown
    {
        double posed;
        juce::Image small;
    };

    TEST (TemplateEntryScreen, PosesArriveInTimeOrderAndTheEntryIsStripped)
    {
        auto p = GM::Platform::openWebKitPage (GM::Platform::templatePageFile());
        ASSERT_NE (p, nullptr);
        auto* page = p.get();
        PageTemplateLayer layer (std::move (p));
        layer.setBounds (0, 0, 1920, 1080);
        layer.tvMode();
        ASSERT_TRUE (GM::Test::pumpUntil ([&] { return layer.isReady(); }));
        GM::Test::pumpMessages (800);   // fonts

        const int cell = 320, cellH = 180, columns = 6, rows = 5;
        auto folder = juce::File ("/tmp/renders/tentry");
        folder.createDirectory();

        for (auto id : { 3, 19, 53, 55, 193, 201 })
        {
            auto& t = *GM::tplById (id);
            SCOPED_TRACE (juce::String (id) + " " + t.name);
            std::vector<Shown> shown;
            auto start = juce::Time::getMillisecondCounterHiRes();
            layer.play (id, sampleWords (t), t.stillAt, 1, 0, 0, "alive", t.length);
            // The strip's second of pictures, and on a machine too busy to
            // make that many, on until enough have come: how many a second is
            // the benchmark's to say, that they keep coming in order is ours.
            const size_t enough = 6;
            const double stripTime = columns * rows * 1000.0 / 30.0 + 100.0, bound = 60000.0;
            auto waited = [start] { return juce::Time::getMillisecondCounterHiRes() - start; };
            double last = 0;
            while (waited() < bound && (waited() < stripTime || shown.size() < enough))
            {
                GM::Test::pumpMessages (2);
                auto posed = page->posedAt();
                if (posed == last || posed < start)
                    continue;
                EXPECT_GT (posed, last) << "a pose out of time order";
                last = posed;
                // What the layer paints on the TV for this picture, kept small.
                auto painted = layer.createComponentSnapshot (layer.getLocalBounds(), false, 1.0f);
                shown.push_back ({ posed, painted.rescaled (cell, cellH, juce::Graphics::mediumResamplingQuality) });
            }
            ASSERT_GE (shown.size(), enough) << "the layer stopped asking for pictures";

            juce::Image strip (juce::Image::RGB, cell * columns, (cellH + 16) * rows, true);
            juce::Graphics g (strip);
            for (int i = 0; i < columns * rows; ++i)
            {
                // The latest picture posed by this tick of the TV.
                auto tick = start + i * 1000.0 / 30.0;
                const Shown* held = nullptr;
                for (auto& s : shown)
                    if (s.posed <= tick)
                        held = &s;
                auto x = (i % columns) * cell, y = (i / columns) * (cellH + 16);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b4a78), 0, (float) y, juce::Colour (0xffe8a070),
                                                         0, (float) (y + cellH), false));
                g.fillRect (x, y, cell, cellH);
                if (held != nullptr)
                    g.drawImageAt (held->small, x, y);
                g.setColour (juce::Colours::white);
                g.setFont (12.0f);
                g.drawText (juce::String (i) + "/30 s" + (held != nullptr ? "  posed " + juce::String ((held->posed - start) / 1000.0, 3) : juce::String()),
                            x + 4, y + cellH, cell - 8, 16, juce::Justification::centredLeft);
            }
            auto out = folder.getChildFile ("entry-" + juce::String (id) + ".png");
            out.deleteFile();
            juce::FileOutputStream stream (out);
            juce::PNGImageFormat().writeImageToStream (strip, stream);
            layer.clear();
            GM::Test::pumpMessages (200);
        }
    }
}
