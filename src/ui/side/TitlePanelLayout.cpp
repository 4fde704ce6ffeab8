/*
 * Stacks the visible controls from top to bottom with a running y and turns clicks on the drawn
 * areas into edits. resized stores in tops where the drawn parts begin, and mouseUp tests clicks
 * against those same values. The visibility set by refresh therefore has to be final before
 * resized runs, or clicks and drawing would use outdated positions.
 */
#include "ui/side/TitlePanel.h"

#include "show/Tables.h"
#include "ui/side/TitleTables.h"

// Where the TITLES tab's controls lie, top to bottom, for what is visible,
// and what a click on its drawn grids picks.

namespace GM
{
    namespace
    {
        // The bottom of the last chip serves as the height of the whole block, so wrapped rows are
        // counted; no chips give 0.
        int chipsHeight (const Chips& chips, int width)
        {
            const auto rects = chips.rects (width);
            return rects.empty() ? 0 : (int) rects.back().getBottom();
        }
    }

    // Only the width is read, never the height. Side::layoutTitles relies on this: it takes
    // contentHeight, sets the panel to it and gets the same layout again.
    void TitlePanel::resized()
    {
        const int w = getWidth();
        const TitleGeometry geometry (w);
        int y = 66;

        if (sourceChips.isVisible())
        {
            sourceChips.setBounds (20, 66, w - 40, chipsHeight (sourceChips, w - 40));
            y = sourceChips.getBottom() + 14;
        }

        if (editChapterPill.isVisible())
        {
            editChapterPill.setBounds (20, y + 30, w - 40, 42);
            y = editChapterPill.getBottom() + 18;
        }

        if (nameEditor.isVisible())
        {
            nameEditor.setBounds (20, y + 26, w - 40, 46);
            sceneChips.setBounds (20, nameEditor.getBottom() + 12, 210, 38);
            // The scene chips end at 230, and the pill runs from 240 to 20 short of the right
            // edge: at a width of 400 it is 140 wide and ends at 380.
            allTitlesPill.setBounds (240, nameEditor.getBottom() + 12, w - 260, 38);
            y = nameEditor.getBottom() + 64;
        }

        if (kindChips.isVisible())
        {
            kindChips.setBounds (20, y + 30, w - 40, chipsHeight (kindChips, w - 40));
            y = kindChips.getBottom() + 14;
        }

        // Recorded even when no kind chips are visible, so the value does not linger from an
        // earlier layout.
        tops.preview = y;

        if (kindChips.isVisible())
        {
            if (pickTemplatePill.isVisible())
            {
                pickTemplatePill.setBounds (20, y + geometry.cardHeight + 82, w - 40, 46);
                removeTemplatePill.setBounds (20, pickTemplatePill.getBottom() + 10, w - 40, 42);
                motionChips.setBounds (20, removeTemplatePill.getBottom() + 40, w - 40, chipsHeight (motionChips, w - 40));
                y = motionChips.getBottom() + 14;
            }
            else
            {
                // Room for two rows of style cells, which are painted and not child components.
                y += 2 * geometry.cellHeight + 74;
            }
        }

        for (auto& editor : wordEditors)
            if (editor->isVisible())
            {
                // Each visible editor takes 84: 26 above it, 46 for itself and 12 below. Hidden
                // ones leave no gap.
                editor->setBounds (20, y + 26, w - 40, 46);
                y += 84;
            }

        if (fontChips.isVisible())
        {
            fontChips.setBounds (20, y + 30, w - 40, chipsHeight (fontChips, w - 40));
            // The swatch rows are positioned only here; with the font chips hidden both values
            // keep their last state, which is why mouseUp checks fontChips before testing
            // swatches.
            tops.colours = fontChips.getBottom() + 40;
            tops.accents = tops.colours + geometry.swatch + 38;
            animChips.setBounds (20, tops.accents + geometry.swatch + 46, w - 40, chipsHeight (animChips, w - 40));
            y = animChips.getBottom() + 14;
        }

        if (sizeSlider.isVisible())
        {
            sizeSlider.setBounds (20, y, w - 40, 44);
            y += 56;
        }

        if (sameForAllPill.isVisible())
        {
            sameForAllPill.setBounds (20, y + 10, w - 40, 44);
            deleteChapterPill.setBounds (20, y + 64, w - 40, 44);
            // The lower pill ends at y + 108, which leaves 12 before the end of the content.
            y += 120;
        }

        tops.content = y + 20;
    }

    void TitlePanel::mouseUp (const juce::MouseEvent& e)
    {
        const auto* look = editedLook (show);

        if (look == nullptr)
            return;

        const TitleGeometry geometry (getWidth());
        const auto p = e.getPosition();

        if (look->isTemplate)
        {
            // For a template look only the card reacts to clicks; the return keeps clicks
            // elsewhere from reaching the text style tests.
            if (geometry.hitsCard (tops.preview, p) && onOpenTemplates)
                onOpenTemplates();

            return;
        }

        const int style = geometry.styleAt (tops.preview, p);

        if (style >= 0)
        {
            // The cell number is used directly as a row index, so the table's order must match the
            // order of the drawn cells.
            const auto& row = styleGridFor (*look)[(size_t) style];
            changeLook ([&row] (TextLook& l)
            {
                l.style = row.style;
                l.anim = row.anim;
            });
            return;
        }

        if (! fontChips.isVisible())
            return;

        // The current colour counts too: picking it again still reports an edit.
        if (const int i = geometry.swatchHit (tops.colours, p); i >= 0)
            changeLook ([i] (TextLook& l) { l.colour = titleColours()[(size_t) i]; });
        else if (const int j = geometry.swatchHit (tops.accents, p); j >= 0)
            changeLook ([j] (TextLook& l) { l.accent = titleColours()[(size_t) j]; });
    }
}
