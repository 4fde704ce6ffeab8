/*
 * Rearranges a show's chapters and decides which title look a template is put on or taken off.
 * Functions that reorder or split chapters edit show.chapters first and then have Show::normalize
 * regroup the slides, so list and slides agree again only once that call returns. The title
 * functions leave the order alone and change just looks and switches, on a chapter or on one
 * slide. Unknown ids and slide indexes are turned away before anything is written.
 */
#include "app/ChapterEdits.h"
#include "show/Tables.h"

#include <algorithm>

namespace GM
{
    int chapterTarget (const Show& show, int chapterId, int place)
    {
        const auto* chapter = chapterById (show, chapterId);

        if (chapter == nullptr)
            return -1;

        // The lookup points into show.chapters, so its distance from the start is the chapter's
        // index. The clamp runs before the comparison: with 4 chapters, place 9 becomes 3, and the
        // last chapter then gets -1.
        const auto from = (int) (chapter - show.chapters.data());
        const auto target = std::clamp (place, 0, (int) show.chapters.size() - 1);
        return target == from ? -1 : target;
    }

    void moveChapterTo (Show& show, int chapterId, int target, std::vector<int*> follow)
    {
        const auto* chapter = chapterById (show, chapterId);

        if (chapter == nullptr)
            return;

        const auto from = chapter - show.chapters.data();
        // Moved out before the erase, which destroys the element and invalidates the lookup's
        // pointer.
        auto moving = std::move (show.chapters[(size_t) from]);
        show.chapters.erase (show.chapters.begin() + from);

        // The place is one of the shortened list, so the chapter ends there.
        target = std::clamp (target, 0, (int) show.chapters.size());
        // Moving A of A B C D to 2 leaves B C D, and inserting at 2 gives B C A D. A target equal
        // to the shortened size appends.
        show.chapters.insert (show.chapters.begin() + target, std::move (moving));
        normalizeFollowing (show, std::move (follow));
    }

    void sortChaptersByName (Show& show, std::vector<int*> follow)
    {
        juce::StringArray names;

        for (const auto& chapter : show.chapters)
            names.add (chapter.name);

        std::vector<Chapter> sorted;
        sorted.reserve (show.chapters.size());

        // The order is a list of old indexes, so each must occur exactly once: a missing one would
        // lose its chapter, a repeated one would read a chapter already moved from.
        for (auto index : Show::showOrder (names))
            sorted.push_back (std::move (show.chapters[(size_t) index]));

        show.chapters = std::move (sorted);
        normalizeFollowing (show, std::move (follow));
    }

    void normalizeFollowing (Show& show, std::vector<int*> follow)
    {
        // The vector is a copy but its pointers are the caller's, so the caller's own indexes are
        // updated and must stay alive during the call.
        show.normalize (follow);
    }

    juce::String placeTemplate (Show& show, int slide, int tplId)
    {
        if (slide < 0 || slide >= (int) show.slides.size() || tplById (tplId) == nullptr)
            return {};

        auto& s = show.slides[(size_t) slide];
        auto* chapter = chapterById (show, s.chapter);
        const auto slideLabel = "SLIDE " + juce::String (slide + 1);

        // The slide's own look is the default target; it stays so when titleMode is already 1 or
        // the slide has no chapter. The pointer reaches into the show's lists, so nothing may
        // resize them before the last write through it.
        TextLook* look = &s.ownTitle;
        auto label = slideLabel;

        if (chapter != nullptr && s.titleMode != 1)
        {
            if (chapter->on)
            {
                // The chapter shows its title on every picture: the template goes there.
                look = &chapter->title;
                label = show.chapterLabel (chapter->id) + " - EVERY PICTURE OF IT";
            }
            else
            {
                // Only this picture gets the title: a look of its own in the chapter's style.
                s.ownTitle = chapter->title;
                s.ownTitle.words.clear();
                s.titleMode = 1;
            }
        }
        else if (chapter == nullptr)
        {
            s.titleMode = 1;
        }

        show.setTitleShown (slide, true);
        look->isTemplate = true;
        look->templateId = tplId;
        show.titlesOn = true;
        return label;
    }

    int addChapterAtSelection (Show& show)
    {
        const int s = show.selected;
        const bool valid = s >= 0 && s < (int) show.slides.size();
        const int own = valid ? show.slides[(size_t) s].chapter : -1;
        // True only when the slide before belongs to another chapter or there is none. A slide
        // without a chapter never counts as first, so with no picks it takes the split below.
        const bool firstOfChapter = valid && own != -1 && ! (s > 0 && show.slides[(size_t) s - 1].chapter == own);

        if (show.openChapter >= 0)
            return show.addChapterAfter (show.openChapter);

        if (valid && show.picked.empty() && ! firstOfChapter)
        {
            // Split: the slide and the rest of its run go into a new chapter.
            Chapter chapter;
            chapter.id = show.nextChapterId++;
            const int place = show.chapterIndex (own);

            if (place >= 0)
            {
                chapter.title = show.chapters[(size_t) place].title;
                chapter.title.words.clear();
            }

            // A place below 0 puts the new chapter at the front. The title was copied beforehand,
            // since inserting may reallocate the list.
            show.chapters.insert (show.chapters.begin() + (place >= 0 ? place + 1 : 0), chapter);

            // Stops at the first slide of another chapter. With slides in chapters 5 5 5 7 and the
            // second selected, the second and third get the new id, while the first stays in 5 and
            // the last in 7.
            for (size_t i = (size_t) s; i < show.slides.size() && show.slides[i].chapter == own; ++i)
                show.slides[i].chapter = chapter.id;

            show.normalize();
            return chapter.id;
        }

        // Without picks, the slide is the first of its chapter here, so own is a real id. With
        // picks, a slide that has no chapter falls through to the end of the list.
        if (valid && (show.picked.empty() || own != -1))
            return show.addChapterAfter (own);

        return show.addChapterAfter (show.chapters.empty() ? -1 : show.chapters.back().id);
    }

    namespace
    {
        // One lookup serves both const and mutable shows: the return type follows the constness of
        // ShowType. A chapterId of 0 or more decides alone, so an unknown chapter gives null even
        // when the slide exists.
        template <typename ShowType>
        auto lookIn (ShowType& show, int chapterId, int slide) -> decltype (&show.slides[0].ownTitle)
        {
            if (chapterId >= 0)
            {
                auto* chapter = chapterById (show, chapterId);
                return chapter != nullptr ? &chapter->title : nullptr;
            }

            if (slide >= 0 && slide < (int) show.slides.size())
                return &show.slides[(size_t) slide].ownTitle;

            return nullptr;
        }
    }

    const TextLook* lookToClear (const Show& show, int chapterId, int slide)
    {
        return lookIn (show, chapterId, slide);
    }

    bool removeTemplateFrom (Show& show, int chapterId, int slide)
    {
        auto* look = lookIn (show, chapterId, slide);

        if (look == nullptr)
            return false;

        look->isTemplate = false;

        if (auto* chapter = chapterById (show, chapterId))
        {
            chapter->on = false;
            chapter->byPicture = false;
        }

        if (slide >= 0 && slide < (int) show.slides.size())
        {
            auto& target = show.slides[(size_t) slide];

            if (target.titleMode == 2)
                target.titleMode = 0;

            // Turning one title off in a chapter not yet by picture needs the shared switch spread
            // over its slides first. chapter->on must be read before it is cleared: if it was on,
            // every slide gets titleVis 1, otherwise 2.
            if (auto* chapter = chapterById (show, target.chapter); chapter != nullptr && ! chapter->byPicture)
            {
                // Each picture keeps what it showed; only this one goes dark.
                for (auto& other : show.slides)
                    if (other.chapter == chapter->id)
                        other.titleVis = chapter->on ? 1 : 2;

                chapter->on = false;
                chapter->byPicture = true;
            }

            // Comes after the loop, which also wrote this slide's titleVis.
            target.titleVis = 2;
        }

        return true;
    }

    bool applySameTitleToAll (Show& show)
    {
        const auto* open = chapterById (show, show.openChapter);

        if (open == nullptr)
            return false;

        const auto source = *open;

        for (auto& chapter : show.chapters)
        {
            if (chapter.id == source.id)
                continue;

            // The look without the words: each chapter keeps what it says.
            const auto words = chapter.title.words;
            // Set aside because the next assignment replaces the whole title, words included.
            chapter.on = source.on;
            chapter.title = source.title;
            chapter.title.words = words;
        }

        return true;
    }
}
