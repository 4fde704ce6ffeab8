#pragma once

#include "show/Show.h"
#include "show/TvHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <mutex>

// What the TV shows of the program's own drawing: the slide, the change from
// the previous picture, the built-in title and the logo. Title templates and
// videos are other layers of the TV window.

namespace GM
{
    struct FramesAhead;
    struct OutputDrawing;
    class OrderChange;

    /** The TV's picture. A slide is drawn once, when it goes on the TV (goTo)
        or when the view's pixel size changes, at the view's pixel size; painting
        only scales that ready picture and animates the transition, the title,
        moving frames and the logo for `clock`. Message thread only. */
    class OutputView : public juce::Component
    {
    public:
        /** What the TV holds for the slide it shows: a snapshot taken by goTo. */
        struct Held
        {
            juce::Image picture;                    // the slide drawn at the view's pixel size
            std::shared_ptr<const Anim> frames;     // a moving picture on the "photo" layout
            bool fill = false;                      // how the frames cover the view
            bool textTitle = false;                 // a built-in title...
            TextLook look;                          // ...of this look
            juce::String l1, l2;                    // ...with these lines
            double seconds = 5;                     // the slide's time on screen
            bool templateTitle = false;             // an animated template title (its own layer)
            Logo logo;
            bool logoVisible = false;
        };

        explicit OutputView (const Show& showToPaint);
        ~OutputView() override;

        /** Puts slide `index` on the TV at `time` (the controller's clock), with
            the show's transition from what was shown. A negative time means no
            transition: the slide already shown keeps its moving phase, and its
            title stands complete. An invalid index holds nothing. */
        void goTo (int index, double time);

        void paint (juce::Graphics& g) override;

        /** Draws the slide again at the new pixel size, keeping what is held. */
        void resized() override;

        /** Draws a held title as it looks t seconds into its entry. */
        void drawHeldTitle (juce::Graphics& g, const Held& state, int index,
                            juce::Rectangle<float> area, double t) const;

        /** The stage's small copy of the TV (520 x 292): the held slide with
            its title fully drawn and the logo's first frame, or black during a
            blackout. It skips any transition in progress, since the stage shows
            where the TV is going. */
        juce::Image composite() const;

        /** The pixel size pictures are drawn at: the view's size (at least
            1 x 1) times its display scale. */
        juce::Rectangle<int> pixelArea() const;

        /** Starts drawing slide `index` in the background at the current pixel
            size, so that the goTo that puts it on finds it drawn, as long as
            nothing it is drawn from has changed by then. Only slides drawn from
            pictures alone (one, two or three); text is drawn on this thread, so
            for a slide with words its pictures are decoded and graded ahead.
            A change that finds the slide not ready draws it from what is at hand
            (thumbnails for pictures not made yet) and puts the whole slide on
            once the background has made it: it never decodes here. */
        void prepare (int index);

        /** True once the slide last asked for with prepare is drawn. */
        bool prepared() const;

        /** True when the held picture is drawn from full pictures at the grade,
            not from stand-ins waiting for the background. */
        bool heldWhole() const { return wholeHeld; }

        /** Jobs waiting on the view's helper thread. */
        int waitingJobs() const { return helper.waiting(); }

        /** True when the helper thread has no job running or waiting. */
        bool helperIdle() const { return helper.idle(); }

        /** Called on the message thread when a slide first drawn from stand-ins
            has been put on whole, so that copies of the TV can follow. */
        std::function<void()> onPictureLanded;

        /** Draws the title of the slide last given to prepare once, out of
            sight, so that the change to it and the stage's copy find its
            shadows made, and writes the next change's outgoing picture again
            when a process was started since it was written. For a timer step
            that has nothing else to do. */
        void warmAhead();

        /** True while frame `frame` of the moving picture on the TV waits
            graded and scaled for the paint that shows it. */
        bool scaledAhead (size_t frame) const;

        //==============================================================================
        // What the controller tells the view.

        /** The time (the controller's clock) the next paint shows. */
        void paintAt (double time) { clock = time; }

        /** A video plays below from now on: only the title and the logo are painted. */
        void videoStarted() { videoShowing = true; }

        /** No video plays below any more. */
        void videoStopped() { videoShowing = false; }

        /** The next change starts from this frame of the video, not from its poster. */
        void changeFromVideoFrame (juce::Image frame) { videoStill = std::move (frame); }

        /** Moves the index of the slide shown with its slide when the show's
            running order changes. */
        void followOrderChange (const OrderChange& change);

        //==============================================================================
        // What the view holds, to read.

        /** The outgoing picture of the last change, title included, and the
            incoming one (the held picture). */
        const juce::Image& outgoingPicture() const { return from; }
        const juce::Image& incomingPicture() const { return to; }

        /** When the last change started; negative when there was no transition. */
        double transitionStartedAt() const { return transitionStart; }

        /** The index last given to goTo. */
        int shownSlide() const { return current; }

        /** The time origin of animated pictures and an animated logo. */
        double shownSinceTime() const { return shownSince; }

        /** True while a video plays below. */
        bool isVideoShowing() const { return videoShowing; }

        /** The video frame the next change starts from. */
        const juce::Image& videoStillFrame() const { return videoStill; }

        /** What the TV holds for the slide it shows. */
        const Held& heldSlide() const { return held; }

        /** When the held slide's title starts its entry. */
        double titleStartedAt() const { return titleStart; }

        /** The time painted. */
        double paintedTime() const { return clock; }

    private:
        const Show& show;
        juce::Image from;
        juce::Image to;
        double transitionStart = -1;        // negative: no transition
        int current = -1;
        double shownSince = 0;
        bool videoShowing = false;          // a video plays below: paint only the title and the logo
        juce::Image videoStill;             // the playing video's last frame, used once as `from`
        Held held;
        double titleStart = -1000;
        double clock = 0;                   // written by the controller

        Held hold (int index, juce::Rectangle<int> pixels);
        void holdTitle (int index, Held& state) const;
        juce::Image drawnSlide (int index, juce::Rectangle<int> pixels, bool finishLater = true);
        void finishLater (int index, juce::Rectangle<int> pixels);
        void landed (const std::shared_ptr<OutputDrawing>& drawing);
        void redrawForSize();
        void paintFrames (juce::Graphics& g, juce::Rectangle<float> area);
        bool takeScaledAhead (size_t shown);
        void scaleAhead (size_t shown, double elapsed, bool withShown);
        void fetchFramesLater (int index);
        void framesArrived (int index, const std::shared_ptr<const Anim>& anim, std::shared_ptr<const Anim> frames);
        void stopBackground();

        /** The held built-in title drawn complete at one pixel size, made once:
            once its entry has played, paints and the next change draw this
            rather than lay out and blur the words again. */
        struct SettledTitle
        {
            juce::Image layer;                      // invalid: the title draws nothing
            juce::Point<int> at;                    // where the layer goes
            juce::Rectangle<int> pixels;            // the area it was made for
            bool made = false;
        };

        void drawCompleteTitle (juce::Graphics& g, juce::Rectangle<int> pixels);
        bool titleSettled() const;

        SettledTitle settled;                       // for the held title
        int titleToWarm = -1;                       // the slide last prepared, until warmAhead
        std::shared_ptr<OutputDrawing> heldDrawing; // what held.picture was drawn from
        std::shared_ptr<OutputDrawing> ahead;       // a slide drawn in the background
        bool wholeHeld = true;                      // held.picture is drawn from no stand-in

        // A moving picture's frames: graded and scaled to the pixel size in the
        // background ahead of the paints that show them; the canvas is the
        // frame on the TV, an opaque RGB picture that the paint copies.
        std::shared_ptr<FramesAhead> framesAhead;
        juce::Image frameCanvas;
        juce::Image canvasSource;                   // the frame the canvas holds, graded once lookOnTv
        bool canvasFill = false;
        bool lookOnTv = false;                      // a graded frame of the held frames has been on the TV

        // The first change has no earlier outgoing picture to copy into: one of
        // the screen's size, holding a copy of the held slide, is made in the
        // background beforehand, so that the change neither copies the slide
        // nor pays for a screen's worth of pages (fresh ones, or ones written
        // before a process was started, which the next write faults in again).
        struct Spare
        {
            std::mutex lock;
            juce::Image picture;                    // guarded by lock
            juce::Image copyOf;                     // guarded by lock: the held picture it holds a copy of
            std::uint64_t forks = 0;                // guarded by lock: the process's forks when it was written
            juce::Rectangle<int> asked;             // message thread only
            const void* askedFor = nullptr;         // message thread only: the held picture it was asked for
        };
        std::shared_ptr<Spare> spareAhead = std::make_shared<Spare>();
        void makeSpareAhead (juce::Rectangle<int> pixels);
        void rewriteSpareAfterFork();
        juce::Image takeSpare (juce::Rectangle<int> pixels, bool& holdsHeld);
        void keepSpare (juce::Image picture, juce::Rectangle<int> pixels);

        // Last: it goes first. Leaving the TV never waits for its decodes; its
        // jobs reach the show only through its gate, which closes then.
        TvHelper helper;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputView)
    };
}
