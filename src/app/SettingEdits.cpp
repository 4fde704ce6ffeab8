/*
 * Writes single settings, picks and chapter changes straight into the show passed in. The plain
 * setters store what they are given without a range check. The functions that return a bool test
 * first and leave the show untouched on false, so a caller can skip its follow-up work.
 */
#include "app/SettingEdits.h"

#include "app/ChapterEdits.h"

namespace GM
{
    void setLogoOnIn (Show& show, bool on) { show.logo.on = on; }

    void setLogoLookOf (Show& show, const juce::String& corner, float size, float strength)
    {
        show.logo.pos = corner;
        show.logo.size = size;
        show.logo.opacity = strength;
    }

    void toggleTitlesOnIn (Show& show) { show.titlesOn = ! show.titlesOn; }
    void toggleLoopShowIn (Show& show) { show.loopShow = ! show.loopShow; }

    void setGradeOf (Show& show, const Grade& grade) { show.grade = grade; }
    void setTransitionOf (Show& show, const juce::String& id) { show.transition = id; }
    void setTransitionSecondsOf (Show& show, double seconds) { show.transitionSeconds = seconds; }
    void setTvScreenOf (Show& show, int screen) { show.tvScreen = screen; }

    bool setHoldOriginalIn (Show& show, bool held)
    {
        if (held == show.holdOriginal)
            return false;

        show.holdOriginal = held;
        return true;
    }

    void setScenesOf (Show& show, bool scenes) { show.scenes = scenes; }
    void setLoopModeOf (Show& show, const juce::String& mode) { show.loopMode = mode; }
    void setCrossfadeOf (Show& show, double seconds) { show.crossfade = seconds; }

    bool selectSongIn (Show& show, int song)
    {
        // Without songs every index fails here, so the selection stays as it was.
        if (song < 0 || song >= (int) show.songs.size())
            return false;

        show.selectedSong = song;
        return true;
    }

    void openChapterIn (Show& show, int chapterId) { show.openChapter = chapterId; }

    void setPicksIn (Show& show, const std::vector<int>& picked, int selected)
    {
        show.picked = picked;
        show.selected = selected;
        show.openChapter = -1;
    }

    void clearPicksIn (Show& show) { show.picked.clear(); }

    int addChapterHere (Show& show)
    {
        // Runs before the picks are cleared, so it sees the selection as the operator made it.
        const int id = addChapterAtSelection (show);
        show.picked.clear();
        show.openChapter = id;
        return id;
    }

    bool moveSlideToChapterIn (Show& show, int slide, int chapterId)
    {
        // Only the slide index is checked; chapterId is stored as given.
        if (slide < 0 || slide >= (int) show.slides.size())
            return false;

        show.slides[(size_t) slide].chapter = chapterId;
        show.picked.clear();
        // Regrouping can move slides to other positions, so the index passed in may name a
        // different slide afterwards.
        show.normalize();
        return true;
    }

    bool deleteChapterKeepingSlides (Show& show, int chapterId)
    {
        if (show.chapterIndex (chapterId) < 0)
            return false;

        show.deleteChapter (chapterId);
        // Closes whichever chapter is open, even when another one was deleted.
        show.openChapter = -1;
        return true;
    }
}
