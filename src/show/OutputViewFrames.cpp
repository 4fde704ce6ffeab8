#include "show/OutputView.h"
#include "show/Drawing.h"
#include "show/FrameScaler.h"
#include "show/FramesAhead.h"
#include "show/OutputDrawing.h"

#include <algorithm>
#include <utility>

// The TV view's moving picture: each frame graded and scaled to the pixel
// size ahead of the paint that shows it, or scaled here when none waits; until
// the first graded frame is ready the frames play ungraded.

namespace GM
{
    using OutputPictures::isSlide;
    using OutputPictures::samePixels;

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
            helper.ask ("frames", [a = framesAhead, &cache = show] (const TvHelper::Gate& gate)
            {
                if (! gate.enter ([&] { FramesAhead::work (a, cache); }))
                {
                    const std::lock_guard<std::mutex> hold (a->lock);
                    a->running = false;
                }
            });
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
        const auto graded = show.gradedIfReady (frame);
        const auto sized = frameCanvas.getBounds() == pixels && canvasFill == held.fill;
        auto onTv = graded.isValid() && samePixels (graded, canvasSource) && sized;

        if (! onTv && takeScaledAhead (k))
            onTv = lookOnTv = true;

        if (! onTv)
        {
            // Not scaled ahead (yet): a graded frame is scaled here, never graded
            // here. Until the look has reached the TV the frame due goes on as it
            // is, so that the picture keeps moving while the background grades
            // (the drawn slide stands for the first frame, in the look); once it
            // has, the frame on the TV stays until its graded successor is ready,
            // so that the colours never fall back to the raw ones.
            const auto firstStands = k == 0 && ! canvasSource.isValid() && held.picture.isValid();
            const auto source = graded.isValid() ? graded : lookOnTv || firstStands ? juce::Image() : frame;

            if (source.isValid() && ! (samePixels (source, canvasSource) && sized))
            {
                if (frameCanvas.getBounds() != pixels || frameCanvas.getFormat() != juce::Image::RGB)
                    frameCanvas = juce::Image (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), false);

                scaleInto (frameCanvas, source, held.fill);
                canvasSource = source;
                canvasFill = held.fill;
            }

            onTv = graded.isValid();
            lookOnTv = lookOnTv || onTv;
        }

        scaleAhead (k, elapsed, ! onTv);

        // An RGB canvas is copied onto the target, where an ARGB one would be blended.
        if (canvasSource.isValid() && frameCanvas.getBounds() == pixels)
            g.drawImage (frameCanvas, area, juce::RectanglePlacement::stretchToFit);
        else if (held.picture.isValid())
            g.drawImage (held.picture, area, juce::RectanglePlacement::stretchToFit);
        else
            g.fillAll (juce::Colours::black);
    }

    void OutputView::fetchFramesLater (int index)
    {
        const auto& slide = show.slides[(size_t) index];
        if (! isMoving (slide))
            return;

        auto anim = slide.anim;
        juce::Component::SafePointer<OutputView> view (this);
        helper.ask ("frames of " + juce::String (index), [view, index, anim, slide] (const TvHelper::Gate& gate)
        {
            if (gate.closed())
                return;
            auto frames = movingFrames (slide);
            if (frames == nullptr || gate.closed())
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
}
