/*
 * Checks the two picture caches of GM::Show: graded copies of pictures, and proxies, which are
 * versions at most 1280 pixels wide. The tests ask for a picture repeatedly and compare pixel
 * pointers to see whether the cached object came back or a new one was made. They also check when
 * entries leave: once nothing else holds the picture, or when the graded copies outgrow their byte
 * budget. A proxy can itself be graded, so one wide picture may account for two graded entries.
 */
#include "show/Show.h"
#include "GradingSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Takes the lock for the count alone and releases it on return, so it is not held across a
    // later call into the show.
    size_t gradedEntries (GM::Show& show)
    {
        const std::lock_guard<std::mutex> lock (show.cacheLock);
        return show.gradedCache.size();
    }

    TEST (ShowPictures, GradedPicturesAreCachedPerPictureAndGrade)
    {
        GM::Test::builtInLuts();
        GM::Show show;
        // A juce::Image is a handle to shared pixels, so equal getPixelData() pointers mean the
        // same picture, and different ones mean that a new copy was made.
        const auto picture = GM::Test::randomPicture (50, 40, 1);

        // A grade that changes nothing gives the picture itself, and caches it.
        EXPECT_EQ (show.graded (picture).getPixelData(), picture.getPixelData());
        EXPECT_EQ (gradedEntries (show), 1u);

        show.grade.look = "film";
        const auto first = show.graded (picture);
        EXPECT_NE (first.getPixelData(), picture.getPixelData());
        EXPECT_EQ (show.graded (picture).getPixelData(), first.getPixelData());

        // The unary plus turns each lambda into a plain function pointer. Without it the lambdas
        // would have four different types and could not share one list. The changes add up, as the
        // grade is not reset between them.
        for (auto change : { +[] (GM::Grade& g) { g.warmth = 10; }, +[] (GM::Grade& g) { g.lut = 3; },
                             +[] (GM::Grade& g) { g.lutAmount = 0.5f; }, +[] (GM::Grade& g) { g.look = "bw"; } })
        {
            const auto before = show.graded (picture);
            change (show.grade);
            const auto after = show.graded (picture);
            EXPECT_NE (after.getPixelData(), before.getPixelData());
            EXPECT_EQ (show.graded (picture).getPixelData(), after.getPixelData());
        }
        // Six grades have been used by now and there is still one entry, so a new grade replaces
        // the picture's old copy instead of adding another.
        EXPECT_EQ (gradedEntries (show), 1u);

        // A grade handed in is used instead of the show's.
        GM::Grade other;
        other.look = "sepia";
        const auto sepia = show.graded (picture, other);
        // Compares a pixel near the middle with a direct grading, because the two results are
        // separate images and their pointers would differ.
        EXPECT_EQ (sepia.getPixelAt (25, 20), GM::gradeImage (picture, other).getPixelAt (25, 20));
        EXPECT_TRUE (show.graded (juce::Image()).isNull());
    }

    TEST (ShowPictures, CachesForgetPicturesNothingElseHolds)
    {
        GM::Test::builtInLuts();
        GM::Show show;
        show.grade.look = "retro";
        // Wider than 1280, so its proxy is a separate picture with a graded entry of its own; a
        // narrower one would be its own proxy.
        const auto kept = GM::Test::randomPicture (1500, 20, 2);
        show.graded (kept);
        const auto gradedProxy = show.graded (show.proxyOf (kept));

        // A long show: one picture after another, each dropped once shown.
        for (int i = 0; i < 40; ++i)
        {
            const auto shown = GM::Test::solidImage (1400 + i, 30, juce::Colours::orange);
            show.graded (shown);
            show.graded (show.proxyOf (shown));
            // the kept picture and its proxy, this one and its proxy
            EXPECT_LE (gradedEntries (show), 4u);
            EXPECT_LE (show.proxyCache.size(), 2u);
        }

        // The next new picture clears out the last one; what the show still holds
        // stays cached and the same objects come back.
        const auto proxy = show.proxyOf (kept);
        const auto graded = show.graded (kept);
        const auto last = GM::Test::solidImage (2000, 10, juce::Colours::blue);
        show.graded (show.proxyOf (last));
        EXPECT_EQ (show.proxyOf (kept).getPixelData(), proxy.getPixelData());
        EXPECT_EQ (show.graded (kept).getPixelData(), graded.getPixelData());
        EXPECT_EQ (show.graded (show.proxyOf (kept)).getPixelData(), gradedProxy.getPixelData());
        // The proxies of kept and last; the one from the final pass of the loop is gone.
        EXPECT_EQ (show.proxyCache.size(), 2u);
        EXPECT_EQ (show.proxyCache.count (kept.getPixelData()), 1u);
        EXPECT_EQ (show.proxyCache.count (last.getPixelData()), 1u);
        // The graded kept, its graded proxy and the graded proxy of last. The full-size last was
        // never graded, so it adds no fourth entry.
        EXPECT_EQ (gradedEntries (show), 3u);
    }

    TEST (ShowPictures, ProxiesAreAtMost1280Wide)
    {
        GM::Show show;
        struct Case
        {
            int w, h, proxyW, proxyH;
        };
        // Heights are scaled and rounded, with a minimum of 1: 2000 * 1280 / 3000 is 853.3 and
        // gives 853, 3 * 1280 / 2560 is 1.5 and gives 2, and 1 * 1280 / 5000 is 0.256 but still
        // gives 1.
        const Case cases[] { { 1280, 720, 1280, 720 }, { 1281, 2, 1280, 2 }, { 5000, 1, 1280, 1 },
                             { 3000, 2000, 1280, 853 }, { 2560, 3, 1280, 2 }, { 100, 50, 100, 50 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
            const auto picture = GM::Test::solidImage (c.w, c.h, juce::Colours::teal);
            const auto proxy = show.proxyOf (picture);
            EXPECT_EQ (proxy.getWidth(), c.proxyW);
            EXPECT_EQ (proxy.getHeight(), c.proxyH);
            // A picture that is already narrow enough is handed back itself, not copied.
            EXPECT_EQ (proxy.getPixelData() == picture.getPixelData(), c.w <= 1280);
            EXPECT_EQ (show.proxyOf (picture).getPixelData(), proxy.getPixelData());
        }
        EXPECT_TRUE (show.proxyOf (juce::Image()).isNull());
    }
}

namespace
{
    TEST (ShowPictures, GradedCopiesStayWithinTheirBudgetTheLeastUsedGoingFirst)
    {
        // Full-size graded copies of the cached pictures would otherwise live as
        // long as their pictures, beside the picture cache's whole budget.
        GM::Test::builtInLuts();
        GM::Show show;
        show.grade.brightness = 20;
        constexpr int side = 100;
        const std::int64_t copyBytes = side * side * 4;
        // Room for exactly three copies of 100 * 100 * 4 = 40,000 bytes, so the fourth must push
        // one out.
        show.gradedBudgetBytes = 3 * copyBytes;

        std::vector<juce::Image> pictures;   // held, as the picture cache holds them
        for (int i = 0; i < 8; ++i)
            pictures.push_back (GM::Test::randomPicture (side, side, i + 1));

        const auto gradedBytes = [&]
        {
            const std::lock_guard<std::mutex> lock (show.cacheLock);
            std::int64_t total = 0;
            for (const auto& [key, entry] : show.gradedCache)
                total += (std::int64_t) entry.graded.getWidth() * entry.graded.getHeight() * 4;
            return total;
        };
        // gradedIfReady() only looks: a missing copy gives an invalid image and is not graded. A
        // hit counts as a use, though, so the order of these checks affects which copy goes next.
        const auto cached = [&] (int i) { return show.gradedIfReady (pictures[(size_t) i]).isValid(); };

        (void) show.graded (pictures[0]);
        (void) show.graded (pictures[1]);
        (void) show.graded (pictures[2]);
        EXPECT_TRUE (cached (0));   // picture 0 is now the last used, 1 the least
        (void) show.graded (pictures[3]);
        EXPECT_LE (gradedBytes(), show.gradedBudgetBytes);
        // Asking for picture 0 left the order of use as 1, 2, 0, so adding picture 3 pushes out 1.
        EXPECT_FALSE (cached (1)) << "the copy used longest ago went";
        EXPECT_TRUE (cached (0));
        EXPECT_TRUE (cached (2));
        EXPECT_TRUE (cached (3));

        for (int i = 4; i < 8; ++i)
        {
            (void) show.graded (pictures[(size_t) i]);
            EXPECT_LE (gradedBytes(), show.gradedBudgetBytes) << i;
            EXPECT_TRUE (cached (i)) << "the newest stays";
        }

        // A copy dropped is graded again when asked for.
        const auto again = show.graded (pictures[1]);
        EXPECT_TRUE (again.isValid());
        EXPECT_TRUE (cached (1));
    }
}
