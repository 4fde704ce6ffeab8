/*
 * Keeps the slides grouped under their chapters and works out whether a slide's title shows, in
 * which look and with what words. A slide refers to its chapter by id, and chapterIndex turns the
 * id into a place through a table that it checks against the chapters, so code that edits the
 * chapters need not reset it. normalize sorts the slides by chapter place and has the slide
 * indexes follow. deleteChapter ends with it, while addChapterAfter, whose new chapter has no
 * slides yet, does without.
 */
#include "show/ChapterLookup.h"
#include "show/Show.h"
#include "show/SlideIndexes.h"
#include "show/Tables.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace GM
{
    int Show::chapterIndex (int chapterId) const
    {
        if (chapterId < 0)
            return -1;

        // A lookup may rebuild the table, so even this const method needs the lock; it covers the
        // table, not the chapters.
        const std::lock_guard<std::mutex> hold (placesLock);
        // An entry counts only while its place is in range and the chapter there still has this
        // id. If the table has id 5 at place 0 and chapter 9 is then inserted in front, place 0
        // holds 9, the test fails and the table is made again.
        const auto holds = [this, chapterId]
        {
            const auto place = chapterPlaces.find (chapterId);
            return place != chapterPlaces.end() && place->second < (int) chapters.size()
                       && chapters[(size_t) place->second].id == chapterId ? place->second : -1;
        };

        if (const auto place = holds(); place >= 0)
            return place;

        // The chapters changed since the table was made, or the id is none of theirs.
        chapterPlaces.clear();
        for (size_t i = 0; i < chapters.size(); ++i)
            chapterPlaces.emplace (chapters[i].id, (int) i);
        // An id that no chapter has ends here with -1, after a rebuild each time it is asked for.
        return holds();
    }

    void Show::normalize (const std::vector<int*>& others)
    {
        // Each chapter's place looked up once, not once per slide: a show may
        // hold hundreds of thousands of each.
        std::unordered_map<int, int> places;
        places.reserve (chapters.size());
        for (size_t i = 0; i < chapters.size(); ++i)
            places.emplace (chapters[i].id, (int) i);      // the first of one id, as chapterIndex finds it

        const int n = (int) slides.size();
        // Sort key of each slide: its chapter's place, or -1 without a chapter, which puts it
        // ahead of place 0.
        std::vector<int> key ((size_t) n, -1);
        for (int i = 0; i < n; ++i)
        {
            auto& slide = slides[(size_t) i];
            if (slide.chapter < 0)
                continue;
            const auto place = places.find (slide.chapter);
            if (place == places.end())
                slide.chapter = -1;
            else
                key[(size_t) i] = place->second;
        }

        // Old indexes in their new sequence. With chapters 7, 3 and slides in chapters 3, none, 7,
        // 3 the keys are 1, -1, 0, 1 and order becomes 1, 2, 0, 3; the stable sort keeps slide 0
        // ahead of slide 3.
        std::vector<int> order ((size_t) n);
        std::iota (order.begin(), order.end(), 0);
        std::stable_sort (order.begin(), order.end(),
                          [&key] (int a, int b) { return key[(size_t) a] < key[(size_t) b]; });

        bool unchanged = true;
        for (int i = 0; i < n; ++i)
            unchanged = unchanged && order[(size_t) i] == i;
        // Unknown chapter ids have been set to -1 even on this way out; only the moving of slides
        // and indexes is skipped.
        if (unchanged)
            return;

        std::vector<Slide> sorted;
        sorted.reserve ((size_t) n);
        // The inverse of order, from old index to new: 1, 2, 0, 3 gives 2, 0, 1, 3.
        std::vector<int> newIndex ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            sorted.push_back (std::move (slides[(size_t) order[(size_t) i]]));
            newIndex[(size_t) order[(size_t) i]] = i;
        }
        slides = std::move (sorted);

        followOrderChange (*this, OrderChange::reordered (std::move (newIndex)), others);
    }

    int Show::addChapterAfter (int chapterId)
    {
        Chapter chapter;
        chapter.id = nextChapterId++;

        auto pos = chapterIndex (chapterId);
        if (! chapters.empty())
        {
            // Without a chapter to follow, pos is -1 and the look comes from the first chapter.
            chapter.title = chapters[(size_t) std::max (pos, 0)].title;
            chapter.title.words.clear();
        }

        auto at = pos < 0 ? chapters.begin() : chapters.begin() + pos + 1;
        chapters.insert (at, std::move (chapter));
        return nextChapterId - 1;
    }

    void Show::deleteChapter (int chapterId)
    {
        auto pos = chapterIndex (chapterId);
        if (pos < 0)
            return;

        // Held as an id, since places shift once the chapter is erased.
        const int heir = pos > 0 ? chapters[(size_t) pos - 1].id : -1;
        for (auto& slide : slides)
            if (slide.chapter == chapterId)
                slide.chapter = heir;

        chapters.erase (chapters.begin() + pos);
        if (openChapter == chapterId)
            openChapter = -1;
        // Must follow the erase, because the sort keys are the places of the chapters that remain.
        normalize();
    }

    void Show::setTitleShown (int slide, bool shown)
    {
        if (slide < 0 || slide >= (int) slides.size())
            return;

        auto& s = slides[(size_t) slide];
        auto* chapter = chapterById (*this, s.chapter);

        if (s.titleMode == 2)       // mode 2 is how older files said the title is off
            s.titleMode = 0;

        // The slide itself is included here and gets its own value at the end: hiding the second
        // of three shown titles gives 1, 1, 1 and then 1, 2, 1.
        if (chapter != nullptr && ! chapter->byPicture)
        {
            // Going picture by picture: every picture keeps what it showed.
            for (auto& other : slides)
                if (other.chapter == chapter->id)
                    other.titleVis = chapter->on ? 1 : 2;
            chapter->on = false;
            chapter->byPicture = true;
        }

        // Outside every chapter titleLook would find no look, so showing the title switches on the
        // slide's own, with the slide's name as first word if none was typed.
        if (chapter == nullptr && s.titleMode == 0 && shown)
        {
            s.titleMode = 1;
            if (s.ownTitle.words["l1"].isEmpty())
                s.ownTitle.words.set ("l1", s.name);
        }

        s.titleVis = shown ? 1 : 2;
    }

    bool Show::titleShown (int slide) const
    {
        if (slide < 0 || slide >= (int) slides.size())
            return false;

        auto& s = slides[(size_t) slide];
        if (auto* chapter = chapterById (*this, s.chapter); chapter != nullptr && ! chapter->byPicture)
            return chapter->on;
        // Not set (0) counts as hidden.
        return s.titleVis == 1;
    }

    // The pointer leads into slides or chapters, so it holds only until those change.
    const TextLook* Show::titleLook (int slide) const
    {
        if (slide < 0 || slide >= (int) slides.size())
            return nullptr;

        auto& s = slides[(size_t) slide];
        if (s.titleMode == 1)
            return &s.ownTitle;
        if (auto* chapter = chapterById (*this, s.chapter))
            return &chapter->title;
        return nullptr;
    }

    juce::String Show::titleText (int slide, const TextLook& look, const juce::String& key) const
    {
        auto word = look.words[key];
        if (word.isNotEmpty() || slide < 0 || slide >= (int) slides.size())
            return word;

        auto& s = slides[(size_t) slide];
        // A slide with its own look keeps an empty word empty.
        if (s.titleMode != 0)
            return word;
        auto* chapter = chapterById (*this, s.chapter);
        if (chapter == nullptr)
            return word;

        // A slide in title mode 0 shows its chapter's title, so the look given
        // is that title, or a copy of it (the TV and the views may hold one):
        // the chapter's words fill in either way. Only the slide's own look,
        // which this slide does not show, never receives them.
        if (&look == &s.ownTitle)
            return word;

        auto label = chapterLabel (chapter->id);
        if (! look.isTemplate)
        {
            if (key == "l1") return label;
            if (key == "l2") return chapter->name;
            return word;
        }

        auto* info = tplById (look.templateId);
        if (info == nullptr)
            return word;
        // The template's first two codes take the label and the name; further ones stay empty.
        juce::StringArray codes;
        codes.addTokens (info->codes, ",", "");
        if (info->codes.isEmpty() || codes.isEmpty())
            return word;
        if (key == codes[0]) return label;
        if (codes.size() > 1 && key == codes[1]) return chapter->name;
        return word;
    }

    juce::String Show::chapterLabel (int chapterId) const
    {
        return juce::String (scenes ? "SCENE " : "CHAPTER ") + juce::String (chapterIndex (chapterId) + 1);
    }

    std::vector<int> Show::pickedSlides() const
    {
        const int n = (int) slides.size();
        std::vector<int> result;
        // picked may hold outdated indexes. With 5 slides, picked 4, 1, 9 and selected 1, the 9 is
        // dropped and 4, 1, 1 ends as 1, 4.
        for (auto index : picked)
            if (index >= 0 && index < n)
                result.push_back (index);
        if (selected >= 0 && selected < n)
            result.push_back (selected);

        // Each slide once: the commands that remove slides rely on it.
        std::sort (result.begin(), result.end());
        result.erase (std::unique (result.begin(), result.end()), result.end());
        return result;
    }
}
