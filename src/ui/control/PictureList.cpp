#include "ui/control/PictureList.h"

#include "show/Fonts.h"
#include "ui/control/ListCards.h"

// The running order's layout: its rows from the show, the scroll, and where
// the switches on a card lie. Painting, the mouse, the name editor and the
// thumbnails each have a file of their own beside this one.

namespace GM
{
    using namespace ListCards;

    PictureList::PictureList (const Show& s)
        : addPill ({}, Pill::plus), chapterPill ("CHAPTER", Pill::plus), show (s)
    {
        setOpaque (true);   // paint fills it all, so the window need not paint beneath
        addPill.round = true;
        chapterPill.textHeight = 13;
        chapterPill.weight = ExtraBold;
        addAndMakeVisible (addPill);
        addAndMakeVisible (chapterPill);

        setUpNameEditor();
    }

    PictureList::~PictureList() = default;

    //==============================================================================
    void PictureList::layoutRows()
    {
        rows = RunningOrder::layout (show);
    }

    float PictureList::largestScroll() const
    {
        return RunningOrder::largestScroll (rows, (float) getHeight());
    }

    int PictureList::rowAt (float py) const
    {
        return RunningOrder::rowAt (rows, py - strip + scroll);
    }

    void PictureList::bringIntoView (const Row& row)
    {
        scroll = RunningOrder::scrollToBring (scroll, row.y, row.h, (float) getHeight() - strip, largestScroll());
    }

    void PictureList::scrollToShow (int slide)
    {
        layoutRows();

        for (size_t k = 0; k < rows.size(); ++k)
        {
            if (rows[k].kind != Row::slideRow || rows[k].slide != slide)
                continue;

            if (k > 0 && rows[k - 1].kind == Row::headerRow)
                bringIntoView (rows[k - 1]);
            bringIntoView (rows[k]);
            break;
        }

        placeEditor();
    }

    void PictureList::scrollToChapter (int chapterId)
    {
        layoutRows();

        if (rows.empty())
            return;

        for (const auto& row : rows)
        {
            if (row.kind == Row::headerRow && row.chapter == chapterId)
            {
                bringIntoView (row);
                break;
            }
        }

        placeEditor();
    }

    void PictureList::refresh()
    {
        // Thumbnails are asked for as rows are painted, so a change of grade or
        // of a slide redraws only the rows in view; here the cache only lets go
        // of what no slide shows any more.
        thumbCache.keepNewest (show, thumbWidth, thumbHeight);
        for (auto it = sizedThumbs.begin(); it != sizedThumbs.end();)
            it = it->first->getReferenceCount() <= 1 ? sizedThumbs.erase (it) : std::next (it);   // the caches let go of it

        layoutRows();

        const auto word = chapterWord (show);
        if (chapterPill.getButtonText() != word)
        {
            chapterPill.setButtonText (word);
            chapterPill.repaint();
        }

        placeEditor();
        repaint();
    }

    void PictureList::resized()
    {
        const int w = getWidth();
        addPill.setBounds (w - 64, 28, 46, 46);
        chapterPill.setBounds (w - 214, 31, 140, 40);
        placeEditor();
    }

    //==============================================================================
    juce::Rectangle<float> PictureList::switchRect (const juce::Rectangle<float>& card, int which) const
    {
        const auto font = f (12, ExtraBold, 0.6f);
        const float w0 = widthOf (font, "ALL TITLES") + 26;
        const float w1 = widthOf (font, "BY PICTURE") + 26;

        if (which == 0)
            return { card.getX() + 28, card.getY() + 64, w0, 28 };

        return { card.getX() + 28 + w0 + 8, card.getY() + 64, w1, 28 };
    }

    juce::Rectangle<float> PictureList::slideTitleRect (const juce::Rectangle<float>& card, bool on) const
    {
        const float w = widthOf (badgeFont(), on ? "TITLE ON" : "TITLE OFF") + 18;
        return { card.getRight() - 8 - w, card.getY() + 66, w, 22 };
    }
}
