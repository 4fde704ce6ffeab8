#include "app/AppCore.h"

// Undo, redo, the clipboard and the slide edits that take a snapshot. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::remember() {}
    void AppCore::undo() {}
    void AppCore::redo() {}
    void AppCore::moveSlide (int, int) {}
    void AppCore::removeSlide (int) {}
    void AppCore::copyPicked (bool) {}
    void AppCore::paste() {}
    void AppCore::duplicate() {}
    void AppCore::deletePicked() {}
}
