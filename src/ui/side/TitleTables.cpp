/*
 * Holds the tab's fixed choices, the rules that pick what it shows, and the arithmetic for its
 * painted parts. The tables are built on first use and returned by reference, so callers may keep
 * the references. Painting and hit testing both go through TitleGeometry, which is why a click
 * lands on the part that was drawn there. The table lengths are tied to fixed loop counts: eight
 * styles per set and twelve colours.
 */
#include "ui/side/TitleTables.h"

#include "show/Tables.h"

namespace GM
{
    const std::vector<TextStyle>& titleSet()
    {
        // Row order is cell order, four to a row. styleAt tests exactly eight cells, so a ninth
        // style would be painted but could not be clicked.
        static const std::vector<TextStyle> rows {
            { "title", "pop", "POP" },
            { "title", "fade", "FADE" },
            { "title", "slide", "SLIDE" },
            { "title", "type", "TYPEWRITER" },
            { "cinema", "fade", "CINEMA FADE" },
            { "cinema", "slide", "CINEMA SLIDE" },
            { "caption", "fade", "CAPTION" },
            { "end", "fade", "END CARD" },
        };
        return rows;
    }

    const std::vector<TextStyle>& lowerSet()
    {
        static const std::vector<TextStyle> rows {
            { "lower", "slide", "CLASSIC SLIDE" },
            { "lower", "fade", "CLASSIC FADE" },
            { "lower", "pop", "CLASSIC POP" },
            { "lower", "type", "CLASSIC TYPE" },
            { "line", "slide", "LINE SLIDE" },
            { "line", "fade", "LINE FADE" },
            { "box", "slide", "BOX SLIDE" },
            { "box", "pop", "BOX POP" },
        };
        return rows;
    }

    const std::vector<TplGroup>& tplGroups()
    {
        // The codes are matched against the group of a template row to find the heading on its
        // card, so they must be spelled the same in both tables.
        static const std::vector<TplGroup> rows {
            { "t", "PERFORMANCE TITLES" },
            { "c", "END CREDITS" },
            { "mt", "MOVIE TITLES" },
            { "mc", "MOVIE CREDITS" },
            { "aw", "AWARD SHOW" },
            { "tk", "TIKTOK STYLE" },
            { "ig", "INSTAGRAM STYLE" },
            { "sc", "SNAPCHAT STYLE" },
            { "yt", "YOUTUBE STYLE" },
            { "gr", "MUSIC AWARDS & 70s TV" },
        };
        return rows;
    }

    const std::vector<juce::Colour>& titleColours()
    {
        // The position in this list is the swatch index, both when painting and when a click is
        // resolved. The length must stay twelve to match the loops.
        static const std::vector<juce::Colour> rows {
            juce::Colour (0xffffffff), juce::Colour (0xff000000), juce::Colour (0xffffd60a), juce::Colour (0xffff9f0a),
            juce::Colour (0xffff3b30), juce::Colour (0xffff375f), juce::Colour (0xffbf5af2), juce::Colour (0xff5e5ce6),
            juce::Colour (0xff0a84ff), juce::Colour (0xff64d2ff), juce::Colour (0xff30d158), juce::Colour (0xffac8e68),
        };
        return rows;
    }

    bool isLowerStyle (const juce::String& style)
    {
        return style == "lower" || style == "line" || style == "box";
    }

    const std::vector<TextStyle>& styleGridFor (const TextLook& look)
    {
        // Everything that is not a lower third, an unknown style included, gets the full-screen
        // set.
        return isLowerStyle (look.style) ? lowerSet() : titleSet();
    }

    namespace
    {
        bool validSlide (const Show& show, int index)
        {
            return index >= 0 && index < (int) show.slides.size();
        }
    }

    int previewSlide (const Show& show)
    {
        if (show.openChapter < 0)
            return validSlide (show, show.selected) ? show.selected : -1;

        // Following the slide on air keeps the preview on what the audience sees. With chapter 3
        // open and slide 7 on air in chapter 3, the result is 7; if slide 7 is in another chapter,
        // the search below takes over.
        if (validSlide (show, show.onAir) && show.slides[(size_t) show.onAir].chapter == show.openChapter)
            return show.onAir;

        for (size_t i = 0; i < show.slides.size(); ++i)
            if (show.slides[i].chapter == show.openChapter)
                return (int) i;

        // The open chapter has no slides, so callers must test for -1 before indexing.
        return -1;
    }

    AllTitlesState allTitlesState (const Show& show, const Chapter& chapter)
    {
        // This test comes first because by-picture mode has no single on or off state. Five
        // pictures with two titles shown read "BY PICTURE (2 OF 5)", and the pill stays unlit even
        // at five of five.
        if (chapter.byPicture)
        {
            int pictures = 0, shown = 0;

            for (size_t i = 0; i < show.slides.size(); ++i)
                if (show.slides[i].chapter == chapter.id)
                {
                    ++pictures;

                    if (show.titleShown ((int) i))
                        ++shown;
                }

            return { "BY PICTURE (" + juce::String (shown) + " OF " + juce::String (pictures) + ") - TAP FOR ALL TITLES", false };
        }

        if (chapter.on)
            return { "ALL TITLES: ON - TAP TO TURN OFF", true };

        return { "ALL TITLES: OFF - TAP TO TURN ON", false };
    }

    bool allTitlesTapValue (const Chapter& chapter)
    {
        // On in chapter mode turns off; off, or by picture, turns every title on.
        return chapter.on ? chapter.byPicture : true;
    }

    // The margins are 20 px a side. Cells also lose three gaps of 10 (70 in all), swatches eleven
    // gaps of 6 (106 in all). A width of 430 gives a card height of 3510 / 16 = 219, cells of 90
    // by 50 and swatches of 27.
    TitleGeometry::TitleGeometry (int width)
        : w (width),
          cardHeight ((9 * width - 360) / 16),
          cellWidth ((width - 70) / 4),
          cellHeight (9 * ((width - 70) / 4) / 16),
          swatch ((width - 106) / 12)
    {
    }

    juce::Rectangle<int> TitleGeometry::card (int previewTop) const
    {
        return { 20, previewTop, w - 40, cardHeight };
    }

    // The 34 px between rows hold the label band and 8 px of air. At width 430, index 5 is column
    // 1, row 1: x is 20 + 100 = 120 and y is previewTop + 84.
    juce::Rectangle<int> TitleGeometry::cell (int index, int previewTop) const
    {
        const int column = index % 4, row = index / 4;
        return { 20 + (cellWidth + 10) * column, previewTop + (cellHeight + 34) * row, cellWidth, cellHeight };
    }

    juce::Rectangle<int> TitleGeometry::swatchAt (int index, int rowTop) const
    {
        return { 20 + (swatch + 6) * index, rowTop, swatch, swatch };
    }

    // The right and bottom edges are excluded, as in juce::Rectangle, so the area is exactly the
    // one card() returns.
    bool TitleGeometry::hitsCard (int previewTop, juce::Point<int> p) const
    {
        return p.x >= 20 && p.x < w - 20 && p.y >= previewTop && p.y < previewTop + cardHeight;
    }

    // The 10 px gaps between columns and the 8 px under each label belong to no cell and give -1.
    int TitleGeometry::styleAt (int previewTop, juce::Point<int> p) const
    {
        for (int i = 0; i < 8; ++i)
        {
            const auto r = cell (i, previewTop);

            // The label under a cell belongs to it too.
            if (p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom() + 26)
                return i;
        }

        return -1;
    }

    // The whole square around a disc counts, corners included; the 6 px gaps between squares do
    // not.
    int TitleGeometry::swatchHit (int rowTop, juce::Point<int> p) const
    {
        for (int i = 0; i < 12; ++i)
        {
            const auto r = swatchAt (i, rowTop);

            if (r.contains (p))
                return i;
        }

        return -1;
    }

    // Anything new that changes how the card looks must be added to this key, or a change of it
    // alone would leave the key the same.
    juce::String titleCardKey (int templateId, const juce::String& wordsJson, double size, double offX, double offY)
    {
        // Separators keep neighbouring values apart: without them size 1 and
        // offset 0.5 would read the same as size 10.5 and offset 0 (both "10.5...").
        return juce::String (templateId) + "|" + wordsJson + "|" + juce::String (size) + "|" + juce::String (offX)
             + "|" + juce::String (offY);
    }
}
