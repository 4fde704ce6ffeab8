/*
 * Checks the arithmetic that keeps slide indexes right after slides are moved, inserted, removed
 * or reordered. An OrderChange describes one change and answers in two ways: slideAfter follows
 * the slide itself, placeAfter keeps a position in the show. followOrderChange then applies these
 * answers to a show and to indexes held elsewhere.
 */
#include "show/SlideIndexes.h"

#include <gtest/gtest.h>

// Where slide indexes go when the running order changes: the slide on air and
// the selected slide as places, everything else with its slide.

namespace
{
    using GM::OrderChange;

    // One change with the expected answers for seven indexes, listed from -1 upwards, so entry k
    // belongs to index k - 1.
    struct Case
    {
        const char* what;
        OrderChange change;
        std::vector<int> slides;   // slideAfter of -1, 0, 1, 2, 3, 4, 5
        std::vector<int> places;   // placeAfter of the same
    };

    // The two answers differ when slides go. Removing 1 and 3 of five gives -1 for slide 1, but
    // place 1, where old slide 2 now stands; place 5 is held at the new last index, 2. The list
    // passed to removed may be unsorted, repeat an index or name one that does not exist, such as
    // 9.
    TEST (SlideIndexes, EveryKindOfChangeMovesIndexesWithTheirSlides)
    {
        // Five slides before each change (indexes 0..4); 5 names none, -1 none.
        const Case cases[] = {
            { "slide 1 moved to 3", OrderChange::moved (1, 3, 5), { -1, 0, 3, 1, 2, 4, 5 }, { -1, 0, 3, 1, 2, 4, 5 } },
            { "slide 3 moved to 0", OrderChange::moved (3, 0, 5), { -1, 1, 2, 3, 0, 4, 5 }, { -1, 1, 2, 3, 0, 4, 5 } },
            { "two in at 2", OrderChange::inserted (2, 2, 5), { -1, 0, 1, 4, 5, 6, 7 }, { -1, 0, 1, 4, 5, 6, 7 } },
            { "one in at 3", OrderChange::inserted (3, 1, 5), { -1, 0, 1, 2, 4, 5, 6 }, { -1, 0, 1, 2, 4, 5, 6 } },
            { "one in at the front", OrderChange::inserted (0, 1, 5), { -1, 1, 2, 3, 4, 5, 6 }, { -1, 1, 2, 3, 4, 5, 6 } },
            { "into a show that had none", OrderChange::inserted (0, 3, 0), { -1, 0, 1, 2, 3, 4, 5 }, { 0, 0, 0, 0, 0, 0, 0 } },
            { "1 and 3 went", OrderChange::removed ({ 3, 1, 1, 9 }, 5), { -1, 0, -1, 1, -1, 2, 3 }, { 0, 0, 1, 1, 2, 2, 2 } },
            { "every slide went", OrderChange::removed ({ 0, 1, 2, 3, 4 }, 5), { -1, -1, -1, -1, -1, -1, 0 }, { 0, 0, 0, 0, 0, 0, 0 } },
            { "reversed", OrderChange::reordered ({ 4, 3, 2, 1, 0 }), { -1, 4, 3, 2, 1, 0, 5 }, { -1, 4, 3, 2, 1, 0, 5 } },
        };

        for (const auto& c : cases)
        {
            std::vector<int> slides, places;
            for (int i = -1; i <= 5; ++i)
            {
                slides.push_back (c.change.slideAfter (i));
                places.push_back (c.change.placeAfter (i));
            }
            EXPECT_EQ (slides, c.slides) << c.what;
            EXPECT_EQ (places, c.places) << c.what;
        }
    }

    // Slide 1 of five goes. onAir is a place and stays 1, the picked entry for that slide is
    // dropped, and the outside holder of 1 becomes -1.
    TEST (SlideIndexes, FollowingAChangeMovesTheShowsIndexesAndEveryOtherHolder)
    {
        GM::Show show;
        show.slides.resize (4);   // after removing 1 of 5
        show.onAir = 1;
        show.selected = 3;
        show.picked = { -1, 0, 1, 4 };
        int player = 1, tv = 4, none = -1;

        // The show already has its four remaining slides at this point. Null holders are skipped,
        // and a holder of -1 keeps it.
        followOrderChange (show, OrderChange::removed ({ 1 }, 5), { &player, nullptr, &tv, &none });
        EXPECT_EQ (show.onAir, 1) << "the slide after the one that went";
        EXPECT_EQ (show.selected, 2);
        EXPECT_EQ (show.picked, (std::vector<int> { -1, 0, 3 }));
        EXPECT_EQ (player, -1) << "its slide went";
        EXPECT_EQ (tv, 3);
        EXPECT_EQ (none, -1);
    }
}
