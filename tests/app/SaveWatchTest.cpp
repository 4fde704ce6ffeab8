/*
 * Checks the record kept about a save: a single place for a waiter, which is emptied once an end
 * is delivered, the target file, and the shape last written, which is compared by value.
 */
#include "app/SaveWatch.h"

#include <gtest/gtest.h>

// What is kept about a save: its end reaches the one waiting once, and the
// shape on disk says whether the show changed since.

namespace
{
    TEST (SaveWatch, TheEndReachesWhoWaitsOnceAndOnlyTheLatestWaiter)
    {
        GM::SaveWatch watch;
        std::vector<GM::SaveEnd> first, second;

        watch.whenEnds ([&] (GM::SaveEnd e) { first.push_back (e); });
        watch.whenEnds ([&] (GM::SaveEnd e) { second.push_back (e); });
        watch.ended (GM::SaveEnd::failed);
        // Nobody waits any more after the failed end, so this one must go nowhere and second keeps
        // its single entry.
        watch.ended (GM::SaveEnd::saved);

        EXPECT_TRUE (first.empty()) << "replaced before the end";
        EXPECT_EQ (second, std::vector<GM::SaveEnd> { GM::SaveEnd::failed });

        watch.whenEnds ([&] (GM::SaveEnd e) { first.push_back (e); });
        // Passing nullptr withdraws the waiter, so the end that follows must neither reach first
        // nor call an empty function.
        watch.whenEnds (nullptr);
        watch.ended (GM::SaveEnd::cancelled);
        EXPECT_TRUE (first.empty()) << "no longer waiting";
    }

    TEST (SaveWatch, KeepsTheTarget)
    {
        GM::SaveWatch watch;
        watch.start (juce::File ("/x/Gala.glimmerly"));
        EXPECT_EQ (watch.target(), juce::File ("/x/Gala.glimmerly"));
    }

    TEST (SaveWatch, TheShapeOnDiskTellsAChangedShow)
    {
        GM::SaveWatch watch;
        watch.onDisk ("a");
        EXPECT_FALSE (watch.differsFrom ("a"));
        EXPECT_TRUE (watch.differsFrom ("b"));
    }
}
