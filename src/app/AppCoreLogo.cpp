#include "app/AppCore.h"

// The logo and a slide's pictures. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::pickLogo() {}
    void AppCore::removeLogo() {}
    void AppCore::pickSlot (int) {}
}
