#pragma once

#include "platform/Platform.h"
#include "show/Show.h"
#include "show/TvWindow.h"

#include <memory>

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
        // The state the controller gives out under its own names.
        std::unique_ptr<TvWindow>& windowSlot() { return window; }
        std::unique_ptr<Platform::VideoPlayer>& videoSlot() { return video; }
        int& videoSlideSlot() { return videoSlide; }
        bool& videoWaitingSlot() { return videoWaiting; }
        double& refreshAtSlot() { return refreshAt; }
        bool& templatePendingSlot() { return templatePending; }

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
        std::unique_ptr<TvWindow> window;
        std::unique_ptr<Platform::VideoPlayer> video;
        int videoSlide = -1;
        bool videoWaiting = false;
        bool failureSaid = false;   // the player stopped on an error and it was said
        Grade grade;
        double refreshAt = -1;
        bool templatePending = false;
        int frameTicks = 0;
        /** Above 0 while a key typed on the TV window is being handled: leaving
            the TV then waits until the key's handler has returned. */
        int keyDepth = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveOutput)
    };
}
