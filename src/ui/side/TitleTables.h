#pragma once

#include "show/ChapterLookup.h"
#include "show/Show.h"
#include "show/ShowQueries.h"

#include <vector>

// The built-in tables of the TITLES tab, the rules it resolves the edited
// title by, and where its painted parts sit (pure, so that they can be tested
// without a view).

namespace GM
{
    /** One text style of the style grid: the look's style and animation and its label. */
    struct TextStyle
    {
        juce::String style;
        juce::String anim;
        juce::String label;
    };

    /** The eight full-screen title styles. */
    const std::vector<TextStyle>& titleSet();

    /** The eight lower-third styles. */
    const std::vector<TextStyle>& lowerSet();

    /** A group of title templates: its code and its label. */
    struct TplGroup
    {
        juce::String code;
        juce::String label;
    };

    /** The ten template groups. */
    const std::vector<TplGroup>& tplGroups();

    /** The 12 colour swatches a text title's two lines can be set to. */
    const std::vector<juce::Colour>& titleColours();

    /** Whether a style belongs to the lower thirds ("lower", "line", "box"). */
    bool isLowerStyle (const juce::String& style);

    /** The style grid a text look picks from. */
    const std::vector<TextStyle>& styleGridFor (const TextLook& look);

    //==============================================================================
    // The three rules of the tab, resolved afresh from the show on every use.

    // chapterInView and editedLook: show/ShowQueries.h.

    /** The slide the tab previews: the selected one with no chapter open; when
        a chapter is open, the on-air slide if it belongs to that chapter, else the
        chapter's first slide; -1 for none. */
    int previewSlide (const Show& show);

    /** The all-titles pill of a chapter: its label and whether it is lit. */
    struct AllTitlesState
    {
        juce::String label;
        bool lit = false;
    };

    AllTitlesState allTitlesState (const Show& show, const Chapter& chapter);

    /** The state the all-titles pill asks for when tapped. */
    bool allTitlesTapValue (const Chapter& chapter);

    //==============================================================================
    // Geometry of the painted parts for a tab W wide (all values truncated).

    struct TitleGeometry
    {
        explicit TitleGeometry (int width);

        int w;
        int cardHeight;     // the 16:9 height of the template card, W - 40 wide
        int cellWidth;      // a style grid cell
        int cellHeight;
        int swatch;         // one colour swatch

        juce::Rectangle<int> card (int previewTop) const;
        juce::Rectangle<int> cell (int index, int previewTop) const;
        juce::Rectangle<int> swatchAt (int index, int rowTop) const;

        /** A click on the card: inside x 20 .. W - 20 and the card's height. */
        bool hitsCard (int previewTop, juce::Point<int> p) const;

        /** The grid row (0..7) whose cell or label takes the click, or -1. */
        int styleAt (int previewTop, juce::Point<int> p) const;

        /** The swatch (0..11) of a swatch row at rowTop taking the click, or -1. */
        int swatchHit (int rowTop, juce::Point<int> p) const;
    };

    /** What decides whether the title card must be drawn again: the template,
        its words and the look's size and offsets, each value kept apart. */
    juce::String titleCardKey (int templateId, const juce::String& wordsJson, double size, double offX, double offY);
}
