#include "app/AppCore.h"
#include "app/ChapterEdits.h"
#include "app/SettingEdits.h"
#include "app/ViewEdits.h"
#include "show/ChapterLookup.h"

// The views' small edits: each writes the show, then takes the undo point,
// refresh or change message that edit has always had.

namespace GM
{
    namespace
    {
        bool isSlide (const Show& show, int slide)
        {
            return slide >= 0 && slide < (int) show.slides.size();
        }
    }

    // The stage's edits: the stage's press or words editor took the undo
    // point, and its release or close reports the edit; only the stage repaints
    // meanwhile.
    void AppCore::placeTitle (int slide, float offX, float offY, float size) { placeTitleOf (show, slide, offX, offY, size); }

    void AppCore::typeTitleWord (int slide, const juce::String& key, const juce::String& text) { setTitleWordOf (show, slide, key, text); }

    void AppCore::tidyTitleWords (int slide, const juce::StringArray& keys) { tidyTitleWordsOf (show, slide, keys); }

    void AppCore::typeLayoutWord (int slide, const juce::String& key, const juce::String& text) { setLayoutWordOf (show, slide, key, text); }

    void AppCore::placeLogo (const juce::String& pos, float x, float y, float size) { placeLogoIn (show, pos, x, y, size); }

    void AppCore::setLogoShown (const std::vector<int>& slides, bool on)
    {
        remember();
        setLogoShownOn (show, slides, on);
        edited (true);
    }

    void AppCore::logoOffEverywhere()
    {
        setLogoOnIn (show, false);
        edited (true);
    }

    void AppCore::toggleTitlesOn()
    {
        toggleTitlesOnIn (show);
        edited (true);
    }

    void AppCore::toggleLoopShow()
    {
        toggleLoopShowIn (show);
        show.sendChangeMessage();
    }

    void AppCore::setSlideSeconds (int slide, double seconds)
    {
        if (! isSlide (show, slide))
            return;

        setSlideSecondsOf (show, slide, seconds);
        edited (false);     // no undo point of its own: a slider sends many values
    }

    void AppCore::sameTimeForAll (double seconds)
    {
        remember();
        setAllSecondsOf (show, seconds);
        edited (false);
    }

    void AppCore::toggleVideoSound (int slide)
    {
        if (! isSlide (show, slide))
            return;

        toggleVideoSoundOf (show, slide);
        edited (false);
    }

    void AppCore::setSlideNotes (int slide, const juce::String& notes)
    {
        // Notes show on the control window only; the views repaint themselves.
        setSlideNotesOf (show, slide, notes);
    }

    void AppCore::setSlideTitle (int slide, const juce::String& title)
    {
        if (! isSlide (show, slide))
            return;

        setSlideTitleOf (show, slide, title);
        edited (true);
    }

    void AppCore::setSlideSubtitle (int slide, const juce::String& subtitle)
    {
        if (! isSlide (show, slide))
            return;

        setSlideSubtitleOf (show, slide, subtitle);
        edited (true);
    }

    void AppCore::setSlidePoints (int slide, const juce::StringArray& points)
    {
        if (! isSlide (show, slide))
            return;

        setSlidePointsOf (show, slide, points);
        edited (true);
    }

    void AppCore::setSlideFill (int slide, bool fill)
    {
        if (! isSlide (show, slide))
            return;

        remember();
        setSlideFillOf (show, slide, fill);
        edited (true);
    }

    void AppCore::dropSlide (int from, int to, int chapterId)
    {
        // A drop that only changes the chapter moves nothing, so moveSlide takes
        // no snapshot: take one here, so that undo puts exactly this drop back.
        if (from == to && isSlide (show, to) && show.slides[(size_t) to].chapter != chapterId)
            remember();

        moveSlide (from, to);
        joinChapterAt (show, to, chapterId);
        edited (true);
    }

    void AppCore::renameChapter (int chapterId, const juce::String& name)
    {
        const auto* chapter = chapterById (show, chapterId);

        if (chapter == nullptr || chapter->name == name)
            return;

        remember();
        renameChapterIn (show, chapterId, name);
        edited (true);
    }

    void AppCore::setGrade (const Grade& grade)
    {
        setGradeOf (show, grade);
        edited (true);
    }

    void AppCore::setHoldOriginal (bool held)
    {
        if (setHoldOriginalIn (show, held))
            show.sendChangeMessage();
    }

    void AppCore::setTransition (const juce::String& id)
    {
        setTransitionOf (show, id);
        show.sendChangeMessage();
    }

    void AppCore::setTransitionSeconds (double seconds)
    {
        // Read when the next slide goes on; nothing needs redrawing now.
        setTransitionSecondsOf (show, seconds);
    }

    void AppCore::openChapter (int chapterId)
    {
        openChapterIn (show, chapterId);
        show.sendChangeMessage();
    }

    void AppCore::setPicks (const std::vector<int>& picked, int selected)
    {
        setPicksIn (show, picked, selected);
        show.sendChangeMessage();
    }

    void AppCore::clearPicks()
    {
        clearPicksIn (show);
        show.sendChangeMessage();
    }

    void AppCore::addChapter()
    {
        remember();
        addChapterHere (show);
        edited (true);
    }

    void AppCore::moveSlideToChapter (int slide, int chapterId)
    {
        if (! isSlide (show, slide))
            return;

        remember();
        moveSlideToChapterIn (show, slide, chapterId);
        edited (true);
    }

    void AppCore::deleteChapter (int chapterId)
    {
        // An unknown chapter: no snapshot, which an undo would only say UNDO for.
        if (show.chapterIndex (chapterId) < 0)
            return;

        remember();
        deleteChapterKeepingSlides (show, chapterId);
        edited (true);
    }

    void AppCore::removeTemplate (int chapterId, int slide)
    {
        if (lookToClear (show, chapterId, slide) == nullptr)
            return;

        remember();
        removeTemplateFrom (show, chapterId, slide);
        edited (true);
    }

    void AppCore::sameTitleForAll()
    {
        if (chapterById (show, show.openChapter) == nullptr)
            return;

        remember();
        applySameTitleToAll (show);
        edited (true);
    }

    void AppCore::setTvScreen (int screen)
    {
        // screensChanged follows and puts the TV there.
        setTvScreenOf (show, screen);
    }

    // The side panel's edits

    void AppCore::setTitleSource (int slide, const juce::String& source)
    {
        if (setTitleSourceOf (show, slide, source))
            edited (true);
    }

    void AppCore::setTitleLook (const TextLook& look)
    {
        // No undo point: the size slider and the word editors send many values.
        if (setEditedLookTo (show, look))
            edited (true);
    }

    void AppCore::setChapterName (int chapterId, const juce::String& name)
    {
        // Typed a letter at a time, so no undo point of its own.
        if (chapterById (show, chapterId) == nullptr)
            return;

        renameChapterIn (show, chapterId, name);
        edited (true);
    }

    void AppCore::setScenes (bool scenes)
    {
        setScenesOf (show, scenes);
        edited (true);
    }

    void AppCore::setLoopMode (const juce::String& mode)
    {
        setLoopModeOf (show, mode);
        musicSettings();
    }

    void AppCore::setCrossfade (double seconds)
    {
        setCrossfadeOf (show, seconds);
        musicSettings();
    }

    void AppCore::trimSong (int song, double start, double end, double playFor)
    {
        if (song < 0 || song >= (int) show.songs.size())
            return;

        setSongTimesOf (show, song, start, end, playFor);
        songEdited (song);
    }

    void AppCore::selectSong (int song)
    {
        // The playlist page refreshes itself; nothing else shows the choice.
        selectSongIn (show, song);
    }

    void AppCore::setLogoOn (bool on)
    {
        setLogoOnIn (show, on);
        edited (true);
    }

    void AppCore::setLogoHidden (int slide, bool hidden)
    {
        // Unlike the running order's logo pill, the logo page takes no undo point.
        if (! isSlide (show, slide))
            return;

        setLogoShownOn (show, { slide }, ! hidden);
        edited (true);
    }

    void AppCore::setLogoLook (const juce::String& corner, float size, float strength)
    {
        setLogoLookOf (show, corner, size, strength);
        edited (true);
    }

    void AppCore::setSlideLayout (int slide, const juce::String& layout)
    {
        if (! isSlide (show, slide))
            return;

        setSlideLayoutOf (show, slide, layout);
        edited (true);
    }
}
