#pragma once

#include "show/Show.h"

#include <memory>
#include <mutex>
#include <vector>

// A moving picture's frames made ready for the TV view ahead of the paints
// that show them. The rules (which frames fall due, what a change of target
// drops, when a job starts) need no view, so tests drive them directly.

namespace GM
{
    /** What a moving picture's frames are scaled for. */
    struct ScaleTarget
    {
        std::shared_ptr<const Anim> frames;
        Grade grade;
        juce::Rectangle<int> pixels;
        bool fill = false;

        bool same (const ScaleTarget& other) const;
    };

    /** The frames due at the next paints after `elapsed`, in the order they
        fall due, other than `shown`: up to two of them, within a few seconds.
        A frame shown for less than a paint's step may be skipped. */
    std::vector<size_t> framesDueNext (const Anim& anim, double elapsed, size_t shown);

    /** The moving picture's frames that the paints want next, graded and
        scaled to the pixel size by one background job at a time. The paint
        names the frames it wants and takes them when they fall due; a change
        of picture, grade, size or placement drops what was scaled for the old. */
    struct FramesAhead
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

        bool isReady (size_t index) const;
        bool isWanted (size_t index) const;

        /** Keeps a canvas of the target's size for another frame, while few
            are kept. The caller holds the lock. */
        void giveBack (juce::Image canvas);

        /** Scales for `t` from now on, dropping what was scaled for another
            target. The caller holds the lock. */
        void retarget (const ScaleTarget& t);

        /** The frames wanted now; scaled ones no longer wanted are dropped.
            True when a job should start. The caller holds the lock. */
        bool want (std::vector<size_t> indexes);

        /** The background job: grades (through the show's cache, which is safe
            on any thread) and scales the wanted frames until none is missing. */
        static void work (const std::shared_ptr<FramesAhead>& self, const Show& cache);
    };
}
