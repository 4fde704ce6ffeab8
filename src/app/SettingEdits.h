#pragma once

#include "show/Show.h"

#include <vector>

// The show's settings, picks and chapters as the control window's switches,
// menus and side panel change them. The controller calls these and then
// takes its undo point or sends its messages; the views' tests make their
// edits through the same functions. Indexes out of range change nothing.

namespace GM
{
    // Settings
    /** The logo's switch for the whole show (each slide keeps its own). */
    void setLogoOnIn (Show& show, bool on);

    /** Where the logo sits ("tl", "tr", "bl", "br"), its size and its strength. */
    void setLogoLookOf (Show& show, const juce::String& corner, float size, float strength);

    /** Flips the show-wide titles switch, or whether the show loops. */
    void toggleTitlesOnIn (Show& show);
    void toggleLoopShowIn (Show& show);

    /** The show's grade, transition and its length, and the TV's screen. */
    void setGradeOf (Show& show, const Grade& grade);
    void setTransitionOf (Show& show, const juce::String& id);
    void setTransitionSecondsOf (Show& show, double seconds);
    void setTvScreenOf (Show& show, int screen);

    /** Whether the original pictures are held; false, changing nothing, when that is so already. */
    bool setHoldOriginalIn (Show& show, bool held);

    /** Whether chapters are scenes, the songs' loop mode and their crossfade. */
    void setScenesOf (Show& show, bool scenes);
    void setLoopModeOf (Show& show, const juce::String& mode);
    void setCrossfadeOf (Show& show, double seconds);

    /** Selects a song in the playlist; false, changing nothing, for no such song. */
    bool selectSongIn (Show& show, int song);

    // Picks and chapters
    /** Opens a chapter (-1 for none). */
    void openChapterIn (Show& show, int chapterId);

    /** Picks these slides with this one selected; no chapter stays open. */
    void setPicksIn (Show& show, const std::vector<int>& picked, int selected);

    /** Drops the picks. */
    void clearPicksIn (Show& show);

    /** Adds a chapter where the selection asks for one (addChapterAtSelection),
        drops the picks and opens it; returns its id. */
    int addChapterHere (Show& show);

    /** Puts a slide into a chapter (-1 for none), drops the picks and regroups
        the running order; false, changing nothing, for no such slide. */
    bool moveSlideToChapterIn (Show& show, int slide, int chapterId);

    /** Deletes a chapter, keeping its slides, and closes the open one; false,
        changing nothing, for no such chapter. */
    bool deleteChapterKeepingSlides (Show& show, int chapterId);
}
