#pragma once

#include "app/Controller.h"

#include <juce_core/juce_core.h>

namespace GM::Test
{
    /** A controller that carries out nothing and writes down every call, as
        "name" or "name arg1 arg2" (a list of slides as "3,5", a flag as true or false), so that view tests
        can check what a click, key or menu entry asked for. */
    class FakeController : public GM::Controller
    {
    public:
        void addPictures() override { calls.add ("addPictures"); }
        void addFiles (const juce::StringArray& paths) override { calls.add (juce::String ("addFiles ") + paths.joinIntoString ("|")); }
        void openShow() override { calls.add ("openShow"); }
        void saveShow() override { calls.add ("saveShow"); }
        void goLive() override { calls.add ("goLive"); }
        void toggleBlackout() override { calls.add ("toggleBlackout"); }
        void goTo (int slide) override { calls.add (juce::String ("goTo ") + juce::String (slide)); }
        void next() override { calls.add ("next"); }
        void back() override { calls.add ("back"); }
        void select (int slide) override { calls.add (juce::String ("select ") + juce::String (slide)); }
        void moveSlide (int from, int to) override { calls.add (juce::String ("moveSlide ") + juce::String (from) + " " + juce::String (to)); }
        void removeSlide (int slide) override { calls.add (juce::String ("removeSlide ") + juce::String (slide)); }
        void pickSlot (int slot) override { calls.add (juce::String ("pickSlot ") + juce::String (slot)); }
        void saveShowAs() override { calls.add ("saveShowAs"); }
        void addSongs() override { calls.add ("addSongs"); }
        void songPlayPause() override { calls.add ("songPlayPause"); }
        void songRewind() override { calls.add ("songRewind"); }
        void songNext() override { calls.add ("songNext"); }
        void songPrev() override { calls.add ("songPrev"); }
        void songLoopNext() override { calls.add ("songLoopNext"); }
        void songVolume (float volume) override { calls.add (juce::String ("songVolume ") + juce::String (volume)); }
        void songSeek (double seconds) override { calls.add (juce::String ("songSeek ") + juce::String (seconds)); }
        void playSong (int song) override { calls.add (juce::String ("playSong ") + juce::String (song)); }
        void removeSong (int song) override { calls.add (juce::String ("removeSong ") + juce::String (song)); }
        void moveSong (int from, int to) override { calls.add (juce::String ("moveSong ") + juce::String (from) + " " + juce::String (to)); }
        void songEdited (int song) override { calls.add (juce::String ("songEdited ") + juce::String (song)); }
        void musicSettings() override { calls.add ("musicSettings"); }
        void pickLogo() override { calls.add ("pickLogo"); }
        void removeLogo() override { calls.add ("removeLogo"); }
        void playPause() override { calls.add ("playPause"); }
        void previewVideoPlay() override { calls.add ("previewVideoPlay"); }
        void videoSeek (double seconds) override { calls.add (juce::String ("videoSeek ") + juce::String (seconds)); }
        void deleteChapterWithPictures (int chapterId) override { calls.add (juce::String ("deleteChapterWithPictures ") + juce::String (chapterId)); }
        void moveChapter (int chapterId, int place) override { calls.add (juce::String ("moveChapter ") + juce::String (chapterId) + " " + juce::String (place)); }
        void sortChapters() override { calls.add ("sortChapters"); }
        void setAllTitles (int chapterId, bool on) override { calls.add (juce::String ("setAllTitles ") + juce::String (chapterId) + " " + juce::String (on ? "true" : "false")); }
        void setByPicture (int chapterId, bool on) override { calls.add (juce::String ("setByPicture ") + juce::String (chapterId) + " " + juce::String (on ? "true" : "false")); }
        void setTitleShown (const std::vector<int>& slides, bool on) override { calls.add (juce::String ("setTitleShown ") + joined (slides) + " " + juce::String (on ? "true" : "false")); }
        void setPreviewMode (bool on) override { calls.add (juce::String ("setPreviewMode ") + juce::String (on ? "true" : "false")); }
        void remember() override { calls.add ("remember"); }
        void undo() override { calls.add ("undo"); }
        void redo() override { calls.add ("redo"); }
        void copyPicked (bool cut) override { calls.add (juce::String ("copyPicked ") + juce::String (cut ? "true" : "false")); }
        void paste() override { calls.add ("paste"); }
        void duplicate() override { calls.add ("duplicate"); }
        void deletePicked() override { calls.add ("deletePicked"); }
        void edited (bool refreshTv) override { calls.add (juce::String ("edited ") + juce::String (refreshTv ? "true" : "false")); }
        void openTemplates() override { calls.add ("openTemplates"); }
        void templatePicked (int templateId) override { calls.add (juce::String ("templatePicked ") + juce::String (templateId)); }
        void templateDropped (int templateId) override { calls.add (juce::String ("templateDropped ") + juce::String (templateId)); }
        void openTemplatesForPreview() override { calls.add ("openTemplatesForPreview"); }
        void screensChanged() override { calls.add ("screensChanged"); }

        /** The calls so far, oldest first. */
        juce::StringArray calls;

        juce::String last() const { return calls.isEmpty() ? juce::String() : calls[calls.size() - 1]; }

    private:
        static juce::String joined (const std::vector<int>& values)
        {
            juce::StringArray texts;
            for (auto v : values)
                texts.add (juce::String (v));
            return texts.joinIntoString (",");
        }
    };
}
