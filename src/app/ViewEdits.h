#pragma once

#include "show/Show.h"

#include <vector>

// The show fields the control window's pills, sliders and menus change. The
// controller calls these and then takes its undo point or sends its messages;
// a view never writes the show itself. Indexes out of range change nothing.

namespace GM
{
    // The stage's edits
    /** The offsets and size of the title look slide i shows (its own or its
        chapter's); nothing without one. */
    void placeTitleOf (Show& show, int slide, float offX, float offY, float size);

    /** One word of the title look slide i shows; an emptied word stays stored empty. */
    void setTitleWordOf (Show& show, int slide, const juce::String& key, const juce::String& text);

    /** Takes each listed word out of the title look slide i shows and puts it
        back at the end, in list order, unless it is empty. */
    void tidyTitleWordsOf (Show& show, int slide, const juce::StringArray& keys);

    /** A slide's layout title for the key "title", its subtitle for any other. */
    void setLayoutWordOf (Show& show, int slide, const juce::String& key, const juce::String& text);

    /** Where the logo stands ("free" or a corner) and its size. */
    void placeLogoIn (Show& show, const juce::String& pos, float x, float y, float size);

    /** Shows (on) or hides the logo on each listed slide. */
    void setLogoShownOn (Show& show, const std::vector<int>& slides, bool on);

    /** One slide's time on screen, in seconds. */
    void setSlideSecondsOf (Show& show, int slide, double seconds);

    /** Gives every slide the same time on screen. */
    void setAllSecondsOf (Show& show, double seconds);

    /** Turns a video slide's sound on or off. */
    void toggleVideoSoundOf (Show& show, int slide);

    /** The operator's notes on a slide. */
    void setSlideNotesOf (Show& show, int slide, const juce::String& notes);

    /** The words of a slide's own title. */
    void setSlideTitleOf (Show& show, int slide, const juce::String& title);

    /** The line under a slide's layout title. */
    void setSlideSubtitleOf (Show& show, int slide, const juce::String& subtitle);

    /** The bullet points of a slide's layout. */
    void setSlidePointsOf (Show& show, int slide, const juce::StringArray& points);

    /** Whether a slide's picture fills the screen (true) or fits inside it. */
    void setSlideFillOf (Show& show, int slide, bool fill);

    /** Gives a chapter a new name. False, changing nothing, when there is no
        such chapter or it has that name already. */
    bool renameChapterIn (Show& show, int chapterId, const juce::String& name);

    /** The slide joins the chapter (-1 none) it was dropped into, and the
        running order is regrouped. */
    void joinChapterAt (Show& show, int slide, int chapterId);

    // The side panel's edits

    /** Where slide i's title comes from: "chapter" (its chapter's look), "own"
        (a look of its own, at first a copy of the chapter's holding the words
        that look shows on the slide, or else the slide's name) or anything
        else for none. False, changing nothing, for no such slide or while a
        chapter is open: the source belongs to a slide, and the tab offers
        none then. */
    bool setTitleSourceOf (Show& show, int slide, const juce::String& source);

    /** Puts the look in place of the one the TITLES tab edits (editedLook);
        false, changing nothing, when it edits none. */
    bool setEditedLookTo (Show& show, const TextLook& look);

    /** The part of a song that plays (start to end) and how long it plays for. */
    void setSongTimesOf (Show& show, int song, double start, double end, double playFor);

    /** A slide's layout id. */
    void setSlideLayoutOf (Show& show, int slide, const juce::String& layout);
}
