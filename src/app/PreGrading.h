#pragma once

#include "show/Show.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Grades the upcoming slide's pictures in the background, so that stepping to
// it finds them in the cache instead of grading on the message thread.

namespace GM
{
    /** The slide after the one on air (after the last one, the first when the
        show loops), copied; none without one. Message thread. */
    std::optional<Slide> nextSlideOf (const Show& show);

    /** The pictures of a slide to grade: its picture, its extra pictures, then
        the frames of its moving picture from the second on; each decoded now
        when its cache does not hold it. Shared, not copied. Any thread; meant
        for the pre-grading job, never the message thread. */
    std::vector<juce::Image> slidePicturesToGrade (const Slide& slide);

    /** What the one waiting pre-grading job will grade. A slider drag asks for
        pre-grading many times a second: each request replaces the slide and
        the grade of the job that is still waiting, so the pool never holds a
        queue of stale grades in front of saves and imports. */
    class PreGradeQueue
    {
    public:
        /** Hands over the slide and the grade to use (a copy taken on the
            message thread). True when no job is waiting for them, so the caller
            queues one; false when the waiting job will take these instead. */
        bool offer (std::optional<Slide> slide, const Grade& grade);

        /** What the job grades, taken when it starts; from then on a new
            offer needs a new job. */
        std::pair<std::optional<Slide>, Grade> take();

    private:
        std::mutex lock;
        std::optional<Slide> slide;
        Grade grade;
        bool waiting = false;
    };
}
