/*
 * Connects the side panel's controls to the controller, so that an edit in the panel becomes a
 * call that changes the show. wireSide is the entry point: it sets the panel's own callbacks and
 * then hands over to one function each for the script, colour and page controls. The callbacks
 * read the show when they fire and not when they are set, so they follow the current selection and
 * grade. They hold references to the window, its show and its controller, which must therefore
 * outlive them.
 */
#include "ui/control/SideWiring.h"

#include "ui/control/ControlWindow.h"
#include "ui/side/ColourRules.h"
#include "ui/side/TabRules.h"

namespace GM
{
    namespace
    {
        // Null when nothing valid is selected, which covers both -1 and an index left past the end
        // after slides went away. The pointer reaches into the show's slides, so use it at once
        // and do not keep it.
        const Slide* selectedSlide (const Show& show)
        {
            if (show.selected < 0 || show.selected >= (int) show.slides.size())
                return nullptr;
            return &show.slides[(size_t) show.selected];
        }

        void wireScript (ControlWindow& w)
        {
            auto& side = w.side;
            auto& show = w.theShow();
            auto& controller = w.theController();

            // show and controller are themselves references, so capturing them by reference binds
            // to the window's objects and stays good after this function returns.
            side.scriptTab().timeSlider.onChange = [&show, &controller] (double v)
            {
                if (selectedSlide (show) != nullptr)
                    controller.setSlideSeconds (show.selected, v);
            };

            side.scriptTab().sameTimePill.onClick = [&show, &controller]
            {
                // The slide is needed here for its length as well as for the check: its seconds
                // become the time for all.
                const auto* slide = selectedSlide (show);
                if (slide == nullptr)
                    return;
                controller.sameTimeForAll (slide->seconds);
            };

            side.scriptTab().autoPlayPill.onClick = [&controller] { controller.playPause(); };

            side.scriptTab().loopPill.onClick = [&controller] { controller.toggleLoopShow(); };

            side.scriptTab().videoSoundPill.onClick = [&show, &controller]
            {
                if (selectedSlide (show) != nullptr)
                    controller.toggleVideoSound (show.selected);
            };

            side.notesEditor().onTextChange = [&w]
            {
                // Without a selected slide the typed text goes nowhere. The same check guards the
                // title, subtitle and points editors below.
                if (selectedSlide (w.theShow()) != nullptr)
                {
                    w.theController().setSlideNotes (w.theShow().selected, w.side.notesEditor().getText());
                    // The notes handler also asks the picture list and the stage to repaint; the
                    // other text handlers leave that out.
                    w.pictureList.repaint();
                    w.stage.repaint();
                }
            };

            side.titleEditor().onTextChange = [&w]
            {
                if (selectedSlide (w.theShow()) != nullptr)
                    w.theController().setSlideTitle (w.theShow().selected, w.side.titleEditor().getText());
            };

            side.layoutTab().subtitleEditor.onTextChange = [&w]
            {
                if (selectedSlide (w.theShow()) != nullptr)
                    w.theController().setSlideSubtitle (w.theShow().selected, w.side.layoutTab().subtitleEditor.getText());
            };

            side.pointsEditor().onTextChange = [&w]
            {
                // The editor holds plain text while the slide keeps points, so the whole text is
                // converted again on every change.
                if (selectedSlide (w.theShow()) != nullptr)
                    w.theController().setSlidePoints (w.theShow().selected, pointsFromText (w.side.pointsEditor().getText()));
            };
        }

        void wireColour (ControlWindow& w)
        {
            auto& side = w.side;
            auto& show = w.theShow();
            auto& controller = w.theController();

            // Pairs each slider with the Grade field it drives, so one handler serves all four.
            // The table may go when this function ends, since each handler keeps its own copy of
            // the field pointer.
            const std::pair<YSlider*, float Grade::*> adjustments[] = {
                { &side.colourTab().brightnessSlider, &Grade::brightness },
                { &side.colourTab().contrastSlider, &Grade::contrast },
                { &side.saturationSlider(), &Grade::saturation },
                { &side.colourTab().warmthSlider, &Grade::warmth },
            };

            for (auto [slider, field] : adjustments)
            {
                // The field is copied under its own name because a structured binding cannot be
                // captured directly in C++17.
                slider->onChange = [&show, &controller, field = field] (double v)
                {
                    // setGrade takes a whole grade, so the current one is copied and a single
                    // field changed; starting from a fresh Grade would lose the other adjustments.
                    auto grade = show.grade;
                    grade.*field = (float) v;
                    controller.setGrade (grade);
                };
            }

            side.colourTab().intensitySlider.onChange = [&show, &controller] (double v)
            {
                auto grade = show.grade;
                // The slider counts in percent and the grade in fractions: 75 becomes 0.75.
                grade.lutAmount = (float) (v / 100);
                controller.setGrade (grade);
            };

            // Fires on every change of button state, hovering included, so holdChanged works out
            // whether the hold itself changed.
            side.colourTab().holdPill.onStateChange = [&w] { holdChanged (w); };

            side.colourTab().resetColourPill.onClick = [&controller] { controller.setGrade (resetGrade()); };
            side.onGrade = [&controller] (const Grade& grade) { controller.setGrade (grade); };

            side.transitionTab().chips.onChange = [&controller] (const juce::String& id) { controller.setTransition (id); };
            side.transitionTab().lengthSlider.onChange = [&controller] (double v) { controller.setTransitionSeconds (v); };
        }

        void wirePages (ControlWindow& w)
        {
            auto& side = w.side;
            auto& controller = w.theController();
            // One closing step, copied into the onDone of the playlist, logo and gallery pages.
            auto close = [&side] { side.openPage ({}); };

            auto& playlist = side.playlistPage();
            playlist.onDone = close;
            playlist.onAddSongs = [&controller] { controller.addSongs(); };
            playlist.onLoopMode = [&controller] (const juce::String& mode) { controller.setLoopMode (mode); };
            playlist.onCrossfade = [&controller] (double seconds) { controller.setCrossfade (seconds); };
            playlist.onSelectSong = [&controller] (int i) { controller.selectSong (i); };
            playlist.onPlaySong = [&controller] (int i) { controller.playSong (i); };
            playlist.onRemoveSong = [&controller] (int i) { controller.removeSong (i); };
            playlist.onTrimSong = [&controller] (int i, double start, double end, double playFor)
            {
                controller.trimSong (i, start, end, playFor);
            };
            // The number passed in is ignored; the position comes from the page's own seekTime(),
            // asked at the moment of the seek.
            playlist.onSeek = [&controller, &playlist] (int) { controller.songSeek (playlist.seekTime()); };
            playlist.onMoveSong = [&controller] (int from, int to) { controller.moveSong (from, to); };
            playlist.onSongMenu = [&w] (int i) { w.songMenu (i); };

            auto& logo = side.logoPage();
            logo.onDone = close;
            logo.onPickLogo = [&controller] { controller.pickLogo(); };
            logo.onRemoveLogo = [&controller] { controller.removeLogo(); };
            logo.onLogoOn = [&controller] (bool on) { controller.setLogoOn (on); };
            // The slide comes from the logo page itself and not from the show's selection, so no
            // selection check is needed.
            logo.onLogoHidden = [&controller] (int slide, bool hidden) { controller.setLogoHidden (slide, hidden); };
            logo.onLogoLook = [&controller] (const juce::String& corner, float size, float strength)
            {
                controller.setLogoLook (corner, size, strength);
            };

            side.galleryPage().onDone = close;
        }
    }

    void holdChanged (ControlWindow& w)
    {
        // Compared with the show's own flag, so the controller is called only on a real press or
        // release. Moving the pointer over the pill gives false against false and does nothing.
        const bool down = w.side.colourTab().holdPill.getState() == juce::Button::buttonDown;
        if (down != w.theShow().holdOriginal)
            w.theController().setHoldOriginal (down);
    }

    void wireSide (ControlWindow& w)
    {
        auto& side = w.side;
        auto& controller = w.theController();

        side.onPageChanged = [&w] { w.lightTemplatesPill(); };
        side.onLayout = [&controller] (int slide, const juce::String& layout) { controller.setSlideLayout (slide, layout); };
        side.onPickSlot = [&controller] (int slot) { controller.pickSlot (slot); };

        // The gallery layer can be null, in which case there is nothing to connect; calling
        // wireSide again later would connect one that has appeared since.
        if (side.galleryLayer() != nullptr)
            side.galleryLayer()->onPick = [&controller] (int id) { controller.templatePicked (id); };

        wireScript (w);
        wireColour (w);
        wirePages (w);
    }
}
