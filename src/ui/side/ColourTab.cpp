/*
 * Turns the show's grade into rows of preview cards and turns clicks on those cards into a new
 * grade. refresh() copies the show's values into the widgets and calls buildCards(), which lists
 * one grade per card; askCards() hands the list to a helper job unless it equals the last one
 * asked. The finished pictures come back through cardsLanded(), which stores them and repaints,
 * and paint() draws whatever has landed so far. The show is held const: a click sends a changed
 * copy of the grade to onGrade, and the frame moves once the show itself has changed. Card order
 * ties the parts together, since card i, its grade and its cell share one index.
 */
#include "ui/side/ColourTab.h"

#include "show/Palette.h"
#include "show/Fonts.h"
#include "show/Grading.h"
#include "show/Looks.h"
#include "show/SizedPicture.h"
#include "ui/side/ColourRules.h"
#include "ui/widgets/ThumbCache.h"

// The COLOUR tab: the show's look, LUT and four adjustments, with cards that
// show the slide on air under each look and each LUT of a collection.

namespace GM
{
    namespace
    {
        // Cards are drawn at twice their design size, so they stay sharp when
        // the window is scaled up.
        constexpr int cardScale = 2;

        /** The picture covering the area, centred and cut to it. */
        void drawCovering (juce::Graphics& g, juce::Rectangle<int> area, const juce::Image& picture)
        {
            // The saved state ends the clip on return, so the frame and label that paintCell draws
            // outside the area are not cut off. The picture must be valid, because its width and
            // height are divisors below; both callers check that first.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.setOpacity (1.0f);    // the last label's grey would otherwise fade the picture
            // The larger ratio fills the area in both directions and the overhang is clipped. A
            // 400 x 300 picture in a 160 x 90 area has ratios 0.4 and 0.3, so it is drawn 160 x
            // 120 and loses 15 px at the top and at the bottom.
            const float scale = std::max ((float) area.getWidth() / (float) picture.getWidth(),
                                          (float) area.getHeight() / (float) picture.getHeight());
            const float w = (float) picture.getWidth() * scale;
            const float h = (float) picture.getHeight() * scale;
            const auto centre = area.toFloat().getCentre();
            g.drawImage (picture, { centre.x - w / 2, centre.y - h / 2, w, h });
        }

        /** A card drawn in a cell of this size as paint draws it, at the display's pixels. */
        juce::Image sizedCard (const juce::Image& card, juce::Rectangle<int> cell, float scale)
        {
            // A null card gives a null copy rather than none, which keeps one copy per card for
            // the split in cardsLanded().
            if (! card.isValid())
                return {};

            const auto pixels = pixelsOf (cell.toFloat(), scale);
            juce::Image sized (juce::Image::ARGB, std::max (1, pixels.getWidth()), std::max (1, pixels.getHeight()), true);
            juce::Graphics g (sized);
            // The transform lets drawCovering work in the cell's own units while the image is
            // filled at display pixels. The cell is moved to the origin because the image starts
            // at 0, 0, wherever the cell lies on the panel.
            g.addTransform (juce::AffineTransform::scale (scale));
            drawCovering (g, cell.withZeroOrigin(), card);
            return sized;
        }

        /** A cell's card: its sized copy 1:1 when it fits the cell at this scale, else
            the card scaled as before the sized copy lands. */
        void paintCell (juce::Graphics& g, juce::Rectangle<int> area, const juce::Image* picture, const juce::Image* sized,
                        float scale, const juce::String& label, bool selected)
        {
            if (sized != nullptr && sized->isValid() && sized->getBounds() == pixelsOf (area.toFloat(), scale))
            {
                drawAtPixels (g, *sized, area.getPosition().toFloat(), scale);
            }
            else if (picture != nullptr && picture->isValid())
            {
                drawCovering (g, area, *picture);
            }

            if (selected)
            {
                // The line is drawn inwards from the enlarged rectangle, so the 3 px frame lies 2
                // px outside the card and 1 px over its edge.
                g.setColour (white);
                g.drawRect (area.expanded (2), 3);
            }
            else
            {
                g.setColour (juce::Colour (0x40ffffff));
                g.drawRect (area, 1);
            }

            g.setColour (selected ? white : juce::Colour (0x99ffffff));
            g.setFont (f (10.5f, ExtraBold, 0.3f));
            // The label box starts 3 px under the card and holds up to two lines, squeezed to no
            // less than 80 % width before the text is cut short.
            g.drawFittedText (label, juce::Rectangle<int> (area.getX(), area.getBottom() + 3, area.getWidth(), 27),
                              juce::Justification::centredTop, 2, 0.8f);
        }
    }

    ColourTab::ColourTab (const Show& s) : show (s)
    {
        // The tab itself lets the mouse through and its child widgets still receive it; clicks
        // beside them arrive by way of click().
        setInterceptsMouseClicks (false, true);

        colourChips.ids = { "looks", "luts" };
        colourChips.labels = { "LOOKS", "LUTS" };
        colourChips.chipHeight = 38;
        colourChips.fontSize = 13.5f;
        colourChips.onChange = [this] (const juce::String& id)
        {
            // Only the choice is stored here. The widgets and cards of the other grid follow at
            // the next refresh().
            shownGrid = id;
            if (onChosen)
                onChosen();
        };

        // Chips stand in listing order, but each id is the collection's own number as text, which
        // onChange reads back with getIntValue(). The position of a chip therefore never has to
        // match the collection number.
        for (const int c : lutCollectionOrder())
        {
            lutChips.ids.add (juce::String (c));
            lutChips.labels.add (lutCollections()[(size_t) c].code);
        }
        lutChips.chipHeight = 38;
        lutChips.fontSize = 13.5f;
        lutChips.onChange = [this] (const juce::String& id)
        {
            shownCollection = id.getIntValue();
            if (onChosen)
                onChosen();
        };

        for (auto* pill : { &holdPill, &resetColourPill })
        {
            pill->textHeight = 15;
            pill->weight = W::Bold;
        }

        // The widgets are added hidden, since which of them belong on screen depends on the grid
        // and is settled in refresh().
        for (auto* child : std::initializer_list<juce::Component*> {
                 &brightnessSlider, &contrastSlider, &saturationSlider, &warmthSlider, &holdPill, &resetColourPill,
                 &colourChips, &lutChips, &intensitySlider })
            addChildComponent (child);
    }

    void ColourTab::refresh (bool shown)
    {
        setVisible (shown);
        holdPill.setVisible (shown);
        resetColourPill.setVisible (shown);
        colourChips.setVisible (shown);

        for (auto* slider : { &brightnessSlider, &contrastSlider, &saturationSlider, &warmthSlider })
            slider->setVisible (shown && shownGrid == "looks");

        lutChips.setVisible (shown && shownGrid == "luts");
        intensitySlider.setVisible (shown && shownGrid == "luts");

        colourChips.selected = shownGrid;
        colourChips.repaint();
        lutChips.selected = juce::String (shownCollection);
        lutChips.repaint();

        // The LUT amount is stored as a fraction and shown on a 0 to 100 slider, so 0.5 becomes
        // 50. The four adjustments further down are copied as they are, in the sliders' own units.
        intensitySlider.value = percentOf (show.grade.lutAmount);
        intensitySlider.repaint();

        // This must come before buildCards(), which makes one grade per id in this list. paint()
        // and click() read the same list, so cells and ids stay in step.
        lutIdsShown = lutsOfCollection (shownCollection);

        const float values[] = { show.grade.brightness, show.grade.contrast, show.grade.saturation, show.grade.warmth };
        YSlider* sliders[] = { &brightnessSlider, &contrastSlider, &saturationSlider, &warmthSlider };
        for (int i = 0; i < 4; ++i)
        {
            sliders[i]->value = values[i];
            sliders[i]->repaint();
        }

        // A hidden tab asks for nothing, so changes made meanwhile are caught up by the refresh
        // that shows it.
        if (shown)
            buildCards();
    }

    // Decides whether a new request would give the same cards as the last one, which lets
    // refresh() be called freely.
    bool ColourTab::CardsAsked::same (const CardsAsked& o) const
    {
        // Pictures are compared by the identity of their pixel data, not by content, which costs
        // nothing. The stored request keeps its picture alive, so a new picture cannot turn up at
        // the old one's address and pass for it. Two null pictures count as equal.
        if (thumb.getPixelData() != o.thumb.getPixelData() || grades.size() != o.grades.size() || w != o.w || h != o.h
            || ! juce::approximatelyEqual (scale, o.scale))
            return false;
        for (size_t i = 0; i < grades.size(); ++i)
            if (! sameGrade (grades[i], o.grades[i]))
                return false;
        return true;
    }

    void ColourTab::buildCards()
    {
        // With no slide on air the cards already there stay as they are.
        if (show.onAir < 0 || show.onAir >= (int) show.slides.size())
            return;

        // The first looks cell gives the card size for both grids, so one size serves every
        // request.
        const auto cell = colourCell (0, getWidth(), false);
        // The cards show the colours on the slide's picture, never its layout's texts.
        const auto& slide = show.slides[(size_t) show.onAir];
        CardsAsked asked;
        asked.thumb = slide.thumb.isValid() ? slide.thumb : slide.picture;
        asked.w = std::max (1, cell.getWidth() * cardScale);
        asked.h = std::max (1, cell.getHeight() * cardScale);
        // Before the first paint the real scale is unknown and an estimate is used. The first
        // paint stores the true scale and calls this again; if the estimate was right, the equal
        // request is dropped in askCards().
        asked.scale = paintScale > 0 ? paintScale : (float) juce::Component::getApproximateScaleFactorForComponent (this);

        if (shownGrid == "looks")
        {
            for (const auto& look : looks())
                asked.grades.push_back (lookCardGrade (show.grade, look.id));
            askCards (lookCardJob, lookCardsAsked, std::move (asked));
        }
        else
        {
            // NO LUT takes the first place, which shifts every LUT by one: card c belongs to
            // lutIdsShown[c - 1].
            asked.grades.push_back (lutCardGrade (show.grade, -1));
            for (const int k : lutIdsShown)
                asked.grades.push_back (lutCardGrade (show.grade, k));
            askCards (lutCardJob, lutCardsAsked, std::move (asked));
        }
    }

    void ColourTab::askCards (NewestJob& job, CardsAsked& last, CardsAsked asked)
    {
        if (asked.same (last))
            return;

        // Recorded when asked, not when landed, so further refreshes during the grading do not ask
        // for the same cards again. It is a copy because the request itself is moved into the job
        // below.
        last = asked;

        // The thumbnail is first reduced to the cards' size, so a step of a slider
        // grades only that small copy. The cards come first, then their copies at
        // the cells' size on screen, for paint to copy.
        const auto cell = colourCell (0, getWidth(), false);
        // The job captures values and not the tab, so the helper thread does not read members that
        // the message thread may be changing.
        job.ask ([cell, asked = std::move (asked)]
        {
            const auto small = asked.thumb.isValid() ? ThumbCache::reduceToCover (asked.thumb, asked.w, asked.h) : juce::Image();
            NewestJob::Pictures cards;
            for (const auto& grade : asked.grades)
                cards.push_back (gradeImage (small, grade));
            // The count is taken before the loop because the loop grows the same list. The result
            // is n cards followed by n sized copies, with the copy of card i at n + i: 12 cards
            // give 24 pictures and the copy of card 3 is at 15.
            const size_t n = cards.size();
            for (size_t i = 0; i < n; ++i)
                cards.push_back (sizedCard (cards[i], cell, asked.scale));
            return cards;
        });
    }

    void ColourTab::cardsLanded (std::vector<juce::Image>& cards, std::vector<juce::Image>& sized, NewestJob::Pictures pictures, bool luts)
    {
        // Undoes the packing of the job: of 24 pictures, 0 to 11 are the cards and 12 to 23 their
        // sized copies. The second half has to be copied out before it is erased.
        const auto half = pictures.begin() + (std::ptrdiff_t) (pictures.size() / 2);
        sized.assign (half, pictures.end());
        pictures.erase (half, pictures.end());
        cards = std::move (pictures);

        // Without cards there is no last cell, and the index below would be -1.
        if (cards.empty())
            return;

        // Only the grid's cells change.
        const int w = getWidth();
        repaint (colourCell (0, w, luts).getUnion (colourCell ((int) cards.size() - 1, w, luts)).expanded (3));
    }

    void ColourTab::resized()
    {
        // Four cards share the width with 20 px margins and 10 px gaps, hence 70. At w = 470, e is
        // 100 and h is 56; with 12 looks the last row r is 2, so yb = 202 + 56 + 2 * 94 = 446. A
        // change to the looks grid in colourCell() needs the same change here.
        const int w = getWidth();
        const int e = (w - 70) / 4;
        const int h = e * 9 / 16;
        const int r = ((int) looks().size() - 1) / 4;
        const int yb = 202 + h + r * (h + 38);
        const int p = (w - 50) / 2;

        colourChips.setBounds (20, 104, w - 40, 38);
        lutChips.setBounds (20, 152, w - 40, 38);
        intensitySlider.setBounds (20, 424 + 5 * h, w - 40, 44);

        YSlider* sliders[] = { &brightnessSlider, &contrastSlider, &saturationSlider, &warmthSlider };
        for (int k = 0; k < 4; ++k)
            sliders[k]->setBounds (20, yb + 50 * k, w - 40, 44);

        // The two pills share the width less margins and a 10 px gap: at w = 470 each is 210 wide,
        // at x = 20 and x = 240.
        holdPill.setBounds (20, yb + 214, p, 46);
        resetColourPill.setBounds (p + 30, yb + 214, p, 46);
    }

    void ColourTab::paint (juce::Graphics& g)
    {
        const int w = getWidth();

        if (const float scale = g.getInternalContext().getPhysicalPixelScaleFactor(); ! juce::approximatelyEqual (scale, paintScale))
        {
            // Stored before buildCards() so that the request is made for the new scale and the
            // next paint at that scale skips this branch.
            paintScale = scale;
            buildCards();           // sized cards for this display
        }

        g.setColour (yellow);
        g.setFont (f (15, Bold, 0.8f));
        g.drawText ("COLOUR FOR EVERY PICTURE ON THE TV", juce::Rectangle<int> (20, 76, w - 40, 22),
                    juce::Justification::centredLeft, true);

        if (shownGrid == "looks")
        {
            const auto& rows = looks();
            for (int i = 0; i < (int) rows.size(); ++i)
            {
                // There may be fewer cards than cells until a job has landed; such a cell gets
                // null pointers and still shows its frame and label.
                const auto* card = i < (int) lookImages.size() ? &lookImages[(size_t) i] : nullptr;
                const auto* sized = i < (int) lookImagesSized.size() ? &lookImagesSized[(size_t) i] : nullptr;
                paintCell (g, colourCell (i, w, false), card, sized, paintScale, rows[(size_t) i].label,
                           rows[(size_t) i].id == show.grade.look);
            }
            return;
        }

        const juce::Rectangle<int> band (20, 196, w - 40, 24);
        const auto& collections = lutCollections();
        if (shownCollection >= 0 && shownCollection < (int) collections.size())
        {
            g.setColour (white);
            g.setFont (f (15, Bold, 0.4f));
            g.drawText (collections[(size_t) shownCollection].title, band, juce::Justification::centredLeft, true);
        }
        g.setColour (juce::Colour (0x99ffffff));
        g.setFont (f (13, SemiBold, 0));
        g.drawText ("LUTS FROM QUARRYTONE COLOURIST", band, juce::Justification::centredRight, true);

        const auto& luts = lutList();
        // One cell more than there are ids, for NO LUT: with 9 LUTs the cells run from 0 to 9.
        for (int c = 0; c <= (int) lutIdsShown.size(); ++c)
        {
            const auto* card = c < (int) lutImages.size() ? &lutImages[(size_t) c] : nullptr;
            const auto* sized = c < (int) lutImagesSized.size() ? &lutImagesSized[(size_t) c] : nullptr;
            if (c == 0)
            {
                paintCell (g, colourCell (0, w, true), card, sized, paintScale, "NO LUT", show.grade.lut < 0);
                continue;
            }

            const int k = lutIdsShown[(size_t) c - 1];
            paintCell (g, colourCell (c, w, true), card, sized, paintScale, luts[(size_t) k].name, show.grade.lut == k);
        }
    }

    void ColourTab::click (const juce::MouseEvent& e)
    {
        const auto p = e.getPosition();
        const int w = getWidth();
        // Starting from the show's whole grade keeps the adjustments and the other grid's choice.
        // The LUT amount passed on is the show's own, not the minimum that lutCardGrade() applies
        // to a card.
        auto grade = show.grade;

        if (shownGrid == "looks")
        {
            const auto& rows = looks();
            const int i = colourCellAt (p, w, (int) rows.size(), false);
            if (i < 0)
                return;
            grade.look = rows[(size_t) i].id;
        }
        else if (shownGrid == "luts")
        {
            // The count includes the NO LUT cell, and the index is shifted back by one below. A
            // click in a gap gives -1 and changes nothing.
            const int c = colourCellAt (p, w, (int) lutIdsShown.size() + 1, true);
            if (c < 0)
                return;
            grade.lut = c == 0 ? -1 : lutIdsShown[(size_t) c - 1];
        }
        else
        {
            return;
        }

        if (onGrade)
            onGrade (grade);
    }
}
