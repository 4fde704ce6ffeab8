#include "app/PreGrading.h"

namespace GM
{
    std::vector<juce::Image> nextSlidePictures (const Show& show)
    {
        const int count = (int) show.slides.size();
        if (count == 0)
            return {};

        int next = show.onAir + 1;
        if (next < 0 || next >= count)
        {
            if (! show.loopShow)
                return {};
            next = 0;
        }

        const Slide& slide = show.slides[(size_t) next];
        std::vector<juce::Image> pictures;
        if (slide.picture.isValid())
            pictures.push_back (slide.picture);
        for (const auto& more : slide.morePictures)
            if (more.isValid())
                pictures.push_back (more);
        if (slide.anim != nullptr)
            for (size_t i = 1; i < slide.anim->frames.size(); ++i)
                pictures.push_back (slide.anim->frames[i]);
        return pictures;
    }

    bool PreGradeQueue::offer (std::vector<juce::Image> newPictures, const Grade& newGrade)
    {
        std::vector<juce::Image> stale;   // let go outside the lock
        std::lock_guard<std::mutex> hold (lock);
        stale.swap (pictures);
        pictures = std::move (newPictures);
        grade = newGrade;
        const bool needsJob = ! waiting;
        waiting = true;
        return needsJob;
    }

    std::pair<std::vector<juce::Image>, Grade> PreGradeQueue::take()
    {
        std::lock_guard<std::mutex> hold (lock);
        waiting = false;
        std::vector<juce::Image> taken;
        taken.swap (pictures);
        return { std::move (taken), grade };
    }
}
