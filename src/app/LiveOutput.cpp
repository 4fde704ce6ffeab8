#include "app/LiveOutput.h"
#include "app/LiveRules.h"
#include "app/TimerRules.h"
#include "app/VideoGrade.h"

namespace GM
{
    void LiveOutput::dropVideo()
    {
        if (window != nullptr && window->screen != nullptr)
            window->screen->show (nullptr, false);
        video.reset();
        videoSlide = -1;
        videoWaiting = false;
    }

    bool LiveOutput::openVideo (int i, const Slide& slide, const Grade& showGrade)
    {
        jassert (window != nullptr);
        auto* screen = window->screen.get();

        // The old player leaves the surface before it is destroyed, so that a
        // file that fails to open leaves the surface empty, never on a dead player.
        if (screen != nullptr)
            screen->show (nullptr, false);
        video.reset();
        video = Platform::makeVideoPlayer (slide.file);
        videoSlide = i;
        failureSaid = false;
        window->output.videoShowing = false;

        if (video == nullptr)
        {
            videoWaiting = false;
            return false;
        }

        video->setGrade (videoGradeFor (showGrade));
        grade = showGrade;
        video->setVolume (tvVideoVolume (slide));
        video->setLoop (videoLoops (slide));

        if (screen != nullptr)
            screen->show (video.get(), slide.fill);

        videoWaiting = true;
        return true;
    }

    void LiveOutput::followEdit (const Show& show)
    {
        if (video == nullptr || videoSlide < 0 || videoSlide >= (int) show.slides.size())
            return;

        const Slide& slide = show.slides[(size_t) videoSlide];
        video->setVolume (tvVideoVolume (slide));
        video->setLoop (videoLoops (slide));

        if (! sameGrade (show.grade, grade))
        {
            grade = show.grade;
            video->setGrade (videoGradeFor (show.grade));
        }

        if (window != nullptr && window->screen != nullptr)
            window->screen->show (video.get(), slide.fill);
    }

    bool LiveOutput::failureToSay()
    {
        if (video == nullptr || failureSaid || ! video->failed())
            return false;

        failureSaid = true;
        return true;
    }

    bool LiveOutput::startVideoWhenDue (double time, bool play)
    {
        jassert (window != nullptr);
        auto& output = window->output;

        if (video == nullptr || ! videoWaiting || time < output.titleStart)
            return false;

        auto* screen = window->screen.get();

        if (! tvVideoStarts (time, output.titleStart, screen == nullptr || screen->ready()))
            return false;

        videoWaiting = false;
        video->restart();

        if (play)
            video->play();

        output.videoShowing = true;
        output.clock = time;
        output.repaint();
        return true;
    }
}
