/*
 * Chooses the frames due at the coming paints and has one background job grade and scale them in
 * advance. want() records the indexes and returns true when the caller must start a job; work()
 * then loops in scaleWanted() until no wanted frame is missing. The lock is held to pick a frame
 * and to deliver it, but not during grading and scaling, so target and wanted may change meanwhile
 * and are checked again at delivery. Canvases pass between ready and spare to save allocations.
 */
#include "show/FramesAhead.h"
#include "show/Drawing.h"
#include "show/FrameScaler.h"
#include "show/Grading.h"

#include <algorithm>

namespace GM
{
    namespace
    {
        constexpr double paintStep = 0.033;     // seconds: the controller paints the TV this often
        constexpr size_t framesScaledAhead = 2; // frames due next that wait scaled
        constexpr size_t canvasesKept = 3;      // scaled and spare canvases together, at most
    }

    bool ScaleTarget::same (const ScaleTarget& other) const
    {
        // Frames are compared by pointer, so an equal animation held in another object counts as a
        // change.
        return frames == other.frames && sameGrade (grade, other.grade)
               && pixels == other.pixels && fill == other.fill;
    }

    std::vector<size_t> framesDueNext (const Anim& anim, double elapsed, size_t shown)
    {
        std::vector<size_t> due;

        // The cap of 120 steps of 0.033 s looks about 4 s ahead and ends the search when a picture
        // has too few other frames.
        for (int step = 1; step <= 120 && due.size() < framesScaledAhead; ++step)
        {
            const auto k = frameIndexAt (anim, elapsed + step * paintStep);

            // A frame lasting 0.1 s is met by about three steps in a row but listed once.
            if (k != shown && std::find (due.begin(), due.end(), k) == due.end())
                due.push_back (k);
        }

        return due;
    }

    bool FramesAhead::isReady (size_t index) const
    {
        return std::any_of (ready.begin(), ready.end(), [index] (const Scaled& s) { return s.index == index; });
    }

    bool FramesAhead::isWanted (size_t index) const
    {
        return std::find (wanted.begin(), wanted.end(), index) != wanted.end();
    }

    void FramesAhead::giveBack (juce::Image canvas)
    {
        // A reference count of 1 means no one else holds these pixels, so overwriting them cannot
        // change a picture still in use. Callers must therefore move their canvas in; a copy left
        // behind would get it dropped.
        if (canvas.getBounds() == target.pixels && canvas.getFormat() == juce::Image::RGB
            && canvas.getReferenceCount() == 1 && ready.size() + spare.size() < canvasesKept)
            spare.push_back (std::move (canvas));
    }

    void FramesAhead::retarget (const ScaleTarget& t)
    {
        if (target.same (t))
            return;

        auto old = std::move (ready);
        ready.clear();
        wanted.clear();

        // Spares depend on the pixel size alone, so a new grade, fill or picture keeps them.
        if (target.pixels != t.pixels)
            spare.clear();

        // Must be set before the loop below, because giveBack() compares each canvas with the new
        // target.
        target = t;

        for (auto& s : old)
            giveBack (std::move (s.canvas));
    }

    bool FramesAhead::want (std::vector<size_t> indexes)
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
            // Erased before giving back, so the entry no longer counts towards the limit: with two
            // ready and one spare, the canvas is still kept.
            it = ready.erase (it);
            giveBack (std::move (canvas));
        }

        const auto missing = std::any_of (wanted.begin(), wanted.end(), [this] (size_t k) { return ! isReady (k); });

        // A running job reads wanted afresh for each frame, so it picks up the new list without a
        // second job.
        if (running || stopped || ! missing || target.frames == nullptr)
            return false;

        running = true;
        return true;
    }

    static void scaleWanted (const std::shared_ptr<FramesAhead>& self, const Show& cache)
    {
        for (;;)
        {
            ScaleTarget t;
            size_t index = 0;
            juce::Image canvas;
            {
                const std::lock_guard<std::mutex> hold (self->lock);
                // The first missing index is the one due soonest.
                const auto missing = std::find_if (self->wanted.begin(), self->wanted.end(),
                                                   [&] (size_t k) { return ! self->isReady (k); });

                if (self->stopped || missing == self->wanted.end() || self->target.frames == nullptr)
                {
                    // Cleared under the same hold that found nothing to do, so a later want() sees
                    // no job running and can start one.
                    self->running = false;
                    return;
                }

                // The copy shares ownership of the frames, keeping them alive while the lock is
                // released.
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

            // Also true when no spare was taken, as an empty image has empty bounds.
            if (canvas.getBounds() != t.pixels)
                canvas = juce::Image (juce::Image::RGB, t.pixels.getWidth(), t.pixels.getHeight(), false);

            scaleInto (canvas, graded, t.fill);

            const std::lock_guard<std::mutex> hold (self->lock);

            // If the target or the wanted list changed during scaling, the result is stale and
            // only its canvas may be kept.
            if (self->target.same (t) && self->isWanted (index) && ! self->isReady (index))
                self->ready.push_back ({ index, graded, std::move (canvas) });
            else
                self->giveBack (std::move (canvas));
        }
    }

    void FramesAhead::work (const std::shared_ptr<FramesAhead>& self, const Show& cache)
    {
        try
        {
            scaleWanted (self, cache);
        }
        catch (...)
        {
            // A frame that could not be graded or scaled (memory running out)
            // ends the job, which must not stay marked as running: later paints
            // start another for the frames they still want.
            const std::lock_guard<std::mutex> hold (self->lock);
            self->running = false;
        }
    }
}
