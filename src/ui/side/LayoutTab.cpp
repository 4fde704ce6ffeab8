#include "ui/side/LayoutTab.h"

#include "app/Constants.h"
#include "show/Drawing.h"
#include "show/Fonts.h"
#include "show/SlideDrawing.h"
#include "ui/side/EditorStyle.h"
#include "ui/side/LayoutGrid.h"

// The LAYOUT tab: a grid of the selected slide drawn in each of the ten
// layouts, the picture slots of the layouts with more than one picture, and
// the editors of the layout's texts.

namespace GM
{
    namespace
    {
        constexpr int previewWidth = 384;
        constexpr int previewHeight = 216;
        constexpr int editorHeight = 46;
        constexpr int editorStep = 86;      // an editor and the label above the next

        /** A copy of the slide in another layout, with sample texts where it has none. */
        Slide sampleIn (const Slide& slide, const Template& row)
        {
            Slide sample = slide;
            sample.layout = row.id;

            if (sample.title.isEmpty())
                sample.title = row.id == "end" ? juce::String ("THANK YOU")
                             : row.id == "quote" ? juce::String ("Every picture tells the story.")
                                                 : slide.name;

            if (sample.subtitle.isEmpty())
                sample.subtitle = "Subtitle";

            if (sample.points.isEmpty())
                sample.points = { "First point", "Second point", "Third point" };

            return sample;
        }

        void setTextUnlessTyping (juce::TextEditor& editor, const juce::String& text)
        {
            if (! editor.hasKeyboardFocus (true) && editor.getText() != text)
                editor.setText (text, false);
        }
    }

    LayoutTab::LayoutTab (const Show& s) : show (s)
    {
        setInterceptsMouseClicks (false, true);
        styleTabEditor (titleEditor, 18, false);
        styleTabEditor (subtitleEditor, 17, false);
        styleTabEditor (pointsEditor, 17, true);

        for (auto* editor : { &titleEditor, &subtitleEditor, &pointsEditor })
            addChildComponent (editor);
    }

    bool LayoutTab::validSelection() const
    {
        return show.selected >= 0 && show.selected < (int) show.slides.size();
    }

    void LayoutTab::refresh (bool shown, bool valid)
    {
        setVisible (shown);
        fillEditors (shown, valid);

        if (shown && valid)
            buildCards();

        resized();      // the editors shown follow the layout
    }

    void LayoutTab::fillEditors (bool tabShown, bool valid)
    {
        // Each editor's visibility is set once: hiding an editor, even for a
        // moment, would take the keyboard focus from under the operator's typing.
        const Template* row = valid ? &layoutRow (show.slides[(size_t) show.selected].layout) : nullptr;
        const bool shown = row != nullptr && tabShown;

        titleEditor.setVisible (shown && row->title);
        subtitleEditor.setVisible (shown && row->subtitle);
        pointsEditor.setVisible (shown && row->points);

        if (! valid)
            return;

        const auto& slide = show.slides[(size_t) show.selected];
        setTextUnlessTyping (titleEditor, slide.title);
        setTextUnlessTyping (subtitleEditor, slide.subtitle);
        setTextUnlessTyping (pointsEditor, slide.points.joinIntoString ("\n"));
    }

    void LayoutTab::buildCards()
    {
        // The previews are drawn from copies: the show's slides are read by
        // saving and grading jobs at the same time and must never change here.
        const Slide slide = show.slides[(size_t) show.selected];
        cardImages.clear();

        for (const auto& row : templates())
        {
            juce::Image card (juce::Image::ARGB, previewWidth, previewHeight, true);
            juce::Graphics g (card);
            drawSlide (g, show, sampleIn (slide, row), card.getBounds().toFloat(), false, true, 0);
            cardImages.push_back (card);
        }
    }

    void LayoutTab::resized()
    {
        const int w = getWidth();
        int y = LayoutGrid (w).stripTop;

        if (titleEditor.isVisible())
        {
            titleEditor.setBounds (20, y, w - 40, editorHeight);
            y += editorStep;
        }

        if (subtitleEditor.isVisible())
        {
            subtitleEditor.setBounds (20, y, w - 40, editorHeight);
            y += editorStep;
        }

        if (pointsEditor.isVisible())
            pointsEditor.setBounds (20, y, w - 40, std::max (getHeight() - y, 120) - 20);
    }

    void LayoutTab::paint (juce::Graphics& g)
    {
        const int w = getWidth();
        const LayoutGrid grid (w);
        const auto slide = validSelection() ? show.slides[(size_t) show.selected] : Slide();
        const auto left = juce::Justification::centredLeft;
        const auto grey = juce::Colour (0x99ffffff);
        const auto frame = juce::Colour (0x40ffffff);

        g.setColour (yellow);
        g.setFont (f (15, Bold, 0.8f));
        g.drawText ("LAYOUT FOR SLIDE " + juce::String ((juce::int64) show.selected + 1),
                    juce::Rectangle<int> (20, 78, w - 40, 22), left, true);

        g.setColour (grey);
        g.setFont (f (14, SemiBold, 0));
        g.drawText ("Pick how this slide looks on the TV. PHOTO = one picture, full screen.",
                    juce::Rectangle<int> (20, 104, w - 40, 22), left, true);

        const auto& rows = templates();

        for (int i = 0; i < (int) rows.size(); ++i)
        {
            const auto r = grid.card (i);
            const bool marked = rows[(size_t) i].id == slide.layout;

            if (i < (int) cardImages.size() && cardImages[(size_t) i].isValid())
            {
                g.setOpacity (1.0f);    // pictures take the current colour's alpha
                g.drawImage (cardImages[(size_t) i], r.toFloat());
            }

            if (marked)
            {
                g.setColour (white);
                g.drawRect (r.expanded (2).toFloat(), 3);
            }
            else
            {
                g.setColour (frame);
                g.drawRect (r.toFloat(), 1);
            }

            g.setColour (marked ? white : grey);
            g.setFont (f (11.5f, ExtraBold, 0.4f));
            g.drawText (rows[(size_t) i].label, juce::Rectangle<int> (r.getX(), r.getBottom() + 4, r.getWidth(), 24),
                        juce::Justification::centredTop, true);
        }

        const auto& row = layoutRow (slide.layout);

        if (row.photos >= 2)
        {
            g.setColour (yellow);
            g.setFont (f (13.5f, Bold, 0.8f));
            g.drawText ("PICTURES FOR THIS SLIDE - TAP ONE TO CHANGE IT",
                        juce::Rectangle<int> (20, grid.stripTop - 28, w - 40, 22), left, true);

            for (int j = 0; j < row.photos; ++j)
            {
                const auto r = grid.slot (j);
                const auto picture = j >= 1 && (int) slide.morePictures.size() >= j ? morePicture (slide, (size_t) j - 1)
                                                                                    : fullPicture (slide);
                g.setColour (card);
                g.fillRect (r);

                if (picture.isValid())
                    drawPicture (g, show.graded (show.proxyOf (picture)), r, true);

                g.setColour (frame);
                g.drawRect (r, 1);
            }
        }

        const auto label = [&] (const juce::TextEditor& editor, const juce::String& text)
        {
            if (! editor.isVisible())
                return;

            g.setColour (yellow);
            g.setFont (f (13.5f, Bold, 0.8f));
            g.drawText (text, juce::Rectangle<int> (20, editor.getY() - 28, w - 40, 22), left, true);
        };

        const bool quote = slide.layout == "quote";
        label (titleEditor, quote ? "QUOTE" : "TITLE");
        label (subtitleEditor, quote ? "WHO SAID IT" : "SUBTITLE");
        label (pointsEditor, "POINTS - ONE PER LINE");
    }

    void LayoutTab::click (const juce::MouseEvent& e)
    {
        if (! validSelection())
            return;

        const LayoutGrid grid (getWidth());
        const auto& slide = show.slides[(size_t) show.selected];
        const auto& row = layoutRow (slide.layout);

        if (row.photos >= 2)
        {
            const int slot = grid.slotAt (e.position, row.photos);

            if (slot >= 0 && onPickSlot)
                onPickSlot (slot);
        }

        const int hit = grid.cardAt (e.getPosition());

        if (hit >= 0 && onLayout)
            onLayout (show.selected, templates()[(size_t) hit].id);
    }
}
