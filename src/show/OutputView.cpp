#include "show/OutputView.h"

#include "platform/ForkCount.h"
#include "show/FramesAhead.h"
#include "show/OutputDrawing.h"
#include "show/Drawing.h"
#include "show/FrameScaler.h"
#include "show/GradeWorkers.h"
#include "show/Grading.h"
#include "show/Logo.h"
#include "show/SlideDrawing.h"
#include "show/SlideIndexes.h"
#include "show/Titles.h"
#include "show/Transitions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace GM
{
    using namespace OutputPictures;

    namespace
    {
        constexpr double shortestTransition = 0.05; // seconds a change takes at least, as a divisor

        bool moves (const std::shared_ptr<const Anim>& anim)
        {
            return anim != nullptr && anim->moves();
        }

        juce::Image clearedPicture (juce::Rectangle<int> pixels)
        {
            return juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
        }

        /** A copy of picture, in spare's memory when spare has its size and format. */
        juce::Image copyInto (juce::Image spare, const juce::Image& picture)
        {
            if (! spare.isValid() || spare.getBounds() != picture.getBounds() || spare.getFormat() != picture.getFormat())
                return picture.createCopy();

            const juce::Image::BitmapData in (picture, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData out (spare, juce::Image::BitmapData::writeOnly);
            const auto rowBytes = (size_t) in.pixelStride * (size_t) picture.getWidth();

            for (int y = 0; y < picture.getHeight(); ++y)
                std::memcpy (out.getLinePointer (y), in.getLinePointer (y), rowBytes);

            return spare;
        }
    }

    OutputView::OutputView (const Show& showToPaint)
        : show (showToPaint), framesAhead (std::make_shared<FramesAhead>())
    {
        setOpaque (false);

        // Counted from now: the spare written ahead is checked against it.
        Platform::forksSoFar();

        // The helper threads that dissolves, frame scaling and grading spread
        // over start once, here, not in the first change's paint: a show
        // without a colour look would otherwise pay for them at its first change.
        helper.ask ("grade helpers", [] (const TvHelper::Gate&) { (void) GradeWorkers::shared(); });
    }

    OutputView::~OutputView()
    {
        stopBackground();
    }

    void OutputView::stopBackground()
    {
        if (ahead != nullptr)
            ahead->stop = true;

        {
            const std::lock_guard<std::mutex> hold (framesAhead->lock);
            framesAhead->stopped = true;
        }

        helper.stop();
    }

    juce::Rectangle<int> OutputView::pixelArea() const
    {
        // The component's own scale, times the pixels per point of the display
        // its window is on, so that the picture is drawn at the screen's real size.
        auto scale = (double) getApproximateScaleFactorForComponent (this);

        if (auto* peer = getPeer())
            scale *= peer->getPlatformScaleFactor();

        if (! (scale > 0) || ! std::isfinite (scale))
            scale = 1;

        const auto w = std::max (1, getWidth());
        const auto h = std::max (1, getHeight());
        return { std::max (1, juce::roundToInt (w * scale)), std::max (1, juce::roundToInt (h * scale)) };
    }

    OutputView::Held OutputView::hold (int index, juce::Rectangle<int> pixels)
    {
        Held state;
        wholeHeld = true;

        if (! isSlide (show, index))
            return state;

        const auto& slide = show.slides[(size_t) index];
        state.picture = drawnSlide (index, pixels);

        if (slide.layout == "photo" && moves (slide.anim))
        {
            // Held while on air, so that the cache giving them back cannot stop the play.
            // Frames not decoded yet come from the background: the first frame shows until then.
            state.frames = movingFrames (slide, true);
            state.fill = slide.fill;
        }

        holdTitle (index, state);

        state.logo = show.logo;
        state.logoVisible = show.logo.anim != nullptr && ! show.logo.anim->frames.empty()
                            && show.logo.on && ! slide.noLogo;
        return state;
    }

    void OutputView::followOrderChange (const OrderChange& change)
    {
        current = change.slideAfter (current);
    }

    void OutputView::goTo (int index, double time)
    {
        const auto pixels = pixelArea();
        const auto area = pixels.toFloat();

        // The outgoing picture: the last video frame or the held slide, with its
        // title complete. The logo stays out: it is drawn over the change. The
        // previous one's memory is used again when nothing else holds it, which
        // spares the page faults of a fresh picture of the screen's size.
        bool spareHoldsHeld = false;
        auto spare = from.getReferenceCount() == 1 && from.getBounds() == pixels ? from : takeSpare (pixels, spareHoldsHeld);
        from = {};

        const auto titled = held.textTitle || (held.templateTitle && tplStill() && isSlide (show, current));

        // A change without a transition (a negative time) never shows it.
        const auto outgoing = time >= 0 && current >= 0;

        if (outgoing && ! videoStill.isValid() && held.picture.getBounds() == pixels)
        {
            // The held picture already has the size (and is opaque): the same
            // pixels without drawing it again, shared when no title goes on it.
            from = ! titled ? held.picture : (spareHoldsHeld ? spare : copyInto (spare, held.picture));

            if (titled)
            {
                juce::Graphics g (from);
                drawCompleteTitle (g, pixels);
            }
        }
        else if (outgoing && (videoStill.isValid() || held.picture.isValid()))
        {
            from = clearedPicture (pixels);
            juce::Graphics g (from);

            if (videoStill.isValid())
                drawPicture (g, videoStill, area, isSlide (show, current) && show.slides[(size_t) current].fill);
            else
                g.drawImage (held.picture, area, juce::RectanglePlacement::stretchToFit);

            drawCompleteTitle (g, pixels);
        }

        videoStill = {};

        // A spare that the outgoing picture did not take waits for the next change.
        if (spare.isValid() && spare.getReferenceCount() == 1)
            keepSpare (std::move (spare), pixels);

        focusPictures (show.slides, index, show.loopShow, coverForTv (pixels));
        const auto heldFrames = held.frames;
        held = hold (index, pixels);
        settled = {};
        if (held.frames == nullptr && isSlide (show, index) && show.slides[(size_t) index].layout == "photo")
            fetchFramesLater (index);
        to = held.picture;

        if (time >= 0 || index != current)
            shownSince = time;

        current = index;

        // New frames are put on afresh, scaled in the background from the frame
        // due now; the same frames drawn again (an edit) keep the frame on the
        // TV until its successor, rather than fall back to the first frame.
        if (held.frames == nullptr || held.frames != heldFrames)
        {
            canvasSource = {};
            lookOnTv = false;
        }

        if (held.frames != nullptr)
        {
            const auto elapsed = std::max (clock - shownSince, 0.0);
            scaleAhead (frameIndexAt (*held.frames, elapsed), elapsed, true);
        }
        else
        {
            frameCanvas = {};
            const std::lock_guard<std::mutex> hold (framesAhead->lock);
            framesAhead->retarget ({});
        }

        if (! from.isValid() || show.transition == "cut")
        {
            transitionStart = -1;
            titleStart = time;
        }
        else
        {
            transitionStart = time;
            titleStart = time >= 0 ? time + show.transitionSeconds : time;
        }

        // Nothing to copy the next change's outgoing picture into (a redraw
        // without transition takes none): the copy is made ahead.
        if (! from.isValid())
            makeSpareAhead (pixels);

        repaint();
    }

    void OutputView::redrawForSize()
    {
        // A slide put on the TV before the window had its size, or a screen that
        // changed its resolution, would otherwise stay wrongly sized until the
        // next slide. Only the picture is drawn again; title, logo and times stay.
        if (! held.picture.isValid() || ! isSlide (show, current))
            return;

        const auto pixels = pixelArea();

        if (held.picture.getBounds() == pixels)
            return;

        focusPictures (show.slides, current, show.loopShow, coverForTv (pixels));
        held.picture = drawnSlide (current, pixels);
        to = held.picture;
    }

    void OutputView::resized()
    {
        redrawForSize();
        repaint();
    }

    void OutputView::paint (juce::Graphics& g)
    {
        const auto area = getLocalBounds().toFloat();

        if (show.blackout || ! isSlide (show, show.onAir))
        {
            g.fillAll (juce::Colours::black);
            return;
        }

        redrawForSize();   // the display's scale may have changed under the same size

        if (transitionStart >= 0)
        {
            const auto p = juce::jlimit (0.0, 1.0, (clock - transitionStart)
                                                       / std::max (show.transitionSeconds, shortestTransition));

            if (p < 1 && from.isValid() && to.isValid())
            {
                // Moving frames start where the change ends: those due then wait scaled.
                if (held.frames != nullptr)
                {
                    const auto end = std::max (transitionStart + std::max (show.transitionSeconds, shortestTransition)
                                                   - shownSince, 0.0);
                    scaleAhead (frameIndexAt (*held.frames, end), end, true);
                }

                drawTransition (g, from, to, show.transition, (float) p, area);

                if (held.logoVisible)
                    drawLogoWith (g, held.logo, area, clock - shownSince);

                return;   // the new title starts at titleStart; the old one is part of `from`
            }
        }

        if (! videoShowing)
        {
            // The frames' canvas and a drawn slide are opaque and cover the
            // view; anything else goes over black.
            const auto opaque = held.frames != nullptr
                                || (held.picture.isValid() && held.picture.getFormat() == juce::Image::RGB);

            if (! opaque)
                g.fillAll (juce::Colours::black);

            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

            if (held.frames != nullptr)
                paintFrames (g, area);
            else if (held.picture.isValid())
                g.drawImage (held.picture, area, juce::RectanglePlacement::stretchToFit);
        }

        // At the display's own scale a settled title is the ready layer.
        if (titleSettled() && pixelArea() == getLocalBounds())
            drawCompleteTitle (g, pixelArea());
        else
            drawHeldTitle (g, held, current, area, clock - titleStart);

        if (held.logoVisible)
            drawLogoWith (g, held.logo, area, clock - shownSince);
    }

    juce::Image OutputView::composite() const
    {
        if (! show.blackout && held.picture.isValid())
        {
            // The slide at the stage's size is made once per drawing of it.
            juce::Image small;

            if (heldDrawing != nullptr && samePixels (heldDrawing->picture, held.picture))
            {
                if (! heldDrawing->small.isValid())
                    heldDrawing->small = stageSized (held.picture);

                small = heldDrawing->small;
            }
            else
            {
                small = stageSized (held.picture);
            }

            auto picture = small.createCopy();
            juce::Graphics g (picture);
            const auto area = picture.getBounds().toFloat();
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            drawHeldTitle (g, held, current, area, completeTitle);

            if (held.logoVisible)
                drawLogoWith (g, held.logo, area, 0);

            return picture;
        }

        juce::Image picture (juce::Image::ARGB, stageWidth, stageHeight, true);
        juce::Graphics g (picture);
        const auto area = picture.getBounds().toFloat();
        g.fillAll (juce::Colours::black);

        if (show.blackout)
            return picture;

        drawHeldTitle (g, held, current, area, completeTitle);

        if (held.logoVisible)
            drawLogoWith (g, held.logo, area, 0);

        return picture;
    }
}
