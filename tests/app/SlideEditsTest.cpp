/*
 * Checks how edits to a plain show structure keep its indexes in step with its slides, without a
 * controller or a window. The tests build a small show, set the on-air, selected and picked
 * slides, run one edit, and compare the new order as text along with the indexes. A slide keeps
 * its name when it moves, so that text shows where each one went. Snapshots are checked for what
 * they bring back and for whether applying one would change the picture on the TV, which is
 * decided by the identity of the picture data.
 */
#include "app/SlideEdits.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// The pure side of the slide edits: snapshots, and where the on-air index and
// the selected index end up when slides move, go and come.

namespace
{
    /** Slides named "0", "1", ... with the chapters given (-1 for none), each
        with a picture of its own; chapters with the ids listed, in that order. */
    void build (GM::Show& show, std::vector<int> slideChapters, std::vector<int> chapterIds = {})
    {
        // Replaces the slides and chapters and sets the next chapter id, but leaves the on-air,
        // selected, picked and open-chapter values alone. Tests that call this twice on one show
        // have to set those themselves.
        show.slides.clear();
        show.chapters.clear();

        for (auto id : chapterIds)
        {
            GM::Chapter chapter;
            chapter.id = id;
            chapter.name = "Chapter " + juce::String (id);
            show.chapters.push_back (chapter);
        }

        for (size_t i = 0; i < slideChapters.size(); ++i)
        {
            GM::Slide slide;
            slide.name = juce::String ((int) i);
            slide.chapter = slideChapters[i];
            // Made anew for each slide: the pictures look alike but do not share data, which the
            // tests of the TV picture rely on.
            slide.picture = GM::Test::solidImage (4, 4, juce::Colours::grey);
            show.slides.push_back (slide);
        }

        // One above the highest id in use: ids 1, 2 and 3 give 4. The empty case is handled apart,
        // because max_element would then return the end, which must not be read.
        show.nextChapterId = chapterIds.empty() ? 1 : *std::max_element (chapterIds.begin(), chapterIds.end()) + 1;
    }

    // Writes a slide as name/chapter, or just the name when it has no chapter: "0/1 1/1 2" is two
    // slides in chapter 1 and one outside.
    juce::String names (const GM::Show& show)
    {
        juce::StringArray list;

        for (const auto& slide : show.slides)
            list.add (slide.name + (slide.chapter >= 0 ? "/" + juce::String (slide.chapter) : juce::String()));

        return list.joinIntoString (" ");
    }

    juce::String joined (const std::vector<int>& values)
    {
        juce::StringArray list;

        for (auto v : values)
            list.add (juce::String (v));

        return list.joinIntoString (",");
    }

    TEST (SlideEdits, MovingASlideCarriesOnAirAndSelectedWithTheirSlides)
    {
        struct Case
        {
            // to is the index the slide has after the move, not a gap between slides, so moving 2
            // to 5 makes it the last of six.
            int from, to, onAir, selected;
            int onAirAfter, selectedAfter;
            const char* order;
        };

        // First row: slide 2 goes to 5, so 3, 4 and 5 each move down by one. Slide 4 is on air and
        // is now at 3; the selected slide is the one that moved, so the selection follows it to 5.
        // In the last row on air stays at 3, as it lies outside the stretch that moves.
        const Case cases[] = {
            { 2, 5, 4, 2, 3, 5, "0 1 3 4 5 2" },
            { 5, 2, 2, 0, 3, 0, "0 1 5 2 3 4" },
            { 0, 5, 0, 5, 5, 4, "1 2 3 4 5 0" },
            { 5, 0, 5, 0, 0, 1, "5 0 1 2 3 4" },
            { 1, 2, 3, 0, 3, 0, "0 2 1 3 4 5" },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            build (show, { -1, -1, -1, -1, -1, -1 });
            show.onAir = c.onAir;
            show.selected = c.selected;
            // Picks are indexes too, and a move drops them instead of renumbering them.
            show.picked = { 1, 3 };

            SCOPED_TRACE (testing::Message() << "move " << c.from << " to " << c.to);
            ASSERT_TRUE (GM::moveSlideIn (show, c.from, c.to));
            EXPECT_EQ (names (show), c.order);
            EXPECT_EQ (show.onAir, c.onAirAfter);
            EXPECT_EQ (show.selected, c.selectedAfter);
            EXPECT_TRUE (show.picked.empty());
        }
    }

    TEST (SlideEdits, AMoveWithIndexesOutOfRangeOrEqualChangesNothing)
    {
        // With six slides the last valid index is 5, so 6 is the first one out of range. Spelling
        // out the first pair gives the list its type.
        for (auto [from, to] : { std::pair { -1, 2 }, { 2, -1 }, { 6, 2 }, { 2, 6 }, { 3, 3 } })
        {
            GM::Show show;
            build (show, { -1, -1, -1, -1, -1, -1 });
            show.picked = { 1 };
            EXPECT_FALSE (GM::moveSlideIn (show, from, to));
            EXPECT_EQ (names (show), "0 1 2 3 4 5");
            // A refused move must leave the picks alone, whereas a successful one clears them.
            EXPECT_EQ (show.picked.size(), 1u) << "untouched";
        }
    }

    TEST (SlideEdits, RemovingSlidesKeepsOnAirAndSelectedOnSlidesThatStay)
    {
        struct Case
        {
            const char* what;
            int count;
            std::vector<int> removed;
            int onAir, selected;
            int onAirAfter, selectedAfter;
            // Two separate facts: whether the slide on air was among those removed, and whether
            // what is on air has changed. The row with on air 7 of 3 slides has the second without
            // the first.
            bool onAirRemoved, onAirChanged;
            const char* order;
        };

        // First row: with 1 and 3 gone, the slide after the removed one, 4, takes over on air and
        // sits at index 2. If none follows, the new last slide is used, so 5 becomes 4. On air 7
        // counts as no removed slide, but it is pulled back to 1, the last of the two that stay.
        // An emptied show has both indexes at 0.
        const Case cases[] = {
            { "1 and 3 of six, on air 3", 6, { 1, 3 }, 3, 4, 2, 2, true, true, "0 2 4 5" },
            { "given in any order", 6, { 3, 1 }, 3, 4, 2, 2, true, true, "0 2 4 5" },
            { "an earlier slide: the same slide stays on air", 6, { 1 }, 3, 3, 2, 2, false, false, "0 2 3 4 5" },
            { "a later slide", 6, { 5 }, 3, 0, 3, 0, false, false, "0 1 2 3 4" },
            { "the last slide while on air", 6, { 5 }, 5, 5, 4, 4, true, true, "0 1 2 3 4" },
            { "invalid indexes are skipped", 6, { -1, 9, 2 }, 4, 1, 3, 1, false, false, "0 1 3 4 5" },
            { "the only slide", 1, { 0 }, 0, 0, 0, 0, true, true, "" },
            { "an on-air index past the end", 3, { 0 }, 7, 0, 1, 0, false, true, "1 2" },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            build (show, std::vector<int> ((size_t) c.count, -1));
            show.onAir = c.onAir;
            show.selected = c.selected;
            show.picked = { 0 };

            SCOPED_TRACE (c.what);
            // The result keeps the on-air state from before the edit, which onAirChanged needs
            // below to compare with the show as it is now.
            const auto removal = GM::removeSlidesFrom (show, c.removed);
            EXPECT_EQ (names (show), c.order);
            EXPECT_EQ (show.onAir, c.onAirAfter);
            EXPECT_EQ (show.selected, c.selectedAfter);
            EXPECT_EQ (removal.onAirBefore, c.onAir);
            EXPECT_EQ (removal.onAirRemoved, c.onAirRemoved);
            EXPECT_EQ (GM::onAirChanged (show, removal), c.onAirChanged);
            EXPECT_TRUE (show.picked.empty());
        }
    }

    TEST (SlideEdits, IndexesAfterARemoval)
    {
        const std::vector<int> removed { 1, 3 };
        // A removed slide gives -1; the others drop by the number of removed slides before them.
        // Slide 4 has 1 and 3 before it and becomes 2.
        const int expected[] = { 0, -1, 1, -1, 2, 3 };

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (GM::indexAfterRemoval (i, removed), expected[i]) << i;
    }

    TEST (SlideEdits, PastePositionsAndChapters)
    {
        struct Case
        {
            const char* what;
            std::vector<int> slideChapters;
            std::vector<int> chapterIds;
            // An open chapter of -1 means none is open; one that exists takes precedence over the
            // selection when the place is chosen.
            int openChapter, selected;
            std::vector<int> picked;
            int onAir;
            int pastedCount;
            const char* order;
            // The indexes of the pasted slides, which are both returned and left as the new picks.
            const char* picks;
            // The last pasted slide becomes the selected one. On air stays with its slide, so it
            // moves up by the number pasted when they go in before it.
            int selectedAfter, onAirAfter;
        };

        // First row: chapter 2 ends at index 3, so two slides go in at 4 and 5, and the slide on
        // air moves from 4 to 6. In the second row the selected 6 counts along with the picked 4,
        // and the paste goes after the higher one. With selected 9 of four slides there is nothing
        // to follow, so the end of the last chapter is used. In an empty show on air stays 0 and
        // is not pushed to 3.
        const Case cases[] = {
            { "chapter 2 open: after its block, in chapter 2",
              { 1, 1, 2, 2, 3 }, { 1, 2, 3 }, 2, 0, {}, 4, 2,
              "0/1 1/1 2/2 3/2 0/2 1/2 4/3", "4,5", 5, 6 },
            { "4 and 6 picked in chapter 1, 6 selected: in at 7 and 8",
              { 1, 1, 1, 1, 1, 1, 1, 1, 1, 2 }, { 1, 2 }, -1, 6, { 4 }, 8, 2,
              "0/1 1/1 2/1 3/1 4/1 5/1 6/1 0/1 1/1 7/1 8/1 9/2", "7,8", 8, 10 },
            { "an empty show: no chapter, from 0",
              {}, {}, -1, 0, {}, 0, 3,
              "0 1 2", "0,1,2", 2, 0 },
            { "selected slide without a chapter in a show with chapters: follows it",
              { -1, -1, 1, 1 }, { 1 }, -1, 0, {}, 3, 1,
              "0 0 1 2/1 3/1", "1", 1, 4 },
            { "no chapters: after the picked slides",
              { -1, -1, -1, -1 }, {}, -1, 1, {}, 2, 1,
              "0 1 0 2 3", "2", 2, 3 },
            { "no valid selection: the end of the last chapter",
              { -1, 1, 2, 2 }, { 1, 2 }, -1, 9, {}, 0, 1,
              "0 1/1 2/2 3/2 0/2", "4", 4, 0 },
            { "an open chapter that no longer exists counts as none",
              { 1, 2 }, { 1, 2 }, 7, 0, {}, 1, 1,
              "0/1 0/1 1/2", "1", 1, 2 },
        };

        for (const auto& c : cases)
        {
            GM::Show show;
            build (show, c.slideChapters, c.chapterIds);
            show.openChapter = c.openChapter;
            show.selected = c.selected;
            show.picked = c.picked;
            show.onAir = c.onAir;

            // What is pasted: copies of the first slides (or new ones for an empty show).
            std::vector<GM::Slide> pasted;

            for (int i = 0; i < c.pastedCount; ++i)
            {
                // Copying when a slide exists also copies its picture; past the end, as in the
                // empty show, a default slide is used.
                GM::Slide slide = i < (int) show.slides.size() ? show.slides[(size_t) i] : GM::Slide();
                // Numbered from 0 again, so a pasted slide can have the same name as an old one;
                // the expected picks tell which is which.
                slide.name = juce::String (i);
                slide.chapter = 99;   // replaced by the target chapter
                pasted.push_back (slide);
            }

            SCOPED_TRACE (c.what);
            const auto added = GM::insertSlides (show, pasted);
            EXPECT_EQ (names (show), c.order);
            EXPECT_EQ (joined (added), c.picks);
            EXPECT_EQ (joined (show.picked), c.picks);
            EXPECT_EQ (show.selected, c.selectedAfter);
            EXPECT_EQ (show.onAir, c.onAirAfter);
            // Holds for the row that had chapter 2 open as well: a paste closes the open chapter.
            EXPECT_EQ (show.openChapter, -1);
        }
    }

    TEST (SlideEdits, SnapshotsComeBackClampedAndNormalised)
    {
        GM::Show show;
        build (show, { 1, 1, 2 }, { 1, 2 });
        show.onAir = 2;
        show.selected = 1;
        show.openChapter = 2;
        // build has set 3 here. Setting 5 shows that the snapshot carries the number itself and
        // does not work it out from the chapters.
        show.nextChapterId = 5;
        const auto snapshot = GM::snapshotOf (show);

        // Everything changes, the picks too.
        build (show, { -1 }, {});
        show.picked = { 0 };
        show.onAir = 0;
        EXPECT_TRUE (GM::tvPictureChanges (show, snapshot));

        GM::applySnapshot (show, snapshot);
        EXPECT_EQ (names (show), "0/1 1/1 2/2");
        EXPECT_EQ (show.chapters.size(), 2u);
        EXPECT_EQ (show.nextChapterId, 5);
        EXPECT_EQ (show.onAir, 2);
        EXPECT_EQ (show.selected, 1);
        EXPECT_EQ (show.openChapter, 2);
        EXPECT_TRUE (show.picked.empty());
        // The snapshot's slides share picture data with the slides it was taken from, so once it
        // is applied there is nothing new to show.
        EXPECT_FALSE (GM::tvPictureChanges (show, snapshot)) << "the same picture data";

        // Indexes that no longer fit are clamped, a missing open chapter dropped,
        // and slides of missing chapters are regrouped.
        auto broken = snapshot;
        broken.onAir = 9;
        broken.selected = -4;
        broken.openChapter = 7;
        // Takes out chapter 1, which slides 0 and 1 still refer to. They come back without a
        // chapter, while slide 2 keeps chapter 2.
        broken.chapters.erase (broken.chapters.begin());
        // Pulled back to 2 it would be the same picture, yet an index past the end counts as a
        // change, even though applySnapshot then does use slide 2.
        EXPECT_TRUE (GM::tvPictureChanges (show, broken)) << "on air past the snapshot's slides";
        GM::applySnapshot (show, broken);
        EXPECT_EQ (show.onAir, 2);
        // -4 is raised to 0 just as 9 is lowered to 2, the last of three slides.
        EXPECT_EQ (show.selected, 0);
        EXPECT_EQ (show.openChapter, -1);
        EXPECT_EQ (names (show), "0 1 2/2");
    }

    TEST (SlideEdits, TheTvPictureChangesByPictureIdentityNotByContent)
    {
        GM::Show show;
        build (show, { -1, -1 });
        show.onAir = 1;
        auto snapshot = GM::snapshotOf (show);

        EXPECT_FALSE (GM::tvPictureChanges (show, snapshot));

        // Replaced in the snapshot only, so the show keeps its own picture and the two differ in
        // identity alone.
        snapshot.slides[1].picture = GM::Test::solidImage (4, 4, juce::Colours::grey);   // same pixels, other data
        EXPECT_TRUE (GM::tvPictureChanges (show, snapshot));

        snapshot = GM::snapshotOf (show);
        snapshot.onAir = -3;   // counts as slide 0, another picture
        EXPECT_TRUE (GM::tvPictureChanges (show, snapshot));
        // Copying an image shares its data. Slide 0 of the snapshot now has the very picture that
        // is on air, so the index differs but the TV would not change.
        snapshot.slides[0].picture = show.slides[1].picture;
        EXPECT_FALSE (GM::tvPictureChanges (show, snapshot));

        // An index past the end in the show itself is not pulled back to the last slide: it counts
        // as no picture, so the snapshot's picture is a change.
        show.onAir = 5;   // nothing valid on air now
        EXPECT_TRUE (GM::tvPictureChanges (show, snapshot));
    }
}
