#include "app/AppCore.h"

#include "ui/control/ControlWindow.h"

// Going live, stepping through the show, blackout and preview mode, and the
// timer step. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::goLive() {}
    void AppCore::toggleBlackout() {}
    void AppCore::goTo (int) {}
    void AppCore::next() {}
    void AppCore::back() {}
    void AppCore::select (int) {}
    void AppCore::setPreviewMode (bool) {}
    void AppCore::timerCallback() {}

    void AppCore::closeTv()
    {
        if (tvWindow != nullptr && tvWindow->screen != nullptr)
            tvWindow->screen->show (nullptr, false);

        tvVideo.reset();
        tvVideoSlide = -1;
        tvVideoWaiting = false;

        if (controlWindow != nullptr)
        {
            controlWindow->stage.tvFrame = {};
            controlWindow->stage.tvVideoPos = -1;
        }

        tvWindow.reset();
        show.live = false;
    }
}
