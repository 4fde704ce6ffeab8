#pragma once

#include "platform/Platform.h"
#include "show/Show.h"
#include "show/SlideIndexes.h"
#include "show/TvWindow.h"

#include <memory>
#include <vector>

namespace GM
{
    /** What goes out on the TV: its window, the video player behind its
        picture and that player's state, the delayed redraw after edits, the
        title template that waits for a slide change to end, and the key
        typed on the TV that is being handled. The controller decides when;
        this part keeps the state and does the steps on its own players. */
    class LiveOutput
    {
    public:
        LiveOutput() = default;

        //==============================================================================
        // The window.

        /** The TV window, null while the show is not live. */
        TvWindow* window() const { return windowHeld.get(); }

        /** Makes w the TV window; a window there before is destroyed. */
        TvWindow& openWindow (std::unique_ptr<TvWindow> w);

        /** Destroys the TV window. */
        void closeWindow() { windowHeld.reset(); }

        //==============================================================================
        // The video player behind the TV picture.

        /** The player, or null; the slide it plays, -1 for none; whether it
            waits for the slide's change to end before it starts. */
        Platform::VideoPlayer* video() const { return player.get(); }
        int videoSlide() const { return playerSlide; }
        bool videoWaiting() const { return playerWaits; }

        /** Makes player the one behind the TV picture for slide, waiting to
            start or already started. The surface lets go of the old player and
            is given no new one; the player gets no grade, volume or looping:
            tests stand in players of their own this way. */
        void putVideo (std::unique_ptr<Platform::VideoPlayer> p, int slide, bool waiting);

        /** The waiting player no longer waits: it was started. */
        void videoStarted() { playerWaits = false; }

        /** The player's slide moved to index slide (an undo that kept it on air). */
        void videoMovedTo (int slide) { playerSlide = slide; }

        /** Moves the slide indexes kept here (the player's and the window's)
            with their slides when the show's running order changes. */
        void followOrderChange (const OrderChange& change);

        //==============================================================================
        // The delayed redraw after edits.

        /** When an edit last asked for the redraw (seconds); -1 when none waits. */
        double refreshAt() const { return refreshAsked; }

        /** An edit at time asks for a redraw once edits pause. */
        void askRefresh (double time) { refreshAsked = time; }

        /** True, once, when the redraw asked for is due at time. */
        bool takeRefreshDue (double time);

        //==============================================================================
        // The title template that waits for the slide's change to end.
        bool templateWaits() const { return templateHeld; }
        void holdTemplate() { templateHeld = true; }
        void templateDone() { templateHeld = false; }

        //==============================================================================
        /** The TV surface lets go of the player, then the player goes. */
        void dropVideo();

        /** Opens a player for slide i (a video) behind the TV picture, graded,
            with its volume and looping, waiting to start until the slide's
            change is over. False when the file cannot be played: the surface
            is then left empty. Needs the window. */
        bool openVideo (int i, const Slide& slide, const Grade& grade);

        /** Follows an edit of the show: the volume, looping, grade and fill
            of the slide the player plays. */
        void followEdit (const Show& show);

        /** True once for a player that stopped on an error. */
        bool failureToSay();

        /** Starts the waiting video once the slide's change is over and the
            surface is ready; play false leaves it paused at its start. True
            when it started. Needs the window. */
        bool startVideoWhenDue (double time, bool play);

        /** The count that alternates the stage's copies of the players' frames;
            advanced when anything plays. */
        int frameTick() const { return frameTicks; }
        void frameCopied() { frameTicks = (frameTicks + 1) % 1000000; }   // even, so the alternation never breaks

        /** A key typed on the TV window is being handled between these. */
        void keyStarts() { ++keyDepth; }
        void keyEnds() { --keyDepth; }
        bool handlingKey() const { return keyDepth > 0; }

        /** The grade last given to the player. */
        const Grade& playerGrade() const { return grade; }

    private:
        std::unique_ptr<TvWindow> windowHeld;
        std::unique_ptr<Platform::VideoPlayer> player;
        int playerSlide = -1;
        bool playerWaits = false;
        bool failureSaid = false;   // the player stopped on an error and it was said
        Grade grade;
        double refreshAsked = -1;
        bool templateHeld = false;
        int frameTicks = 0;
        /** Above 0 while a key typed on the TV window is being handled: leaving
            the TV then waits until the key's handler has returned. */
        int keyDepth = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveOutput)
    };
}
