/*
 * Turns the show into a flat list of rows and answers what a scroll, click or drag on that list
 * means. layout comes first: the hit test, scroll limit and drop functions read the rows it
 * returns, so the rows must be made anew once slides or chapters change. A drag starts with
 * pickUp, gets a drop index as it moves, and ends in dropResult or chapterDropPlace, which turn
 * that index into a place in the show. Nothing is kept between calls and the show is not changed.
 */
#include "ui/control/RunningOrder.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace GM::RunningOrder
{
    // With chapters 7 and 9 and slides in chapters 7, -1, 9, 7, the rows are slide 1 at 0, header
    // 7 at 104, slides 0 and 3 at 212 and 316, header 9 at 420 and slide 2 at 528.
    std::vector<ListRow> layout (const Show& show)
    {
        std::vector<ListRow> rows;
        float y = 0;

        const auto add = [&] (int kind, int slide, int chapter, float h)
        {
            rows.push_back ({ kind, slide, chapter, y, h });
            y += h;
        };

        const int count = (int) show.slides.size();
        const int chapters = (int) show.chapters.size();
        // Only a hint: a chapter listed twice shows its slides under both headers, so the rows may
        // outgrow it.
        rows.reserve ((size_t) count + 2 * (size_t) chapters);

        // Each slide goes in the bucket of its chapter's place (a chapter
        // listed twice shares the first one's), counted and then filled in
        // one walk each: no walk of the slides per chapter.
        std::unordered_map<int, int> bucketOf;
        bucketOf.reserve ((size_t) chapters);
        std::vector<int> bucket ((size_t) chapters);
        for (int c = 0; c < chapters; ++c)
            bucket[(size_t) c] = bucketOf.emplace (show.chapters[(size_t) c].id, c).first->second;

        std::vector<int> slideBucket ((size_t) count, -1);
        std::vector<int> start ((size_t) chapters + 1, 0);
        for (int i = 0; i < count; ++i)
        {
            const int chapter = show.slides[(size_t) i].chapter;
            if (chapter == -1)
            {
                add (ListRow::slideRow, i, -1, slideHeight);
            }
            else if (const auto b = bucketOf.find (chapter); b != bucketOf.end())
            {
                slideBucket[(size_t) i] = b->second;
                // Counted one place to the right, so the running sums make start[b] the first
                // index of bucket b and start[b + 1] its end. In the example the counts 0, 2, 1
                // become 0, 2, 3.
                ++start[(size_t) b->second + 1];
            }
        }

        for (int c = 0; c < chapters; ++c)
            start[(size_t) c + 1] += start[(size_t) c];

        std::vector<int> inOrder ((size_t) start.back());
        // The fill moves a copy forward, as the ranges below still need start unchanged. Walking
        // the slides in show order keeps that order within each chapter.
        auto next = start;
        for (int i = 0; i < count; ++i)
            if (slideBucket[(size_t) i] >= 0)
                inOrder[(size_t) next[(size_t) slideBucket[(size_t) i]]++] = i;

        for (int c = 0; c < chapters; ++c)
        {
            const int id = show.chapters[(size_t) c].id;
            const int b = bucket[(size_t) c];
            const int from = start[(size_t) b], to = start[(size_t) b + 1];

            add (ListRow::headerRow, from < to ? inOrder[(size_t) from] : -1, id, headerHeight);

            if (from == to)
                add (ListRow::emptyRow, -1, id, emptyHeight);

            for (int k = from; k < to; ++k)
                add (ListRow::slideRow, inOrder[(size_t) k], id, slideHeight);
        }

        return rows;
    }

    float bottom (const std::vector<ListRow>& rows)
    {
        if (rows.empty())
            return 0;

        return std::trunc (rows.back().y + rows.back().h);
    }

    float largestScroll (const std::vector<ListRow>& rows, float height)
    {
        // 114 is the strip's 104 plus the 10 pixels of room, as the height includes the strip.
        // Rows ending at 632 in a list 500 high give 246; rows that fit give 0.
        return std::max (0.0f, bottom (rows) + 114 - height);
    }

    float scrollToBring (float scroll, float y, float h, float visible, float largest)
    {
        // A row above the view pulls the scroll up to its top, one below pushes it down until its
        // bottom shows: from scroll 0 with 400 visible, a row from 528 to 632 gives 232.
        float s = std::min (y, scroll);

        if (s + visible < y + h)
            s = y + h - visible;

        return s < 0 ? 0.0f : std::min (s, largest);
    }

    int rowAt (const std::vector<ListRow>& rows, float listY)
    {
        for (size_t k = 0; k < rows.size(); ++k)
            if (listY >= rows[k].y && listY < rows[k].y + rows[k].h)
                return (int) k;

        return -1;
    }

    int nextSlide (const Show& show)
    {
        const int count = (int) show.slides.size();

        if (count == 0)
            return -1;

        // With onAir at -1 this is slide 0, even when the show does not loop.
        if (show.onAir + 1 >= 0 && show.onAir + 1 < count)
            return show.onAir + 1;

        return show.loopShow ? 0 : -1;
    }

    Action clickAction (const Click& c)
    {
        if (c.kind != ListRow::slideRow)
        {
            // Tested before the double click, so a double click on a switch does not open the name
            // editor.
            if (c.kind == ListRow::headerRow && c.chapterExists)
            {
                if (c.inChapterSwitch == 0)
                    return Action::chapterSwitchAll;
                if (c.inChapterSwitch == 1)
                    return Action::chapterSwitchByPicture;
            }

            return c.kind == ListRow::headerRow && c.doubleClick ? Action::chapterAndRename : Action::chapter;
        }

        if (! c.shift && ! c.alt && ! c.command && c.inTitleSwitch)
            return Action::titleSwitch;

        if (c.previewMode)
        {
            // Command goes before shift here, so both together activate; outside preview mode
            // either one picks.
            if (c.command)
                return Action::activate;
            if (c.shift && c.pickWired)
                return Action::pick;
            if (c.doubleClick && ! c.live)
                return Action::activate;
            return Action::select;
        }

        if ((c.shift || c.command) && c.pickWired)
            return Action::pick;
        if (c.live)
            return c.onAir ? Action::select : Action::activate;
        return c.doubleClick ? Action::activate : Action::select;
    }

    int slideDropIndex (const std::vector<ListRow>& rows, float listY)
    {
        const int count = (int) rows.size();
        int best = 0;
        float bestDistance = std::numeric_limits<float>::max();

        // One candidate more than there are rows, the last being the bottom edge. With tops 0 and
        // 104 and the bottom at 208, position 160 gives 2.
        for (int i = 0; i <= count; ++i)
        {
            const float position = i < count ? rows[(size_t) i].y
                                             : (count > 0 ? rows.back().y + rows.back().h : 0.0f);
            const float distance = std::abs (position - listY);

            // Strictly nearer only: of two equally near, the lower index stays.
            if (distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }

        return best;
    }

    int chapterDropIndex (const std::vector<ListRow>& rows, float listY)
    {
        const int count = (int) rows.size();

        if (count == 0)
            return 0;

        // The end is the first candidate; a header replaces it only when strictly nearer.
        int best = count;
        float bestDistance = std::abs (rows.back().y + rows.back().h - listY);

        for (int i = 0; i < count; ++i)
        {
            if (rows[(size_t) i].kind != ListRow::headerRow)
                continue;

            const float distance = std::abs (rows[(size_t) i].y - listY);

            if (distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }

        return best;
    }

    SlideDrop dropResult (const std::vector<ListRow>& rows, int from, int currentChapter, int dropIndex)
    {
        SlideDrop drop;

        if (dropIndex < 0 || from < 0)
            return drop;

        const int d = std::min (dropIndex, (int) rows.size());
        int slidesAbove = 0;

        for (int k = 0; k < d; ++k)
            if (rows[(size_t) k].kind == ListRow::slideRow)
                ++slidesAbove;

        drop.from = from;
        // The row above the boundary decides: right under a header the slide joins that chapter,
        // right above the next header it still ends the previous one.
        drop.chapter = d == 0 ? -1 : rows[(size_t) d - 1].chapter;
        // Taking the slide out moves the later ones up by one. Slide 1 dropped with three slides
        // above it goes to 2; with one or two above it stays at 1.
        drop.to = slidesAbove > from ? slidesAbove - 1 : slidesAbove;
        drop.report = drop.to != from || drop.chapter != currentChapter;
        return drop;
    }

    int chapterDropPlace (const std::vector<ListRow>& rows, int chapterId, int dropIndex)
    {
        if (dropIndex < 0)
            return -1;

        const int d = std::min (dropIndex, (int) rows.size());
        int place = 0;

        // The dragged chapter's own header is not counted, as the place is meant for the list
        // without it: of A, B, C, dropping A before C counts only B and gives 1.
        for (int k = 0; k < d; ++k)
            if (rows[(size_t) k].kind == ListRow::headerRow && rows[(size_t) k].chapter != chapterId)
                ++place;

        return place;
    }

    Drag pickUp (const std::vector<ListRow>& rows, int r, bool renaming)
    {
        if (r < 0 || r >= (int) rows.size())
            return {};

        const auto& row = rows[(size_t) r];
        Drag drag;

        if (row.kind == ListRow::headerRow && ! renaming)
            drag.chapter = row.chapter;
        else if (row.kind == ListRow::slideRow)
            drag.slide = row.slide;

        return drag;
    }

    float dragScroll (float scroll, float y, float height, float largest)
    {
        // Tested first, so the upper band wins where a low list makes the two overlap.
        if (y <= strip + 29)
            return std::max (0.0f, scroll - 24);

        if (y > height - 30)
            return std::min (scroll + 24, largest);

        return scroll;
    }
}
