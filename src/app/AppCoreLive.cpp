#include "app/AppCore.h"
#include "app/LiveMessages.h"
#include "app/LiveRules.h"

// Going live, stepping through the show, blackout and preview mode.

namespace GM
{
    namespace
    {
        bool isSlide (const Show& show, int i)
        {
            return i >= 0 && i < (int) show.slides.size();
        }
    }

    void AppCore::goLive()
    {
        if (show.live)
        {
            // A key typed on the TV may have brought us here: the window goes
            // once its key handler has returned, never from inside it.
            if (tvOut.handlingKey())
            {
                juce::Component::SafePointer<TvWindow> tv (tvWindow());

                later ([this, tv]
                {
                    if (tv != nullptr && tv.getComponent() == tvWindow())
                    {
                        closeTv();
                        show.sendChangeMessage();
                    }
                });
                return;
            }

            closeTv();
            show.sendChangeMessage();
            return;
        }

        if (show.slides.empty())
        {
            say (addPicturesFirstMessage());
            return;
        }

        screensChanged();

        if (show.screens.empty())
            return;

        auto& window = tvOut.openWindow (std::make_unique<TvWindow> (show));
        juce::Component::SafePointer<TvWindow> tv (&window);

        // Escape leaves the TV once the window's key handler has returned.
        window.onEscape = [this, tv]
        {
            later ([this, tv]
            {
                if (tv != nullptr && tv.getComponent() == tvWindow())
                {
                    closeTv();
                    show.sendChangeMessage();
                }
            });
        };

        window.onKey = [this] (const juce::KeyPress& key)
        {
            if (controlWindow == nullptr)
                return false;

            tvOut.keyStarts();
            const auto used = controlWindow->keyFromTv (key);
            tvOut.keyEnds();
            return used;
        };

        // A slide put on from stand-ins (its pictures not made yet) is put on
        // whole later: the stage's copy follows it.
        window.output.onPictureLanded = [this, tv]
        {
            if (controlWindow != nullptr && tv != nullptr)
                controlWindow->showOnAir (tv->output.composite());
        };

        window.open (show.screens[(size_t) show.tvScreen].bounds);

        show.live = true;
        show.slideElapsed = 0;

        const auto time = now();
        window.output.paintAt (time);
        window.output.goTo (show.onAir, time);
        window.output.prepare (nextSlide (show.onAir, (int) show.slides.size(), show.loopShow));
        tvTemplate (true);
        videoFor (show.onAir);

        if (controlWindow != nullptr)
        {
            controlWindow->showOnAir (window.output.composite());
            controlWindow->takeFocus();
        }

        show.sendChangeMessage();
    }

    void AppCore::closeTv()
    {
        dropTvVideo();
        tvOut.closeWindow();
        show.live = false;
    }

    void AppCore::goTo (int slide)
    {
        if (! isSlide (show, slide))
            return;

        show.onAir = slide;
        show.selected = slide;
        show.openChapter = -1;
        show.slideElapsed = 0;

        if (controlWindow != nullptr)
            controlWindow->scrollToSlide (slide);

        if (tvWindow() != nullptr)
        {
            auto& output = tvWindow()->output;

            // The change starts from the video's last frame, not its poster.
            if (tvVideo() != nullptr && output.isVideoShowing())
                output.changeFromVideoFrame (tvVideo()->frame (0));

            output.videoStopped();
            const auto time = now();
            output.paintAt (time);
            output.goTo (slide, time);
            tvTemplate (true);

            if (controlWindow != nullptr)
                controlWindow->showOnAir (output.composite());
        }

        videoFor (slide);
        show.sendChangeMessage();
        warmNext();
    }

    void AppCore::next()
    {
        const auto target = nextSlide (show.onAir, (int) show.slides.size(), show.loopShow);

        if (target >= 0)
        {
            goTo (target);
            return;
        }

        // The end of the show without the loop: it stops on the last slide.
        show.autoPlay = false;

        if (tvVideo() != nullptr)
            tvVideo()->pause();

        show.sendChangeMessage();
    }

    void AppCore::back()
    {
        const auto target = backSlide (show.onAir, (int) show.slides.size(), show.loopShow);

        if (target >= 0)
            goTo (target);
    }

    void AppCore::select (int slide)
    {
        if (! isSlide (show, slide))
            return;

        show.selected = slide;
        show.openChapter = -1;
        show.picked.clear();
        show.sendChangeMessage();
    }

    void AppCore::toggleBlackout()
    {
        show.blackout = ! show.blackout;

        if (tvVideo() != nullptr)
        {
            if (show.blackout)
                tvVideo()->pause();
            else if (show.autoPlay && ! tvVideoWaiting())
                tvVideo()->play();
        }

        if (tvWindow() != nullptr)
        {
            tvWindow()->output.repaint();
            tvTemplate (false);
        }

        show.sendChangeMessage();
    }

    void AppCore::setPreviewMode (bool on)
    {
        show.previewMode = on;

        // Edits made while previewing left the TV alone: it catches up now.
        if (! on && show.live)
            askTvRefresh (now());

        say (previewModeMessage (on));
        show.sendChangeMessage();
    }
}
