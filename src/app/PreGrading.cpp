/*
 * Finds the slide that follows the one on air, gathers the pictures it will show, and passes slide
 * and grade from the message thread to a background job. The queue has a single slot, so a newer
 * offer overwrites one not yet taken.
 */
#include "app/PreGrading.h"

namespace GM
{
    std::optional<Slide> nextSlideOf (const Show& show)
    {
        const int count = (int) show.slides.size();
        if (count == 0)
            return std::nullopt;

        // With 5 slides and slide 4 on air, next is 5: a looping show goes to 0, another has no
        // next slide.
        int next = show.onAir + 1;
        if (next < 0 || next >= count)
        {
            if (! show.loopShow)
                return std::nullopt;
            next = 0;
        }

        return show.slides[(size_t) next];
    }

    std::vector<juce::Image> slidePicturesToGrade (const Slide& slide)
    {
        // The slide's pictures live in the picture cache, not in the slide:
        // they are asked for here, off the message thread.
        const auto decoded = withPictures (slide);
        std::vector<juce::Image> pictures;
        if (decoded.picture.isValid())
            pictures.push_back (decoded.picture);
        for (const auto& more : decoded.morePictures)
            if (more.isValid())
                pictures.push_back (more);
        if (const auto frames = movingFrames (slide))
            for (size_t i = 1; i < frames->frames.size(); ++i)
                pictures.push_back (frames->frames[i]);
        return pictures;
    }

    bool PreGradeQueue::offer (std::optional<Slide> newSlide, const Grade& newGrade)
    {
        // Declared before the lock guard, so it is destroyed after the lock is released and take()
        // need not wait for that.
        std::optional<Slide> stale;   // let go outside the lock
        std::lock_guard<std::mutex> hold (lock);
        stale.swap (slide);
        slide = std::move (newSlide);
        grade = newGrade;
        const bool needsJob = ! waiting;
        waiting = true;
        return needsJob;
    }

    std::pair<std::optional<Slide>, Grade> PreGradeQueue::take()
    {
        std::lock_guard<std::mutex> hold (lock);
        // Cleared under the same lock that empties the slot, so an offer lands either in this job
        // or in a new one.
        waiting = false;
        std::optional<Slide> taken;
        taken.swap (slide);
        return { std::move (taken), grade };
    }
}
