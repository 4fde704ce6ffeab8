#include "app/AppCore.h"

// Importing pictures, videos, folders and songs. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::addPictures() {}
    void AppCore::addFiles (const juce::StringArray&) {}
    void AppCore::addSongs() {}
}
