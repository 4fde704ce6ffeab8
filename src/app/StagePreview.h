#pragma once

#include "platform/Platform.h"
#include "show/Show.h"
#include "show/SlideIndexes.h"

#include <memory>

namespace GM
{
    /** The stage's own look at the show: the video player that plays the
        previewed slide on the stage (never the TV's), the grade it was last
        given, and whether the gallery was opened for the previewed slide.
        The controller decides when; this part keeps the state and does the
        steps on its player. */
    class StagePreview
    {
    public:
        StagePreview() = default;

        /** The player, or null; the slide it plays, -1 for none. */
        Platform::VideoPlayer* video() const { return player.get(); }
        int videoSlide() const { return playerSlide; }

        /** Makes p the player for slide, ungraded and as it is: tests stand
            in players of their own this way. */
        void putVideo (std::unique_ptr<Platform::VideoPlayer> p, int slide);

        /** Lets the player go without pausing it first (a new show replaces the old). */
        void forgetVideo() { player.reset(); playerSlide = -1; }

        /** Moves the player's slide index with its slide when the show's
            running order changes. */
        void followOrderChange (const OrderChange& change) { playerSlide = change.slideAfter (playerSlide); }

        /** Opens a player for slide i of show (a video), graded, not looping,
            silent while the TV is live. False when the file cannot be played:
            there is no player then. */
        bool openVideo (int i, const Show& show);

        /** True when the player plays slide i. */
        bool plays (int i) const { return player != nullptr && playerSlide == i; }

        /** Pauses the player and lets it go. */
        void dropVideo();

        /** Gives the player the show's grade when it changed. */
        void followGrade (const Grade& showGrade);

        /** True once for a player that stopped on an error. */
        bool failureToSay();

        /** The grade last given to the player. */
        const Grade& playerGrade() const { return grade; }

        /** Whether the gallery was opened for the slide the stage shows. */
        bool galleryOpenForPreview() const { return galleryForPreview; }
        void setGalleryForPreview (bool forPreview) { galleryForPreview = forPreview; }

    private:
        std::unique_ptr<Platform::VideoPlayer> player;
        int playerSlide = -1;
        bool failureSaid = false;   // the player stopped on an error and it was said
        Grade grade;
        bool galleryForPreview = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StagePreview)
    };
}
