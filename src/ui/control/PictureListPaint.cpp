/*
 * Draws the list from the rows that layoutRows sets up. paint fills the background, writes the
 * strip, then passes the rows in view to paintSlide, paintHeader or paintEmpty by their kind,
 * under a clip that keeps them out of the strip. On the way it looks up thumbnails and gathers the
 * slides that lack a current one, and after the drawing it asks for them in one batch. When that
 * batch lands, thumbsLanded fills thumbCache and sizedThumbs and repaints, so the next paint finds
 * them. paintScale must be set before the rows are drawn, since lookup, drawing and request all
 * use it.
 */
#include "ui/control/PictureList.h"

#include "show/DrawnText.h"
#include "show/Fonts.h"
#include "show/SizedPicture.h"
#include "show/Tables.h"
#include "ui/control/ListCards.h"
#include "ui/widgets/TimeText.h"

#include <algorithm>
#include <cmath>

// The running order's painting: the strip with its totals, the cards of
// slides, chapter headers and empty chapters, and the drop line of a drag.

namespace GM
{
    using namespace ListCards;

    namespace
    {
        using J = juce::Justification;

        constexpr float clipTop = 98;       // rows pass under the strip but show in its last 6 pixels

        const juce::Colour outline { 0x59ffffff };
        const juce::Colour spine { 0x59ffd60a };

        // Leaves its font and colour set on g, so a caller must set the colour again before it
        // draws a shape.
        void text (juce::Graphics& g, const juce::String& s, const juce::Font& font, juce::Colour colour,
                   juce::Rectangle<float> area, J justification, bool ellipsis = true)
        {
            g.setFont (font);
            g.setColour (colour);
            g.drawText (drawnText (s), area, justification, ellipsis);
        }

        /** A 22-high outline badge (NEXT, OWN TITLE, NOTES) starting at x; returns its width. */
        float outlineBadge (juce::Graphics& g, const juce::String& label, float x, float y)
        {
            const auto font = badgeFont();
            // The 18 extra pixels leave 9 on either side of the centred label, so a label 40 wide
            // gives a badge 58 wide.
            const juce::Rectangle<float> badge (x, y, widthOf (font, label) + 18, 22);
            g.setColour (outline);
            g.drawRoundedRectangle (badge.reduced (0.5f), 11, 1.2f);
            text (g, label, font, white, badge, J::centred);
            return badge.getWidth();
        }

        // An id that no row has gets the label of the table's first row; an empty table gives an
        // empty string.
        juce::String layoutLabel (const juce::String& id)
        {
            const auto& table = templates();
            for (const auto& row : table)
                if (row.id == id)
                    return row.label;
            return table.empty() ? juce::String() : table.front().label;
        }
    }

    void PictureList::paint (juce::Graphics& g)
    {
        // Rows are laid out here on demand when the show has content but the list has none yet.
        // With no slides and no chapters they stay empty, which leads to the empty state below.
        if (rows.empty() && (! show.slides.empty() || ! show.chapters.empty()))
            layoutRows();

        const float w = (float) getWidth(), h = (float) getHeight();

        g.fillAll (black);
        g.setColour (hair);
        g.fillRect (w - 1, 0.0f, 1.0f, h);

        // The strip.
        text (g, "RUNNING ORDER", f (15, Bold, 0.8f), yellow, { 20, 22, 300, 26 }, J::centredLeft, false);

        // The lines start at 20, so this width ends them 8 pixels before the chapter pill: with
        // the pill at 200 it is 172, and the text stops at 192.
        const float lineWidth = (float) chapterPill.getX() - 28;
        double total = 0;
        for (const auto& slide : show.slides)
            total += slide.seconds;
        const auto totals = f (14, SemiBold, 0.3f);
        text (g, juce::String ((int) show.slides.size()) + " SLIDES  |  " + fmtTime (total), totals, dim,
              { 20, 48, lineWidth, 20 }, J::centredLeft);

        if (! show.chapters.empty())
        {
            const int n = (int) show.chapters.size();
            text (g, juce::String (n) + " " + chapterWord (show) + (n == 1 ? "" : "S"), totals, dim,
                  { 20, 68, lineWidth, 20 }, J::centredLeft);
        }

        // Past this point rows has at least one entry, which the drop line relies on when it reads
        // rows.back().
        if (rows.empty())
        {
            paintEmptyState (g);
            return;
        }

        const int next = RunningOrder::nextSlide (show);
        std::vector<Slide> missing;     // rows in view whose thumbnail lacks the grade of now, or a copy for this display
        // Kept in a member because paintSlide checks the copies against it and askThumbs makes new
        // ones for it. It is read anew on each paint that has rows, so a move to a display with
        // another scale is noticed.
        paintScale = g.getInternalContext().getPhysicalPixelScaleFactor();

        {
            juce::Graphics::ScopedSaveState state (g);
            // The clip lasts until the end of this block. A view less than 98 high gets a clip of
            // height 0, not a negative one.
            g.reduceClipRegion (0, (int) clipTop, getWidth(), std::max (0, getHeight() - (int) clipTop));

            for (const auto& row : rows)
            {
                const float top = rowTop (row);
                // A row that ends above the clip is passed over: one 60 high with its top at 30
                // ends at 90, before 98.
                if (top + row.h < clipTop)
                    continue;
                // Stopping here relies on rows being in order from top to bottom; the rows after
                // this one lie lower still.
                if (top >= h)
                    break;

                if (row.kind == Row::slideRow)
                {
                    // Rows outside the area being painted are not drawn, so their thumbnails are not made.
                    if (g.clipRegionIntersects (juce::Rectangle<float> (0, top, w, row.h).getSmallestIntegerContainer()))
                    {
                        // Until the helper has made it, a row shows its newest thumbnail.
                        juce::Image thumb;
                        const juce::Image* sized = nullptr;
                        // The index is checked because a row may name a slide the show doesn't
                        // have. Such a row is still painted, as a frame without a picture, and
                        // asks for no thumbnail.
                        if (row.slide >= 0 && row.slide < (int) show.slides.size())
                        {
                            const auto& slide = show.slides[(size_t) row.slide];
                            bool exact = false;
                            thumb = thumbCache.find (slide, thumbWidth, thumbHeight, show.grade, exact);
                            // Copies are found by the address of the thumbnail's pixels.
                            // thumbsLanded stores the thumbnail beside its copy, which keeps those
                            // pixels alive, so the address can't pass to another image while the
                            // entry stands.
                            if (const auto copy = sizedThumbs.find (thumb.getPixelData()); thumb.isValid() && copy != sizedThumbs.end())
                                sized = &copy->second.second;
                            // Three cases ask for new work: the thumbnail isn't exact, it has no
                            // copy yet, or its copy was made for another scale. Meanwhile the row
                            // is drawn with what was found.
                            if (! exact || sized == nullptr || sized->getBounds() != pixelsOf (thumbArea, paintScale))
                                missing.push_back (slide);
                        }
                        paintSlide (g, row, next, thumb, sized);
                    }
                }
                else if (row.kind == Row::headerRow)
                    paintHeader (g, row);
                else
                    paintEmpty (g, row);
            }

            if ((drag.slide >= 0 || drag.chapter >= 0) && drag.drop >= 0)
            {
                // drag.drop is the row the line goes above. An index at or past the end puts the
                // line under the last row instead.
                const float b = drag.drop < (int) rows.size() ? rows[(size_t) drag.drop].y
                                                              : rows.back().y + rows.back().h;
                g.setColour (yellow);
                // Turns the list position into a view position and starts 3 pixels above the edge,
                // so the 4-pixel line straddles it: an edge at 300 with scroll at 100 draws at
                // strip + 197.
                g.fillRoundedRectangle (12, b + strip - scroll - 3, w - 26, 4, 2);
            }
        }

        // Asked for as one batch after the loop, so that askThumbs can compare the whole set with
        // the one being made and drop a repeat.
        if (! missing.empty())
            askThumbs (std::move (missing));
    }

    void PictureList::paintEmptyState (juce::Graphics& g) const
    {
        const auto word = chapterWord (show);
        const auto message = juce::String ("Add pictures and videos with +, or drop them here.\n\nOr make your ")
                           + word.toLowerCase() + "s first with + " + word + " and add the pictures to them after.";
        g.setFont (f (16, SemiBold, 0));
        g.setColour (dim);
        // A smallest scale of 1 means the letters are not squeezed to fit; the text wraps over at
        // most 6 lines.
        g.drawFittedText (message, juce::Rectangle<int> (20, 114, getWidth() - 40, 160), J::topLeft, 6, 1.0f);
    }

    // Builds the card from the back to the front: spine, fill, outlines, number, picture, then
    // texts and badges. sized may be null or made for another scale, so it is checked again before
    // use.
    void PictureList::paintSlide (juce::Graphics& g, const Row& row, int next, const juce::Image& thumb, const juce::Image* sized) const
    {
        const float t = rowTop (row);
        const int i = row.slide;
        const bool valid = i >= 0 && i < (int) show.slides.size();
        const float indent = row.chapter >= 0 ? 16.0f : 0.0f;
        // The indent moves the left edge and takes the same amount off the width, so the right
        // edge stays put: in a view 400 wide the card runs from 12 to 386, or from 28 to 386
        // inside a chapter.
        const juce::Rectangle<float> cardArea (12 + indent, t, (float) getWidth() - 26 - indent, 96);
        const float cx = cardArea.getX(), cr = cardArea.getRight();
        const float tx = cx + 186, tw = std::max (0.0f, cr - tx) - 8;
        // tw falls to -8 when the card is narrower than its picture column, so it is held at 0
        // before it serves as a width.
        const float textWidth = std::max (0.0f, tw);

        if (row.chapter >= 0)
        {
            g.setColour (spine);
            // Reaches 4 pixels past the 96-high card at both ends. With the indent, x comes to 19,
            // the same as the spine in paintEmpty, so the two line up.
            g.fillRect (cx - 9, t - 4, 2.0f, 104.0f);
        }

        const bool selected = i == show.selected;
        const bool picked = std::find (show.picked.begin(), show.picked.end(), i) != show.picked.end();
        // While a chapter is open, its header carries the highlight and no slide card is filled,
        // even if it is selected or picked.
        if (show.openChapter < 0 && (selected || picked))
        {
            g.setColour (selected ? card : juce::Colour (0xff28282a));
            g.fillRoundedRectangle (cardArea, 12);

            if (! show.picked.empty())
            {
                g.setColour (juce::Colour (0x80ffffff));
                g.drawRoundedRectangle (cardArea.reduced (1), 12, 1.2f);
            }
        }

        const bool onAir = i == show.onAir;
        if (onAir)
        {
            g.setColour (yellow);
            g.drawRoundedRectangle (cardArea.reduced (1), 12, 2.5f);
        }

        text (g, juce::String (i + 1), f (17, ExtraBold, 0), onAir ? yellow : dim, { cx, t, 36, 96 }, J::centred);

        const auto picture = thumbArea + juce::Point<float> (cx, t);
        const auto at = picture.getPosition() * paintScale;
        // The copy is drawn pixel for pixel, so it must have the right size and start on a whole
        // display pixel. At a scale of 1.5, a position of 10 gives 15 and passes; 11 gives 16.5
        // and takes the scaled thumbnail.
        if (sized != nullptr && sized->getBounds() == pixelsOf (thumbArea, paintScale)
            && std::abs (at.x - std::round (at.x)) < 0.001f && std::abs (at.y - std::round (at.y)) < 0.001f)
        {
            drawAtPixels (g, *sized, picture.getPosition(), paintScale);
        }
        else if (thumb.isValid())
        {
            drawThumb (g, thumb, picture);      // until its copy for this size lands, or between whole pixels
        }

        // The code below reads show.slides[i], so a row with no such slide ends here with its
        // empty frame.
        if (! valid)
        {
            g.setColour (juce::Colour (0x40ffffff));
            g.drawRect (picture, 1.0f);
            return;
        }

        const auto& slide = show.slides[(size_t) i];

        if (slide.video)
        {
            const juce::Rectangle<float> mark (cx + 90.5f, t + 33, 30, 30);
            g.setColour (juce::Colour (0x8c000000));
            g.fillEllipse (mark);
            juce::Path triangle;
            triangle.addTriangle (mark.getX() + 9.1632f, mark.getY() + 7.32f, mark.getX() + 9.1632f, mark.getY() + 22.68f,
                                  mark.getX() + 22.68f, mark.getY() + 15);
            g.setColour (white);
            g.fillPath (triangle);
        }

        // Drawn after the picture and the video mark, so that neither covers the frame.
        g.setColour (juce::Colour (0x40ffffff));
        g.drawRect (picture, 1.0f);

        text (g, slide.name, f (16, Bold, 0), white, { tx, t + 14, textWidth, 24 }, J::centredLeft);

        juce::String info;
        if (slide.video)
            info = "VIDEO  " + fmtTime (slide.videoLength) + (slide.videoSound ? "" : "  NO SOUND");
        else
            info = juce::String (slide.seconds, 1) + " s   " + (slide.anim != nullptr ? juce::String ("MOVING GIF") : layoutLabel (slide.layout));
        text (g, info, f (13.5f, SemiBold, 0.3f), dim, { tx, t + 40, textWidth, 20 }, J::centredLeft);

        // Badges from the text column's left, then the title switch at the card's right.
        const bool shown = show.titleShown (i);
        const auto titleSwitch = slideTitleRect (cardArea, shown);
        const auto font = badgeFont();
        const float by = t + 66;
        // x is where the next badge starts; each one drawn moves it on by its width and a gap of
        // 6.
        float x = tx;

        // A slide that is on air shows ON TV even if it is also the next one.
        if (onAir)
        {
            const juce::Rectangle<float> badge (x, by, widthOf (font, "ON TV") + 18, 22);
            g.setColour (yellow);
            g.fillRoundedRectangle (badge, 11);
            text (g, "ON TV", font, juce::Colours::black, badge, J::centred);
            x += badge.getWidth() + 6;
        }
        else if (i == next)
        {
            x += outlineBadge (g, "NEXT", x, by) + 6;
        }

        // Badges give way to the title switch. With the switch at 300, OWN TITLE needs x below 210
        // and NOTES below 230, so NOTES can still appear where OWN TITLE was left out.
        if (shown && slide.titleMode == 1 && titleSwitch.getX() - 90 > x)
            x += outlineBadge (g, "OWN TITLE", x, by) + 6;

        if (slide.notes.isNotEmpty() && titleSwitch.getX() - 70 > x)
            x += outlineBadge (g, "NOTES", x, by) + 6;

        const auto* chapter = chapterById (show, slide.chapter);
        // A slide has its own switch when it is in no known chapter or its chapter goes by
        // picture. Otherwise the label stands alone in faint text, without a button shape.
        const bool own = chapter == nullptr || chapter->byPicture;
        const auto label = shown ? "TITLE ON" : "TITLE OFF";

        if (! own)
        {
            text (g, label, font, juce::Colour (0x73ffffff), titleSwitch, J::centred);
        }
        else if (shown)
        {
            // The switch keeps its filled shape but turns dim while show.titlesOn is false.
            g.setColour (show.titlesOn ? white : dim);
            g.fillRoundedRectangle (titleSwitch, 11);
            text (g, label, font, juce::Colours::black, titleSwitch, J::centred);
        }
        else
        {
            g.setColour (juce::Colour (0xbfffffff));
            g.drawRoundedRectangle (titleSwitch.reduced (0.75f), 11, 1.5f);
            text (g, label, font, white, titleSwitch, J::centred);
        }
    }

    void PictureList::paintHeader (juce::Graphics& g, const Row& row) const
    {
        const float t = rowTop (row);
        const float w = (float) getWidth();
        const juce::Rectangle<float> cardArea (12, t + 6, w - 26, 96);
        const float cy = cardArea.getY(), cr = cardArea.getRight();
        const float c = std::trunc (cy);
        const auto* chapter = chapterById (show, row.chapter);
        const bool open = show.openChapter == row.chapter;

        g.setColour (open ? card2 : card);
        g.fillRoundedRectangle (cardArea, 12);

        if (open)
        {
            g.setColour (white);
            g.drawRoundedRectangle (cardArea.reduced (1), 12, 2);
        }

        // Drawn over the same rectangle as the white outline and wider, so the yellow covers it on
        // an open chapter being dragged.
        if (drag.chapter == row.chapter)
        {
            g.setColour (yellow);
            g.drawRoundedRectangle (cardArea.reduced (1), 12, 3);
        }

        g.setColour (yellow);
        g.fillRoundedRectangle (22, cy + 12, 5, 72, 2.5f);

        text (g, show.chapterLabel (row.chapter), f (13, ExtraBold, 0.8f), yellow, { 40, c + 9, 200, 20 }, J::centredLeft);

        // The name is left out while it is edited, because nameEditor sits in the same place;
        // finishRename and cancelRename reset renaming and repaint to bring it back.
        if (renaming != row.chapter)
        {
            if (chapter != nullptr && chapter->name.isNotEmpty())
                text (g, chapter->name, f (19, Black, 0.4f), white, { 40, c + 29, w - 66, 26 }, J::centredLeft);
            else
                text (g, "Double-click to name it", f (15, SemiBold, 0.2f), dim, { 40, c + 29, w - 66, 26 }, J::centredLeft);
        }

        int count = 0, titled = 0;
        double seconds = 0;
        // Goes through the whole show and compares chapter ids, so the totals don't depend on the
        // chapter's slides standing together.
        for (int i = 0; i < (int) show.slides.size(); ++i)
        {
            if (show.slides[(size_t) i].chapter != row.chapter)
                continue;
            ++count;
            seconds += show.slides[(size_t) i].seconds;
            titled += show.titleShown (i) ? 1 : 0;
        }
        text (g, juce::String (count) + " PICS  " + fmtTime (seconds), f (12.5f, SemiBold, 0.3f), dim,
              { w - 142, c + 9, 116, 20 }, J::centredRight);

        // A chapter that isn't found counts as off, so neither switch is lit.
        const bool on = chapter != nullptr && chapter->on;
        const bool byPicture = chapter != nullptr && chapter->byPicture;
        const auto switchFont = f (12, ExtraBold, 0.6f);

        const auto drawSwitch = [&] (juce::Rectangle<float> r, const juce::String& label, bool lit)
        {
            if (lit)
            {
                g.setColour (white);
                g.fillRoundedRectangle (r, 14);
                text (g, label, switchFont, juce::Colours::black, r, J::centred);
            }
            else
            {
                g.setColour (outline);
                g.drawRoundedRectangle (r.reduced (0.5f), 14, 1.2f);
                text (g, label, switchFont, dim, r, J::centred);
            }
        };

        const auto all = switchRect (cardArea, 0);
        const auto each = switchRect (cardArea, 1);
        // At most one of the two is lit, since BY PICTURE rules out ALL TITLES. With the chapter
        // off and not by picture, both stay dark.
        drawSwitch (all, "ALL TITLES", on && ! byPicture);
        drawSwitch (each, "BY PICTURE", byPicture);

        // By picture, the status counts the slides whose title is shown, such as TITLES 3 OF 5;
        // otherwise it gives the chapter's own setting.
        const juce::String status = byPicture ? "TITLES " + juce::String (titled) + " OF " + juce::String (count)
                                              : juce::String (on ? "TITLES ON" : "TITLES OFF");
        // The status gets what is left between the second switch and the card's edge, held at 0
        // below when a narrow view leaves nothing.
        const float left = std::trunc (each.getRight() + 8), right = std::trunc (cr - 12);
        text (g, status, badgeFont(), on || byPicture ? yellow : dim,
              { left, std::trunc (each.getY()), std::max (0.0f, right - left), 28 }, J::centredRight);
    }

    void PictureList::paintEmpty (juce::Graphics& g, const Row& row) const
    {
        const float t = rowTop (row);
        const float w = (float) getWidth();

        g.setColour (spine);
        g.fillRect (19.0f, t - 4, 2.0f, 64.0f);

        juce::Path box, dashed;
        // Left edge 28 and right edge w - 14 match the indented slide cards, so the box stands
        // where a first picture would go.
        box.addRoundedRectangle (28, t + 2, w - 42, 54, 10);
        const float dashes[] = { 8, 7 };
        // Dashes of 8 with gaps of 7; the 2 is the length of the array. The result is the shape of
        // the strokes themselves, which is why it is filled and not stroked.
        juce::PathStrokeType (1.5f).createDashedStroke (dashed, box, dashes, 2);
        g.setColour (outline);
        g.fillPath (dashed);

        const auto message = show.openChapter == row.chapter
                                 ? juce::String ("PICK IT, THEN ADD PICTURES - THEY GO IN HERE")
                                 : "EMPTY - PICK THE " + chapterWord (show) + ", THEN ADD PICTURES";
        text (g, message, f (13.5f, SemiBold, 0.3f), dim, { 40, t + 2, std::max (0.0f, w - 66), 54 }, J::centredLeft);
    }
}
