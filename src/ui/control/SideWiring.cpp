#include "ui/control/SideWiring.h"

#include "ui/control/ControlWindow.h"
#include "ui/side/ColourRules.h"
#include "ui/side/TabRules.h"

namespace GM
{
    namespace
    {
        Slide* selectedSlide (Show& show)
        {
            if (show.selected < 0 || show.selected >= (int) show.slides.size())
                return nullptr;
            return &show.slides[(size_t) show.selected];
        }

        void wireScript (ControlWindow& w)
        {
            auto& side = w.side;
            auto& show = w.show;
            auto& controller = w.controller;

            side.scriptTab.timeSlider.onChange = [&show, &controller] (double v)
            {
                if (auto* slide = selectedSlide (show))
                {
                    slide->seconds = v;
                    controller.edited (false);
                }
            };

            side.scriptTab.sameTimePill.onClick = [&show, &controller]
            {
                const auto* slide = selectedSlide (show);
                if (slide == nullptr)
                    return;
                const double seconds = slide->seconds;
                controller.remember();
                for (auto& s : show.slides)
                    s.seconds = seconds;
                controller.edited (false);
            };

            side.scriptTab.autoPlayPill.onClick = [&controller] { controller.playPause(); };

            side.scriptTab.loopPill.onClick = [&show]
            {
                show.loopShow = ! show.loopShow;
                show.sendChangeMessage();
            };

            side.scriptTab.videoSoundPill.onClick = [&show, &controller]
            {
                if (auto* slide = selectedSlide (show))
                {
                    slide->videoSound = ! slide->videoSound;
                    controller.edited (false);
                }
            };

            side.notesEditor.onTextChange = [&w]
            {
                if (auto* slide = selectedSlide (w.show))
                {
                    slide->notes = w.side.notesEditor.getText();
                    w.pictureList.repaint();
                    w.stage.repaint();
                }
            };

            side.titleEditor.onTextChange = [&w]
            {
                if (auto* slide = selectedSlide (w.show))
                {
                    slide->title = w.side.titleEditor.getText();
                    w.controller.edited (true);
                }
            };

            side.layoutTab.subtitleEditor.onTextChange = [&w]
            {
                if (auto* slide = selectedSlide (w.show))
                {
                    slide->subtitle = w.side.layoutTab.subtitleEditor.getText();
                    w.controller.edited (true);
                }
            };

            side.pointsEditor.onTextChange = [&w]
            {
                if (auto* slide = selectedSlide (w.show))
                {
                    slide->points = pointsFromText (w.side.pointsEditor.getText());
                    w.controller.edited (true);
                }
            };
        }

        void wireColour (ControlWindow& w)
        {
            auto& side = w.side;
            auto& show = w.show;
            auto& controller = w.controller;

            const std::pair<YSlider*, float Grade::*> adjustments[] = {
                { &side.colourTab.brightnessSlider, &Grade::brightness },
                { &side.colourTab.contrastSlider, &Grade::contrast },
                { &side.saturationSlider, &Grade::saturation },
                { &side.colourTab.warmthSlider, &Grade::warmth },
            };

            for (auto [slider, field] : adjustments)
            {
                slider->onChange = [&show, &controller, field = field] (double v)
                {
                    show.grade.*field = (float) v;
                    controller.edited (true);
                };
            }

            side.colourTab.intensitySlider.onChange = [&show, &controller] (double v)
            {
                show.grade.lutAmount = (float) (v / 100);
                controller.edited (true);
            };

            side.colourTab.holdPill.onStateChange = [&w] { holdChanged (w); };

            side.colourTab.resetColourPill.onClick = [&show, &controller]
            {
                show.grade = resetGrade();
                controller.edited (true);
            };

            side.transitionTab.chips.onChange = [&show] (const juce::String& id)
            {
                show.transition = id;
                show.sendChangeMessage();
            };

            // Read when the next slide goes on; nothing needs redrawing now.
            side.transitionTab.lengthSlider.onChange = [&show] (double v) { show.transitionSeconds = v; };
        }

        void wirePages (ControlWindow& w)
        {
            auto& side = w.side;
            auto& controller = w.controller;
            auto close = [&side] { side.openPage ({}); };

            auto& playlist = side.playlistPage;
            playlist.onDone = close;
            playlist.onAddSongs = [&controller] { controller.addSongs(); };
            playlist.onMusicSettings = [&controller] { controller.musicSettings(); };
            playlist.onPlaySong = [&controller] (int i) { controller.playSong (i); };
            playlist.onRemoveSong = [&controller] (int i) { controller.removeSong (i); };
            playlist.onSongEdited = [&controller] (int i) { controller.songEdited (i); };
            playlist.onSeek = [&controller, &playlist] (int) { controller.songSeek (playlist.seekTime); };
            playlist.onMoveSong = [&controller] (int from, int to) { controller.moveSong (from, to); };
            playlist.onSongMenu = [&w] (int i) { w.songMenu (i); };

            auto& logo = side.logoPage;
            logo.onDone = close;
            logo.onPickLogo = [&controller] { controller.pickLogo(); };
            logo.onRemoveLogo = [&controller] { controller.removeLogo(); };
            logo.onEdited = [&controller] { controller.edited (true); };

            side.galleryPage.onDone = close;
        }
    }

    void holdChanged (ControlWindow& w)
    {
        const bool down = w.side.colourTab.holdPill.getState() == juce::Button::buttonDown;
        if (down == w.show.holdOriginal)
            return;
        w.show.holdOriginal = down;
        w.show.sendChangeMessage();
    }

    void wireSide (ControlWindow& w)
    {
        auto& side = w.side;
        auto& controller = w.controller;

        side.onPageChanged = [&w] { w.lightTemplatesPill(); };
        side.onEdited = [&controller] { controller.edited (true); };
        side.onPickSlot = [&controller] (int slot) { controller.pickSlot (slot); };

        if (side.galleryLayer != nullptr)
            side.galleryLayer->onPick = [&controller] (int id) { controller.templatePicked (id); };

        wireScript (w);
        wireColour (w);
        wirePages (w);
    }
}
