/*
 * Paints the tab straight from the show on each repaint: a header for the open chapter or the
 * selected slide, then the parts that belong to the edited look. paint() resolves that look once
 * and passes it on, first to the template card or the style grid, later to the swatches if the
 * font chips are visible. Vertical positions come from the bounds of child components and from the
 * stored tops, horizontal ones from the tab's width through TitleGeometry, so the layout must be
 * done before painting. Nothing here changes the show.
 */
#include "ui/side/TitlePanel.h"

#include "show/Palette.h"
#include "show/DrawnText.h"
#include "show/Fonts.h"
#include "show/Tables.h"
#include "show/TextLookDrawing.h"

// What the TITLES tab paints itself (headings, the template card, the style
// grid and the colour swatches) and what a click on those parts does.

namespace GM
{
    namespace
    {
        // The first two hex digits are alpha: 0x99 is 153 of 255, which makes this white at 60 %.
        const juce::Colour dimText { 0x99ffffff };
        const juce::Colour thinFrame { 0x40ffffff };

        // Fills the area without keeping the picture's proportions, so the caller must pass an
        // area of the right shape. An empty picture draws nothing, and the frames and labels
        // around it still appear.
        void drawStretched (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area)
        {
            if (! picture.isValid() || picture.getWidth() <= 0 || picture.getHeight() <= 0)
                return;

            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (picture, area.toFloat(), juce::RectanglePlacement::stretchToFit);
        }

        // Must come before the cast to size_t used for indexing: -1, the value for "no slide",
        // would turn into a huge index there.
        bool validSlide (const Show& show, int index)
        {
            return index >= 0 && index < (int) show.slides.size();
        }
    }

    // Draws one yellow line inset 20 px at both sides. Callers derive y from the control below it
    // (its top minus 24 to 28), so a heading follows its control when the layout moves. The colour
    // and font stay set on the context, so whatever is drawn next must set its own.
    void TitlePanel::heading (juce::Graphics& g, const juce::String& text, int y, int height)
    {
        g.setColour (yellow);
        g.setFont (f (13.5f, Bold, 0.8f));
        g.drawText (drawnText (text), juce::Rectangle<int> (20, y, getWidth() - 40, height), juce::Justification::centredLeft, true);
    }

    void TitlePanel::paint (juce::Graphics& g)
    {
        g.fillAll (panel);
        paintHeader (g);

        const auto* look = editedLook (show);

        // With no look to edit, only the background and header are painted. The code below
        // dereferences the pointer without a further check.
        if (look == nullptr)
            return;

        heading (g, "LOOK", kindChips.getY() - 28);

        if (look->isTemplate)
            paintCard (g, *look);
        else
            paintStyleGrid (g, *look);

        // The heading text is the editor's component name, which fillWords sets to the label of
        // the line being edited. Hidden editors have no line, and their names may be left over
        // from an earlier look.
        for (auto& editor : wordEditors)
            if (editor->isVisible())
                heading (g, editor->getName(), editor->getY() - 26);

        if (motionChips.isVisible())
            heading (g, "HOW IT MOVES", motionChips.getY() - 26);

        // The swatches' own headings are placed from the font and animation chips, so they are
        // painted only while the font chips are visible.
        if (fontChips.isVisible())
            paintSwatches (g, *look);
    }

    // Has two layouts. An open chapter takes precedence and returns early; otherwise the header
    // describes the selected slide, its chapter and whether its title is shown.
    void TitlePanel::paintHeader (juce::Graphics& g)
    {
        const int w = getWidth();
        const juce::Rectangle<int> top (20, 18, w - 40, 22), below (20, 40, w - 40, 20);

        if (show.openChapter >= 0)
        {
            const auto* chapter = chapterById (show, show.openChapter);

            // The open chapter is held as an id and looked up on each paint, so an id that matches
            // no chapter leaves the header blank.
            if (chapter == nullptr)
                return;

            // Counted from the slides on each paint, as each slide names its chapter by id; no
            // stored total can go out of date.
            int pictures = 0;

            for (const auto& slide : show.slides)
                if (slide.chapter == chapter->id)
                    ++pictures;

            g.setColour (yellow);
            g.setFont (f (15, Bold, 0.8f));
            g.drawText (show.chapterLabel (chapter->id) + "  -  " + juce::String (pictures) + " PICTURES", top,
                        juce::Justification::centredLeft, true);

            g.setColour (dimText);
            g.setFont (f (14, SemiBold, 0));
            g.drawText ("This title shows on every picture of the " + juce::String (show.scenes ? "scene" : "chapter") + ".",
                        below, juce::Justification::centredLeft, true);

            heading (g, "NAME", nameEditor.getY() - 26);
            return;
        }

        if (! validSlide (show, show.selected))
            return;

        const auto& slide = show.slides[(size_t) show.selected];
        const auto* chapter = chapterById (show, slide.chapter);

        g.setColour (yellow);
        g.setFont (f (15, Bold, 0.8f));
        // Slide indices start at 0 and the operator's numbers at 1, so selected 0 reads "SLIDE 1".
        g.drawText ("TITLE FOR SLIDE " + juce::String (show.selected + 1), top, juce::Justification::centredLeft, true);

        juce::String where = "Not in a chapter - tap + CHAPTER to start one";

        if (chapter != nullptr)
        {
            where = "In " + show.chapterLabel (chapter->id);

            if (chapter->name.isNotEmpty())
                where << " - " << chapter->name;
        }

        g.setColour (dimText);
        g.setFont (f (14, SemiBold, 0));
        g.drawText (where, below, juce::Justification::centredLeft, true);

        // The warning needs both conditions: the pill gives it its position, and the chapter gives
        // it its label. The 26 px box starts 30 px above the pill and so ends 4 px short of it.
        if (editChapterPill.isVisible() && chapter != nullptr)
        {
            g.setColour (white);
            g.setFont (f (14, SemiBold, 0));
            g.drawFittedText ("Changes here change the title on EVERY picture of " + show.chapterLabel (chapter->id)
                                  + " that has TITLE ON.",
                              juce::Rectangle<int> (20, editChapterPill.getY() - 30, w - 40, 26),
                              juce::Justification::centredLeft, 2, 1.0f);
        }

        // This asks the show for the result on this slide rather than testing the slide's mode,
        // because the chapter's settings can also decide it.
        if (! show.titleShown (show.selected))
        {
            g.setColour (dimText);
            g.setFont (f (15, SemiBold, 0));
            g.drawFittedText ("TITLE OFF on this picture. Pick CHAPTER TITLE or OWN TITLE to turn it on here only.",
                              juce::Rectangle<int> (20, sourceChips.getBottom() + 14, w - 40, 44),
                              juce::Justification::topLeft, 2, 1.0f);
        }
    }

    // Draws the finished preview picture, its frame and three caption rows. The picture is not
    // rendered here; previewImage must already hold it.
    void TitlePanel::paintCard (juce::Graphics& g, const TextLook& look)
    {
        const TitleGeometry geometry (getWidth());
        const int w = getWidth();
        const auto card = geometry.card (tops.preview);

        drawStretched (g, previewImage, card);

        g.setColour (white);
        // The frame starts 2 px outside the card and is 3 px thick, so it covers the outermost
        // pixel of the picture and leaves no gap.
        g.drawRect (juce::Rectangle<int> (18, tops.preview - 2, w - 36, geometry.cardHeight + 4), 3);

        const auto* row = tplById (look.templateId);

        // An id that is not in the template table keeps the picture and frame but gets no caption.
        if (row == nullptr)
            return;

        const int bottom = tops.preview + geometry.cardHeight;

        g.setColour (white);
        g.setFont (f (19, Black, 0.4f));
        // The three rows follow on from each other below the card: 12 to 38, 38 to 58 and 58 to 80
        // px. Changing one height means moving the rows after it.
        g.drawText (juce::String (row->id) + "   " + row->name, juce::Rectangle<int> (20, bottom + 12, w - 40, 26),
                    juce::Justification::centredLeft, true);

        juce::String group;

        // Finds the group's label by its code. A code with no entry leaves the text empty and its
        // row blank.
        for (const auto& entry : tplGroups())
            if (entry.code == row->group)
                group = entry.label;

        g.setColour (yellow);
        g.setFont (f (12.5f, ExtraBold, 0.6f));
        g.drawText (group, juce::Rectangle<int> (20, bottom + 38, w - 40, 20), juce::Justification::centredLeft, true);

        g.setColour (dimText);
        g.setFont (f (14, SemiBold, 0));
        g.drawFittedText (row->description, juce::Rectangle<int> (20, bottom + 58, w - 40, 22),
                          juce::Justification::centredLeft, 1, 0.9f);
    }

    // Shows the edited look once per style of its set, each sample drawn over the same preview
    // picture with the same words. Cell positions come from the geometry that styleAt also uses,
    // so what is painted and what is clicked stay in step.
    void TitlePanel::paintStyleGrid (juce::Graphics& g, const TextLook& look)
    {
        const TitleGeometry geometry (getWidth());
        const auto& rows = styleGridFor (look);

        juce::String line1 = "TITLE", line2;

        // Without a slide to preview, the samples keep the plain word "TITLE" and an empty second
        // line.
        if (validSlide (show, previewSlide (show)))
        {
            line1 = look.words.getValue ("l1", {});
            line2 = look.words.getValue ("l2", {});

            // An untyped line borrows the editor's hint, which fillWords sets to the chapter's
            // label or name where those would be shown.
            if (line1.isEmpty())
                line1 = wordEditors[0]->getTextToShowWhenEmpty();

            if (line2.isEmpty())
                line2 = wordEditors[1]->getTextToShowWhenEmpty();
        }

        // "Type here" is the hint fillWords uses when it has nothing better. It is a prompt, not a
        // title, so it must not appear in a sample; the text must match the one in fillWords.
        if (line1 == "Type here")
            line1 = "TITLE";

        if (line2 == "Type here")
            line2 = {};

        for (int i = 0; i < (int) rows.size(); ++i)
        {
            const auto cell = geometry.cell (i, tops.preview);
            drawStretched (g, previewImage, cell);

            // Works on a copy, so font, colours and the other settings carry over and only the
            // style and animation differ from cell to cell.
            auto sample = look;
            sample.style = rows[(size_t) i].style;
            sample.anim = rows[(size_t) i].anim;

            {
                // The clip keeps large text inside its cell. The inner scope restores it before
                // the frame and label, which are drawn partly or wholly outside the cell.
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (cell);
                drawTextLook (g, sample, line1, line2, 1000, cell.toFloat(), 5);
            }

            // Both values must match. A look with style "line" and animation "pop" has no row in
            // its set, so no cell is marked.
            const bool current = look.style == rows[(size_t) i].style && look.anim == rows[(size_t) i].anim;

            if (current)
            {
                g.setColour (white);
                // Reaches 2 px beyond the cell, well inside the 10 px gap to the next column.
                g.drawRect (cell.expanded (2), 3);
            }
            else
            {
                g.setColour (thinFrame);
                g.drawRect (cell, 1);
            }

            g.setColour (current ? white : dimText);
            g.setFont (f (10.5f, ExtraBold, 0.3f));
            // The label ends 26 px below the cell (4 + 22), the same depth styleAt accepts for
            // clicks.
            g.drawText (rows[(size_t) i].label, juce::Rectangle<int> (cell.getX(), cell.getBottom() + 4, cell.getWidth(), 22),
                        juce::Justification::centredTop, true);
        }
    }

    void TitlePanel::paintSwatches (juce::Graphics& g, const TextLook& look)
    {
        const TitleGeometry geometry (getWidth());
        const auto s = (float) geometry.swatch;

        heading (g, "FONT", fontChips.getY() - 28);

        // Paints one row of twelve, the length of the titleColours table. A colour that is not in
        // the table puts the white ring on no swatch.
        auto row = [&] (int top, juce::Colour chosen)
        {
            for (int i = 0; i < 12; ++i)
            {
                const auto r = geometry.swatchAt (i, top).toFloat();
                const auto colour = titleColours()[(size_t) i];

                g.setColour (colour);
                // The disc is inset by 2 px so that the ring of a chosen swatch has room around
                // it.
                g.fillEllipse (r.getX() + 2, r.getY() + 2, s - 4, s - 4);

                if (chosen == colour)
                {
                    g.setColour (white);
                    g.drawEllipse (r.getX() + 0.5f, r.getY() + 0.5f, s - 1, s - 1, 2.5f);
                }
                else
                {
                    g.setColour (thinFrame);
                    g.drawEllipse (r.getX() + 2, r.getY() + 2, s - 4, s - 4, 1);
                }
            }
        };

        heading (g, "TEXT COLOUR", tops.colours - 24, 20);
        row (tops.colours, look.colour);
        heading (g, "LINE / SECOND LINE COLOUR", tops.accents - 24, 20);
        row (tops.accents, look.accent);
        heading (g, "ANIMATION", animChips.getY() - 28);
    }
}
