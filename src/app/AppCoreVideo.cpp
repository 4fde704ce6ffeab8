#include "app/AppCore.h"

// The TV's and the stage's video players. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::playPause() {}
    void AppCore::previewVideoPlay() {}
    void AppCore::videoSeek (double) {}
    void AppCore::edited (bool) {}
    void AppCore::videoFor (int) {}
    void AppCore::warmNext() {}
}
