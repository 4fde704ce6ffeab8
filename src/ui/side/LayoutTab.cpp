/*
 * Renders a copy of the selected slide once per template into images that paint() merely copies to
 * the screen. refresh() sets the editors, rebuilds those images and then places the editors.
 * Pictures that live in files are read by a helper job; thumbnails stand in until
 * picturesFetched() receives the result and draws the cards again. Each fetch is tied to a key
 * naming the slide's sources, so a late result is not shown for another slide. Clicks change
 * nothing here and go out through callbacks.
 */
#include "ui/side/LayoutTab.h"

#include "show/Palette.h"
#include "show/Drawing.h"
#include "show/Fonts.h"
#include "show/SlideDrawing.h"
#include "ui/side/EditorStyle.h"
#include "ui/side/LayoutGrid.h"
#include "ui/widgets/ThumbCache.h"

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
            // The sample texts go into this copy, so they never reach the show. An untitled slide
            // named Beach shows "Beach" on its cards, except in the "quote" and "end" layouts,
            // which have their own samples.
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

        /** Names the files the slide's pictures are read from; empty when
            every picture is the slide's own. */
        juce::String sourcesKey (const Slide& slide)
        {
            // Each picture keeps its place in the key, with "-" for one of the slide's own: an own
            // picture followed by one from a file with key "a" gives "-|a". Swapping the two gives
            // another key and so a new fetch.
            juce::String key;
            bool any = slide.source != nullptr;
            key << (slide.source != nullptr ? slide.source->key() : juce::String ("-"));
            for (const auto& source : slide.moreSources)
            {
                any = any || source != nullptr;
                key << "|" << (source != nullptr ? source->key() : juce::String ("-"));
            }
            return any ? key : juce::String();
        }

        /** The slide with these pictures as its own, the first picture first;
            one that is null keeps the slide's own picture. */
        Slide withPictures (const Slide& slide, const std::vector<juce::Image>& pictures)
        {
            Slide copy = slide;
            // With no sources left, the copy counts as holding all its pictures itself, and
            // sourcesKey() of it is empty.
            copy.anim = nullptr;
            copy.source = nullptr;
            if (! pictures.empty() && pictures.front().isValid())
                copy.picture = pictures.front();
            copy.moreSources.clear();
            // The list is one ahead of morePictures because its entry 0 is the main picture:
            // pictures[1] goes to morePictures[0]. Either list may be the shorter one.
            for (size_t i = 0; i < copy.morePictures.size() && i + 1 < pictures.size(); ++i)
                if (pictures[i + 1].isValid())
                    copy.morePictures[i] = pictures[i + 1];
            return copy;
        }

        /** The thumbnails of the slide's pictures read from files; null for its own. */
        std::vector<juce::Image> thumbnailsOf (const Slide& slide)
        {
            // The order must be the one withPictures() expects, so a picture without a file source
            // still takes up a place as a null image. moreSources and moreThumbs may be shorter
            // than morePictures, hence the range checks.
            std::vector<juce::Image> pictures { slide.source != nullptr ? slide.thumb : juce::Image() };
            for (size_t i = 0; i < slide.morePictures.size(); ++i)
                pictures.push_back (i < slide.moreSources.size() && slide.moreSources[i] != nullptr
                                        && i < slide.moreThumbs.size() ? slide.moreThumbs[i] : juce::Image());
            return pictures;
        }

        /** The slide's pictures read from files, reduced to cover a preview;
            null for its own. Decodes; meant for the helper. */
        NewestJob::Pictures fetchPictures (const Slide& slide)
        {
            // Reducing inside the job means that the tab keeps only preview-sized copies, not the
            // full pictures.
            const auto reduced = [] (const juce::Image& picture)
            {
                return ThumbCache::reduceToCover (picture, previewWidth, previewHeight);
            };

            NewestJob::Pictures pictures { slide.source != nullptr ? reduced (fullPicture (slide)) : juce::Image() };
            for (size_t i = 0; i < slide.morePictures.size(); ++i)
                pictures.push_back (i < slide.moreSources.size() && slide.moreSources[i] != nullptr
                                        ? reduced (morePicture (slide, i)) : juce::Image());
            return pictures;
        }

        void setTextUnlessTyping (ShowTextEditor& editor, const juce::String& text)
        {
            // An editor with the focus keeps what is being typed and takes the show's text at a
            // later refresh, once the focus has gone. Equal text is not set again.
            if (! editor.hasKeyboardFocus (true) && editor.showText() != text)
                editor.setShowText (text);
        }
    }

    LayoutTab::LayoutTab (const Show& s) : show (s)
    {
        // Clicks beside the editors pass through the tab; they are handled in click().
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

    // `valid` must mean that the selected index is in range, because fillEditors() and
    // buildCards() use it unchecked.
    void LayoutTab::refresh (bool shown, bool valid)
    {
        setVisible (shown);
        fillEditors (shown, valid);

        // The cards are drawn here on the message thread, one slide per template, so a hidden tab
        // skips the work.
        if (shown && valid)
            buildCards();

        resized();      // the editors shown follow the layout
    }

    void LayoutTab::fillEditors (bool tabShown, bool valid)
    {
        // Each editor's visibility is set once: hiding an editor, even for a
        // moment, would take the keyboard focus from under the operator's typing.
        const Template* row = valid ? &layoutRow (show.slides[(size_t) show.selected].layout) : nullptr;
        // Tested before each use of the row, which is null without a valid selection.
        const bool shown = row != nullptr && tabShown;

        titleEditor.setVisible (shown && row->title);
        subtitleEditor.setVisible (shown && row->subtitle);
        pointsEditor.setVisible (shown && row->points);

        if (! valid)
            return;

        // The texts are filled even while the tab is hidden, so the editors are current when it
        // opens.
        const auto& slide = show.slides[(size_t) show.selected];
        setTextUnlessTyping (titleEditor, slide.title);
        setTextUnlessTyping (subtitleEditor, slide.subtitle);
        setTextUnlessTyping (pointsEditor, slide.points.joinIntoString ("\n"));
    }

    void LayoutTab::buildCards()
    {
        // The previews are drawn from copies: the show's slides are read by
        // saving and grading jobs at the same time and must never change here.
        const Slide& slide = show.slides[(size_t) show.selected];
        // An empty key means nothing has to be read and the slide is used as it is. A key equal to
        // fetchedKey means the pictures are already here. In the remaining case the cards are
        // drawn from thumbnails and a fetch is asked for.
        const auto key = sourcesKey (slide);

        if (key.isEmpty())
            drawnSlide = slide;
        else if (key == fetchedKey)
            drawnSlide = withPictures (slide, fetched);
        else
        {
            drawnSlide = withPictures (slide, thumbnailsOf (slide));
            // Every refresh during a fetch comes through here, and the check keeps it from asking
            // for the same sources again.
            if (key != askedKey)
            {
                askedKey = key;
                // The job gets its own copy of the slide, since the show may change while the
                // files are read. The number returned by ask() comes back with the pictures and
                // leads picturesFetched() to this key.
                keysAsked[fetchJob.ask ([copy = slide] { return fetchPictures (copy); })] = key;
            }
        }
        // Lets paint() tell whether drawnSlide still belongs to the selected slide.
        drawnFor = show.selected;
        // Card i must stay the card of template i, as paint() pairs them by index.
        cardImages.clear();

        for (const auto& row : templates())
        {
            juce::Image card (juce::Image::ARGB, previewWidth, previewHeight, true);
            juce::Graphics g (card);
            drawSlide (g, show, sampleIn (drawnSlide, row), card.getBounds().toFloat(), false, true, 0);
            cardImages.push_back (card);
        }
    }

    void LayoutTab::picturesFetched (NewestJob::Pictures pictures, std::uint64_t job)
    {
        const auto asked = keysAsked.find (job);
        // A job whose entry is gone has been overtaken by a later one, and its pictures are
        // dropped.
        if (asked == keysAsked.end())
            return;

        fetchedKey = asked->second;
        fetched = std::move (pictures);
        // Clears this job and all earlier ones, after the key has been read from the entry. With
        // jobs 3, 4 and 5 noted, the landing of 4 leaves only 5, and a late 3 is ignored.
        keysAsked.erase (keysAsked.begin(), keysAsked.upper_bound (job));

        // Drawn again from them while the tab still shows that slide.
        if (isVisible() && validSelection() && sourcesKey (show.slides[(size_t) show.selected]) == fetchedKey)
        {
            // fetchedKey now matches, so this call uses the new pictures and does not start
            // another fetch.
            buildCards();
            repaint();
        }
    }

    void LayoutTab::resized()
    {
        const int w = getWidth();
        // Visible editors close up from here, without gaps for hidden ones. With title and
        // subtitle both shown, the points editor starts 2 * 86 = 172 px further down.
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

        // Takes the rest of the height less a 20 px margin, but never under 100 px. With a tab
        // 1000 high, y = 700 gives 280, while y = 950 gives 100 and runs past the bottom edge.
        if (pointsEditor.isVisible())
            pointsEditor.setBounds (20, y, w - 40, std::max (getHeight() - y, 120) - 20);
    }

    void LayoutTab::paint (juce::Graphics& g)
    {
        const int w = getWidth();
        const LayoutGrid grid (w);
        // Without a selection an empty slide stands in, so the code below needs no further checks.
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
        const Slide noSlide;

        for (int i = 0; i < (int) rows.size(); ++i)
        {
            const auto r = grid.card (i);
            const bool marked = rows[(size_t) i].id == slide.layout;

            // Before the first refresh with a valid selection there are no images, and a card is
            // just its frame and label.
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
                // From the copy the previews were drawn from: its pictures are its own.
                const auto& drawn = drawnFor == show.selected ? drawnSlide : noSlide;
                // Slot 0 is the main picture and slot j is morePictures[j - 1]. A slot beyond the
                // extra pictures shows the main one: with one extra picture, slot 2 does so.
                const auto picture = j >= 1 && (int) drawn.morePictures.size() >= j ? morePicture (drawn, (size_t) j - 1)
                                                                                    : fullPicture (drawn);
                g.setColour (card);
                g.fillRect (r);

                if (picture.isValid())
                    drawPicture (g, show.graded (show.proxyOf (picture)), r, true);

                g.setColour (frame);
                g.drawRect (r, 1);
            }
        }

        // Placed from the editor's own position, so a label follows resized() and disappears with
        // its editor.
        const auto label = [&] (const juce::TextEditor& editor, const juce::String& text)
        {
            if (! editor.isVisible())
                return;

            g.setColour (yellow);
            g.setFont (f (13.5f, Bold, 0.8f));
            g.drawText (text, juce::Rectangle<int> (20, editor.getY() - 28, w - 40, 22), left, true);
        };

        // The quote layout uses the same title and subtitle fields under other names.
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
            // A point in a slot cannot also hit a card: the last label band ends 28 px below the
            // last card, and the strip starts 80 px below it.
            const int slot = grid.slotAt (e.position, row.photos);

            if (slot >= 0 && onPickSlot)
                onPickSlot (slot);
        }

        const int hit = grid.cardAt (e.getPosition());

        // Also called for the layout the slide already has; the receiver gets the slide index and
        // the template id.
        if (hit >= 0 && onLayout)
            onLayout (show.selected, templates()[(size_t) hit].id);
    }
}
