#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace GM::Platform
{
    /** Registers every song format the program decodes with a format manager:
        JUCE's own readers and those the system's libraries add. */
    void addSongFormats (juce::AudioFormatManager& formats);
}
