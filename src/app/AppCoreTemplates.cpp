#include "app/AppCore.h"

// Title templates on the TV and the gallery. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::openTemplates() {}
    void AppCore::templatePicked (int) {}
    void AppCore::templateDropped (int) {}
    void AppCore::openTemplatesForPreview() {}
    void AppCore::tvTemplate (bool) {}
}
