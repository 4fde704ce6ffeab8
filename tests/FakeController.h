/*
 * Stands in for the program's controller in view tests: it keeps an ordered text record of what a
 * view asked for and can also make part of those edits on a real show. Each override except the
 * two listener ones first adds its line to calls, so the record reads the same with or without a
 * show. When a show was given, many overrides then hand their arguments to the edit functions in
 * the GM namespace, and most of those end in told(), which sends the show's change message to
 * views registered through listenToShow. The others only record, and leave the show as it was.
 */
#pragma once

#include "app/ChapterEdits.h"
#include "app/Controller.h"
#include "app/SettingEdits.h"
#include "app/SlideEdits.h"
#include "app/ViewEdits.h"

#include <juce_core/juce_core.h>

namespace GM::Test
{
    /** A controller that carries out nothing and writes down every call, as
        "name" or "name arg1 arg2" (a list of slides as "3,5", a flag as true or false), so that view tests
        can check what a click, key or menu entry asked for. */
    class FakeController : public GM::Controller
    {
    public:
        // Leaves show null: edits are then only written down, told() sends nothing, and
        // listenToShow registers nobody.
        FakeController() = default;
        // Keeps only the address, so the show must outlive this object, and the edits land
        // directly on the test's own show.
        explicit FakeController (GM::Show& edited) : show (&edited) {}

        void addPictures() override { calls.add ("addPictures"); }
        // Paths are joined with a bar, so two files give "addFiles /a.png|/b.png". An empty list
        // still leaves the space after the name.
        void addFiles (const juce::StringArray& paths) override { calls.add (juce::String ("addFiles ") + paths.joinIntoString ("|")); }
        void openShow() override { calls.add ("openShow"); }
        void saveShow() override { calls.add ("saveShow"); }
        void goLive() override { calls.add ("goLive"); }
        void toggleBlackout() override { calls.add ("toggleBlackout"); }
        // Nothing moves in the show: goTo, next, back and select only record, so a view goes on
        // seeing the same slide afterwards. A test that needs another one has to set it on the
        // show itself.
        void goTo (int slide) override { calls.add (juce::String ("goTo ") + juce::String (slide)); }
        void next() override { calls.add ("next"); }
        void back() override { calls.add ("back"); }
        void select (int slide) override { calls.add (juce::String ("select ") + juce::String (slide)); }
        // Recorded only, even when a show is given; dropSlide is the call that really moves a
        // slide. The old place comes first: "moveSlide 4 1" is from 4 to 1.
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
        // Numbers are turned to text by juce::String, so a test must compare with JUCE's form of
        // the value: a volume of 0.5f gives "songVolume 0.5".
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
        // Only recorded, so the chapter and its slides stay in the show. deleteChapter below does
        // edit it.
        void deleteChapterWithPictures (int chapterId) override { calls.add (juce::String ("deleteChapterWithPictures ") + juce::String (chapterId)); }
        void moveChapter (int chapterId, int place) override { calls.add (juce::String ("moveChapter ") + juce::String (chapterId) + " " + juce::String (place)); }
        void sortChapters() override { calls.add ("sortChapters"); }
        void setAllTitles (int chapterId, bool on) override { calls.add (juce::String ("setAllTitles ") + juce::String (chapterId) + " " + juce::String (on ? "true" : "false")); }
        void setByPicture (int chapterId, bool on) override { calls.add (juce::String ("setByPicture ") + juce::String (chapterId) + " " + juce::String (on ? "true" : "false")); }
        // The slides come first and the flag last: slides 3 and 5 switched on give "setTitleShown
        // 3,5 true". With an empty list nothing stands between the two spaces before the flag.
        void setTitleShown (const std::vector<int>& slides, bool on) override { calls.add (juce::String ("setTitleShown ") + joined (slides) + " " + juce::String (on ? "true" : "false")); }
        void setPreviewMode (bool on) override { calls.add (juce::String ("setPreviewMode ") + juce::String (on ? "true" : "false")); }
        // There is no history behind remember, undo and redo: an edit already made on the show
        // stays made after undo.
        void remember() override { calls.add ("remember"); }
        void undo() override { calls.add ("undo"); }
        void redo() override { calls.add ("redo"); }
        // The flag tells a cut from a copy: "copyPicked true" is a cut. The show keeps the slides
        // either way, and a later paste adds none.
        void copyPicked (bool cut) override { calls.add (juce::String ("copyPicked ") + juce::String (cut ? "true" : "false")); }
        void paste() override { calls.add ("paste"); }
        void duplicate() override { calls.add ("duplicate"); }
        void deletePicked() override { calls.add ("deletePicked"); }
        // Does not call told(), so a view that changed the show itself and reports it here gets no
        // change message back from this class.
        void edited (bool refreshTv) override { calls.add (juce::String ("edited ") + juce::String (refreshTv ? "true" : "false")); }
        void openTemplates() override { calls.add ("openTemplates"); }
        void templatePicked (int templateId) override { calls.add (juce::String ("templatePicked ") + juce::String (templateId)); }
        void templateDropped (int templateId) override { calls.add (juce::String ("templateDropped ") + juce::String (templateId)); }
        void openTemplatesForPreview() override { calls.add ("openTemplatesForPreview"); }
        void screensChanged() override { calls.add ("screensChanged"); }

        // The stage's edits, written down and made on the show when one is given.
        void placeTitle (int slide, float offX, float offY, float size) override
        {
            // Holds the values exactly as the view passed them, written before the edit is made.
            // What the edit made of them can only be read from the show.
            calls.add (juce::String ("placeTitle ") + juce::String (slide) + " " + juce::String (offX) + " " + juce::String (offY) + " " + juce::String (size));
            // None of the stage's edits, from here to placeLogo, calls told(): listeners get no
            // change message from this class for them, so a test that needs a view to react has to
            // send one.
            if (show != nullptr) GM::placeTitleOf (*show, slide, offX, offY, size);
        }
        void typeTitleWord (int slide, const juce::String& key, const juce::String& text) override
        {
            // Key and text are added as they stand, spaces included: slide 2, key "name" and text
            // "Our day" give "typeTitleWord 2 name Our day".
            calls.add (juce::String ("typeTitleWord ") + juce::String (slide) + " " + key + " " + text);
            if (show != nullptr) GM::setTitleWordOf (*show, slide, key, text);
        }
        void tidyTitleWords (int slide, const juce::StringArray& keys) override
        {
            // Keys are joined with a bar, while lists of slide numbers use a comma (see joined).
            calls.add (juce::String ("tidyTitleWords ") + juce::String (slide) + " " + keys.joinIntoString ("|"));
            if (show != nullptr) GM::tidyTitleWordsOf (*show, slide, keys);
        }
        void typeLayoutWord (int slide, const juce::String& key, const juce::String& text) override
        {
            calls.add (juce::String ("typeLayoutWord ") + juce::String (slide) + " " + key + " " + text);
            if (show != nullptr) GM::setLayoutWordOf (*show, slide, key, text);
        }
        void placeLogo (const juce::String& pos, float x, float y, float size) override
        {
            calls.add (juce::String ("placeLogo ") + pos + " " + juce::String (x) + " " + juce::String (y) + " " + juce::String (size));
            if (show != nullptr) GM::placeLogoIn (*show, pos, x, y, size);
        }

        // The views' small edits are written down and, when a show is given,
        // made on it with the functions the controller makes them with (no
        // undo point, no message), so that view tests can also check the
        // values a view passed on, against the edits the program makes.
        void setLogoShown (const std::vector<int>& slides, bool on) override
        {
            calls.add (juce::String ("setLogoShown ") + joined (slides) + " " + juce::String (on ? "true" : "false"));
            if (show != nullptr) GM::setLogoShownOn (*show, slides, on);
            // May stand outside the null check because told() makes its own.
            told();
        }
        void logoOffEverywhere() override
        {
            calls.add ("logoOffEverywhere");
            // The same edit as setLogoOn (false), but recorded under its own name, so a test can
            // tell which of the two the view called.
            if (show != nullptr) GM::setLogoOnIn (*show, false);
            told();
        }
        void toggleTitlesOn() override
        {
            // The record can't show which way a toggle went, here or in toggleLoopShow and
            // toggleVideoSound. A test that cares must read the new state from the show.
            calls.add ("toggleTitlesOn");
            if (show != nullptr) GM::toggleTitlesOnIn (*show);
            told();
        }
        void toggleLoopShow() override
        {
            calls.add ("toggleLoopShow");
            if (show != nullptr) GM::toggleLoopShowIn (*show);
            told();
        }
        void setSlideSeconds (int slide, double seconds) override
        {
            // The slide comes before the time: slide 2 with 4.5 seconds gives "setSlideSeconds 2
            // 4.5".
            calls.add (juce::String ("setSlideSeconds ") + juce::String (slide) + " " + juce::String (seconds));
            if (show != nullptr) GM::setSlideSecondsOf (*show, slide, seconds);
            told();
        }
        void sameTimeForAll (double seconds) override
        {
            calls.add (juce::String ("sameTimeForAll ") + juce::String (seconds));
            if (show != nullptr) GM::setAllSecondsOf (*show, seconds);
            told();
        }
        void toggleVideoSound (int slide) override
        {
            calls.add (juce::String ("toggleVideoSound ") + juce::String (slide));
            if (show != nullptr) GM::toggleVideoSoundOf (*show, slide);
            told();
        }
        void setSlideNotes (int slide, const juce::String& notes) override
        {
            calls.add (juce::String ("setSlideNotes ") + juce::String (slide) + " " + notes);
            // No told() follows, unlike after the title, subtitle and points below, so a change of
            // notes sends listeners nothing from here.
            if (show != nullptr) GM::setSlideNotesOf (*show, slide, notes);
        }
        void setSlideTitle (int slide, const juce::String& title) override
        {
            calls.add (juce::String ("setSlideTitle ") + juce::String (slide) + " " + title);
            if (show != nullptr) GM::setSlideTitleOf (*show, slide, title);
            told();
        }
        void setSlideSubtitle (int slide, const juce::String& subtitle) override
        {
            calls.add (juce::String ("setSlideSubtitle ") + juce::String (slide) + " " + subtitle);
            if (show != nullptr) GM::setSlideSubtitleOf (*show, slide, subtitle);
            told();
        }
        void setSlidePoints (int slide, const juce::StringArray& points) override
        {
            // Points share one entry: "a" and "b" on slide 1 give "setSlidePoints 1 a|b". A point
            // that holds a bar itself reads like two, so check such a case on the show.
            calls.add (juce::String ("setSlidePoints ") + juce::String (slide) + " " + points.joinIntoString ("|"));
            if (show != nullptr) GM::setSlidePointsOf (*show, slide, points);
            told();
        }
        void setSlideFill (int slide, bool fill) override
        {
            calls.add (juce::String ("setSlideFill ") + juce::String (slide) + " " + juce::String (fill ? "true" : "false"));
            if (show != nullptr) GM::setSlideFillOf (*show, slide, fill);
            told();
        }
        void dropSlide (int from, int to, int chapterId) override
        {
            calls.add (juce::String ("dropSlide ") + juce::String (from) + " " + juce::String (to) + " " + juce::String (chapterId));
            if (show != nullptr)
            {
                // The move has to come first, because the next call finds the slide by its new
                // place.
                GM::moveSlideIn (*show, from, to);
                // Uses to, not from: for "dropSlide 5 2 7" the slide now stands at 2, and that is
                // the one to join chapter 7. Place 5 may hold another slide by now.
                GM::joinChapterAt (*show, to, chapterId);
            }
            told();
        }
        void renameChapter (int chapterId, const juce::String& name) override
        {
            calls.add (juce::String ("renameChapter ") + juce::String (chapterId) + " " + name);
            // setChapterName makes the same edit; only the recorded name differs, which shows the
            // call the view used.
            if (show != nullptr) GM::renameChapterIn (*show, chapterId, name);
            told();
        }
        void setGrade (const GM::Grade& grade) override
        {
            // Only the name is recorded, so the grade's values can be checked only on a show given
            // to the constructor or set in show.
            calls.add ("setGrade");
            if (show != nullptr) GM::setGradeOf (*show, grade);
            told();
        }
        void setHoldOriginal (bool held) override
        {
            calls.add (juce::String ("setHoldOriginal ") + juce::String (held ? "true" : "false"));
            if (show != nullptr) GM::setHoldOriginalIn (*show, held);
            told();
        }
        void setTransition (const juce::String& id) override
        {
            calls.add (juce::String ("setTransition ") + id);
            if (show != nullptr) GM::setTransitionOf (*show, id);
            told();
        }
        void setTransitionSeconds (double seconds) override
        {
            calls.add (juce::String ("setTransitionSeconds ") + juce::String (seconds));
            // Makes the edit without told(), whereas setTransition above does tell the listeners.
            if (show != nullptr) GM::setTransitionSecondsOf (*show, seconds);
        }

        // The open chapter and the picks are changed on the show like any other edit, so views
        // that listen to it hear of them through told().
        void openChapter (int chapterId) override
        {
            calls.add (juce::String ("openChapter ") + juce::String (chapterId));
            if (show != nullptr) GM::openChapterIn (*show, chapterId);
            told();
        }
        void setPicks (const std::vector<int>& picked, int selected) override
        {
            // The picked slides come first, then the selected one: picks 3 and 5 with 5 selected
            // give "setPicks 3,5 5".
            calls.add (juce::String ("setPicks ") + joined (picked) + " " + juce::String (selected));
            if (show != nullptr) GM::setPicksIn (*show, picked, selected);
            told();
        }
        void clearPicks() override
        {
            calls.add ("clearPicks");
            if (show != nullptr) GM::clearPicksIn (*show);
            told();
        }
        void addChapter() override
        {
            // The call has no arguments and returns nothing, so a test finds the new chapter by
            // looking in the show.
            calls.add ("addChapter");
            if (show != nullptr) GM::addChapterHere (*show);
            told();
        }
        void moveSlideToChapter (int slide, int chapterId) override
        {
            // Slide first, then chapter: "moveSlideToChapter 2 7" is slide 2 into chapter 7.
            // removeTemplate below takes them the other way round.
            calls.add (juce::String ("moveSlideToChapter ") + juce::String (slide) + " " + juce::String (chapterId));
            if (show != nullptr) GM::moveSlideToChapterIn (*show, slide, chapterId);
            told();
        }
        void deleteChapter (int chapterId) override
        {
            calls.add (juce::String ("deleteChapter ") + juce::String (chapterId));
            if (show != nullptr) GM::deleteChapterKeepingSlides (*show, chapterId);
            told();
        }
        void removeTemplate (int chapterId, int slide) override
        {
            // Chapter first, then slide. Both are plain ints, so swapped arguments would compile,
            // and this line is where a test would notice.
            calls.add (juce::String ("removeTemplate ") + juce::String (chapterId) + " " + juce::String (slide));
            if (show != nullptr) GM::removeTemplateFrom (*show, chapterId, slide);
            told();
        }

        // Gets no slide or title from the view: the edit function has only the show to work from,
        // so a test must set the show up before the call.
        void sameTitleForAll() override
        {
            calls.add ("sameTitleForAll");
            if (show != nullptr) GM::applySameTitleToAll (*show);
            told();
        }

        // Records and stores the screen without told(), so a view listening to the show gets no
        // change message from this class.
        void setTvScreen (int screen) override
        {
            calls.add (juce::String ("setTvScreen ") + juce::String (screen));
            if (show != nullptr) GM::setTvScreenOf (*show, screen);
        }

        // The running order's, bars' and window's edits. Listening is not
        // written down: every window asks for it when it is made.
        void listenToShow (juce::ChangeListener* listener) override
        {
            // Without a show the listener is not registered anywhere, and the view is never called
            // back.
            if (show != nullptr) show->addChangeListener (listener);
        }
        void stopListeningToShow (juce::ChangeListener* listener) override
        {
            // Must reach the same show as listenToShow did. If a test swaps show in between, the
            // listener stays registered with the first one, which would go on calling it.
            if (show != nullptr) show->removeChangeListener (listener);
        }
        void screenPickerClosed() override
        {
            calls.add ("screenPickerClosed");
            // Changes nothing in the show, yet still sends the change message, so listening views
            // get the chance to bring themselves up to date.
            told();
        }

        // The side panel's edits
        void setTitleSource (int slide, const juce::String& source) override
        {
            calls.add (juce::String ("setTitleSource ") + juce::String (slide) + " " + source);
            if (show != nullptr) GM::setTitleSourceOf (*show, slide, source);
            told();
        }
        void setTitleLook (const GM::TextLook& look) override
        {
            // As with setGrade, the values are not in the record; compare the look on the show.
            calls.add ("setTitleLook");
            if (show != nullptr) GM::setEditedLookTo (*show, look);
            told();
        }
        void setChapterName (int chapterId, const juce::String& name) override
        {
            calls.add (juce::String ("setChapterName ") + juce::String (chapterId) + " " + name);
            if (show != nullptr) GM::renameChapterIn (*show, chapterId, name);
            told();
        }
        void setScenes (bool scenes) override
        {
            calls.add (juce::String ("setScenes ") + juce::String (scenes ? "true" : "false"));
            if (show != nullptr) GM::setScenesOf (*show, scenes);
            told();
        }
        void setLoopMode (const juce::String& mode) override
        {
            calls.add (juce::String ("setLoopMode ") + mode);
            if (show != nullptr) GM::setLoopModeOf (*show, mode);
            told();
        }
        void setCrossfade (double seconds) override
        {
            calls.add (juce::String ("setCrossfade ") + juce::String (seconds));
            if (show != nullptr) GM::setCrossfadeOf (*show, seconds);
            told();
        }
        void trimSong (int song, double start, double end, double playFor) override
        {
            // Only the song is written down: start, end and playFor reach the show but not the
            // record, so "trimSong 1" is the same for every trim of song 1.
            calls.add (juce::String ("trimSong ") + juce::String (song));
            if (show != nullptr) GM::setSongTimesOf (*show, song, start, end, playFor);
            told();
        }
        void selectSong (int song) override
        {
            calls.add (juce::String ("selectSong ") + juce::String (song));
            // Selecting a song does not call told(), while the song edits around it do.
            if (show != nullptr) GM::selectSongIn (*show, song);
        }
        void setLogoOn (bool on) override
        {
            calls.add (juce::String ("setLogoOn ") + juce::String (on ? "true" : "false"));
            if (show != nullptr) GM::setLogoOnIn (*show, on);
            told();
        }
        void setLogoHidden (int slide, bool hidden) override
        {
            calls.add (juce::String ("setLogoHidden ") + juce::String (slide) + " " + juce::String (hidden ? "true" : "false"));
            // The flag is turned round because the edit function asks for shown, not hidden:
            // "setLogoHidden 3 true" passes slide 3 with false. The record keeps the flag as the
            // view gave it.
            if (show != nullptr) GM::setLogoShownOn (*show, { slide }, ! hidden);
            told();
        }
        void setLogoLook (const juce::String& corner, float size, float strength) override
        {
            calls.add (juce::String ("setLogoLook ") + corner + " " + juce::String (size) + " " + juce::String (strength));
            if (show != nullptr) GM::setLogoLookOf (*show, corner, size, strength);
            told();
        }
        void setSlideLayout (int slide, const juce::String& layout) override
        {
            calls.add (juce::String ("setSlideLayout ") + juce::String (slide) + " " + layout);
            if (show != nullptr) GM::setSlideLayoutOf (*show, slide, layout);
            told();
        }

        /** The show the small edits are made on, when a test gives one. */
        GM::Show* show = nullptr;

        /** The calls so far, oldest first. */
        juce::StringArray calls;

        // Gives an empty string when nothing was called, so a test may ask at any time. If one
        // click led to two calls, only the second shows here; look in calls for both.
        juce::String last() const { return calls.isEmpty() ? juce::String() : calls[calls.size() - 1]; }

    private:
        /** Tells the views, as the controller does after an edit. */
        void told()
        {
            // The message is JUCE's asynchronous one: listeners run later, from the message loop,
            // and several edits made before that can reach them as a single callback. A test has
            // to let pending messages be dispatched before it checks what a view did.
            if (show != nullptr)
                show->sendChangeMessage();
        }

        // Gives the slide numbers in the order passed, unsorted and with repeats kept: {3, 5}
        // becomes "3,5" and an empty list an empty string.
        static juce::String joined (const std::vector<int>& values)
        {
            juce::StringArray texts;
            for (auto v : values)
                texts.add (juce::String (v));
            return texts.joinIntoString (",");
        }
    };
}
