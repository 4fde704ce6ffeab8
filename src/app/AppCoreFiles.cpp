#include "app/AppCore.h"

// Opening and saving show files. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::openShow() {}
    void AppCore::saveShow() {}
    void AppCore::saveShowAs() {}

    void AppCore::readShow (const juce::File& file)
    {
        say ("CANNOT OPEN " + file.getFileNameWithoutExtension().toUpperCase() + " YET: THIS VERSION READS NO SHOW FILES");
    }
}
