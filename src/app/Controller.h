#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace GM
{
    /** The interface between the views and the program's logic. Views only
        ever call these, which lets their tests record the calls with a fake in
        place of AppCore, the real implementation.

        Commands are called on the message thread. None returns a result:
        failures are reported on the status line instead. */
    struct Grade;
    struct TextLook;

    class Controller
    {
    public:
        virtual ~Controller() = default;

        virtual void addPictures() = 0;
        virtual void addFiles (const juce::StringArray& paths) = 0;
        virtual void openShow() = 0;
        virtual void saveShow() = 0;
        virtual void goLive() = 0;
        virtual void toggleBlackout() = 0;
        virtual void goTo (int slide) = 0;
        virtual void next() = 0;
        virtual void back() = 0;
        virtual void select (int slide) = 0;
        virtual void moveSlide (int from, int to) = 0;
        virtual void removeSlide (int slide) = 0;
        virtual void pickSlot (int slot) = 0;
        virtual void saveShowAs() = 0;
        virtual void addSongs() = 0;
        virtual void songPlayPause() = 0;
        virtual void songRewind() = 0;
        virtual void songNext() = 0;
        virtual void songPrev() = 0;
        virtual void songLoopNext() = 0;
        virtual void songVolume (float volume) = 0;
        virtual void songSeek (double seconds) = 0;
        virtual void playSong (int song) = 0;
        virtual void removeSong (int song) = 0;
        virtual void moveSong (int from, int to) = 0;
        virtual void songEdited (int song) = 0;
        virtual void musicSettings() = 0;
        virtual void pickLogo() = 0;
        virtual void removeLogo() = 0;
        virtual void playPause() = 0;
        virtual void previewVideoPlay() = 0;
        virtual void videoSeek (double seconds) = 0;
        virtual void deleteChapterWithPictures (int chapterId) = 0;
        virtual void moveChapter (int chapterId, int place) = 0;
        virtual void sortChapters() = 0;
        virtual void setAllTitles (int chapterId, bool on) = 0;
        virtual void setByPicture (int chapterId, bool on) = 0;
        virtual void setTitleShown (const std::vector<int>& slides, bool on) = 0;
        virtual void setPreviewMode (bool on) = 0;
        virtual void remember() = 0;
        virtual void undo() = 0;
        virtual void redo() = 0;
        virtual void copyPicked (bool cut) = 0;
        virtual void paste() = 0;
        virtual void duplicate() = 0;
        virtual void deletePicked() = 0;
        virtual void edited (bool refreshTv) = 0;
        virtual void openTemplates() = 0;
        virtual void templatePicked (int templateId) = 0;
        virtual void templateDropped (int templateId) = 0;
        virtual void openTemplatesForPreview() = 0;
        virtual void screensChanged() = 0;

        // The stage's edits: made while the mouse moves or a word is typed, so
        // none takes an undo point or sends a message; the stage takes its
        // snapshot when the edit starts and reports edited(true) when it ends.
        virtual void placeTitle (int slide, float offX, float offY, float size) = 0;
        virtual void typeTitleWord (int slide, const juce::String& key, const juce::String& text) = 0;
        virtual void tidyTitleWords (int slide, const juce::StringArray& keys) = 0;
        virtual void typeLayoutWord (int slide, const juce::String& key, const juce::String& text) = 0;
        virtual void placeLogo (const juce::String& pos, float x, float y, float size) = 0;

        // The small edits the control window's pills, sliders and menus make.
        virtual void setLogoShown (const std::vector<int>& slides, bool on) = 0;
        virtual void logoOffEverywhere() = 0;
        virtual void toggleTitlesOn() = 0;
        virtual void toggleLoopShow() = 0;
        virtual void setSlideSeconds (int slide, double seconds) = 0;
        virtual void sameTimeForAll (double seconds) = 0;
        virtual void toggleVideoSound (int slide) = 0;
        virtual void setSlideNotes (int slide, const juce::String& notes) = 0;
        virtual void setSlideTitle (int slide, const juce::String& title) = 0;
        virtual void setSlideSubtitle (int slide, const juce::String& subtitle) = 0;
        virtual void setSlidePoints (int slide, const juce::StringArray& points) = 0;
        virtual void setSlideFill (int slide, bool fill) = 0;
        virtual void dropSlide (int from, int to, int chapterId) = 0;
        virtual void renameChapter (int chapterId, const juce::String& name) = 0;
        virtual void setGrade (const Grade& grade) = 0;
        virtual void openChapter (int chapterId) = 0;
        virtual void setPicks (const std::vector<int>& picked, int selected) = 0;
        virtual void clearPicks() = 0;
        virtual void addChapter() = 0;
        virtual void moveSlideToChapter (int slide, int chapterId) = 0;
        virtual void deleteChapter (int chapterId) = 0;
        virtual void removeTemplate (int chapterId, int slide) = 0;
        virtual void sameTitleForAll() = 0;
        virtual void setTvScreen (int screen) = 0;
        virtual void setHoldOriginal (bool held) = 0;
        virtual void setTransition (const juce::String& id) = 0;
        virtual void setTransitionSeconds (double seconds) = 0;

        // The running order's, bars' and window's edits.
        /** The listener hears the show's change message from now on, until it stops. */
        virtual void listenToShow (juce::ChangeListener* listener) = 0;
        virtual void stopListeningToShow (juce::ChangeListener* listener) = 0;
        /** The screen picker no longer covers the views: they refresh and show their layers again. */
        virtual void screenPickerClosed() = 0;

        // The side panel's edits
        virtual void setTitleSource (int slide, const juce::String& source) = 0;
        virtual void setTitleLook (const TextLook& look) = 0;
        virtual void setChapterName (int chapterId, const juce::String& name) = 0;
        virtual void setScenes (bool scenes) = 0;
        virtual void setLoopMode (const juce::String& mode) = 0;
        virtual void setCrossfade (double seconds) = 0;
        virtual void trimSong (int song, double start, double end, double playFor) = 0;
        virtual void selectSong (int song) = 0;
        virtual void setLogoOn (bool on) = 0;
        virtual void setLogoHidden (int slide, bool hidden) = 0;
        virtual void setLogoLook (const juce::String& corner, float size, float strength) = 0;
        virtual void setSlideLayout (int slide, const juce::String& layout) = 0;
    };
}
