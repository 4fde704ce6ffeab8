#include "app/StagePreview.h"
#include "app/LiveRules.h"
#include "app/VideoGrade.h"

namespace GM
{
    bool StagePreview::openVideo (int i, const Show& show)
    {
        const Slide& slide = show.slides[(size_t) i];
        video.reset();
        video = Platform::makeVideoPlayer (slide.file);
        failureSaid = false;

        if (video == nullptr)
        {
            videoSlide = -1;
            return false;
        }

        videoSlide = i;
        video->setGrade (videoGradeFor (show.grade));
        grade = show.grade;
        video->setLoop (false);
        video->setVolume (previewVideoVolume (show, slide));
        return true;
    }

    void StagePreview::dropVideo()
    {
        if (video != nullptr)
        {
            video->pause();
            video.reset();
        }
        videoSlide = -1;
    }

    void StagePreview::followGrade (const Grade& showGrade)
    {
        if (video != nullptr && ! sameGrade (showGrade, grade))
        {
            grade = showGrade;
            video->setGrade (videoGradeFor (showGrade));
        }
    }

    bool StagePreview::failureToSay()
    {
        if (video == nullptr || failureSaid || ! video->failed())
            return false;

        failureSaid = true;
        return true;
    }
}
