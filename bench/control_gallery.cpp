// Renders the whole control window in a few states (an empty show, a show of
// twelve slides with songs, live, blackout, the screen picker, files dragged
// over it) into PNG files under bench/out/control/ (or the folder given as
// the first argument), for looking at the bars, the picker and the status line.

#include "BenchSupport.h"
#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"

#include "../tests/FakeController.h"

#include <cmath>
#include <cstdio>

namespace
{
    juce::File outFolder;

    /** The window after a refresh, or a part of it at twice the size. */
    void save (GM::ControlWindow& window, const juce::String& name, juce::Rectangle<int> part = {})
    {
        window.changeListenerCallback (nullptr);
        const auto image = part.isEmpty() ? window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f)
                                          : window.createComponentSnapshot (part, true, 2.0f);

        auto file = outFolder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    }

    GM::ScreenInfo screen (const juce::String& name, int w, int h, bool isMain)
    {
        return { name, w, h, isMain, { 0, 0, w, h } };
    }

    juce::Image picture (int i)
    {
        juce::Image image (juce::Image::RGB, 480, 270, true);
        juce::Graphics g (image);
        const auto hue = (float) i / 12.0f;
        g.setGradientFill ({ juce::Colour::fromHSV (hue, 0.6f, 0.9f, 1), 0, 0,
                             juce::Colour::fromHSV (hue + 0.2f, 0.7f, 0.4f, 1), 480, 270, false });
        g.fillAll();
        return image;
    }

    /** A song with a waveform that breathes, so the trims and the play head show. */
    GM::Song song (const juce::String& name, double length, double start, double end)
    {
        GM::Song s;
        s.name = name;
        s.length = length;
        s.start = start;
        s.end = end;
        s.playFor = end - start;

        for (int i = 0; i < 1400; ++i)
        {
            const double t = i / 1400.0;
            s.peaks.push_back ((float) juce::jlimit (0.0, 1.0, 0.35 + 0.3 * std::sin (t * 40) * std::sin (t * 7)
                                                                 + 0.25 * std::sin (t * 173)));
        }

        return s;
    }

    void fillShow (GM::Show& show)
    {
        show.showName = "Summer party 2026";

        for (int i = 0; i < 12; ++i)
        {
            GM::Slide slide;
            slide.name = "Picture " + juce::String (i + 1);
            slide.picture = picture (i);
            show.slides.push_back (slide);
        }

        show.songs = { song ("Opening theme.mp3", 184, 0, 184), song ("Long summer evening", 243, 31, 200),
                       song ("Dance all night", 210, 0, 210), song ("Credits", 95, 0, 95) };
        show.playingSong = 1;
        show.songPosition = 64;
        show.songPlaying = true;
        show.songVolume = 0.805f;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    GM::Fonts::get().load();

    outFolder = GM::Bench::galleryFolder (argc, argv, "control");

    {
        GM::Show show;
        show.screens = { screen ("eDP-1", 2560, 1600, true), screen ("HDMI-1", 3840, 2160, false) };
        GM::Test::FakeController controller;
        GM::ControlWindow window (show, controller);
        save (window, "empty");

        fillShow (show);
        show.loopMode = "song";
        window.say ("12 PICTURES ADDED");
        save (window, "slides-and-songs");
        save (window, "slides-and-songs-music", { 640, 900, 520, 150 });
        save (window, "slides-and-songs-top", { 0, 0, 560, 78 });

        show.live = true;
        show.loopMode = "off";
        show.crossfade = 0;
        window.say ({});
        save (window, "live");
        save (window, "live-top", { 1180, 0, 500, 78 });

        show.blackout = true;
        show.titlesOn = false;
        show.songPlaying = false;
        auto logo = std::make_shared<GM::Anim>();
        logo->frames.push_back (picture (3));
        show.logo.anim = logo;
        window.side.page = "gallery";
        window.say ("BLACKOUT - THE TV IS BLACK");
        save (window, "blackout");

        window.say ({});
        window.screenPicker.chosen = show.tvScreen;
        window.screenPicker.setVisible (true);
        save (window, "screen-picker");
        window.screenPicker.setVisible (false);

        window.fileDragEnter ({ "/tmp/a.jpg" }, 0, 0);
        save (window, "drop");
    }

    GM::Fonts::get().release();
    return 0;
}
