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
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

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
            return anim != nullptr && anim->moves();
        }

        juce::Image clearedPicture (juce::Rectangle<int> pixels)
        {
            return juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
        }

        /** A slide is drawn over black, so it is opaque: without an alpha
            channel the paint copies it instead of blending every pixel. */
        juce::Image slidePicture (juce::Rectangle<int> pixels)
        {
            return juce::Image (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), true);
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

        constexpr double paintStep = 0.033;     // seconds: the controller paints the TV this often
        constexpr size_t framesScaledAhead = 2; // frames due next that wait scaled
        constexpr size_t canvasesKept = 3;      // scaled and spare canvases together, at most

        /** The frames due at the next paints after `elapsed`, in the order they
            fall due, other than `shown`: up to framesScaledAhead of them, within
            a few seconds. A frame shown for less than a step may be skipped. */
        std::vector<size_t> framesDueNext (const Anim& anim, double elapsed, size_t shown)
        {
            std::vector<size_t> due;

            for (int step = 1; step <= 120 && due.size() < framesScaledAhead; ++step)
            {
                const auto k = frameIndexAt (anim, elapsed + step * paintStep);

                if (k != shown && std::find (due.begin(), due.end(), k) == due.end())
                    due.push_back (k);
            }

            return due;
        }

        /** What a moving picture's frames are scaled for. */
        struct ScaleTarget
        {
            std::shared_ptr<const Anim> frames;
            Grade grade;
            juce::Rectangle<int> pixels;
            bool fill = false;

            bool same (const ScaleTarget& other) const
            {
                return frames == other.frames && sameGrade (grade, other.grade)
                       && pixels == other.pixels && fill == other.fill;
            }
        };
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

    /** The moving picture's frames that the paints want next, graded and
        scaled to the pixel size by one background job at a time. The paint
        names the frames it wants and takes them when they fall due; a change
        of picture, grade, size or placement drops what was scaled for the old. */
    struct OutputView::FramesAhead
    {
        struct Scaled
        {
            size_t index = 0;
            juce::Image source;                 // the graded frame
            juce::Image canvas;                 // RGB, at the target's pixel size
        };

        std::mutex lock;                        // guards everything below
        ScaleTarget target;
        std::vector<size_t> wanted;             // frame indexes in the order they fall due
        std::vector<Scaled> ready;
        std::vector<juce::Image> spare;         // canvases to use again
        bool running = false;                   // a job is queued or working
        bool stopped = false;

        bool isReady (size_t index) const
        {
            return std::any_of (ready.begin(), ready.end(), [index] (const Scaled& s) { return s.index == index; });
        }

        bool isWanted (size_t index) const
        {
            return std::find (wanted.begin(), wanted.end(), index) != wanted.end();
        }

        /** Keeps a canvas of the target's size for another frame, while few
            are kept. The caller holds the lock. */
        void giveBack (juce::Image canvas)
        {
            if (canvas.getBounds() == target.pixels && canvas.getFormat() == juce::Image::RGB
                && canvas.getReferenceCount() == 1 && ready.size() + spare.size() < canvasesKept)
                spare.push_back (std::move (canvas));
        }

        /** Scales for `t` from now on, dropping what was scaled for another
            target. The caller holds the lock. */
        void retarget (const ScaleTarget& t)
        {
            if (target.same (t))
                return;

            auto old = std::move (ready);
            ready.clear();
            wanted.clear();

            if (target.pixels != t.pixels)
                spare.clear();

            target = t;

            for (auto& s : old)
                giveBack (std::move (s.canvas));
        }

        /** The frames wanted now; scaled ones no longer wanted are dropped.
            True when a job should start. The caller holds the lock. */
        bool want (std::vector<size_t> indexes)
        {
            wanted = std::move (indexes);

            for (auto it = ready.begin(); it != ready.end();)
            {
                if (isWanted (it->index))
                {
                    ++it;
                    continue;
                }

                auto canvas = std::move (it->canvas);
                it = ready.erase (it);
                giveBack (std::move (canvas));
            }

            const auto missing = std::any_of (wanted.begin(), wanted.end(), [this] (size_t k) { return ! isReady (k); });

            if (running || stopped || ! missing || target.frames == nullptr)
                return false;

            running = true;
            return true;
        }

        /** The background job: grades (through the show's cache, which is safe
            on any thread) and scales the wanted frames until none is missing. */
        static void work (const std::shared_ptr<FramesAhead>& self, Show& cache)
        {
            for (;;)
            {
                ScaleTarget t;
                size_t index = 0;
                juce::Image canvas;
                {
                    const std::lock_guard<std::mutex> hold (self->lock);
                    const auto missing = std::find_if (self->wanted.begin(), self->wanted.end(),
                                                       [&] (size_t k) { return ! self->isReady (k); });

                    if (self->stopped || missing == self->wanted.end() || self->target.frames == nullptr)
                    {
                        self->running = false;
                        return;
                    }

                    t = self->target;
                    index = *missing;

                    if (! self->spare.empty())
                    {
                        canvas = std::move (self->spare.back());
                        self->spare.pop_back();
                    }
                }

                const auto& frame = t.frames->frames[index];
                const auto graded = t.grade.isOriginal() ? frame : cache.graded (frame, t.grade);

                if (canvas.getBounds() != t.pixels)
                    canvas = juce::Image (juce::Image::RGB, t.pixels.getWidth(), t.pixels.getHeight(), false);

                scaleInto (canvas, graded, t.fill);

                const std::lock_guard<std::mutex> hold (self->lock);

                if (self->target.same (t) && self->isWanted (index) && ! self->isReady (index))
                    self->ready.push_back ({ index, graded, std::move (canvas) });
                else
                    self->giveBack (std::move (canvas));
            }
        }
    };

    OutputView::OutputView (Show& showToPaint)
        : show (showToPaint), framesAhead (std::make_shared<FramesAhead>())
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

        const std::lock_guard<std::mutex> hold (framesAhead->lock);
        framesAhead->stopped = true;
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
        drawing->picture = slidePicture (pixels);
        {
            juce::Graphics g (drawing->picture);
            drawSlide (g, show, index, pixels.toFloat(), false, false, 0);
        }
        drawing->ready = true;
        heldDrawing = drawing;
        return drawing->picture;
    }

    void OutputView::makeSpareAhead (juce::Rectangle<int> pixels)
    {
        if (from.isValid() || spareAhead->asked == pixels)
            return;

        spareAhead->asked = pixels;
        background.addJob ([s = spareAhead, pixels]
        {
            // Written here, row by row: a cleared picture of this size comes
            // from fresh zero pages that would only fault in on the first write.
            juce::Image picture (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), false);
            {
                const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::writeOnly);
                for (int y = 0; y < bits.height; ++y)
                    std::memset (bits.getLinePointer (y), 0, (size_t) bits.lineStride);
            }
            const std::lock_guard<std::mutex> hold (s->lock);
            s->picture = std::move (picture);
        });
    }

    juce::Image OutputView::takeSpare (juce::Rectangle<int> pixels)
    {
        const std::lock_guard<std::mutex> hold (spareAhead->lock);
        if (spareAhead->picture.getBounds() != pixels)
            return {};

        spareAhead->asked = {};
        return std::exchange (spareAhead->picture, {});
    }

    void OutputView::keepSpare (juce::Image picture, juce::Rectangle<int> pixels)
    {
        const std::lock_guard<std::mutex> hold (spareAhead->lock);
        spareAhead->picture = std::move (picture);
        spareAhead->asked = pixels;
    }

    void OutputView::prepare (int index)
    {
        titleToWarm = index;
        makeSpareAhead (pixelArea());

        if (! isSlide (show, index))
            return;

        const auto& slide = show.slides[(size_t) index];

        // A slide with words is drawn on this thread when it goes on; its picture
        // is decoded (and graded) ahead, so that only the drawing is left then.
        if (! drawsOnlyPictures (slide))
        {
            if (slide.source != nullptr && ! slide.picture.isValid())
            {
                auto& cache = show;
                background.addJob ([source = slide.source, grade = show.grade, &cache]
                {
                    const auto picture = source->picture();
                    if (picture.isValid() && ! grade.isOriginal())
                        (void) cache.graded (picture, grade);
                });
            }
            return;
        }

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

        // The job reads only its own copies and the cache of graded pictures in
        // the show, which any thread may use; the show outlives this view.
        auto& cache = show;
        background.addJob ([drawing, &cache]
        {
            if (drawing->stop)
                return;

            auto picture = slidePicture (drawing->pixels);
            {
                juce::Graphics g (picture);
                drawSlideGraded (g, cache, drawing->slide, drawing->pixels.toFloat(), drawing->grade, 0);
            }

            if (drawing->stop)
                return;

            drawing->small = stageSized (picture);
            drawing->picture = picture;

            // A moving picture's frames are decoded too, so that they play as it goes on.
            if (isMoving (drawing->slide))
                (void) movingFrames (drawing->slide);

            drawing->ready = true;
        });
    }

    void OutputView::fetchFramesLater (int index)
    {
        const auto& slide = show.slides[(size_t) index];
        if (! isMoving (slide))
            return;

        auto anim = slide.anim;
        juce::Component::SafePointer<OutputView> view (this);
        background.addJob ([view, index, anim, slide]
        {
            auto frames = movingFrames (slide);
            if (frames == nullptr)
                return;
            juce::MessageManager::callAsync ([view, index, anim, frames]
            {
                if (view != nullptr)
                    view->framesArrived (index, anim, frames);
            });
        });
    }

    void OutputView::framesArrived (int index, const std::shared_ptr<const Anim>& anim, std::shared_ptr<const Anim> frames)
    {
        // Only for the slide still on the TV, unchanged and still waiting for them.
        if (index != current || held.frames != nullptr || ! isSlide (show, index) || show.slides[(size_t) index].anim != anim
            || show.slides[(size_t) index].layout != "photo")
            return;

        held.frames = std::move (frames);
        const auto elapsed = std::max (clock - shownSince, 0.0);
        scaleAhead (frameIndexAt (*held.frames, elapsed), elapsed, true);
        repaint();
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
        auto spare = from.getReferenceCount() == 1 && from.getBounds() == pixels ? from : takeSpare (pixels);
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

        // A spare that the outgoing picture did not take waits for the next change.
        if (spare.isValid() && spare.getReferenceCount() == 1)
            keepSpare (std::move (spare), pixels);

        focusPictures (show.slides, index, show.loopShow, coverForTv (pixels));
        held = hold (index, pixels);
        settled = {};
        if (held.frames == nullptr && isSlide (show, index) && show.slides[(size_t) index].layout == "photo")
            fetchFramesLater (index);
        to = held.picture;

        if (time >= 0 || index != current)
            shownSince = time;

        current = index;

        // The new frames are put on afresh, scaled in the background from the frame due now.
        canvasSource = {};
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

    bool OutputView::takeScaledAhead (size_t shown)
    {
        const std::lock_guard<std::mutex> hold (framesAhead->lock);
        auto& a = *framesAhead;
        a.retarget ({ held.frames, show.grade, pixelArea(), held.fill });
        const auto it = std::find_if (a.ready.begin(), a.ready.end(), [shown] (const auto& s) { return s.index == shown; });

        if (it == a.ready.end())
            return false;

        auto old = std::exchange (frameCanvas, std::move (it->canvas));
        canvasSource = std::move (it->source);
        canvasFill = held.fill;
        a.ready.erase (it);
        a.giveBack (std::move (old));
        return true;
    }

    void OutputView::scaleAhead (size_t shown, double elapsed, bool withShown)
    {
        auto wanted = framesDueNext (*held.frames, elapsed, shown);

        if (withShown)
            wanted.insert (wanted.begin(), shown);

        bool start = false;
        {
            const std::lock_guard<std::mutex> hold (framesAhead->lock);
            framesAhead->retarget ({ held.frames, show.grade, pixelArea(), held.fill });
            start = framesAhead->want (std::move (wanted));
        }

        // The job works on its own copies and the show's graded-picture cache;
        // the show outlives this view.
        if (start)
            background.addJob ([a = framesAhead, &cache = show] { FramesAhead::work (a, cache); });
    }

    bool OutputView::scaledAhead (size_t frame) const
    {
        const std::lock_guard<std::mutex> hold (framesAhead->lock);
        return framesAhead->isReady (frame);
    }

    void OutputView::paintFrames (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto pixels = pixelArea();
        const auto elapsed = std::max (clock - shownSince, 0.0);
        const auto k = frameIndexAt (*held.frames, elapsed);
        const auto& frame = held.frames->frames[k];
        auto graded = show.gradedIfReady (frame);
        auto onTv = graded.isValid() && samePixels (graded, canvasSource)
                    && frameCanvas.getBounds() == pixels && canvasFill == held.fill;

        if (! onTv && takeScaledAhead (k))
            onTv = true;

        if (! onTv)
        {
            // Not scaled ahead (yet): a graded frame is scaled here. Only with
            // nothing on the TV yet is the frame graded here too; otherwise the
            // frame on the TV stays until its successor is ready.
            if (graded.isNull() && (! canvasSource.isValid() || frameCanvas.getBounds() != pixels))
                graded = show.graded (frame);

            if (graded.isValid())
            {
                if (frameCanvas.getBounds() != pixels || frameCanvas.getFormat() != juce::Image::RGB)
                    frameCanvas = juce::Image (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), false);

                scaleInto (frameCanvas, graded, held.fill);
                canvasSource = graded;
                canvasFill = held.fill;
                onTv = true;
            }
        }

        scaleAhead (k, elapsed, ! onTv);

        // An RGB canvas is copied onto the target, where an ARGB one would be blended.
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
