#include "ui/control/PictureList.h"

#include "app/Constants.h"
#include "show/Fonts.h"
#include "show/Grading.h"
#include "show/SizedPicture.h"
#include "show/SlideDrawing.h"
#include "show/Tables.h"
#include "ui/control/TimeText.h"

#include <algorithm>
#include <cmath>

namespace GM
{
    namespace
    {
        /** Where a row's picture lies, from the left of its card and the row's top. */
        const juce::Rectangle<float> thumbArea (38, 10, 135, 76);

        void drawThumb (juce::Graphics& g, const juce::Image& thumb, juce::Rectangle<float> area)
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.setOpacity (1.0f);
            g.drawImage (thumb, area);
        }

        using J = juce::Justification;

        constexpr float strip = RunningOrder::strip;
        constexpr float clipTop = 98;       // rows pass under the strip but show in its last 6 pixels

        const juce::Colour dim { 0x99ffffff };
        const juce::Colour outline { 0x59ffffff };
        const juce::Colour spine { 0x59ffd60a };

        juce::Font badgeFont() { return f (11.5f, ExtraBold, 0.6f); }

        float widthOf (const juce::Font& font, const juce::String& text)
        {
            return font.getStringWidthFloat (text);
        }

        void text (juce::Graphics& g, const juce::String& s, const juce::Font& font, juce::Colour colour,
                   juce::Rectangle<float> area, J justification, bool ellipsis = true)
        {
            g.setFont (font);
            g.setColour (colour);
            g.drawText (s, area, justification, ellipsis);
        }

        /** A 22-high outline badge (NEXT, OWN TITLE, NOTES) starting at x; returns its width. */
        float outlineBadge (juce::Graphics& g, const juce::String& label, float x, float y)
        {
            const auto font = badgeFont();
            const juce::Rectangle<float> badge (x, y, widthOf (font, label) + 18, 22);
            g.setColour (outline);
            g.drawRoundedRectangle (badge.reduced (0.5f), 11, 1.2f);
            text (g, label, font, white, badge, J::centred);
            return badge.getWidth();
        }

        juce::String chapterWord (const Show& show)
        {
            return show.scenes ? "SCENE" : "CHAPTER";
        }

        juce::String layoutLabel (const juce::String& id)
        {
            const auto& table = templates();
            for (const auto& row : table)
                if (row.id == id)
                    return row.label;
            return table.empty() ? juce::String() : table.front().label;
        }
    }

    PictureList::PictureList (Show& s)
        : show (s), addPill ({}, Pill::plus), chapterPill ("CHAPTER", Pill::plus)
    {
        setOpaque (true);   // paint fills it all, so the window need not paint beneath
        addPill.round = true;
        chapterPill.textHeight = 13;
        chapterPill.weight = ExtraBold;
        addAndMakeVisible (addPill);
        addAndMakeVisible (chapterPill);

        nameEditor.setMultiLine (false);
        nameEditor.setReturnKeyStartsNewLine (false);
        nameEditor.setColour (juce::TextEditor::backgroundColourId, black);
        nameEditor.setColour (juce::TextEditor::textColourId, white);
        nameEditor.setColour (juce::TextEditor::outlineColourId, yellow);
        nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, yellow);
        nameEditor.setColour (juce::CaretComponent::caretColourId, yellow);
        nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x59ffd60a));
        nameEditor.setFont (f (19, Black, 0.4f));
        nameEditor.setIndents (10, 4);
        nameEditor.setTextToShowWhenEmpty ("Type the name", dim);
        nameEditor.onReturnKey = [this] { finishRename(); };
        nameEditor.onEscapeKey = [this] { cancelRename(); };

        // The report of a lost focus arrives later than the loss. When the editor
        // has been opened again meanwhile (on another chapter, say) and holds the
        // focus, that old report must not close it.
        nameEditor.onFocusLost = [this]
        {
            if (! nameEditor.hasKeyboardFocus (true))
                finishRename();
        };
        addChildComponent (nameEditor);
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

    const Chapter* PictureList::chapterById (int id) const
    {
        for (const auto& chapter : show.chapters)
            if (chapter.id == id)
                return &chapter;
        return nullptr;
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

    void PictureList::placeEditor()
    {
        if (renaming < 0)
            return;

        for (const auto& row : rows)
        {
            if (row.kind == Row::headerRow && row.chapter == renaming)
            {
                const int top = (int) rowTop (row);
                nameEditor.setBounds (40, top + 33, getWidth() - 192, 32);
                return;
            }
        }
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

    //==============================================================================
    void PictureList::startRename (int chapterId)
    {
        const auto* chapter = chapterById (chapterId);
        if (chapter == nullptr)
            return;

        // A name being typed is never lost: it is committed before another opens.
        if (renaming >= 0)
        {
            finishRename();
            chapter = chapterById (chapterId);   // the report may have changed the list
            if (chapter == nullptr)
                return;
        }

        renaming = chapterId;
        scrollToChapter (chapterId);
        nameEditor.setText (chapter->name, false);

        placeEditor();
        nameEditor.setVisible (true);
        nameEditor.toFront (false);
        nameEditor.grabKeyboardFocus();
        nameEditor.selectAll();
        repaint();
    }

    void PictureList::finishRename()
    {
        if (renaming < 0)
            return;

        const int id = renaming;
        renaming = -1;
        nameEditor.setVisible (false);

        const auto name = nameEditor.getText().trim();
        if (onRenameChapter)
            onRenameChapter (id, name);

        if (auto* parent = getParentComponent())
            parent->grabKeyboardFocus();
        repaint();
    }

    void PictureList::cancelRename()
    {
        if (renaming < 0)
            return;

        renaming = -1;
        nameEditor.setVisible (false);

        if (auto* parent = getParentComponent())
            parent->grabKeyboardFocus();
        repaint();
    }

    //==============================================================================
    void PictureList::mouseDown (const juce::MouseEvent& e)
    {
        dragSlide = dropIndex = dragChapter = -1;
        menuOpen = false;

        if (renaming >= 0 && ! nameEditor.getBounds().contains (e.getPosition()))
            finishRename();

        if (! e.mods.isPopupMenu())
            return;

        // A menu press is never a click or a drag, wherever it lands: its release is swallowed.
        menuOpen = true;

        if (e.position.y < strip)
            return;

        const int r = rowAt (e.position.y);
        if (r < 0)
            return;

        const auto& row = rows[(size_t) r];
        if (row.kind == Row::slideRow)
        {
            if (onSlideMenu)
                onSlideMenu (row.slide);
        }
        else if (onChapterMenu)
        {
            onChapterMenu (row.chapter);
        }
    }

    void PictureList::mouseDrag (const juce::MouseEvent& e)
    {
        if (menuOpen || e.position.y < strip)
            return;

        if (e.getDistanceFromDragStart() < 8)
            return;

        if (dragSlide < 0 && dragChapter < 0)
        {
            // Only a press on the rows picks something up, never one on the strip
            // over rows scrolled out of sight.
            if (e.mouseDownPosition.y < strip)
                return;

            const int r = rowAt ((float) juce::roundToInt (e.mouseDownPosition.y));
            if (r < 0)
                return;

            const auto& row = rows[(size_t) r];
            if (row.kind == Row::emptyRow)
                return;

            if (row.kind == Row::headerRow)
            {
                if (renaming >= 0)
                    return;
                dragChapter = row.chapter;
            }
            else
            {
                dragSlide = row.slide;
            }
        }

        const float p = e.position.y - strip + scroll;
        dropIndex = dragChapter >= 0 ? RunningOrder::chapterDropIndex (rows, p)
                                     : RunningOrder::slideDropIndex (rows, p);

        if (e.position.y <= strip + 29)
            scroll = std::max (0.0f, scroll - 24);
        else if (e.position.y > (float) getHeight() - 30)
            scroll = std::min (scroll + 24, largestScroll());

        placeEditor();
        repaint();
    }

    void PictureList::mouseUp (const juce::MouseEvent& e)
    {
        if (menuOpen)
        {
            menuOpen = false;
            return;
        }

        if (dragChapter >= 0)
        {
            const int id = dragChapter, d = dropIndex;
            dropIndex = dragChapter = -1;

            if (d >= 0 && onMoveChapter)
                onMoveChapter (id, RunningOrder::chapterDropPlace (rows, id, d));
            repaint();
            return;
        }

        if (dragSlide >= 0)
        {
            const int from = dragSlide, d = dropIndex;
            dragSlide = dropIndex = -1;

            if (d >= 0 && from < (int) show.slides.size())
            {
                const auto drop = RunningOrder::dropResult (rows, from, show.slides[(size_t) from].chapter, d);
                if (drop.report && onMoveSlides)
                    onMoveSlides (drop.from, drop.to, drop.chapter);
            }
            repaint();
            return;
        }

        click (e);
    }

    void PictureList::click (const juce::MouseEvent& e)
    {
        if (e.position.y < strip)
            return;

        const int r = rowAt (e.position.y);
        if (r < 0)
            return;

        const auto row = rows[(size_t) r];
        const float top = rowTop (row);
        const float w = (float) getWidth();

        RunningOrder::Click c;
        c.kind = row.kind;
        c.previewMode = show.previewMode;
        c.live = show.live;
        c.shift = e.mods.isShiftDown();
        c.alt = e.mods.isAltDown();
        c.command = e.mods.isCommandDown();
        c.doubleClick = e.getNumberOfClicks() >= 2;
        c.pickWired = onPick != nullptr;

        if (row.kind == Row::slideRow)
        {
            const float indent = row.chapter >= 0 ? 16.0f : 0.0f;
            const juce::Rectangle<float> card (12 + indent, top, w - 26 - indent, 96);
            c.onAir = row.slide == show.onAir;
            c.inTitleSwitch = slideTitleRect (card, show.titleShown (row.slide)).expanded (3).contains (e.position);
        }
        else
        {
            c.chapterExists = chapterById (row.chapter) != nullptr;
            if (row.kind == Row::headerRow && c.chapterExists)
            {
                const juce::Rectangle<float> card (12, top + 6, w - 26, 96);
                if (switchRect (card, 0).expanded (3).contains (e.position))
                    c.inChapterSwitch = 0;
                else if (switchRect (card, 1).expanded (3).contains (e.position))
                    c.inChapterSwitch = 1;
            }
        }

        using A = RunningOrder::Action;
        const int i = row.slide, id = row.chapter;

        switch (RunningOrder::clickAction (c))
        {
            case A::select:                 if (onSelect) onSelect (i); break;
            case A::activate:               if (onActivate) onActivate (i); break;
            case A::pick:                   if (onPick) onPick (i, e.mods); break;
            case A::titleSwitch:            if (onSlideTitleSwitch) onSlideTitleSwitch (i); break;
            case A::chapterSwitchAll:       if (onChapterSwitch) onChapterSwitch (id, 0); break;
            case A::chapterSwitchByPicture: if (onChapterSwitch) onChapterSwitch (id, 1); break;
            case A::chapter:                if (onChapter) onChapter (id); break;
            case A::chapterAndRename:
                if (onChapter)
                    onChapter (id);
                startRename (id);
                break;
            case A::nothing:
                break;
        }
    }

    void PictureList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
    {
        scroll -= 300 * wheel.deltaY;
        scroll = scroll < 0 ? 0.0f : std::min (scroll, largestScroll());
        placeEditor();
        repaint();
    }

    //==============================================================================
    void PictureList::paint (juce::Graphics& g)
    {
        if (rows.empty() && (! show.slides.empty() || ! show.chapters.empty()))
            layoutRows();

        const float w = (float) getWidth(), h = (float) getHeight();

        g.fillAll (black);
        g.setColour (hair);
        g.fillRect (w - 1, 0.0f, 1.0f, h);

        // The strip.
        text (g, "RUNNING ORDER", f (15, Bold, 0.8f), yellow, { 20, 22, 300, 26 }, J::centredLeft, false);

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

        if (rows.empty())
        {
            paintEmptyState (g);
            return;
        }

        const int next = RunningOrder::nextSlide (show);
        std::vector<Slide> missing;     // rows in view whose thumbnail lacks the grade of now, or a copy for this display
        paintScale = g.getInternalContext().getPhysicalPixelScaleFactor();

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (0, (int) clipTop, getWidth(), std::max (0, getHeight() - (int) clipTop));

            for (const auto& row : rows)
            {
                const float top = rowTop (row);
                if (top + row.h < clipTop)
                    continue;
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
                        if (row.slide >= 0 && row.slide < (int) show.slides.size())
                        {
                            const auto& slide = show.slides[(size_t) row.slide];
                            bool exact = false;
                            thumb = thumbCache.find (slide, thumbWidth, thumbHeight, show.grade, exact);
                            if (const auto copy = sizedThumbs.find (thumb.getPixelData()); thumb.isValid() && copy != sizedThumbs.end())
                                sized = &copy->second.second;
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

            if ((dragSlide >= 0 || dragChapter >= 0) && dropIndex >= 0)
            {
                const float b = dropIndex < (int) rows.size() ? rows[(size_t) dropIndex].y
                                                              : rows.back().y + rows.back().h;
                g.setColour (yellow);
                g.fillRoundedRectangle (12, b + strip - scroll - 3, w - 26, 4, 2);
            }
        }

        if (! missing.empty())
            askThumbs (std::move (missing));
    }

    void PictureList::askThumbs (std::vector<Slide> slides)
    {
        // A paint while the same thumbnails are being made asks for nothing more.
        if (! thumbsAsked.empty() && thumbJob.busy())
        {
            const auto& last = thumbsAsked.rbegin()->second;
            const bool same = sameGrade (last.grade, show.grade) && juce::approximatelyEqual (last.scale, paintScale)
                           && last.slides.size() == slides.size()
                           && std::equal (slides.begin(), slides.end(), last.slides.begin(),
                                          [] (const Slide& a, const Slide& b) { return drawsAlike (a, b); });
            if (same)
                return;
        }

        // The thumbnails, then their copies drawn as paint would draw them, for paint to copy.
        const Grade grade = show.grade;
        // Text is drawn on this thread only: a batch with a slide of words is made here.
        const auto here = ! std::all_of (slides.begin(), slides.end(), [] (const Slide& s) { return drawsOnlyPictures (s); });
        const auto ticket = thumbJob.ask ([cache = gradingCache, slides, grade, scale = paintScale]
        {
            NewestJob::Pictures thumbs;
            for (const auto& slide : slides)
                thumbs.push_back (cache->get (slide, thumbWidth, thumbHeight, grade));
            cache->sweep();
            for (size_t i = 0; i < slides.size(); ++i)
            {
                const auto pixels = pixelsOf (thumbArea, scale);
                juce::Image sized (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
                juce::Graphics g (sized);
                g.addTransform (juce::AffineTransform::scale (scale));
                drawThumb (g, thumbs[i], thumbArea.withZeroOrigin());
                thumbs.push_back (sized);
            }
            return thumbs;
        }, here);
        thumbsAsked[ticket] = { std::move (slides), grade, paintScale };
    }

    void PictureList::thumbsLanded (NewestJob::Pictures thumbs, std::uint64_t ticket)
    {
        const auto asked = thumbsAsked.find (ticket);
        if (asked != thumbsAsked.end())
        {
            const size_t n = asked->second.slides.size();
            for (size_t i = 0; i < n && n + i < thumbs.size(); ++i)
            {
                thumbCache.put (asked->second.slides[i], thumbWidth, thumbHeight, asked->second.grade, thumbs[i]);
                sizedThumbs[thumbs[i].getPixelData()] = { thumbs[i], thumbs[n + i] };
            }
        }

        thumbsAsked.erase (thumbsAsked.begin(), thumbsAsked.upper_bound (ticket));
        repaint();
    }

    void PictureList::paintEmptyState (juce::Graphics& g) const
    {
        const auto word = chapterWord (show);
        const auto message = juce::String ("Add pictures and videos with +, or drop them here.\n\nOr make your ")
                           + word.toLowerCase() + "s first with + " + word + " and add the pictures to them after.";
        g.setFont (f (16, SemiBold, 0));
        g.setColour (dim);
        g.drawFittedText (message, juce::Rectangle<int> (20, 114, getWidth() - 40, 160), J::topLeft, 6, 1.0f);
    }

    void PictureList::paintSlide (juce::Graphics& g, const Row& row, int next, const juce::Image& thumb, const juce::Image* sized) const
    {
        const float t = rowTop (row);
        const int i = row.slide;
        const bool valid = i >= 0 && i < (int) show.slides.size();
        const float indent = row.chapter >= 0 ? 16.0f : 0.0f;
        const juce::Rectangle<float> cardArea (12 + indent, t, (float) getWidth() - 26 - indent, 96);
        const float cx = cardArea.getX(), cr = cardArea.getRight();
        const float tx = cx + 186, tw = std::max (0.0f, cr - tx) - 8;
        const float textWidth = std::max (0.0f, tw);

        if (row.chapter >= 0)
        {
            g.setColour (spine);
            g.fillRect (cx - 9, t - 4, 2.0f, 104.0f);
        }

        const bool selected = i == show.selected;
        const bool picked = std::find (show.picked.begin(), show.picked.end(), i) != show.picked.end();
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
        if (sized != nullptr && sized->getBounds() == pixelsOf (thumbArea, paintScale)
            && std::abs (at.x - std::round (at.x)) < 0.001f && std::abs (at.y - std::round (at.y)) < 0.001f)
        {
            drawAtPixels (g, *sized, picture.getPosition(), paintScale);
        }
        else if (thumb.isValid())
        {
            drawThumb (g, thumb, picture);      // until its copy for this size lands, or between whole pixels
        }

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
        float x = tx;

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

        if (shown && slide.titleMode == 1 && titleSwitch.getX() - 90 > x)
            x += outlineBadge (g, "OWN TITLE", x, by) + 6;

        if (slide.notes.isNotEmpty() && titleSwitch.getX() - 70 > x)
            x += outlineBadge (g, "NOTES", x, by) + 6;

        const auto* chapter = chapterById (slide.chapter);
        const bool own = chapter == nullptr || chapter->byPicture;
        const auto label = shown ? "TITLE ON" : "TITLE OFF";

        if (! own)
        {
            text (g, label, font, juce::Colour (0x73ffffff), titleSwitch, J::centred);
        }
        else if (shown)
        {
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
        const auto* chapter = chapterById (row.chapter);
        const bool open = show.openChapter == row.chapter;

        g.setColour (open ? card2 : card);
        g.fillRoundedRectangle (cardArea, 12);

        if (open)
        {
            g.setColour (white);
            g.drawRoundedRectangle (cardArea.reduced (1), 12, 2);
        }

        if (dragChapter == row.chapter)
        {
            g.setColour (yellow);
            g.drawRoundedRectangle (cardArea.reduced (1), 12, 3);
        }

        g.setColour (yellow);
        g.fillRoundedRectangle (22, cy + 12, 5, 72, 2.5f);

        text (g, show.chapterLabel (row.chapter), f (13, ExtraBold, 0.8f), yellow, { 40, c + 9, 200, 20 }, J::centredLeft);

        if (renaming != row.chapter)
        {
            if (chapter != nullptr && chapter->name.isNotEmpty())
                text (g, chapter->name, f (19, Black, 0.4f), white, { 40, c + 29, w - 66, 26 }, J::centredLeft);
            else
                text (g, "Double-click to name it", f (15, SemiBold, 0.2f), dim, { 40, c + 29, w - 66, 26 }, J::centredLeft);
        }

        int count = 0, titled = 0;
        double seconds = 0;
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
        drawSwitch (all, "ALL TITLES", on && ! byPicture);
        drawSwitch (each, "BY PICTURE", byPicture);

        const juce::String status = byPicture ? "TITLES " + juce::String (titled) + " OF " + juce::String (count)
                                              : juce::String (on ? "TITLES ON" : "TITLES OFF");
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
        box.addRoundedRectangle (28, t + 2, w - 42, 54, 10);
        const float dashes[] = { 8, 7 };
        juce::PathStrokeType (1.5f).createDashedStroke (dashed, box, dashes, 2);
        g.setColour (outline);
        g.fillPath (dashed);

        const auto message = show.openChapter == row.chapter
                                 ? juce::String ("PICK IT, THEN ADD PICTURES - THEY GO IN HERE")
                                 : "EMPTY - PICK THE " + chapterWord (show) + ", THEN ADD PICTURES";
        text (g, message, f (13.5f, SemiBold, 0.3f), dim, { 40, t + 2, std::max (0.0f, w - 66), 54 }, J::centredLeft);
    }
}
