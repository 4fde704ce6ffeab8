#pragma once

#include "app/ClipCache.h"
#include "app/ControlView.h"
#include "app/Controller.h"
#include "app/History.h"
#include "app/Jobs.h"
#include "app/LiveOutput.h"
#include "app/MusicPlayer.h"
#include "app/PendingSaves.h"
#include "app/Playlist.h"
#include "app/PreGrading.h"
#include "app/SaveWatch.h"
#include "app/Snapshot.h"
#include "app/StagePreview.h"
#include "app/VideoGrade.h"
#include "platform/Platform.h"
#include "show/Show.h"
#include "show/SlideIndexes.h"
#include "show/TvWindow.h"
#include "showfile/ShowReading.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace GM
{
    struct DecodedSong;
    namespace Test { class AppCoreProbe; }
    struct PreparedShow;

    /** The controller: carries out every command behind Controller, owns the
        show and runs the 33 ms timer step. The application object owns the
        single instance and makes it once the typefaces and the LUT bank exist;
        the control window refers to it, so the window goes first at shutdown.

        It is a facade: what needs no controller is free functions (LiveRules,
        TimerRules, SlideEdits, ChapterEdits, TemplateStart, DecodeTickets,
        showfile's ShowInstall), and the state of its parts lives in classes of
        their own (Jobs, History, SaveWatch, LiveOutput, StagePreview,
        Playlist). It reaches the control window only through ControlView.
        Its public functions are the commands and what the application object
        and the quit need; the rest is private, and tests reach it through
        one friend, tests/AppCoreProbe.h.

        All of this happens on the message thread except the pools' jobs,
        which hand their results back through later(). */
    class AppCore : public Controller, public juce::Timer
    {
        // First in, last out: the pools outlive every member their jobs use.
        Jobs work;

        // What goes out on the TV: its window, player, redraw and waiting title.
        LiveOutput tvOut;

        // The stage's own player and gallery.
        StagePreview preview;

        // The songs' clips, decodes, requests and who waits for a clip.
        Playlist playlist;

    public:
        /** One undo or redo state (Snapshot.h). */
        using Snapshot = GM::Snapshot;

        /** openAudio false keeps the audio device closed, for running
            without sound (the tests). */
        explicit AppCore (bool openAudio = true);
        ~AppCore() override;

        //==============================================================================
        // The commands.
        void addPictures() override;
        void addFiles (const juce::StringArray& paths) override;
        void openShow() override;
        void saveShow() override;
        void goLive() override;
        void toggleBlackout() override;
        void goTo (int slide) override;
        void next() override;
        void back() override;
        void select (int slide) override;
        void moveSlide (int from, int to) override;
        void removeSlide (int slide) override;
        void pickSlot (int slot) override;
        void saveShowAs() override;
        void addSongs() override;
        void songPlayPause() override;
        void songRewind() override;
        void songNext() override;
        void songPrev() override;
        void songLoopNext() override;
        void songVolume (float volume) override;
        void songSeek (double seconds) override;
        void playSong (int song) override;
        void removeSong (int song) override;
        void moveSong (int from, int to) override;
        void songEdited (int song) override;
        void musicSettings() override;
        void pickLogo() override;
        void removeLogo() override;
        void playPause() override;
        void previewVideoPlay() override;
        void videoSeek (double seconds) override;
        void deleteChapterWithPictures (int chapterId) override;
        void moveChapter (int chapterId, int place) override;
        void sortChapters() override;
        void setAllTitles (int chapterId, bool on) override;
        void setByPicture (int chapterId, bool on) override;
        void setTitleShown (const std::vector<int>& slides, bool on) override;
        void setPreviewMode (bool on) override;
        void remember() override;
        void undo() override;
        void redo() override;
        void copyPicked (bool cut) override;
        void paste() override;
        void duplicate() override;
        void deletePicked() override;
        void edited (bool refreshTv) override;
        void openTemplates() override;
        void templatePicked (int templateId) override;
        void templateDropped (int templateId) override;
        void openTemplatesForPreview() override;
        void screensChanged() override;

        //==============================================================================
        // The stage's edits (AppCoreViewEdits.cpp).
        void placeTitle (int slide, float offX, float offY, float size) override;
        void typeTitleWord (int slide, const juce::String& key, const juce::String& text) override;
        void tidyTitleWords (int slide, const juce::StringArray& keys) override;
        void typeLayoutWord (int slide, const juce::String& key, const juce::String& text) override;
        void placeLogo (const juce::String& pos, float x, float y, float size) override;

        //==============================================================================
        // The views' small edits (AppCoreViewEdits.cpp).
        void setLogoShown (const std::vector<int>& slides, bool on) override;
        void logoOffEverywhere() override;
        void toggleTitlesOn() override;
        void toggleLoopShow() override;
        void setSlideSeconds (int slide, double seconds) override;
        void sameTimeForAll (double seconds) override;
        void toggleVideoSound (int slide) override;
        void setSlideNotes (int slide, const juce::String& notes) override;
        void setSlideTitle (int slide, const juce::String& title) override;
        void setSlideSubtitle (int slide, const juce::String& subtitle) override;
        void setSlidePoints (int slide, const juce::StringArray& points) override;
        void setSlideFill (int slide, bool fill) override;
        void dropSlide (int from, int to, int chapterId) override;
        void renameChapter (int chapterId, const juce::String& name) override;
        void setGrade (const Grade& grade) override;
        void openChapter (int chapterId) override;
        void setPicks (const std::vector<int>& picked, int selected) override;
        void clearPicks() override;
        void addChapter() override;
        void moveSlideToChapter (int slide, int chapterId) override;
        void deleteChapter (int chapterId) override;
        void removeTemplate (int chapterId, int slide) override;
        void sameTitleForAll() override;
        void setTvScreen (int screen) override;
        void setHoldOriginal (bool held) override;
        void setTransition (const juce::String& id) override;
        void setTransitionSeconds (double seconds) override;

        //==============================================================================
        // The running order's, bars' and window's edits (AppCoreWindowEdits.cpp).
        void listenToShow (juce::ChangeListener* listener) override;
        void stopListeningToShow (juce::ChangeListener* listener) override;
        void screenPickerClosed() override;

        //==============================================================================
        // The side panel's edits (AppCoreViewEdits.cpp).
        void setTitleSource (int slide, const juce::String& source) override;
        void setTitleLook (const TextLook& look) override;
        void setChapterName (int chapterId, const juce::String& name) override;
        void setScenes (bool scenes) override;
        void setLoopMode (const juce::String& mode) override;
        void setCrossfade (double seconds) override;
        void trimSong (int song, double start, double end, double playFor) override;
        void selectSong (int song) override;
        void setLogoOn (bool on) override;
        void setLogoHidden (int slide, bool hidden) override;
        void setLogoLook (const juce::String& corner, float size, float strength) override;
        void setSlideLayout (int slide, const juce::String& layout) override;

        //==============================================================================
        // What the application object and the quit need.

        /** How a save that someone waits for ended (SaveWatch.h). */
        using SaveEnd = GM::SaveEnd;

        /** What a file chooser is asked for (flags as juce::FileBrowserComponent's;
            canSelectMultipleItems asks for several files). */
        struct FileRequest
        {
            juce::String title;
            juce::File initial;
            juce::String pattern;
            int flags = 0;
        };

        /** Gets the picked files, none when the chooser was cancelled. */
        using ChooserDone = std::function<void (const juce::Array<juce::File>&)>;

        /** What the reading job hands to the message thread. */
        using Opened = OpenedShow;

        /** Says a status line when the status callback is set. */
        void say (const juce::String& text) const;

        /** Installs the show in file once a pool job has read it. */
        void readShow (const juce::File& file);

        /** The folder that holds the working folders of opened shows:
            $XDG_DATA_HOME/GLIMMERLY/Shows, by default ~/.local/share/GLIMMERLY/Shows. */
        static juce::File showsFolder();

        /** Removes, on the pool, the working folders of shows opened more than
            30 days before `now` (removeOldWorkingFolders). */
        void clearOldWorkingFolders (juce::Time now);

        /** The show, to read: only the commands change it. */
        const Show& currentShow() const { return show; }

        /** The control window the controller refreshes; null when there is none (not owned). */
        void attachControlWindow (ControlView* window) { controlWindow = window; }

        /** Where status lines go, and who hears that the show's name changed. */
        void sayThrough (std::function<void (const juce::String&)> f) { onSay = std::move (f); }
        void whenTitleChanges (std::function<void()> f) { onTitleChanged = std::move (f); }

        /** True while a save is queued or running. */
        bool isSaving() const { return saving; }

        /** True when a save now would write something else than the last
            opening or save left on disk. */
        bool changedSinceSaved() const;

        /** Called once when the next save ends, the save chooser it may lead
            to included: saved, failed (said as a status line), or cancelled
            (the chooser or the question about replacing, nothing to save).
            The quit waits on it; empty to wait no longer. */
        void setWhenSaveEnds (std::function<void (SaveEnd)> f) { saves.whenEnds (std::move (f)); }

        /** The file the running save writes (while saving is set). */
        const juce::File& fileBeingSaved() const { return saves.target(); }

        /** The saves queued or running, which outlive the controller: what
            ends the process waits on them (PendingSaves.h). */
        std::shared_ptr<PendingSaves> pendingSaves() const { return savesUnderWay; }

        /** A quit from outside the program (a signal) begins: from here on
            nothing asks the operator anything (a save that fails says so
            instead of opening the save chooser), every job but a save is asked
            to stop, and a save that is queued or running is said to end the
            program once it is written. Message thread. */
        void leaveFromOutside();

        /** Asks every job but a save to stop, waiting for none of them: for a
            quit that cannot count on the message thread. Any thread, while
            the controller exists. */
        void stopAllButSaves();

    private:
        // The test seam: tests and benchmarks reach the parts below through
        // this one friend (tests/AppCoreProbe.h). Nothing else in the program does.
        friend class Test::AppCoreProbe;

        Show show;
        MusicPlayer music;
        ControlView* controlWindow = nullptr;   // the control window, not owned
        std::unique_ptr<juce::FileChooser> chooser;
        std::function<void (const juce::String&)> onSay;
        std::function<void()> onTitleChanged;
        bool saving = false;
        bool leaving = false;    // a quit from outside is under way: no more questions
        std::shared_ptr<PendingSaves> savesUnderWay = std::make_shared<PendingSaves>();

        //==============================================================================
        /** Posts f to the message thread, where it runs once, later, provided the
            controller still exists by then. Any thread. */
        template <typename F>
        void later (F&& f)
        {
            work.later (std::forward<F> (f));
        }

        /** True inside a pool job that has been asked to stop: long jobs poll
            it between steps and give up early, so that shutdown is quick. */
        static bool jobShouldStop() { return Jobs::shouldStop(); }

        /** The live show's own worker, which pre-grades the next slide. */
        juce::ThreadPool& livePool() { return work.live(); }

        /** The controller's clock, in seconds. */
        double now() const;

        /** Leaves the TV, without a change message. */
        void closeTv();


        //==============================================================================
        // Importing pictures, videos, folders and songs (AppCoreImport.cpp).

        /** Adds the songs among these files and folders (everything below a
            folder) to the end of the playlist in natural order, and measures them. */
        void addAudioFiles (const juce::Array<juce::File>& files);

        /** The import's steps (AppCoreImport.cpp). */
        struct Importing;

        /** Measures songs for their length and peaks on the pool, one after the
            other; the saved parts in trims, by song id, are fitted to the length.
            A song in quiet that does not open is not said: the opening named it. */
        void readSongs (std::vector<std::pair<int, juce::File>> songs, std::map<int, std::array<double, 3>> trims,
                        std::set<int> quiet = {});

        //==============================================================================
        // What the parts hold, to read: the commands and the timer step change it.

        /** The TV window; null unless the show is on the TV. */
        TvWindow* tvWindow() const { return tvOut.window(); }

        /** Saves, opens, imports, song measuring, clean-ups: one job at a time. */
        juce::ThreadPool& pool() { return work.pool(); }

        /** When an edit last asked the TV to be drawn again (seconds); -1 when no redraw waits. */
        double tvRefreshAt() const { return tvOut.refreshAt(); }

        /** The stage's own player and its slide (-1 for none). */
        Platform::VideoPlayer* previewVideo() const { return preview.video(); }
        int previewVideoSlide() const { return preview.videoSlide(); }

        /** The TV's player, its slide (-1 for none), and whether it waits for
            the slide's change to end before it starts. */
        Platform::VideoPlayer* tvVideo() const { return tvOut.video(); }
        int tvVideoSlide() const { return tvOut.videoSlide(); }
        bool tvVideoWaiting() const { return tvOut.videoWaiting(); }

        /** True while the TV's title template waits for the slide's change to end. */
        bool templatePending() const { return tvOut.templateWaits(); }

        /** Who waits for each song's clip, by song id. */
        const std::map<int, std::vector<Playlist::ClipUser>>& clipWaiters() const { return playlist.waiters(); }

        //==============================================================================
        // Songs: decoded clips, and the music part of the timer step.

        /** Calls `then` with the song's samples: straight away when a clip at the
            output's rate is cached, otherwise after one decode on the music pool.
            Callers that ask during a decode queue behind it instead of starting
            another; a failed decode or a removed song leaves them uncalled. */
        void withClip (int songId, std::function<void (std::shared_ptr<const Clip>)> then);

        /** The music part of the timer step: the crossfade's length, the engine's
            state mirrored into the show, the next song by the loop mode, the cache trim. */
        void musicTick();


        //==============================================================================
        // Show files (AppCoreFiles.cpp).

        /** Asks for files through the chooser seam. */
        void askForFiles (const FileRequest& request, ChooserDone done);

        /** Asks for one file: done gets the first pick, or an empty file when cancelled. */
        void askForFile (const FileRequest& request, std::function<void (const juce::File&)> done);

        /** Writes the live show to target in a pool job; the outcome is reported
            on the status line. fallbackToSaveAs: a failure opens the save chooser.
            Over the show's own file it writes only when that loses no entry the
            file holds; else it says how many and opens the save chooser at a new name. */
        void writeShowAsync (const juce::File& target, bool fallbackToSaveAs);

        /** The save chooser; newName: it offers a free name beside the show's
            file instead of the file itself. */
        void askWhereToSave (bool newName);

        /** The text of "show.json" for the live show; appends the media files to files. */
        juce::String showJson (juce::Array<juce::File>& files, const juce::String& showName) const;

        /** Replaces the live show with an opened one (message thread). */
        void installShow (const Opened& opened, const juce::File& file);

        /** The same with the show put together on the pool beforehand: what
            is left for the message thread does not grow with the show. */
        void installShow (const Opened& opened, PreparedShow& prepared);

        /** The timer step, every 33 ms once the application object starts it. */
        void timerCallback() override;

        //==============================================================================
        // Going live, stepping, undo and the clipboard (AppCoreLive.cpp, AppCoreUndo.cpp).

        /** Makes a snapshot the current state; the TV shows the slide on air. */
        void restore (const Snapshot& snapshot);

        /** Removes the slides at these distinct indexes and repairs the
            indexes, the picture caches and the TV. Takes no snapshot. */
        void removeAt (std::vector<int> indexes);

        /** Moves the slide indexes kept outside the show (the TV's and the
            stage's players', the TV's picture's, the stage's and the slots'
            pictures being loaded) for a change of the running order. The
            show calls it with every such change (followOrderChange). */
        void moveSlideHolders (const OrderChange& change);

        /** Takes a snapshot, then inserts copies of the slides where a paste goes. */
        void pasteSlides (const std::vector<Slide>& slides);

        /** Plays, holds or clears the animated title over the TV so that it matches
            the current slide; withTransition waits for the picture change to end. */
        void tvTemplate (bool withTransition);

        //==============================================================================
        // Title templates and the gallery (AppCoreTemplates.cpp).

        /** Opens the side panel's gallery page; its templates show `look`'s
            words as they read on `slide` (none without a look or a valid slide). */
        void openGallery (const TextLook* look, int slide);

        /** Puts a template on slide i's title, or on its chapter's when that
            chapter shows its title on every picture, with an undo snapshot and
            a status line; nothing for a missing slide or template. */
        void applyTemplate (int slide, int tplId);

        //==============================================================================
        // Videos and pre-grading (AppCoreVideo.cpp).

        /** Opens a player for slide i when it is a video and puts it behind the TV
            picture; any other slide drops the TV's player. */
        void videoFor (int i);

        /** Drops the TV's player: the TV surface lets go of it first, and the
            stage forgets its frame and position. */
        void dropTvVideo();

        /** Makes sure the stage's preview player plays the previewed slide when
            that needs one; true when there is one for it. */
        bool ensurePreviewVideo();

        /** The show's grade as a video player applies it. */
        VideoGradeData videoGrade() const;

        /** Queues the grading of the next slide's pictures on the live show's worker. */
        void warmNext();

        /** Undo, redo and the clipboard. */
        History& history() { return edits; }

        //==============================================================================
        // Seams for running without windows: tests and benchmarks set them through the probe.

        /** The clock: empty for the high-resolution counter; tests set a clock of their own. */
        void setClock (std::function<double()> c) { clock = std::move (c); }

        /** The file chooser: empty for JUCE's own dialog, kept in `chooser`.
            Tests set one and answer at once or later. */
        void setChooser (std::function<void (const FileRequest&, ChooserDone)> c) { chooseFiles = std::move (c); }

        /** The question: empty for an alert window; the answer is true to go on. */
        void setConfirm (std::function<void (const juce::String&, std::function<void (bool)>)> c) { confirm = std::move (c); }

        /** The bytes of decoded audio alive at once; tests put a smaller budget in. */
        void setClipBudget (std::shared_ptr<ClipBudget> b) { playlist.setBudget (std::move (b)); }
        const ClipBudget& clipBudgetInUse() const { return *playlist.budget(); }

        /** True while a key typed on the TV window is being handled. */
        bool handlingTvKey() const { return tvOut.handlingKey(); }

        /** The grades last given to the stage's and the TV's players. */
        const Grade& previewPlayerGrade() const { return preview.playerGrade(); }
        const Grade& tvPlayerGrade() const { return tvOut.playerGrade(); }

        /** True when the gallery was opened for the slide the stage shows. */
        bool galleryOpenForPreview() const { return preview.galleryOpenForPreview(); }

        /** The timer step measures its first interval from this time, as if it had been running. */
        void timerRanAt (double time) { lastTick = time; }

        /** An edit at time asks for a TV redraw once edits pause for a moment. */
        void askTvRefresh (double time) { tvOut.askRefresh (time); }

        /** Tests and benches, which have no screen, stand in the TV's parts
            here: a window going live would have opened (left off the desktop,
            without its keys), players of their own for the TV (waiting to
            start or started) and the stage, a title template that waits for
            the slide's change to end. */
        TvWindow& putTvWindow (std::unique_ptr<TvWindow> window) { return tvOut.openWindow (std::move (window)); }
        void putTvVideo (std::unique_ptr<Platform::VideoPlayer> player, int slide, bool waiting) { tvOut.putVideo (std::move (player), slide, waiting); }
        void tvVideoStarted() { tvOut.videoStarted(); }
        void putPreviewVideo (std::unique_ptr<Platform::VideoPlayer> player, int slide) { preview.putVideo (std::move (player), slide); }
        void holdTvTemplate() { tvOut.holdTemplate(); }


        //==============================================================================
        History edits;

        // Seams (set through the setters above).
        std::function<double()> clock;
        std::function<void (const FileRequest&, ChooserDone)> chooseFiles;
        std::function<void (const juce::String& question, std::function<void (bool)>)> confirm;

        // Saving (AppCoreFiles.cpp): a new controller starts with the new, empty show's shape on disk.
        SaveWatch saves;

        // The timer step (AppCoreTimer.cpp).
        double lastTick = 0;

        // Videos, the TV's keys, the gallery and pre-grading.
        /** The pictures and grade of the one pre-grading job that may wait on the live pool. */
        PreGradeQueue preGrades;

        /** Drops the stage's preview player once it no longer plays the
            previewed slide, that slide is no video or the TV shows it. True
            when dropped. */
        bool dropStalePreview();

        int pictureListener = 0;    // with the picture cache: missing files become status lines

        /** The hand-backs of the logo's and a slot's pictures, decoded on the pool. */
        void logoLoaded (const juce::File& chosen, std::shared_ptr<const Anim> frames);
        void slotLoaded (int target, int slot, const juce::File& chosen, const std::optional<Platform::Loaded>& loaded,
                         const juce::Image& thumb);

        /** The slides that pictures being loaded for a slot go to: the id of
            the slide selected when each file was chosen, found again wherever
            moves, undo or redo have put it by the time the picture is loaded
            (-1 once it went with its show). */
        std::list<std::int64_t> slotTargets;

        // Songs.
        void startDecode (int songId, const Song& song, bool retried);
        void decodeFinished (int songId, juce::uint64 token, DecodedSong result);
        void dropPreparedSong();
        void makeRoomForClip (juce::int64 bytes);
        int songIndexOf (int songId) const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppCore)
    };
}
