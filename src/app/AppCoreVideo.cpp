#include "app/AppCore.h"
#include "app/LiveMessages.h"
#include "app/LiveRules.h"

#include <cmath>

// The TV's and the stage's video players, the video grade, pre-grading of the
// next slide, and the landing point of every direct edit.

namespace GM
{
    namespace
    {
        bool isVideoSlide (const Show& show, int i)
        {
            return i >= 0 && i < (int) show.slides.size() && show.slides[(size_t) i].video;
        }
    }

    VideoGradeData AppCore::videoGrade() const
    {
        return videoGradeFor (show.grade);
    }

    void AppCore::dropTvVideo()
    {
        tvOut.dropVideo();
        if (controlWindow != nullptr)
            controlWindow->tvVideoGone();
    }

    void AppCore::videoFor (int i)
    {
        if (tvWindow() == nullptr)
        {
            dropTvVideo();
            return;
        }

        if (! isVideoSlide (show, i))
        {
            tvWindow()->output.videoStopped();
            dropTvVideo();
            return;
        }

        if (! tvOut.openVideo (i, show.slides[(size_t) i], show.grade))
        {
            if (controlWindow != nullptr)
                controlWindow->tvVideoGone();   // not the last frame of the video before
            say (videoNotPlayedMessage());
        }
    }

    bool AppCore::ensurePreviewVideo()
    {
        const int shown = previewedSlide (show);

        if (controlWindow != nullptr && stageNeedsPlayer (show, shown))
        {
            if (preview.plays (shown))
                return true;

            if (preview.openVideo (shown, show))
                return true;

            say (videoNotPlayedMessage());
            return false;
        }

        preview.dropVideo();

        if (controlWindow != nullptr)
            controlWindow->previewVideoGone();
        return false;
    }

    void AppCore::previewVideoPlay()
    {
        if (! ensurePreviewVideo())
            return;

        auto& view = *controlWindow;
        const Slide& slide = show.slides[(size_t) previewVideoSlide()];

        if (view.previewPlaying())
        {
            previewVideo()->pause();
            view.setPreviewPlaying (false);
        }
        else
        {
            if (previewVideo()->ended() || view.previewVideoPosition() >= slide.videoLength - 0.05)
                previewVideo()->restart();
            previewVideo()->setVolume (previewVideoVolume (show, slide));
            previewVideo()->play();
            view.setPreviewPlaying (true);
            say (previewPlaysMessage (show.live));
        }

        show.sendChangeMessage();
    }

    void AppCore::videoSeek (double seconds)
    {
        if (! (seconds > 0))
            seconds = 0;   // before the start, or not a number

        if (controlWindow != nullptr && stageNeedsPlayer (show, previewedSlide (show)))
        {
            if (ensurePreviewVideo())
            {
                previewVideo()->seek (seconds);
                controlWindow->previewVideoAt (seconds);
                controlWindow->repaintStage();
            }
            return;
        }

        if (tvVideo() != nullptr && show.live && isVideoSlide (show, show.onAir))
        {
            tvVideo()->seek (seconds);
            show.slideElapsed = seconds;
            if (controlWindow != nullptr)
                controlWindow->tvVideoAt (seconds);
        }
    }

    void AppCore::playPause()
    {
        show.autoPlay = ! show.autoPlay;

        if (tvVideo() != nullptr && ! tvVideoWaiting() && ! show.blackout)
        {
            if (show.autoPlay)
                tvVideo()->play();
            else
                tvVideo()->pause();
        }

        show.sendChangeMessage();
    }

    void AppCore::edited (bool refreshTv)
    {
        preview.followGrade (show.grade);

        show.sendChangeMessage();

        const bool tvHeld = show.previewMode && show.live;   // edits in preview leave the TV alone

        if (refreshTv)
        {
            if (! tvHeld)
                askTvRefresh (now());
            warmNext();
        }

        if (tvHeld)
            return;

        tvOut.followEdit (show);
    }

    void AppCore::warmNext()
    {
        // The TV draws the next slide ahead as well, so that stepping to it
        // only has to show it: its helper decodes and grades that slide's
        // pictures at the TV's size, through the same graded-picture cache.
        if (tvWindow() != nullptr)
        {
            tvWindow()->output.prepare (nextSlide (show.onAir, (int) show.slides.size(), show.loopShow));
            return;
        }

        if (show.grade.isOriginal())
            return;

        // The grade is copied here, on the message thread: the operator may
        // change the show's grade while the job runs.
        if (! preGrades.offer (nextSlideOf (show), show.grade))
            return;   // the job already waiting grades these instead

        // On the live show's own worker: a long save or import on the pool
        // must not keep the next slide ungraded until it goes on the TV.
        work.live().addJob ([this]
        {
            auto [slide, grade] = preGrades.take();
            if (! slide.has_value())
                return;
            // Memory running out in a decode or a grade ends the job: the slide
            // is graded when it is shown instead.
            try
            {
                for (const auto& picture : slidePicturesToGrade (*slide))
                {
                    if (jobShouldStop())
                        return;
                    show.graded (picture, grade);
                }
            }
            catch (...)
            {
            }
        });
    }
}
