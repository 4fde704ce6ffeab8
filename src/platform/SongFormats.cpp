#include "platform/SongFormats.h"

namespace GM::Platform
{
    void addSongFormats (juce::AudioFormatManager& formats)
    {
        formats.registerBasicFormats();
    }
}
