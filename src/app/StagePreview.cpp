/*
 * Keeps one video player together with the slide index it belongs to: openVideo and putVideo set
 * both, and dropVideo clears both. The grade handed over at opening is remembered, so followGrade
 * can be called often and touches the player only when the grade differs.
 */
#include "app/StagePreview.h"
#include "app/LiveRules.h"
#include "app/VideoGrade.h"

namespace GM
{
    bool StagePreview::openVideo (int i, const Show& show)
    {
        const Slide& slide = show.slides[(size_t) i];
        // Frees the old player before the next one is made, so two never exist at once here. The
        // index i must be valid, as it is not checked.
        player.reset();
        player = Platform::makeVideoPlayer (slide.file);
        failureSaid = false;

        if (player == nullptr)
        {
            playerSlide = -1;
            return false;
        }

        playerSlide = i;
        player->setGrade (videoGradeFor (show.grade));
        grade = show.grade;
        player->setLoop (false);
        player->setVolume (previewVideoVolume (show, slide));
        return true;
    }

    void StagePreview::putVideo (std::unique_ptr<Platform::VideoPlayer> p, int slide)
    {
        player = std::move (p);
        playerSlide = slide;
    }

    void StagePreview::dropVideo()
    {
        if (player != nullptr)
        {
            player->pause();
            player.reset();
        }
        playerSlide = -1;
    }

    void StagePreview::followGrade (const Grade& showGrade)
    {
        if (player != nullptr && ! sameGrade (showGrade, grade))
        {
            grade = showGrade;
            player->setGrade (videoGradeFor (showGrade));
        }
    }

    bool StagePreview::failureToSay()
    {
        if (player == nullptr || failureSaid || ! player->failed())
            return false;

        // Later calls stay quiet until openVideo clears the flag.
        failureSaid = true;
        return true;
    }
}
