#include "app/AppCore.h"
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

        float tvVolume (const Slide& slide) { return slide.videoSound ? slide.videoVolume : 0.0f; }

        /** The stage's own player is silent while the TV is live. */
        float previewVolume (const Show& show, const Slide& slide) { return show.live ? 0.0f : tvVolume (slide); }

    }

    VideoGradeData AppCore::videoGrade() const
    {
        return videoGradeFor (show.grade);
    }

    void AppCore::dropTvVideo()
    {
        // The surface lets go of the player before the player goes.
        if (tvWindow != nullptr && tvWindow->screen != nullptr)
            tvWindow->screen->show (nullptr, false);
        tvVideo.reset();
        tvVideoSlide = -1;
        tvVideoWaiting = false;
        if (controlWindow != nullptr)
            controlWindow->tvVideoGone();
    }

    void AppCore::videoFor (int i)
    {
        auto* screen = tvWindow != nullptr ? tvWindow->screen.get() : nullptr;

        if (tvWindow == nullptr)
        {
            dropTvVideo();
            return;
        }

        if (! isVideoSlide (show, i))
        {
            tvWindow->output.videoShowing = false;
            dropTvVideo();
            return;
        }

        const Slide& slide = show.slides[(size_t) i];

        // The old player leaves the surface before it is destroyed, so that a
        // file that fails to open leaves the surface empty, never on a dead player.
        if (screen != nullptr)
            screen->show (nullptr, false);
        tvVideo.reset();
        tvVideo = Platform::makeVideoPlayer (slide.file);
        tvVideoSlide = i;
        tvVideoFailureSaid = false;

        if (tvVideo == nullptr)
        {
            tvVideoWaiting = false;
            tvWindow->output.videoShowing = false;
            if (controlWindow != nullptr)
                controlWindow->tvVideoGone();   // not the last frame of the video before
            say ("THAT VIDEO COULD NOT BE PLAYED");
            return;
        }

        tvVideo->setGrade (videoGrade());
        tvGrade = show.grade;
        tvVideo->setVolume (tvVolume (slide));
        tvVideo->setLoop (videoLoops (slide));

        if (screen != nullptr)
            screen->show (tvVideo.get(), slide.fill);

        tvVideoWaiting = true;
        tvWindow->output.videoShowing = false;
    }

    bool AppCore::ensurePreviewVideo()
    {
        const int shown = previewedSlide (show);

        if (controlWindow != nullptr && stageNeedsPlayer (show, shown))
        {
            if (previewVideo != nullptr && previewVideoSlide == shown)
                return true;

            const Slide& slide = show.slides[(size_t) shown];
            previewVideo.reset();
            previewVideo = Platform::makeVideoPlayer (slide.file);
            previewVideoFailureSaid = false;

            if (previewVideo == nullptr)
            {
                previewVideoSlide = -1;
                say ("THAT VIDEO COULD NOT BE PLAYED");
                return false;
            }

            previewVideoSlide = shown;
            previewVideo->setGrade (videoGrade());
            previewGrade = show.grade;
            previewVideo->setLoop (false);
            previewVideo->setVolume (previewVolume (show, slide));
            return true;
        }

        if (previewVideo != nullptr)
        {
            previewVideo->pause();
            previewVideo.reset();
        }
        previewVideoSlide = -1;

        if (controlWindow != nullptr)
            controlWindow->previewVideoGone();
        return false;
    }

    void AppCore::previewVideoPlay()
    {
        if (! ensurePreviewVideo())
            return;

        auto& view = *controlWindow;
        const Slide& slide = show.slides[(size_t) previewVideoSlide];

        if (view.previewPlaying())
        {
            previewVideo->pause();
            view.setPreviewPlaying (false);
        }
        else
        {
            if (previewVideo->ended() || view.previewVideoPosition() >= slide.videoLength - 0.05)
                previewVideo->restart();
            previewVideo->setVolume (previewVolume (show, slide));
            previewVideo->play();
            view.setPreviewPlaying (true);
            say (show.live ? "PLAYING IN THE PREVIEW ONLY - NO SOUND WHILE ON AIR"
                           : "PLAYING IN THE PREVIEW ONLY - NOT ON THE TV");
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
                previewVideo->seek (seconds);
                controlWindow->previewVideoAt (seconds);
                controlWindow->repaintStage();
            }
            return;
        }

        if (tvVideo != nullptr && show.live && isVideoSlide (show, show.onAir))
        {
            tvVideo->seek (seconds);
            show.slideElapsed = seconds;
            if (controlWindow != nullptr)
                controlWindow->tvVideoAt (seconds);
        }
    }

    void AppCore::playPause()
    {
        show.autoPlay = ! show.autoPlay;

        if (tvVideo != nullptr && ! tvVideoWaiting && ! show.blackout)
        {
            if (show.autoPlay)
                tvVideo->play();
            else
                tvVideo->pause();
        }

        show.sendChangeMessage();
    }

    void AppCore::edited (bool refreshTv)
    {
        if (previewVideo != nullptr && ! sameGrade (show.grade, previewGrade))
        {
            previewGrade = show.grade;
            previewVideo->setGrade (videoGrade());
        }

        show.sendChangeMessage();

        const bool tvHeld = show.previewMode && show.live;   // edits in preview leave the TV alone

        if (refreshTv)
        {
            if (! tvHeld)
                tvRefreshAt = now();
            warmNext();
        }

        if (tvHeld)
            return;

        if (tvVideo != nullptr && tvVideoSlide >= 0 && tvVideoSlide < (int) show.slides.size())
        {
            const Slide& slide = show.slides[(size_t) tvVideoSlide];
            tvVideo->setVolume (tvVolume (slide));
            tvVideo->setLoop (videoLoops (slide));

            if (! sameGrade (show.grade, tvGrade))
            {
                tvGrade = show.grade;
                tvVideo->setGrade (videoGrade());
            }

            if (tvWindow != nullptr && tvWindow->screen != nullptr)
                tvWindow->screen->show (tvVideo.get(), slide.fill);
        }
    }

    void AppCore::warmNext()
    {
        // The TV draws the next slide ahead as well, so that stepping to it
        // only has to show it.
        if (tvWindow != nullptr)
            tvWindow->output.prepare (nextSlide (show.onAir, (int) show.slides.size(), show.loopShow));

        if (show.grade.isOriginal())
            return;

        // The grade is copied here, on the message thread: the operator may
        // change the show's grade while the job runs.
        if (! preGrades.offer (nextSlidePictures (show), show.grade))
            return;   // the job already waiting grades these instead

        // On the live show's own worker: a long save or import on the pool
        // must not keep the next slide ungraded until it goes on the TV.
        work.live().addJob ([this]
        {
            auto [pictures, grade] = preGrades.take();
            for (const auto& picture : pictures)
            {
                if (jobShouldStop())
                    return;
                show.graded (picture, grade);
            }
        });
    }
}
