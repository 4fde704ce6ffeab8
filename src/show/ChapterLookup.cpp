#include "show/ChapterLookup.h"

namespace GM
{
    namespace
    {
        // One body for both lookups: ShowT is Show or const Show.
        template <typename ShowT>
        auto* chapterIn (ShowT& show, int chapterId)
        {
            const auto place = show.chapterIndex (chapterId);
            return place < 0 ? nullptr : &show.chapters[(size_t) place];
        }
    }

    Chapter* chapterById (Show& show, int chapterId) { return chapterIn (show, chapterId); }
    const Chapter* chapterById (const Show& show, int chapterId) { return chapterIn (show, chapterId); }
}
