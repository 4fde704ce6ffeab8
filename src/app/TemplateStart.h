#pragma once

#include "platform/Platform.h"
#include "show/Show.h"

namespace GM
{
    /** Starts the title template of the slide on air on the TV's layer: with
        `still` for the motion "still", unless alwaysPlay asks for `play`
        whatever the motion (after a transition the template makes its entry).
        Nothing when the show's titles are off, the slide on air shows no
        template title, the show is blacked out or the template is unknown.
        True when the layer was asked to show something. */
    bool startTemplate (Platform::TemplateLayer& layer, const Show& show, bool alwaysPlay);
}
