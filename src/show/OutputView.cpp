#include "show/OutputView.h"
#include "show/Drawing.h"
#include "show/FrameScaler.h"
#include "show/Grading.h"
#include "show/Logo.h"
#include "show/SlideDrawing.h"
#include "show/Titles.h"
#include "show/Transitions.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstring>

namespace GM
{
    namespace
    {
        constexpr double completeTitle = 1000;      // seconds after its start: any title stands complete
        constexpr double shortestTransition = 0.05; // seconds a change takes at least, as a divisor

        bool isSlide (const Show& show, int index)
        {
            return index >= 0 && index < (int) show.slides.size();
        }

        bool moves (const std::shared_ptr<const Anim>& anim)
        {
            return anim != nullptr && anim->frames.size() >= 2 && anim->total > 0;
        }

        juce::Image clearedPicture (juce::Rectangle<int> pixels)
        {
            return juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
        }

        constexpr int stageWidth = 520, stageHeight = 292;

        /** The drawn slide at the stage's size, as composite starts from. */
        juce::Image stageSized (const juce::Image& picture)
        {
            juce::Image small (juce::Image::ARGB, stageWidth, stageHeight, true);
            juce::Graphics g (small);
            g.fillAll (juce::Colours::black);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (picture, small.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            return small;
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

        bool samePixels (const juce::Image& a, const juce::Image& b)
        {
            return a.getPixelData() == b.getPixelData();
        }
    }

    /** A slide drawn at a pixel size, with the copy of the slide and the grade
        it was drawn from, so that it is used again only while they still hold.
        A background drawing writes picture and small once, then sets ready. */
    struct OutputView::Drawing
    {
        Slide slide;
        Grade grade;
        juce::Rectangle<int> pixels;
        juce::Image picture;
        juce::Image small;
        std::atomic<bool> ready { false };
        std::atomic<bool> stop { false };

        bool drawnFrom (const Slide& s, const Grade& g, juce::Rectangle<int> p) const
        {
            return pixels == p && sameGrade (grade, g) && drawsAlike (slide, s);
        }
    };

    OutputView::OutputView (Show& showToPaint) : show (showToPaint)
    {
        setOpaque (false);
    }

    OutputView::~OutputView()
    {
        stopBackground();
    }

    void OutputView::stopBackground()
    {
        if (ahead != nullptr)
            ahead->stop = true;

        if (stopGrading != nullptr)
            *stopGrading = true;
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

    juce::Image OutputView::drawnSlide (int index, juce::Rectangle<int> pixels)
    {
        const auto& slide = show.slides[(size_t) index];

        // Drawn already: the slide on air redrawn after an edit that left its
        // picture alone, or the slide drawn ahead in the background.
        if (heldDrawing != nullptr && heldDrawing->drawnFrom (slide, show.grade, pixels))
            return heldDrawing->picture;

        if (ahead != nullptr && ahead->ready.load() && ahead->drawnFrom (slide, show.grade, pixels))
        {
            heldDrawing = std::move (ahead);
            return heldDrawing->picture;
        }

        auto drawing = std::make_shared<Drawing>();
        drawing->slide = slide;
        drawing->grade = show.grade;
        drawing->pixels = pixels;
        drawing->picture = clearedPicture (pixels);
        {
            juce::Graphics g (drawing->picture);
            drawSlide (g, show, index, pixels.toFloat(), false, false, 0);
        }
        drawing->ready = true;
        heldDrawing = drawing;
        return drawing->picture;
    }

    void OutputView::prepare (int index)
    {
        titleToWarm = index;

        if (! isSlide (show, index) || ! drawsOnlyPictures (show.slides[(size_t) index]))
            return;

        const auto& slide = show.slides[(size_t) index];
        const auto pixels = pixelArea();

        if ((ahead != nullptr && ahead->drawnFrom (slide, show.grade, pixels))
            || (heldDrawing != nullptr && heldDrawing->drawnFrom (slide, show.grade, pixels)))
            return;

        if (ahead != nullptr)
            ahead->stop = true;

        auto drawing = std::make_shared<Drawing>();
        drawing->slide = slide;
        drawing->grade = show.grade;
        drawing->pixels = pixels;
        ahead = drawing;

        // The job reads only its own copies and the show's graded-picture cache,
        // which is safe on any thread; the show outlives this view.
        auto& cache = show;
        background.addJob ([drawing, &cache]
        {
            if (drawing->stop)
                return;

            auto picture = clearedPicture (drawing->pixels);
            {
                juce::Graphics g (picture);
                drawSlideGraded (g, cache, drawing->slide, drawing->pixels.toFloat(), drawing->grade, 0);
            }

            if (drawing->stop)
                return;

            drawing->small = stageSized (picture);
            drawing->picture = picture;
            drawing->ready = true;
        });
    }

    bool OutputView::prepared() const
    {
        return ahead != nullptr && ahead->ready.load();
    }

    OutputView::Held OutputView::hold (int index, juce::Rectangle<int> pixels)
    {
        Held state;

        if (! isSlide (show, index))
            return state;

        const auto& slide = show.slides[(size_t) index];
        state.picture = drawnSlide (index, pixels);

        if (slide.layout == "photo" && moves (slide.anim))
        {
            state.frames = slide.anim;
            state.fill = slide.fill;
        }

        holdTitle (index, state);

        state.logo = show.logo;
        state.logoVisible = show.logo.anim != nullptr && ! show.logo.anim->frames.empty()
                            && show.logo.on && ! slide.noLogo;
        return state;
    }

    void OutputView::holdTitle (int index, Held& state) const
    {
        const auto* look = show.titlesOn ? show.titleLook (index) : nullptr;

        if (look == nullptr || ! show.titleShown (index))
            return;

        if (look->isTemplate)
        {
            state.templateTitle = true;
            return;
        }

        state.textTitle = true;
        state.look = *look;
        state.l1 = show.titleText (index, *look, "l1");
        state.l2 = show.titleText (index, *look, "l2");
        state.seconds = show.slides[(size_t) index].seconds;
    }

    void OutputView::warmAhead()
    {
        const auto index = std::exchange (titleToWarm, -1);

        if (! isSlide (show, index))
            return;

        Held coming;
        holdTitle (index, coming);

        if (! coming.textTitle)
            return;

        // Drawn at the stage's size, as the change's stage copy will draw it.
        juce::Image scratch (juce::Image::ARGB, stageWidth, stageHeight, true);
        juce::Graphics g (scratch);
        drawHeldTitle (g, coming, index, scratch.getBounds().toFloat(), completeTitle);
    }

    void OutputView::goTo (int index, double time)
    {
        const auto pixels = pixelArea();
        const auto area = pixels.toFloat();

        // The outgoing picture: the last video frame or the held slide, with its
        // title complete. The logo stays out: it is drawn over the change. The
        // previous one's memory is used again when nothing else holds it, which
        // spares the page faults of a fresh picture of the screen's size.
        auto spare = from.getReferenceCount() == 1 && from.getBounds() == pixels
                         && from.getFormat() == juce::Image::ARGB ? from : juce::Image();
        from = {};

        const auto titled = held.textTitle || (held.templateTitle && tplStill() && isSlide (show, current));

        // A change without a transition (a negative time) never shows it.
        const auto outgoing = time >= 0 && current >= 0;

        if (outgoing && ! videoStill.isValid() && held.picture.getBounds() == pixels)
        {
            // The held picture already has the size (and is opaque): the same
            // pixels without drawing it again, shared when no title goes on it.
            from = titled ? copyInto (spare, held.picture) : held.picture;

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

        held = hold (index, pixels);
        settled = {};
        to = held.picture;

        if (time >= 0 || index != current)
            shownSince = time;

        current = index;

        // The new frames are scaled afresh; their grading starts at the frame due now.
        canvasSource = {};
        if (held.frames != nullptr)
            gradeFramesFrom (frameIndexAt (*held.frames, std::max (clock - shownSince, 0.0)));
        else if (stopGrading != nullptr)
            *stopGrading = true;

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
                drawTransition (g, from, to, show.transition, (float) p, area);

                if (held.logoVisible)
                    drawLogoWith (g, held.logo, area, clock - shownSince);

                return;   // the new title starts at titleStart; the old one is part of `from`
            }
        }

        if (! videoShowing)
        {
            // The frames' canvas is opaque and covers the view; anything else goes over black.
            if (held.frames == nullptr)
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

    bool OutputView::titleSettled() const
    {
        // A frame's worth later than the entry's end, so that no rounding of
        // the time can show a last typed character missing.
        return held.textTitle && clock - titleStart >= textLookSettles (held.look, held.seconds) + 0.05;
    }

    void OutputView::drawCompleteTitle (juce::Graphics& g, juce::Rectangle<int> pixels)
    {
        if (! held.textTitle)
        {
            drawHeldTitle (g, held, current, pixels.toFloat(), completeTitle);
            return;
        }

        if (! settled.made || settled.pixels != pixels)
        {
            settled = {};
            settled.made = true;
            settled.pixels = pixels;

            const auto area = pixels.toFloat();
            const auto bounds = textLookBounds (held.look, held.l1, held.l2, area, held.seconds);

            if (! bounds.isEmpty())
            {
                settled.layer = juce::Image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
                settled.at = bounds.getPosition();
                juce::Graphics layer (settled.layer);
                layer.setOrigin (-settled.at);
                drawTextLook (layer, held.look, held.l1, held.l2, completeTitle, area, held.seconds);
            }
        }

        if (settled.layer.isValid())
            g.drawImageAt (settled.layer, settled.at.x, settled.at.y);
    }

    void OutputView::gradeFramesFrom (size_t first)
    {
        if (stopGrading != nullptr)
            *stopGrading = true;

        stopGrading = nullptr;
        gradedAnim = held.frames.get();
        framesGrade = show.grade;

        if (held.frames == nullptr || show.grade.isOriginal())
            return;

        auto stop = std::make_shared<std::atomic<bool>> (false);
        stopGrading = stop;
        auto& cache = show;

        // In playing order from the frame due, so that the first pass finds
        // its frames graded; the grade is the copy taken here.
        background.addJob ([stop, frames = held.frames, grade = framesGrade, first, &cache]
        {
            const auto n = frames->frames.size();

            for (size_t k = 0; k < n && ! stop->load(); ++k)
                (void) cache.graded (frames->frames[(first + k) % n], grade);

            *stop = true;   // done: a frame missed from now on starts another round
        });
    }

    void OutputView::paintFrames (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto pixels = pixelArea();
        const auto k = frameIndexAt (*held.frames, std::max (clock - shownSince, 0.0));
        const auto& frame = held.frames->frames[k];
        auto graded = show.gradedIfReady (frame);

        if (graded.isNull())
        {
            // The background grading is behind, has ended, or works with a
            // grade that has changed since: it starts again from this frame, and
            // the frame on the TV stays until its successor is graded. Only with
            // nothing on the TV yet is the frame graded here.
            if (gradedAnim != held.frames.get() || ! sameGrade (framesGrade, show.grade)
                || stopGrading == nullptr || stopGrading->load())
                gradeFramesFrom (k);

            if (! canvasSource.isValid() || frameCanvas.getBounds() != pixels)
                graded = show.graded (frame);
        }

        if (graded.isValid() && (! samePixels (graded, canvasSource) || frameCanvas.getBounds() != pixels
                                 || canvasFill != held.fill))
        {
            if (frameCanvas.getBounds() != pixels)
                frameCanvas = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), false);

            scaleInto (frameCanvas, graded, held.fill);
            canvasSource = graded;
            canvasFill = held.fill;
        }

        g.drawImage (frameCanvas, area, juce::RectanglePlacement::stretchToFit);
    }

    void OutputView::drawHeldTitle (juce::Graphics& g, const Held& state, int index,
                                    juce::Rectangle<float> area, double t) const
    {
        if (state.textTitle)
            drawTextLook (g, state.look, state.l1, state.l2, t, area, state.seconds);
        else if (state.templateTitle && tplStill() && isSlide (show, index))
            drawTitle (g, show, index, area, t, true);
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
