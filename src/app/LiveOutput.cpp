/*
 * Carries a video on the TV from opening to removal. openVideo() sets up a player that waits,
 * startVideoWhenDue() is asked repeatedly until the slide's change is over and then starts it,
 * followEdit() passes on later edits, and dropVideo() ends it. The window's surface only borrows
 * the player, so wherever a player is replaced or dropped, the surface is emptied first.
 */
#include "app/LiveOutput.h"
#include "app/LiveRules.h"
#include "app/TimerRules.h"
#include "app/VideoGrade.h"

namespace GM
{
    TvWindow& LiveOutput::openWindow (std::unique_ptr<TvWindow> w)
    {
        jassert (w != nullptr);
        windowHeld = std::move (w);
        return *windowHeld;
    }

    void LiveOutput::putVideo (std::unique_ptr<Platform::VideoPlayer> p, int slide, bool waiting)
    {
        if (windowHeld != nullptr && windowHeld->screen != nullptr)
            windowHeld->screen->show (nullptr, false);
        // Assigning destroys the old player, which the surface has let go of just above.
        player = std::move (p);
        playerSlide = slide;
        playerWaits = waiting;
    }

    void LiveOutput::followOrderChange (const OrderChange& change)
    {
        // The player's index and the window's output must move together, or they would name
        // different slides after a reorder.
        playerSlide = change.slideAfter (playerSlide);
        if (windowHeld != nullptr)
            windowHeld->output.followOrderChange (change);
    }

    bool LiveOutput::takeRefreshDue (double time)
    {
        if (! tvRefreshDue (time, refreshAsked))
            return false;

        // Back to -1, so one request gives one redraw; a later edit has to ask again.
        refreshAsked = -1;
        return true;
    }

    void LiveOutput::dropVideo()
    {
        if (windowHeld != nullptr && windowHeld->screen != nullptr)
            windowHeld->screen->show (nullptr, false);
        player.reset();
        playerSlide = -1;
        playerWaits = false;
    }

    bool LiveOutput::openVideo (int i, const Slide& slide, const Grade& showGrade)
    {
        jassert (windowHeld != nullptr);
        auto* screen = windowHeld->screen.get();

        // The old player leaves the surface before it is destroyed, so that a
        // file that fails to open leaves the surface empty, never on a dead player.
        if (screen != nullptr)
            screen->show (nullptr, false);
        player.reset();
        player = Platform::makeVideoPlayer (slide.file);
        playerSlide = i;
        // A new player may fail in its own right, so failureToSay() can report once more.
        failureSaid = false;
        windowHeld->output.videoStopped();

        if (player == nullptr)
        {
            // The slide index stays set although there is no player; startVideoWhenDue() and
            // followEdit() check the player first.
            playerWaits = false;
            return false;
        }

        player->setGrade (videoGradeFor (showGrade));
        // Remembered so that followEdit() can tell whether an edit touched the grade.
        grade = showGrade;
        player->setVolume (tvVideoVolume (slide));
        player->setLoop (videoLoops (slide));

        if (screen != nullptr)
            screen->show (player.get(), slide.fill);

        playerWaits = true;
        return true;
    }

    void LiveOutput::followEdit (const Show& show)
    {
        // The index may be -1 or past the end once slides are gone, so it is checked before use.
        if (player == nullptr || playerSlide < 0 || playerSlide >= (int) show.slides.size())
            return;

        const Slide& slide = show.slides[(size_t) playerSlide];
        player->setVolume (tvVideoVolume (slide));
        player->setLoop (videoLoops (slide));

        // The grade is handed over only when it differs, unlike volume and looping, which are set
        // on each edit.
        if (! sameGrade (show.grade, grade))
        {
            grade = show.grade;
            player->setGrade (videoGradeFor (show.grade));
        }

        if (windowHeld != nullptr && windowHeld->screen != nullptr)
            windowHeld->screen->show (player.get(), slide.fill);
    }

    bool LiveOutput::failureToSay()
    {
        if (player == nullptr || failureSaid || ! player->failed())
            return false;

        // Set before returning, so repeated polling reports one failure a single time.
        failureSaid = true;
        return true;
    }

    bool LiveOutput::startVideoWhenDue (double time, bool play)
    {
        jassert (windowHeld != nullptr);
        auto& output = windowHeld->output;

        if (player == nullptr || ! playerWaits || time < output.titleStartedAt())
            return false;

        auto* screen = windowHeld->screen.get();

        // Without a surface there is nothing to wait for, so it counts as ready.
        if (! tvVideoStarts (time, output.titleStartedAt(), screen == nullptr || screen->ready()))
            return false;

        // Cleared first, so the next poll does not start the video again, even when play is false
        // and it stays paused.
        playerWaits = false;
        player->restart();

        if (play)
            player->play();

        output.videoStarted();
        output.paintAt (time);
        output.repaint();
        return true;
    }
}
