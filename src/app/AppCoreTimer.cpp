#include "app/AppCore.h"
#include "app/LiveMessages.h"
#include "app/LiveRules.h"
#include "app/TemplateStart.h"
#include "app/TimerRules.h"
#include "show/Logo.h"
#include "show/Tables.h"

#include <cmath>

// The timer step, every 33 ms on the message thread: the show's advance, the
// music, the TV's delayed redraw and animation, the videos and the pending
// template title. Each part reads the one time taken at the start of the step.

namespace GM
{
    namespace
    {
        constexpr int stageFrameWidth = 1280;

        const Slide* slideAt (const Show& show, int i)
        {
            return i >= 0 && i < (int) show.slides.size() ? &show.slides[(size_t) i] : nullptr;
        }

        bool moves (const std::shared_ptr<const Anim>& anim)
        {
            return anim != nullptr && anim->moves();
        }
    }

    bool AppCore::dropStalePreview()
    {
        const auto previewed = previewedSlide (show);

        if (controlWindow != nullptr && previewVideoSlide() == previewed && stageNeedsPlayer (show, previewed))
            return false;

        preview.dropVideo();

        if (controlWindow != nullptr)
            controlWindow->previewVideoGone();

        return true;
    }

    void AppCore::timerCallback()
    {
        const auto time = now();
        const auto onAirBefore = show.onAir;
        const auto refreshBefore = tvRefreshAt();
        const auto dt = lastTick > 0 ? time - lastTick : 0.0;
        lastTick = time;

        // A video that stopped on an error counts as ended; it is said once.
        const auto sayFailure = [this] (bool failed, int slideIndex)
        {
            if (const auto* slide = failed ? slideAt (show, slideIndex) : nullptr)
                say (videoStoppedMessage (slide->file));
        };

        sayFailure (tvOut.failureToSay(), tvVideoSlide());
        sayFailure (preview.failureToSay(), previewVideoSlide());

        // The advance of a live show that plays by itself.
        if (show.live && show.autoPlay && ! show.blackout)
        {
            if (const auto* slide = slideAt (show, show.onAir))
            {
                show.slideElapsed += dt;

                AdvanceState state;
                state.elapsed = show.slideElapsed;
                state.transitionSeconds = show.transitionSeconds;
                state.hasPlayer = tvVideo() != nullptr;
                state.waiting = tvVideoWaiting();
                state.ended = tvVideo() != nullptr && ! tvVideoWaiting() && tvVideo()->ended();

                if (timeIsUp (*slide, state))
                    next();
                else if (! (slide->video && tvVideo() != nullptr) && controlWindow != nullptr)
                    controlWindow->repaintStage();   // the stage shows the time running
            }
        }

        musicTick();

        // The TV catches up with edits once they have paused for a moment.
        if (tvOut.takeRefreshDue (time))
        {
            if (tvWindow() != nullptr)
            {
                tvWindow()->output.goTo (show.onAir, -100);
                tvTemplate (false);

                if (controlWindow != nullptr)
                    controlWindow->showOnAir (tvWindow()->output.composite());
            }
        }

        if (tvWindow() != nullptr)
        {
            auto& output = tvWindow()->output;

            if (tvAnimating (time, output.transitionStartedAt(), output.titleStartedAt()))
            {
                output.paintAt (time);
                output.repaint();
            }

            // The TV's video starts once the change to its slide is over.
            tvOut.startVideoWhenDue (time, show.autoPlay && ! show.blackout);
        }

        // Frames for the stage, from the players that have them.
        const auto tvPlays = tvVideo() != nullptr && controlWindow != nullptr && ! tvVideoWaiting();
        const auto previewPlays = previewVideo() != nullptr && ! dropStalePreview();
        const auto copies = stageCopies (tvPlays, previewPlays, tvOut.frameTick());

        if (tvPlays || previewPlays)
            tvOut.frameCopied();

        if (copies.tv)
        {
            controlWindow->tvVideoFrame (tvVideo()->frame (stageFrameWidth));
            controlWindow->tvVideoAt (tvVideo()->position());
        }

        if (copies.preview)
        {
            controlWindow->previewVideoFrame (previewVideo()->frame (stageFrameWidth));
            controlWindow->previewVideoAt (previewVideo()->position());

            if (controlWindow->previewPlaying() && previewVideo()->ended())
            {
                controlWindow->setPreviewPlaying (false);
                show.sendChangeMessage();
            }

            controlWindow->repaintStage();
        }

        // Moving pictures and a moving logo on the TV.
        if (tvWindow() != nullptr && ! show.blackout)
        {
            if (const auto* slide = slideAt (show, show.onAir))
            {
                auto& output = tvWindow()->output;

                if (moves (slide->anim) && ! output.isVideoShowing())
                {
                    output.paintAt (time);
                    output.repaint();
                }
                else if (output.heldSlide().logoVisible && moves (output.heldSlide().logo.anim))
                {
                    output.paintAt (time);
                    const auto area = logoRect (output.heldSlide().logo, output.getLocalBounds().toFloat());
                    const auto left = (int) std::lround (area.getX());
                    const auto top = (int) std::lround (area.getY());
                    const auto right = (int) std::lround (area.getRight());
                    const auto bottom = (int) std::lround (area.getBottom());
                    output.repaint (juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom).expanded (2));
                }
            }
        }

        // The title template of a new slide starts when its change is over.
        if (tvWindow() != nullptr && tvWindow()->layer != nullptr && templatePending()
            && time >= tvWindow()->output.titleStartedAt())
        {
            tvOut.templateDone();
            startTemplate (*tvWindow()->layer, show, true);
        }

        // A step that changed nothing on the TV readies the next slide's title.
        if (tvWindow() != nullptr && show.onAir == onAirBefore && tvRefreshAt() == refreshBefore)
            tvWindow()->output.warmAhead();
    }
}
