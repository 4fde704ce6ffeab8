#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace GM
{
    class Show;
    class OrderChange;

    /** What the controller and the menu bar ask of the control window: the
        window implements it, and they hold it as a plain pointer, so that
        nothing in them depends on how the window lays out its views.
        Message thread only. */
    class ControlView
    {
    public:
        virtual ~ControlView() = default;

        /** A key typed on the TV window, handled as if typed here; true when used. */
        virtual bool keyFromTv (const juce::KeyPress& key) = 0;

        /** Takes the keyboard focus back, for the key table. */
        virtual void takeFocus() = 0;

        /** Scrolls the running order so that this slide's row shows. */
        virtual void scrollToSlide (int slide) = 0;

        /** The show the window views. */
        virtual const Show& theShow() const = 0;

        //==============================================================================
        // The running order's picks and chapters, as its keys and the menus ask.

        /** Adds a chapter (the controller opens it) and shows its titles. */
        virtual void addChapter() = 0;

        /** Picks every slide (not while the playlist covers the side panel). */
        virtual void pickAll() = 0;

        /** One row up (-1) or down (+1); extend widens the pick instead of moving it. */
        virtual void step (int delta, bool extend) = 0;

        /** The selected slide one place up (-1) or down (+1), across chapter borders. */
        virtual void movePicked (int delta) = 0;

        //==============================================================================
        // The stage.

        /** The stage shows this picture as what the TV shows, and repaints. */
        virtual void showOnAir (const juce::Image& picture) = 0;

        virtual void repaintStage() = 0;

        /** The TV's video is gone: the stage forgets its frame and position. */
        virtual void tvVideoGone() = 0;

        /** The TV's video's latest frame (a null image when it has none). */
        virtual void tvVideoFrame (const juce::Image& frame) = 0;

        /** The TV's video is at this time; repaints. */
        virtual void tvVideoAt (double seconds) = 0;

        /** The stage's own video is gone: not playing, no frame, at the start. */
        virtual void previewVideoGone() = 0;

        /** The stage's own video's latest frame; a null image keeps the one before. */
        virtual void previewVideoFrame (const juce::Image& frame) = 0;

        /** The stage's own video is at this time; does not repaint. */
        virtual void previewVideoAt (double seconds) = 0;

        virtual double previewVideoPosition() const = 0;
        virtual bool previewPlaying() const = 0;
        virtual void setPreviewPlaying (bool playing) = 0;

        /** The running order changed: the slide the stage last showed keeps
            its place in it. */
        virtual void stageFollowsOrder (const OrderChange& change) = 0;

        //==============================================================================
        // The music bar and the side panel.

        virtual void repaintMusic() = 0;

        /** The side panel's full page: "music", "logo", "gallery", or empty for its tabs. */
        virtual juce::String sidePage() const = 0;

        /** Shows a full page of the side panel ("" for its tabs). */
        virtual void openSidePage (const juce::String& page) = 0;

        virtual void repaintSide() = 0;

        /** The gallery page's template layer draws every template with these
            words (see TemplateLayer::gallery); nothing without a layer. */
        virtual void showGallery (const juce::String& wordsJson) = 0;
    };
}
