/*
 * Assigns the side panel's callbacks so that a user's action reaches the controller. connect sets
 * the panel's own callbacks, hands the script, colour and page widgets to three helpers, and wires
 * the title panel last. The handlers that need the show read it when the event happens, so a
 * selection or grade that has changed since connect ran is taken into account. They hold the
 * controller by reference, so it must outlive the widgets' callbacks.
 */
#include "ui/side/Side.h"

#include "app/Controller.h"
#include "ui/side/ColourRules.h"
#include "ui/side/TabRules.h"
#include "ui/side/TitleWiring.h"

// The panel's widgets and pages connected to the controller's commands, and
// to what the window around the panel does for them.

namespace GM
{
    namespace
    {
        // The result points into show.slides: use it at once and do not keep it across a change to
        // the list. With five slides, a selection of -1 or 5 gives null.
        const Slide* selectedSlide (const Show& show)
        {
            if (show.selected < 0 || show.selected >= (int) show.slides.size())
                return nullptr;
            return &show.slides[(size_t) show.selected];
        }
    }

    // Handlers are assigned, not added, so connecting a second time replaces the earlier ones.
    void Side::connect (Controller& controller, const WindowHooks& hooks)
    {
        onLayout = [&controller] (int slide, const juce::String& id) { controller.setSlideLayout (slide, id); };
        onPickSlot = [&controller] (int slot) { controller.pickSlot (slot); };
        onGrade = [&controller] (const Grade& grade) { controller.setGrade (grade); };

        // The template layer is optional; without it this one handler is skipped and the rest is
        // still wired.
        if (galleryTemplates != nullptr)
            galleryTemplates->onPick = [&controller] (int id) { controller.templatePicked (id); };

        connectScript (controller, hooks);
        connectColour (controller);
        connectPages (controller, hooks);

        wireTitlePanel (titles, show, controller, hooks.say);
        // These come after wireTitlePanel, so the hooks' values are the ones that stand for these
        // three callbacks.
        titles.onDeleteChapter = hooks.deleteChapter;
        titles.onOpenChapter = hooks.openChapter;
        titles.onRemoveTemplate = hooks.removeTemplate;
    }

    // The handlers that act on the selected slide check the selection first and do nothing when
    // there is none.
    void Side::connectScript (Controller& controller, const WindowHooks& hooks)
    {
        script.timeSlider.onChange = [this, &controller] (double v)
        {
            if (selectedSlide (show) != nullptr)
                controller.setSlideSeconds (show.selected, v);
        };

        script.sameTimePill.onClick = [this, &controller]
        {
            // The time comes from the selected slide in the show, not from the slider's position.
            if (const auto* slide = selectedSlide (show))
                controller.sameTimeForAll (slide->seconds);
        };

        script.autoPlayPill.onClick = [&controller] { controller.playPause(); };

        script.loopPill.onClick = [&controller] { controller.toggleLoopShow(); };

        script.videoSoundPill.onClick = [this, &controller]
        {
            if (selectedSlide (show) != nullptr)
                controller.toggleVideoSound (show.selected);
        };

        // notesTyped is copied into the handler, because hooks is only a reference that may be
        // gone by the time someone types.
        script.notesEditor.onTextChange = [this, &controller, notesTyped = hooks.notesTyped]
        {
            if (selectedSlide (show) != nullptr)
            {
                // The controller gets the new text before the window is told that notes were
                // typed.
                controller.setSlideNotes (show.selected, script.notesEditor.showText());
                if (notesTyped)
                    notesTyped();
            }
        };

        layout.titleEditor.onTextChange = [this, &controller]
        {
            if (selectedSlide (show) != nullptr)
                controller.setSlideTitle (show.selected, layout.titleEditor.showText());
        };

        layout.subtitleEditor.onTextChange = [this, &controller]
        {
            if (selectedSlide (show) != nullptr)
                controller.setSlideSubtitle (show.selected, layout.subtitleEditor.showText());
        };

        layout.pointsEditor.onTextChange = [this, &controller]
        {
            // Blank lines are dropped on the way: "A", an empty line and "B" are sent as two
            // points.
            if (selectedSlide (show) != nullptr)
                controller.setSlidePoints (show.selected, pointsFromText (layout.pointsEditor.showText()));
        };
    }

    void Side::connectColour (Controller& controller)
    {
        // Pairs each slider with the Grade member it edits, so one loop can build all four
        // handlers.
        const std::pair<YSlider*, float Grade::*> adjustments[] = {
            { &colour.brightnessSlider, &Grade::brightness },
            { &colour.contrastSlider, &Grade::contrast },
            { &colour.saturationSlider, &Grade::saturation },
            { &colour.warmthSlider, &Grade::warmth },
        };

        for (auto [slider, field] : adjustments)
        {
            // The member pointer is copied into the handler, which lives on after this array and
            // the loop variables are gone.
            slider->onChange = [this, &controller, field = field] (double v)
            {
                // Starting from a copy of the show's current grade keeps the other adjustments as
                // they are.
                auto grade = show.grade;
                grade.*field = (float) v;
                controller.setGrade (grade);
            };
        }

        colour.intensitySlider.onChange = [this, &controller] (double v)
        {
            auto grade = show.grade;
            // The slider counts in percent and the grade in fractions: 80 becomes 0.8.
            grade.lutAmount = (float) (v / 100);
            controller.setGrade (grade);
        };

        // HOLD = ORIGINAL: the show's flag follows the pill being held down,
        // with one command each time the flag changes.
        colour.holdPill.onStateChange = [this, &controller]
        {
            // JUCE also reports hovering here. Moving onto the pill without pressing leaves down
            // false, which equals a flag that is already false, so no command is sent.
            const bool down = colour.holdPill.getState() == juce::Button::buttonDown;
            if (down != show.holdOriginal)
                controller.setHoldOriginal (down);
        };

        colour.resetColourPill.onClick = [&controller] { controller.setGrade (resetGrade()); };

        transition.chips.onChange = [&controller] (const juce::String& id) { controller.setTransition (id); };
        transition.lengthSlider.onChange = [&controller] (double v) { controller.setTransitionSeconds (v); };
    }

    void Side::connectPages (Controller& controller, const WindowHooks& hooks)
    {
        // The three pages' onDone each get a copy of this handler, so the local may go out of
        // scope; the panel it captures must outlive those copies.
        auto close = [this] { openPage ({}); };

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
        // The callback's number is ignored; the position is read from the playlist page at the
        // moment of the seek.
        playlist.onSeek = [this, &controller] (int) { controller.songSeek (playlist.seekTime()); };
        playlist.onMoveSong = [&controller] (int from, int to) { controller.moveSong (from, to); };
        playlist.onSongMenu = hooks.songMenu;

        logo.onDone = close;
        logo.onPickLogo = [&controller] { controller.pickLogo(); };
        logo.onRemoveLogo = [&controller] { controller.removeLogo(); };
        logo.onLogoOn = [&controller] (bool on) { controller.setLogoOn (on); };
        logo.onLogoHidden = [&controller] (int slide, bool hidden) { controller.setLogoHidden (slide, hidden); };
        logo.onLogoLook = [&controller] (const juce::String& corner, float size, float strength)
        {
            controller.setLogoLook (corner, size, strength);
        };

        gallery.onDone = close;
    }
}
