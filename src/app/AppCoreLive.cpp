#include "app/AppCore.h"

#include "ui/control/ControlWindow.h"

namespace GM
{
    void AppCore::closeTv()
    {
        tvVideo.reset();
        tvVideoSlide = -1;
        tvVideoWaiting = false;

        if (controlWindow != nullptr)
        {
            controlWindow->stage.tvFrame = {};
            controlWindow->stage.tvVideoPos = -1;
        }

        show.live = false;
    }
}
