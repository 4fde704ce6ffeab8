#pragma once

#include "show/ChapterLookup.h"
#include "show/NewestJob.h"
#include "show/Show.h"
#include "ui/control/RunningOrder.h"
#include "ui/widgets/Pill.h"
#include "ui/widgets/ShowTextEditor.h"
#include "ui/widgets/ThumbCache.h"

#include <functional>
#include <map>
#include <vector>

namespace GM
{
    /** The running order: the left column of the control window, listing the
        slides without a chapter, then every chapter's header card with its
        slides (or one empty row), under a fixed strip with the totals and the
        + and CHAPTER pills. It never changes the show: it paints it and reports
        clicks, drags, menu presses and chapter names through its callbacks,
        which the control window wires. Message thread only. */
    class PictureList : public juce::Component
    {
    public:
        using Row = ListRow;

        explicit PictureList (const Show& show);
        ~PictureList() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        /** Reads the show again: rows and the pill's word; keeps the scroll. The
            thumbnails of the rows in view are made when they are painted. */
        void refresh();

        /** Lays the rows out from the show. */
        void layoutRows();

        /** Scrolls so that the slide's row (and its chapter's header, when it is the
            chapter's first slide and both fit) is visible. Does not repaint. */
        void scrollToShow (int slide);

        /** Scrolls so that the chapter's header is visible. Does not repaint. */
        void scrollToChapter (int chapterId);

        /** A header card's ALL TITLES (0) or BY PICTURE (1) switch. */
        juce::Rectangle<float> switchRect (const juce::Rectangle<float>& card, int which) const;

        /** A slide card's TITLE ON / TITLE OFF switch. */
        juce::Rectangle<float> slideTitleRect (const juce::Rectangle<float>& card, bool on) const;

        /** The index of the row under a position in the list's own coordinates, or -1. */
        int rowAt (float py) const;

        /** Opens the name editor on the chapter's header. A name being typed for
            another chapter is committed first. */
        void startRename (int chapterId);

        /** Closes the name editor and reports the typed name. */
        void finishRename();

        /** Closes the name editor without reporting anything. */
        void cancelRename();

        /** The largest scroll for the rows and the list's height now. */
        float largestScroll() const;

        /** The top of a row in the component. */
        float rowTop (const Row& row) const { return row.y + RunningOrder::strip - scroll; }

        Pill addPill;
        Pill chapterPill;

        /** Whether thumbnails asked for by a paint are still being made. */
        bool thumbsPending() const { return thumbJob.busy(); }

        /** The thumbnails made so far for painted rows. */
        const ThumbCache& thumbs() const { return thumbCache; }

        /** Each thumbnail's copy at its drawn size on screen, drawn 1:1, by the
            thumbnail's pixels; kept while the cache keeps the thumbnail. */
        using SizedThumbs = std::map<const juce::ImagePixelData*, std::pair<juce::Image, juce::Image>>;
        const SizedThumbs& sizedThumbCopies() const { return sizedThumbs; }

        /** Lets the sized copies go: rows paint their thumbnails scaled until new copies land. */
        void forgetSizedThumbs() { sizedThumbs.clear(); }

        std::function<void (int)> onSelect;
        std::function<void (int)> onActivate;
        std::function<void (int)> onChapter;
        std::function<void (int, int)> onChapterSwitch;
        std::function<void (int)> onSlideTitleSwitch;
        std::function<void (int, int)> onMoveChapter;
        std::function<void (int, const juce::ModifierKeys&)> onPick;
        std::function<void (int, int, int)> onMoveSlides;
        std::function<void (int, const juce::String&)> onRenameChapter;
        std::function<void (int)> onSlideMenu;
        std::function<void (int)> onChapterMenu;

        /** The list's scroll offset from the top, in design pixels. */
        float scrolled() const { return scroll; }

        /** Scrolls the rows to this offset as given, even past the largest, which
            a refresh keeps. Does not repaint. */
        void scrollTo (float offset) { scroll = offset; }

        /** The name editor, shown over a chapter's header while it is renamed. */
        ShowTextEditor nameEditor;

        /** The chapter whose name is being edited, or -1. */
        int renamingChapter() const { return renaming; }

        /** The rows as last laid out, in display order. */
        const std::vector<Row>& laidOutRows() const { return rows; }

        static constexpr int thumbWidth = 256;
        static constexpr int thumbHeight = 144;

        /** The slide or chapter being dragged and where it would land. */
        const RunningOrder::Drag& dragging() const { return drag; }

    private:
        const Show& show;
        ThumbCache thumbCache;      // filled as rows are painted, from the helper thread's thumbnails
        SizedThumbs sizedThumbs;
        float scroll = 0;
        int renaming = -1;
        std::vector<Row> rows;

        bool menuOpen = false;          // a menu press: its release is swallowed
        RunningOrder::Drag drag;

        void setUpNameEditor();
        void placeEditor();
        void bringIntoView (const Row& row);
        void click (const juce::MouseEvent&);

        void paintSlide (juce::Graphics&, const Row&, int next, const juce::Image& thumb, const juce::Image* sized) const;
        void paintHeader (juce::Graphics&, const Row&) const;
        void paintEmpty (juce::Graphics&, const Row&) const;
        void paintEmptyState (juce::Graphics&) const;

        /** The thumbnails of these slides with the show's grade, made on the helper thread. */
        void askThumbs (std::vector<Slide> slides);
        void thumbsLanded (NewestJob::Pictures thumbs, std::uint64_t ticket);

        struct ThumbsAsked
        {
            std::vector<Slide> slides;
            Grade grade;
            float scale = 1;
        };

        float paintScale = 1;       // the display scale of the last paint

        std::map<std::uint64_t, ThumbsAsked> thumbsAsked;          // by job, until it lands
        std::shared_ptr<ThumbCache> gradingCache = std::make_shared<ThumbCache>();  // the helper's alone once made
        // Last, so that it stops before anything its results land in goes.
        NewestJob thumbJob { [this] (NewestJob::Pictures p, std::uint64_t t) { thumbsLanded (std::move (p), t); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PictureList)
    };
}
