#include "show/OutputView.h"
#include "show/Grading.h"
#include "show/OutputDrawing.h"
#include "show/SlideDrawing.h"

#include <cstring>
#include <utility>

// The TV view's slide pictures: drawn when a slide goes on, or ahead in the
// background so that the change finds them ready, and the spare picture the
// first change copies into.

namespace GM
{
    using namespace OutputPictures;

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

        auto drawing = std::make_shared<OutputDrawing>();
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

        auto drawing = std::make_shared<OutputDrawing>();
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

    bool OutputView::prepared() const
    {
        return ahead != nullptr && ahead->ready.load();
    }
}
