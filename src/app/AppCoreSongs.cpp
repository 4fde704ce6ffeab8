#include "app/AppCore.h"

// The playlist's commands. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::songPlayPause() {}
    void AppCore::songRewind() {}
    void AppCore::songNext() {}
    void AppCore::songPrev() {}
    void AppCore::songLoopNext() {}
    void AppCore::songVolume (float) {}
    void AppCore::songSeek (double) {}
    void AppCore::playSong (int) {}
    void AppCore::removeSong (int) {}
    void AppCore::moveSong (int, int) {}
    void AppCore::songEdited (int) {}
    void AppCore::musicSettings() {}
    void AppCore::musicTick() {}
}
