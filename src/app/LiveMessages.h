#pragma once

#include <juce_core/juce_core.h>

// The status lines of the live show: going live, preview mode and the videos
// of the TV and the preview.

namespace GM
{
    /** A command that needs slides, asked for in a show without any. */
    juce::String addPicturesFirstMessage();

    /** Preview mode switched on or off: what a click on a picture now does. */
    juce::String previewModeMessage (bool on);

    /** A video started in the preview only; live: the show is on the TV, so it plays without sound. */
    juce::String previewPlaysMessage (bool live);

    /** A video slide whose video would not open. */
    juce::String videoNotPlayedMessage();

    /** A video that stopped on an error, naming its file. */
    juce::String videoStoppedMessage (const juce::File& file);
}
