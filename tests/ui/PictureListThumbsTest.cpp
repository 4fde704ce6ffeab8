#include "show/Fonts.h"
#include "show/Grading.h"
#include "ui/control/PictureList.h"

#include "TestSupport.h"
#include "ui/RunningOrderSupport.h"
#include "ui/ViewSupport.h"

#include <gtest/gtest.h>

// The running order makes its thumbnails as it paints them: a change of grade
// or of the show grades only the rows in view, and what it shows after a
// change of grade is graded with the new grade.

namespace
{
    using GM::Test::solidImage;

    int difference (juce::Colour a, juce::Colour b)
    {
        return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()) });
    }

    class PictureListThumbsTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { GM::Fonts::get().load(); }

        PictureListThumbsTest()
        {
            GM::Test::buildShow (show, slideCount, {});
            for (auto& slide : show.slides)
                slide.picture = solidImage (64, 36, picture, juce::Image::RGB);
            show.selected = -1;
            list.setSize (390, 500);
        }

        /** The list painted, and painted again once the thumbnails that painting
            asked for have landed. */
        juce::Image paintList()
        {
            list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (GM::Test::pumpUntil ([this] { return ! list.thumbsPending(); }));
            return list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
        }

        /** The slides whose rows the list shows now. */
        std::vector<int> rowsInView() const
        {
            std::vector<int> shown;
            for (const auto& row : list.laidOutRows())
            {
                const float top = list.rowTop (row);
                if (row.kind == GM::ListRow::slideRow && top + row.h > 98 && top < (float) list.getHeight())
                    shown.push_back (row.slide);
            }
            return shown;
        }

        /** The middle of slide i's thumbnail in the list (rows in view only). */
        juce::Point<int> thumbMiddle (int i) const
        {
            return { 12 + 38 + 67, (int) list.rowTop (list.laidOutRows()[(size_t) i]) + 10 + 38 };
        }

        /** The colour the solid picture takes under a grade. */
        juce::Colour graded (const GM::Grade& grade) const
        {
            return GM::gradeImage (solidImage (8, 8, picture, juce::Image::RGB), grade).getPixelAt (4, 4);
        }

        static constexpr int slideCount = 30;
        const juce::Colour picture { 0xff806040 };
        GM::Show show;
        GM::PictureList list { show };
    };

    TEST_F (PictureListThumbsTest, ThumbnailsAreMadeAtTheirSizeOnScreenAndLookAsTheLargerOnesScaledDown)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            auto paint = [&] { return list.createComponentSnapshot (list.getLocalBounds(), true, scale); };
            paint();
            ASSERT_TRUE (GM::Test::pumpUntil ([this] { return ! list.thumbsPending(); }));
            const auto& copies = list.sizedThumbCopies();
            const bool madeForThisDisplay = std::any_of (copies.begin(), copies.end(), [&] (const auto& entry)
            {
                return entry.second.second.getBounds() == juce::Rectangle<int> ((int) (135 * scale), (int) (76 * scale));
            });
            EXPECT_TRUE (madeForThisDisplay);

            const auto sized = paint();
            list.forgetSizedThumbs();       // as before the copies land
            const auto scaled = paint();
            EXPECT_LE (GM::Test::largestDifference (sized, scaled), 2);
        }
    }

    TEST_F (PictureListThumbsTest, ARefreshGradesNothingAndAPaintOnlyTheRowsInView)
    {
        list.refresh();
        EXPECT_EQ (list.thumbs().drawn, 0) << "a refresh makes no thumbnail";

        paintList();
        const auto first = rowsInView();
        ASSERT_GE (first.size(), 3u);
        ASSERT_LT (first.size(), (size_t) slideCount);
        EXPECT_EQ (list.thumbs().drawn, (int) first.size());

        // A change of grade: only the rows in view are graded again, and only once painted.
        show.grade.brightness = 40;
        list.refresh();
        EXPECT_EQ (list.thumbs().drawn, (int) first.size());
        paintList();
        EXPECT_EQ (list.thumbs().drawn, 2 * (int) first.size());

        // Rows scrolled into view are graded when they are painted, with the grade of now.
        list.scrollTo (list.largestScroll());
        paintList();
        const auto last = rowsInView();
        ASSERT_EQ (last.back(), slideCount - 1);
        EXPECT_EQ (list.thumbs().drawn, 2 * (int) first.size() + (int) last.size());

        // The cache keeps one thumbnail per slide at most, whatever was painted.
        list.refresh();
        EXPECT_LE (list.thumbs().size(), slideCount);
        EXPECT_EQ (list.thumbs().size(), (int) (first.size() + last.size()));
    }

    TEST_F (PictureListThumbsTest, TheThumbnailShownAfterAChangeOfGradeHasTheNewGrade)
    {
        list.refresh();
        auto image = paintList();
        EXPECT_LE (difference (image.getPixelAt (thumbMiddle (0).x, thumbMiddle (0).y), picture), 2);

        // Steps of a slider, each followed by a refresh and a paint; then the last grade.
        for (const float saturation : { -80.0f, -40.0f, 30.0f, 70.0f })
        {
            show.grade.saturation = saturation;
            show.grade.brightness = saturation / 2;
            list.refresh();
            image = paintList();

            const auto expected = graded (show.grade);
            ASSERT_GT (difference (expected, picture), 4) << "the fixture's grade changes the colour";
            for (const int i : { 0, 2 })
            {
                const auto at = thumbMiddle (i);
                EXPECT_LE (difference (image.getPixelAt (at.x, at.y), expected), 2) << saturation << " row " << i;
            }
        }

        // Back to a grade seen before, and to no grade at all.
        show.grade.saturation = -80;
        show.grade.brightness = -40;
        list.refresh();
        image = paintList();
        EXPECT_LE (difference (image.getPixelAt (thumbMiddle (1).x, thumbMiddle (1).y), graded (show.grade)), 2);

        show.grade = GM::Grade();
        list.refresh();
        image = paintList();
        EXPECT_LE (difference (image.getPixelAt (thumbMiddle (1).x, thumbMiddle (1).y), picture), 2);

        // A row scrolled into view after the change shows the new grade too.
        show.grade.look = "golden";
        list.refresh();
        paintList();
        list.scrollTo (list.largestScroll());
        image = paintList();
        const int lastRow = (int) list.laidOutRows().size() - 1;
        const auto at = thumbMiddle (lastRow);
        const auto expected = GM::gradeImage (solidImage (256, 144, picture, juce::Image::RGB), show.grade).getPixelAt (128, 72);
        EXPECT_LE (difference (image.getPixelAt (at.x, at.y), expected), 3);
    }

    TEST_F (PictureListThumbsTest, AChangedSlideIsDrawnAgainAndARemovedOneIsLetGo)
    {
        list.refresh();
        paintList();
        const int drawn = list.thumbs().drawn;

        show.slides[1].picture = solidImage (64, 36, juce::Colours::red, juce::Image::RGB);
        list.refresh();
        auto image = paintList();
        EXPECT_EQ (list.thumbs().drawn, drawn + 1);
        EXPECT_LE (difference (image.getPixelAt (thumbMiddle (1).x, thumbMiddle (1).y), juce::Colours::red), 2);

        // The old picture is held by nothing any more.
        juce::Image old = show.slides[0].picture;
        show.slides.erase (show.slides.begin());
        list.refresh();
        EXPECT_EQ (old.getReferenceCount(), 1) << "held by this test alone, not by the cache";
    }
}
