/*
 * Holds the waiting requests as pairs of job and slide in the order they were asked, and takes
 * over a pair's slide when its job lands.
 */
#include "ui/control/PictureSlide.h"

#include <algorithm>

namespace GM
{
    void PictureSlide::asked (std::uint64_t job, int s)
    {
        waiting.emplace_back (job, s);
    }

    void PictureSlide::stillFor (int s)
    {
        if (waiting.empty())
            slide = s;
        else
            waiting.back().second = s;
    }

    void PictureSlide::landed (std::uint64_t job)
    {
        // The slide is read before the erase: with 4, 5 and 6 waiting, job 5 sets its slide, then
        // 4 and 5 go.
        for (const auto& [number, s] : waiting)
            if (number == job)
                slide = s;

        waiting.erase (std::remove_if (waiting.begin(), waiting.end(),
                                       [job] (const auto& w) { return w.first <= job; }),
                       waiting.end());
    }

    void PictureSlide::drawn (int s)
    {
        waiting.clear();
        slide = s;
    }

    void PictureSlide::none()
    {
        waiting.clear();
        slide = -1;
    }
}
