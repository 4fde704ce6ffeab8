// Renders the whole control window in a few states (an empty show, a show of
// twelve slides with songs, live, blackout, the screen picker, files dragged
// over it, the gallery closed by opening a chapter, the screen picker closed
// with Escape, live with a template title on the stage) into PNG files under
// bench/out/control/ (or the folder given as the first argument), for looking
// at the bars, the picker and the status line. The whole window is drawn as a
// display draws it: only what was asked to be repainted is drawn again, so a
// part left stale shows stale. Run it with a display (scripts/with-display)
// for the template titles; without one the stage simply has none.

#include "BenchSupport.h"
#include "show/Fonts.h"
#include "ui/control/ControlWindow.h"

#include "../tests/FakeController.h"

#include <cmath>
#include <cstdio>

namespace
{
    juce::File outFolder;

    /** Holds the window as a display would: painted into a picture of its own,
        of which only the parts asked to be repainted are drawn again. */
    struct Screen : juce::Component
    {
        explicit Screen (GM::ControlWindow& w)
        {
            setSize (w.getWidth(), w.getHeight());
            addAndMakeVisible (w);
            w.setBufferedToImage (true);
            setVisible (true);
        }
    };

    /** The window as the display shows it, after a refresh unless told otherwise (a
        state that comes without a change message), or a part of it at twice the size. */
    void save (GM::ControlWindow& window, const juce::String& name, juce::Rectangle<int> part = {}, bool refresh = true)
    {
        if (refresh)
            window.changeListenerCallback (nullptr);

        auto* screen = window.getParentComponent();

        // A first paint asks for the running order's thumbnails; then every
        // picture asked for lands, as it would within a moment on the screen.
        screen->createComponentSnapshot (screen->getLocalBounds(), true, 1.0f);
        for (int waited = 0; waited < 5000 && (window.stage.picturesPending() || window.side.cardsPending()
                                                || window.pictureList.thumbsPending()); waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        const auto image = part.isEmpty() ? screen->createComponentSnapshot (screen->getLocalBounds(), true, 1.0f)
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

    /** A chapter whose title is on, a template title from templateId (a text title for 0). */
    GM::Chapter chapter (int id, const juce::String& name, int templateId)
    {
        GM::Chapter c;
        c.id = id;
        c.name = name;
        c.on = true;
        c.title.isTemplate = templateId > 0;
        c.title.templateId = std::max (templateId, 1);
        return c;
    }

    /** Lets the stage's pictures land and the template layers play for a while. */
    void settle()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (3000);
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
        Screen screen (window);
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
        window.side.setPage ("gallery");
        window.say ("BLACKOUT - THE TV IS BLACK");
        save (window, "blackout");

        window.say ({});
        window.screenPicker.setChosen (show.tvScreen);
        window.screenPicker.setVisible (true);
        save (window, "screen-picker");
        window.screenPicker.setVisible (false);

        window.fileDragEnter ({ "/tmp/a.jpg" }, 0, 0);
        save (window, "drop");
        window.fileDragExit ({});

        // The gallery open, then closed by a click on a chapter's header.
        show.blackout = false;
        show.titlesOn = true;
        show.chapters = { chapter (1, "Arrival", 0), chapter (2, "On the beach", 12) };
        show.nextChapterId = 3;
        for (int i = 0; i < 12; ++i)
            show.slides[(size_t) i].chapter = i < 5 ? 1 : 2;
        window.side.openPage ("gallery");
        save (window, "gallery-open");
        window.pictureList.onChapter (2);
        save (window, "gallery-closed-by-chapter");

        // The screen picker opened from its pill and closed with Escape.
        show.openChapter = -1;
        show.selected = 6;
        window.side.setTab ("titles");
        window.changeListenerCallback (nullptr);
        window.topBar.screenPill.onClick();
        save (window, "picker-open");
        window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        settle();
        save (window, "picker-escaped", {}, false);     // Escape sends no change message

        // Live, with a template title on the picture on air.
        show.onAir = 6;
        show.live = true;
        window.changeListenerCallback (nullptr);
        settle();
        save (window, "live-template");
    }

    GM::Fonts::get().release();
    return 0;
}
