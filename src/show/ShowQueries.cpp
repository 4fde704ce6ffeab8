/*
 * Answers what the views and edits ask about titles by reading the show afresh on each call,
 * keeping nothing of its own. An open chapter takes precedence over the selected slide, in
 * chapterInView and editedLook alike. The writable overloads add std::as_const and call the const
 * ones, so a rule changed there holds for both; without it they would call themselves for ever.
 */
#include "show/ShowQueries.h"
#include "show/ChapterLookup.h"
#include "show/Tables.h"

#include <utility>

namespace GM
{
    // The writable forms cast back what the const forms find in a show that
    // is writable itself, so that each question has one answer.

    const TextLook* shownLook (const Show& show, int slide)
    {
        return show.titleShown (slide) ? show.titleLook (slide) : nullptr;
    }

    TextLook* shownLook (Show& show, int slide)
    {
        return const_cast<TextLook*> (shownLook (std::as_const (show), slide));
    }

    const Chapter* chapterInView (const Show& show)
    {
        // An open id that chapterById cannot find gives its result as it is, with no second try
        // through the selected slide.
        if (show.openChapter >= 0)
            return chapterById (show, show.openChapter);

        if (show.selected >= 0 && show.selected < (int) show.slides.size())
            return chapterById (show, show.slides[(size_t) show.selected].chapter);

        return nullptr;
    }

    Chapter* chapterInView (Show& show)
    {
        return const_cast<Chapter*> (chapterInView (std::as_const (show)));
    }

    const TextLook* editedLook (const Show& show)
    {
        if (show.openChapter < 0)
            return shownLook (show, show.selected);

        const auto* chapter = chapterById (show, show.openChapter);
        return chapter != nullptr ? &chapter->title : nullptr;
    }

    TextLook* editedLook (Show& show)
    {
        return const_cast<TextLook*> (editedLook (std::as_const (show)));
    }

    juce::StringArray templateWordCodes (int templateId)
    {
        juce::StringArray codes;

        if (const auto* row = tplById (templateId))
            codes.addTokens (row->codes, ",", {});

        // "a,,b" gives two codes, not three.
        codes.removeEmptyStrings();
        return codes;
    }
}
