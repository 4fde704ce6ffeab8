#pragma once

#include "app/Controller.h"
#include "app/MusicPlayer.h"
#include "platform/Platform.h"
#include "show/Show.h"
#include "show/TvWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace GM
{
    class ControlWindow;

    /** The controller: carries out every command behind Controller, owns the
        show, the background job pool and the undo and redo stacks, and runs
        the 33 ms timer step. The application object owns the single instance
        and makes it once the typefaces and the LUT bank exist; the control
        window refers to it, so the window goes first at shutdown.

        Everything here runs on the message thread, apart from the pool's jobs,
        which hand their results back through later(). */
    class AppCore : public Controller, public juce::Timer
    {
        /** A hold on aliveLock. JUCE's own enter() lives in JUCE's sources,
            which ThreadSanitizer does not see in our builds; spelled out here
            the acquiring exchange is compiled with our code. */
        struct AliveHold
        {
            explicit AliveHold (const juce::SpinLock& l) noexcept : lock (l)
            {
                while (! lock.tryEnter())
                    std::this_thread::yield();
            }
            ~AliveHold() { lock.exit(); }
            AliveHold (const AliveHold&) = delete;
            AliveHold& operator= (const AliveHold&) = delete;

            const juce::SpinLock& lock;
        };

    public:
        /** One undo or redo state: the slides, the chapters and the indexes. */
        struct Snapshot
        {
            std::vector<Slide> slides;
            std::vector<Chapter> chapters;
            int nextChapterId = 1;
            int selected = 0;
            int onAir = 0;
            int openChapter = -1;
        };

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
        /** Posts f to the message thread, where it runs once, later, unless the
            controller has been destroyed in the meantime. Any thread. */
        template <typename F>
        void later (F&& f)
        {
            std::weak_ptr<int> token;
            {
                const AliveHold hold (aliveLock);
                token = alive;
            }

            // callAsync wants a copyable function; the result may not be one.
            auto result = std::make_shared<std::decay_t<F>> (std::forward<F> (f));
            juce::MessageManager::callAsync ([token, result]
            {
                if (! token.expired())
                    (*result)();
            });
        }

        /** True inside a pool job that has been asked to stop: long jobs poll
            it between steps and give up early, so that shutdown is quick. */
        static bool jobShouldStop();

        /** Says a status line when the status callback is set. */
        void say (const juce::String& text) const;

        /** The controller's clock, in seconds. */
        double now() const;

        /** Leaves the TV, without a change message. */
        void closeTv();

        /** Reads a show file on the job pool and installs it. */
        void readShow (const juce::File& file);

        /** The folder that holds the working folders of opened shows:
            $XDG_DATA_HOME/GLIMMERLY/Shows, by default ~/.local/share/GLIMMERLY/Shows. */
        static juce::File showsFolder();

        //==============================================================================
        Show show;
        MusicPlayer music;
        ControlWindow* controlWindow = nullptr;
        std::unique_ptr<TvWindow> tvWindow;
        std::unique_ptr<juce::FileChooser> chooser;
        juce::ThreadPool pool { 1 };
        double lastTick = 0;
        double tvRefreshAt = -1;
        std::function<void (const juce::String&)> onSay;
        std::function<void()> onTitleChanged;
        std::shared_ptr<int> alive = std::make_shared<int> (0);
        juce::SpinLock aliveLock;
        std::vector<Snapshot> undoStack;
        std::vector<Snapshot> redoStack;
        std::vector<Slide> clipboard;
        std::unique_ptr<Platform::VideoPlayer> previewVideo;
        int previewVideoSlide = -1;
        std::unique_ptr<Platform::VideoPlayer> tvVideo;
        int tvVideoSlide = -1;
        bool tvVideoWaiting = false;
        bool templatePending = false;
        bool galleryForPreview = false;
        Grade previewGrade;
        Grade tvGrade;
        int frameTick = 0;
        std::map<int, std::vector<std::function<void (std::shared_ptr<const Clip>)>>> clipWaiters;
        bool saving = false;

        /** The clock seam: empty for the high-resolution counter; tests set a
            clock of their own. */
        std::function<double()> clock;

        /** The timer step, every 33 ms once the application object starts it. */
        void timerCallback() override;

    private:
        /** Asks the pools' jobs to stop and waits until none runs any more. */
        void stopJobs();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppCore)
    };
}
