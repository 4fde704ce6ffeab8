#include "app/AppCore.h"

// Chapter and title commands. Empty bodies are commands still to be built.

namespace GM
{
    void AppCore::deleteChapterWithPictures (int) {}
    void AppCore::moveChapter (int, int) {}
    void AppCore::sortChapters() {}
    void AppCore::setAllTitles (int, bool) {}
    void AppCore::setByPicture (int, bool) {}
    void AppCore::setTitleShown (const std::vector<int>&, bool) {}
}
