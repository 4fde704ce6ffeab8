#include "app/AppCore.h"

#include "ui/control/ControlWindow.h"

namespace GM
{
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
