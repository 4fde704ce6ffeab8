#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace GM
{
    /** Which slide the picture a view shows was drawn from. A view asks for a
        slide's picture on a helper thread and keeps the picture it has until
        the new one lands; what it draws over the picture (the slide's title,
        the logo) must follow the picture, not the slide asked for last, so that
        a picture, its title and its logo always change together.

        Requests are known by the job numbers NewestJob gives them, which grow
        with every request. Message thread only. */
    class PictureSlide
    {
    public:
        /** A picture of the slide was asked for under this job number. */
        void asked (std::uint64_t job, int slide);

        /** The picture asked for last draws alike for this slide (the same slide
            moved to another place, or one that looks the same): it now counts
            as this slide's, landed or not. */
        void stillFor (int slide);

        /** The picture of this job has landed; older requests never will. */
        void landed (std::uint64_t job);

        /** The view drew a picture of the slide itself, newer than every request so far. */
        void drawn (int slide);

        /** The view shows no picture and waits for none. */
        void none();

        /** The slide the picture on show was drawn from; -1 for none. */
        int shown() const { return slide; }

    private:
        std::vector<std::pair<std::uint64_t, int>> waiting;
        int slide = -1;
    };
}
