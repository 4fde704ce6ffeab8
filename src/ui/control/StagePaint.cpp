/*
 * Paints the whole stage from the show's state and the images that other methods have prepared.
 * paint() works from back to front: status lines, picture with title and logo, frame, drop hint,
 * selection marks, badges and blackout, then the progress bar and monitor card below. With an
 * empty stage only the drop invitation is drawn. The slide selected now and the slide whose
 * picture is on hand can differ for a while, so titles are drawn for the slide that the image
 * belongs to.
 */
#include "ui/control/Stage.h"

#include "show/Palette.h"
#include "show/Drawing.h"
#include "show/DrawnText.h"
#include "show/Logo.h"
#include "show/SizedPicture.h"
#include "show/Titles.h"
#include "ui/control/StageText.h"

namespace GM
{
    namespace
    {
        void text (juce::Graphics& g, const juce::String& t, juce::Font font, juce::Colour colour,
                   juce::Rectangle<float> box, juce::Justification j, bool ellipsis)
        {
            g.setFont (font);
            g.setColour (colour);
            g.drawText (drawnText (t), box, j, ellipsis);
        }

        const auto left = juce::Justification::centredLeft;
        const auto centred = juce::Justification::centred;

        // The pattern alternates drawn and skipped lengths. createDashedStroke() yields the
        // outline of the dashes, which is why it is filled and not stroked. The caller sets the
        // colour first.
        void dashed (juce::Graphics& g, const juce::Path& outline, float dash, float gap, float thickness)
        {
            const float pattern[] = { dash, gap };
            juce::Path stroke;
            juce::PathStrokeType (thickness).createDashedStroke (stroke, outline, pattern, 2);
            g.fillPath (stroke);
        }
    }

    juce::String Stage::counterText() const
    {
        if (! validSlide (show, shown()))
            return {};

        // The editing hint replaces the counter while an item is hovered or selected, so a change
        // of either needs a repaint.
        return hover.isNotEmpty() || selectedItem.isNotEmpty() ? stageEditHint
                                                                : stageCounterLine (show, tvSeconds, previewSeconds);
    }

    void Stage::paint (juce::Graphics& g)
    {
        g.fillAll (black);
        const auto geo = geometry();

        // The display's scale is known only while painting. It is compared with the last one so
        // that a new picture is asked for on a change, not at each paint.
        if (const float scale = g.getInternalContext().getPhysicalPixelScaleFactor(); ! juce::approximatelyEqual (scale, paintScale))
        {
            paintScale = scale;
            renderShown();      // a sized picture for this display
        }

        if (empty)
        {
            paintEmpty (g, geo);
            return;
        }

        const float W = (float) getWidth(), a = geo.a, c = geo.c;
        const auto picture = geo.picture();
        const int s = shown();
        const bool valid = validSlide (show, s);
        const bool onAirView = stageOnAirView (show);

        text (g, stageStatusLine (show), f (15, Bold, 0.8f), yellow,
              { 24, 20, show.previewMode ? 560.0f : 400.0f, 30 }, left, false);

        // The box ends at W - 24, in line with the picture's right edge.
        if (valid)
            text (g, counterText(), f (17, Bold, 0), white, { W - 524, 20, 500, 30 }, juce::Justification::centredRight, true);

        // The slides may have gone since the picture was asked for (all of them
        // removed while live) until the change message reaches the stage.
        if (shownImage.isValid() && valid)
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            const auto& slide = show.slides[(size_t) s];

            // The title and the logo go with what is drawn: a video frame is the
            // shown slide's; the picture is the slide before a change until the
            // new slide's picture lands.
            int p = s;

            // The order decides which source wins: the frame of the video on air, then the preview
            // video's frame, then the still picture. A video without a frame yet falls through to
            // the still picture.
            if (onAirView && slide.video && tvFrameNow.isValid())
            {
                // Black goes down first, for whatever part of the area the frame leaves uncovered.
                g.setColour (black);
                g.fillRect (picture);
                drawPicture (g, tvFrameNow, picture, slide.fill);
            }
            else if (stageVideoShown (show) && previewFrameNow.isValid())
            {
                g.setColour (black);
                g.fillRect (picture);
                drawPicture (g, previewFrameNow, picture, slide.fill);
            }
            else
            {
                paintPicture (g, picture);
                p = pictureSlide.shown();
            }

            // Checked again because p may now come from pictureSlide, whose slide can be gone or
            // not yet set.
            if (validSlide (show, p))
            {
                // Holding the original colours hides the title but not the logo.
                if (! show.holdOriginal)
                    drawTitle (g, show, p, picture, 1000, true);

                // The logo needs at least one decoded frame, must be switched on, and can be
                // turned off by the slide being drawn.
                if (show.logo.anim != nullptr && ! show.logo.anim->frames.empty() && show.logo.on
                    && ! show.slides[(size_t) p].noLogo)
                    drawLogoWith (g, show.logo, picture, 0);
            }
        }

        if (show.previewMode && ! onAirView)
        {
            g.setColour (juce::Colour (0x99ffd60a));
            g.drawRect (picture, 2);
        }
        else
        {
            g.setColour (juce::Colour (0x40ffffff));
            g.drawRect (picture, 1);
        }

        if (dragOver)
        {
            g.setColour (juce::Colour (0x2effd60a));
            g.fillRect (picture);
            g.setColour (yellow);
            g.drawRect (picture, 4);
            // Centred in the picture: with a = 960 the box starts at 24 + (960 - 420) / 2 = 294.
            const juce::Rectangle<float> box (24 + (a - 420) / 2, 64 + (c - 56) / 2, 420, 56);
            g.fillRoundedRectangle (box, 28);
            text (g, "DROP THE TEMPLATE ON THIS PICTURE", f (17, ExtraBold, 0.6f), black, box, centred, true);
        }

        // Drawn over the picture and the drop hint but before the blackout, which therefore dims
        // the marks as well.
        paintMarks (g, geo);

        if (show.holdOriginal)
        {
            const juce::Rectangle<float> badge (40, 80, 210, 34);
            g.setColour (white);
            g.fillRoundedRectangle (badge, 17);
            text (g, "ORIGINAL COLOURS", f (13, ExtraBold, 0.5f), black, badge, centred, true);
        }

        // The black is partly transparent, so the operator still sees the picture faintly beneath.
        // It shows only in the on-air view.
        if (show.blackout && onAirView)
        {
            g.setColour (juce::Colour (0xb2000000));
            g.fillRect (picture);
            text (g, "BLACKOUT - THE TV IS BLACK", f (30, Black, 1), white, picture, centred, true);
        }

        // These two come after the blackout and lie below the picture, so they stay readable
        // during it.
        paintBar (g, geo, s, onAirView);
        paintMonitor (g, geo);
    }

    // Draws sizedImage only when its bounds match the pixels this area covers at the current
    // scale; otherwise shownImage is stretched in its place. Without that test, a picture made for
    // another stage size or display would be drawn at the wrong size.
    void Stage::paintPicture (juce::Graphics& g, juce::Rectangle<float> picture)
    {
        const float scale = paintScale;

        if (sizedImage.getBounds() != pixelsOf (picture, scale))
        {
            // Until the sized picture lands (a new size or display).
            g.drawImage (shownImage, picture, juce::RectanglePlacement::stretchToFit);
            return;
        }

        drawAtPixels (g, sizedImage, picture.getPosition(), scale);
    }

    void Stage::paintEmpty (juce::Graphics& g, const StageGeometry& geo)
    {
        const float a = geo.a, c = geo.c;
        g.setColour (card);
        g.fillRoundedRectangle (geo.picture(), 16);

        juce::Path outline;
        // Set in by 2 on each side, so the 2 thick dashes stay within the card. The sizes are held
        // at 0 for a very narrow stage.
        outline.addRoundedRectangle (26.0f, 66.0f, std::max (a - 4, 0.0f), std::max (c - 4, 0.0f), 16.0f);
        g.setColour (juce::Colour (0x59ffffff));
        dashed (g, outline, 12, 10, 2);

        text (g, "DROP PICTURES HERE", f (34, Black, 0.8f), white, { 24, 64, a, std::max (c - 110, 0.0f) }, centred, true);
        text (g, "PNG  |  JPEG  |  PDF  |  HEIC  |  GIF  |  VIDEO  |  MUSIC", f (18, SemiBold, 0.6f),
              juce::Colour (0x99ffffff), { 24, 64, a, std::max (c - 20, 0.0f) }, centred, true);
    }

    void Stage::paintMarks (juce::Graphics& g, const StageGeometry&)
    {
        // One routine marks both items: a selected one gets a solid yellow frame and a handle, a
        // hovered one a pale dashed frame. An item with an empty rectangle gets no mark.
        auto mark = [&] (const juce::String& item, juce::Rectangle<float> r, const juce::String& tab)
        {
            const bool selected = selectedItem == item;

            if (r.isEmpty() || ! (selected || hover == item))
                return;

            const auto colour = selected ? yellow : juce::Colour (0xb2ffffff);
            g.setColour (colour);

            if (selected)
            {
                g.drawRect (r, 2);
            }
            else
            {
                juce::Path outline;
                outline.addRectangle (r);
                dashed (g, outline, 6, 5, 1.5f);
            }

            // The tab sits above the item but not above the picture's top at 64: an item at y = 70
            // would put it at 48, so it moves down to 64 and overlaps the item.
            const juce::Rectangle<float> tabBox (r.getX(), std::max (r.getY() - 22, 64.0f), 64, 20);
            g.setColour (colour);
            g.fillRect (tabBox);
            text (g, tab, f (11, ExtraBold, 0.6f), black, tabBox, centred, true);

            if (selected)
            {
                // The handle is drawn 22 wide while inSizeHandle() accepts 30, so a press up to 4
                // outside it still counts.
                const auto handle = juce::Rectangle<float> (22, 22).withCentre (r.getBottomRight());
                g.setColour (yellow);
                g.fillRect (handle);
                g.setColour (black);
                g.drawRect (handle, 1.5f);
            }
        };

        // The logo's mark comes last and lies on top, as stageItemAt() also prefers the logo where
        // both overlap.
        mark ("title", titleRect, "TITLE");
        mark ("logo", logoRect, "LOGO");
    }

    // Draws progress on one track under the picture: yellow for the slide on air, white for a
    // video playing on the stage. If both apply, white is drawn over yellow. The track shares its
    // left edge and length with seekAt(), so the knob lies where a press would seek to.
    void Stage::paintBar (juce::Graphics& g, const StageGeometry& geo, int s, bool onAirView)
    {
        const float a = geo.a, c = geo.c;
        const juce::Rectangle<float> track (24, c + 74, a, 6);

        auto bar = [&] (juce::Colour colour, float p, bool knob)
        {
            // Time can run past the length: 12 seconds of 10 would give 1.2 and a bar beyond the
            // picture.
            p = juce::jlimit (0.0f, 1.0f, p);
            g.setColour (juce::Colour (0x2effffff));
            g.fillRoundedRectangle (track, 3);
            g.setColour (colour);
            g.fillRoundedRectangle (track.withWidth (a * p), 3);

            if (knob)
                g.fillEllipse (juce::Rectangle<float> (14, 14).withCentre ({ 24 + a * p, c + 77 }));
        };

        const bool stageVideo = stageVideoShown (show);

        if (validSlide (show, show.onAir) && onAirView)
        {
            const auto& slide = show.slides[(size_t) show.onAir];
            // A video is measured by its own position, any other slide by the time it has been up.
            // The divisor is at least 0.1, so a length of 0 cannot divide by zero.
            const double p = slide.video ? tvSeconds / std::max (slide.videoLength, 0.1)
                                         : show.slideElapsed / std::max (slide.seconds, 0.1);
            // The knob marks a bar that can be dragged, so a still slide has none, and it moves to
            // the white bar while the stage shows its own video.
            bar (yellow, (float) p, slide.video && ! stageVideo);
        }

        if (stageVideo && validSlide (show, s))
        {
            const auto& slide = show.slides[(size_t) s];
            bar (white, (float) (previewSeconds / std::max (slide.videoLength, 0.1)), true);
        }
    }

    // Fills the strip below the transport row. Without preview mode it shows the coming slide and
    // returns early; in preview mode it shows what is on air instead.
    void Stage::paintMonitor (juce::Graphics& g, const StageGeometry& geo)
    {
        const float W = (float) getWidth(), c = geo.c;
        const float y0 = c + 190;
        const juce::Rectangle<float> cardBox (24, c + 224, 240, 135);
        // The text starts 22 right of the card and ends at W - 24. The top is cut to a whole
        // number.
        const float textX = 286, textW = W - 310, top = (float) (int) (c + 224);

        if (! show.previewMode)
        {
            text (g, "UP NEXT", f (15, Bold, 0.8f), yellow, { 24, (float) (int) y0, 200, 26 }, left, false);
            const int k = stageNextSlide (show);

            // The card keeps the picture and title it has until the next one lands;
            // while the first is drawn it stays plain, never "END OF SHOW".
            if (nextImage.isValid())
            {
                g.drawImage (nextImage, cardBox, juce::RectanglePlacement::stretchToFit);

                // The title follows the slide of the picture on hand, not k, so an older picture
                // is not given the next slide's title. The name and details beside the card use k
                // at once.
                if (const int p = nextSlide.shown(); validSlide (show, p))
                    drawTitle (g, show, p, cardBox, 1000, false);
            }
            else
            {
                g.setColour (card);
                g.fillRect (cardBox);

                // A missing image alone does not mean the end; only k below 0 does.
                if (k < 0)
                    text (g, "END OF SHOW", f (15, Bold, 0), juce::Colour (0x99ffffff), cardBox, centred, true);
            }

            g.setColour (juce::Colour (0x40ffffff));
            g.drawRect (cardBox, 1);

            if (k >= 0)
            {
                const auto& slide = show.slides[(size_t) k];
                text (g, juce::String (k + 1) + "   " + slide.name, f (22, Bold, 0), white,
                      { textX, top + 6, textW, 30 }, left, true);
                text (g, stageNextDetails (show, k), f (15, SemiBold, 0.3f), juce::Colour (0x99ffffff),
                      { textX, top + 42, textW, 24 }, left, true);

                if (slide.notes.isNotEmpty())
                {
                    g.setFont (f (16, Regular, 0));
                    g.setColour (juce::Colour (0xccffffff));
                    // At most two lines; the scale of 1.0 keeps long notes from being squeezed
                    // narrower.
                    g.drawFittedText (drawnText (slide.notes, 2), juce::Rectangle<float> (textX, top + 74, textW, 56).toNearestInt(),
                                      juce::Justification::topLeft, 2, 1.0f);
                }
            }
            return;
        }

        text (g, show.live ? "ON THE TV NOW" : "NOT ON THE TV - GO LIVE FIRST", f (15, Bold, 0.8f), yellow,
              { 24, (float) (int) y0, 420, 26 }, left, false);

        // Being live is tested as well as the image, so a copy left from an earlier broadcast is
        // not shown as current.
        if (show.live && onAirCopy.isValid())
        {
            g.drawImage (onAirCopy, cardBox, juce::RectanglePlacement::stretchToFit);
        }
        else
        {
            g.setColour (card);
            g.fillRect (cardBox);
        }

        if (show.live)
        {
            g.setColour (red);
            g.fillEllipse (34, c + 234, 12, 12);
            g.drawRect (cardBox, 2);
        }
        else
        {
            g.setColour (juce::Colour (0x40ffffff));
            g.drawRect (cardBox, 1);
        }

        // Independent of being live: the slide's name appears even while the card above is plain.
        if (validSlide (show, show.onAir))
            text (g, juce::String (show.onAir + 1) + "   " + show.slides[(size_t) show.onAir].name, f (17, Bold, 0), white,
                  { textX, top + 4, textW, 26 }, left, true);

        g.setFont (f (14, SemiBold, 0.3f));
        g.setColour (juce::Colour (0x99ffffff));
        g.drawFittedText (stagePreviewHint, juce::Rectangle<float> (textX, top + 34, textW, 48).toNearestInt(),
                          juce::Justification::topLeft, 2, 1.0f);
    }
}
