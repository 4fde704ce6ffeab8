#include "show/OutputView.h"

#include "platform/ForkCount.h"
#include "show/Grading.h"
#include "show/OutputDrawing.h"
#include "show/SlideDrawing.h"

#include <cstring>
#include <utility>

// The TV view's slide pictures: drawn ahead in the background so that the
// change finds them ready, or at the change from what is at hand and put on
// whole once the background has made them; and the spare picture the first
// change copies into. Nothing here decodes on the message thread.

namespace GM
{
    using namespace OutputPictures;

    namespace
    {
        constexpr size_t framesGradedAhead = 2;     // a moving picture's first frames, graded with its slide

        /** Decodes the slide's pictures (and a moving picture's frames), then, through
            the gate, grades them: what a slide with words needs before it is drawn. */
        void decodeAndGrade (const Slide& slide, const Grade& grade, const Show& cache, const TvHelper::Gate& gate)
        {
            const auto decoded = withPictures (slide);
            const auto frames = isMoving (slide) ? movingFrames (slide) : nullptr;

            if (gate.closed() || grade.isOriginal())
                return;

            std::vector<juce::Image> pictures { decoded.picture };
            pictures.insert (pictures.end(), decoded.morePictures.begin(), decoded.morePictures.end());
            if (frames != nullptr)
                for (size_t i = 0; i < std::min (framesGradedAhead, frames->frames.size()); ++i)
                    pictures.push_back (frames->frames[i]);

            for (const auto& picture : pictures)
                if (picture.isValid() && ! gate.enter ([&] { (void) cache.graded (picture, grade); }))
                    return;
        }

        /** Draws a slide of pictures alone whole, off the message thread: its
            pictures are decoded first, outside the gate, then graded and drawn
            through it, so that leaving the TV waits for no decode. */
        void drawWhole (const std::shared_ptr<OutputDrawing>& drawing, const Show& cache, const TvHelper::Gate& gate,
                        bool withFrames)
        {
            if (drawing->stop || drawing->ready)
                return;

            // The slide on air gets its frames from a job of their own, so that its
            // still lands first; the next slide's come with it.
            const auto decoded = withPictures (drawing->slide);
            const auto frames = withFrames && isMoving (drawing->slide) ? movingFrames (drawing->slide) : nullptr;

            if (drawing->stop || gate.closed())
                return;

            (void) gate.enter ([&]
            {
                auto picture = slidePicture (drawing->pixels);
                {
                    juce::Graphics g (picture);
                    drawSlideGraded (g, cache, decoded, drawing->pixels.toFloat(), drawing->grade, 0);
                }

                // The first frames graded too, so that they play as the change ends.
                if (frames != nullptr && ! drawing->grade.isOriginal())
                    for (size_t i = 0; i < std::min (framesGradedAhead, frames->frames.size()); ++i)
                        (void) cache.graded (frames->frames[i], drawing->grade);

                drawing->small = stageSized (picture);
                drawing->picture = picture;
                drawing->ready = true;
            });
        }
    }

    juce::Image OutputView::drawnSlide (int index, juce::Rectangle<int> pixels, bool askForWhole)
    {
        const auto& slide = show.slides[(size_t) index];
        wholeHeld = true;

        // Drawn already: the slide on air redrawn after an edit that left its
        // picture alone, or the slide drawn ahead in the background.
        if (heldDrawing != nullptr && heldDrawing->drawnFrom (slide, show.grade, pixels))
            return heldDrawing->picture;

        if (ahead != nullptr && ahead->ready.load() && ahead->drawnFrom (slide, show.grade, pixels))
        {
            heldDrawing = std::move (ahead);
            return heldDrawing->picture;
        }

        auto drawing = std::make_shared<OutputDrawing>();
        drawing->slide = slide;
        drawing->grade = show.grade;
        drawing->pixels = pixels;
        drawing->picture = slidePicture (pixels);
        bool whole = false;
        {
            juce::Graphics g (drawing->picture);
            whole = drawSlideAtHand (g, show, slide, pixels.toFloat());
        }

        if (whole)
        {
            drawing->ready = true;
            heldDrawing = drawing;
            return drawing->picture;
        }

        // Stand-ins: the whole slide comes from the background.
        heldDrawing = nullptr;
        wholeHeld = false;
        if (askForWhole)
            finishLater (index, pixels);
        return drawing->picture;
    }

    void OutputView::finishLater (int index, juce::Rectangle<int> pixels)
    {
        const auto& slide = show.slides[(size_t) index];
        std::shared_ptr<OutputDrawing> drawing;

        // The slide drawn ahead but not finished yet is finished rather than begun again.
        if (ahead != nullptr && ahead->drawnFrom (slide, show.grade, pixels) && drawsNoText (slide))
            drawing = std::move (ahead);

        if (drawing == nullptr)
        {
            drawing = std::make_shared<OutputDrawing>();
            drawing->slide = slide;
            drawing->grade = show.grade;
            drawing->pixels = pixels;
        }

        juce::Component::SafePointer<OutputView> view (this);
        helper.ask ("on air", [drawing, view, &cache = show] (const TvHelper::Gate& gate)
        {
            if (drawsNoText (drawing->slide))
                drawWhole (drawing, cache, gate, false);
            else
                decodeAndGrade (drawing->slide, drawing->grade, cache, gate);

            if (gate.closed())
                return;

            juce::MessageManager::callAsync ([view, drawing]
            {
                if (view != nullptr)
                    view->landed (drawing);
            });
        });
    }

    void OutputView::landed (const std::shared_ptr<OutputDrawing>& drawing)
    {
        // Only for the slide still on the TV, unchanged, and still waiting for it.
        if (wholeHeld || ! isSlide (show, current)
            || ! drawing->drawnFrom (show.slides[(size_t) current], show.grade, pixelArea()))
            return;

        if (drawing->ready.load())
        {
            heldDrawing = drawing;
            held.picture = drawing->picture;
            wholeHeld = true;
        }
        else
        {
            // Words are drawn here, now from pictures at hand; a picture that
            // still is not (a file that could not be read) is not asked for again.
            held.picture = drawnSlide (current, drawing->pixels, false);
            wholeHeld = true;
        }

        to = held.picture;
        makeSpareAhead (pixelArea());
        repaint();

        if (onPictureLanded != nullptr)
            onPictureLanded();
    }

    void OutputView::makeSpareAhead (juce::Rectangle<int> pixels)
    {
        const auto source = held.picture.getBounds() == pixels ? held.picture : juce::Image();
        if (from.isValid() || (spareAhead->asked == pixels && spareAhead->askedFor == source.getPixelData()))
            return;

        spareAhead->asked = pixels;
        spareAhead->askedFor = source.getPixelData();
        helper.ask ("spare", [s = spareAhead, pixels, source] (const TvHelper::Gate&)
        {
            // Written here, row by row: a cleared picture of this size comes
            // from fresh zero pages that would only fault in on the first write.
            // The held slide is copied in, as the change would copy it, into
            // the spare kept from before when it has the size.
            const auto forks = Platform::forksSoFar();
            const auto format = source.isValid() ? source.getFormat() : juce::Image::RGB;
            juce::Image picture;
            {
                const std::lock_guard<std::mutex> hold (s->lock);
                if (s->picture.getBounds() == pixels && s->picture.getFormat() == format && s->picture.getReferenceCount() == 1)
                    picture = std::exchange (s->picture, {});
                s->copyOf = {};
            }
            if (! picture.isValid())
                picture = juce::Image (format, pixels.getWidth(), pixels.getHeight(), false);
            {
                const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::writeOnly);
                if (source.isValid())
                {
                    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
                    const auto rowBytes = (size_t) in.pixelStride * (size_t) bits.width;
                    for (int y = 0; y < bits.height; ++y)
                        std::memcpy (bits.getLinePointer (y), in.getLinePointer (y), rowBytes);
                }
                else
                {
                    for (int y = 0; y < bits.height; ++y)
                        std::memset (bits.getLinePointer (y), 0, (size_t) bits.lineStride);
                }
            }
            const std::lock_guard<std::mutex> hold (s->lock);
            s->picture = std::move (picture);
            s->copyOf = source;
            s->forks = forks;
        });
    }

    void OutputView::rewriteSpareAfterFork()
    {
        // A process started since the spare was written: its next write would
        // fault in every page again, at the change. It is written once more
        // in the background instead.
        {
            const std::lock_guard<std::mutex> hold (spareAhead->lock);
            if (! spareAhead->picture.isValid() || spareAhead->forks == Platform::forksSoFar())
                return;
        }
        spareAhead->asked = {};
        spareAhead->askedFor = nullptr;
        makeSpareAhead (pixelArea());
    }

    juce::Image OutputView::takeSpare (juce::Rectangle<int> pixels, bool& holdsHeld)
    {
        const std::lock_guard<std::mutex> hold (spareAhead->lock);
        const auto copyOf = std::exchange (spareAhead->copyOf, {});
        if (spareAhead->picture.getBounds() != pixels)
            return {};

        holdsHeld = copyOf.isValid() && copyOf.getPixelData() == held.picture.getPixelData()
                    && spareAhead->picture.getFormat() == held.picture.getFormat();
        spareAhead->asked = {};
        spareAhead->askedFor = nullptr;
        return std::exchange (spareAhead->picture, {});
    }

    void OutputView::keepSpare (juce::Image picture, juce::Rectangle<int> pixels)
    {
        const std::lock_guard<std::mutex> hold (spareAhead->lock);
        spareAhead->picture = std::move (picture);
        spareAhead->copyOf = {};
        spareAhead->asked = pixels;
        spareAhead->askedFor = nullptr;
    }

    void OutputView::prepare (int index)
    {
        titleToWarm = index;
        makeSpareAhead (pixelArea());

        if (! isSlide (show, index))
            return;

        const auto& slide = show.slides[(size_t) index];

        // Asking again replaces the job still waiting: a grade dragged on the
        // colour tab leaves one job for the next slide, with the newest grade.
        // The jobs read only their own copies and, through the gate, the show's
        // graded-picture cache, which any thread may use.
        if (! drawsNoText (slide))
        {
            // Words are drawn on this thread when the slide goes on (the font
            // engine is not safe on two threads): its pictures are made ahead.
            helper.ask ("next", [slide, grade = show.grade, &cache = show] (const TvHelper::Gate& gate)
            {
                decodeAndGrade (slide, grade, cache, gate);
            });
            return;
        }

        const auto pixels = pixelArea();

        if ((ahead != nullptr && ahead->drawnFrom (slide, show.grade, pixels))
            || (heldDrawing != nullptr && heldDrawing->drawnFrom (slide, show.grade, pixels)))
            return;

        if (ahead != nullptr)
            ahead->stop = true;

        auto drawing = std::make_shared<OutputDrawing>();
        drawing->slide = slide;
        drawing->grade = show.grade;
        drawing->pixels = pixels;
        ahead = drawing;

        helper.ask ("next", [drawing, &cache = show] (const TvHelper::Gate& gate)
        {
            drawWhole (drawing, cache, gate, true);
        });
    }

    bool OutputView::prepared() const
    {
        return ahead != nullptr && ahead->ready.load();
    }
}
