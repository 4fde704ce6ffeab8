/*
 * Pins the exact wording of the status lines, mostly as tables of input and expected text. The
 * functions under test turn a show name and some counts into one line, so no file is opened or
 * saved here. The cases cover singular and plural, which trouble is left out when another is
 * reported, and the order in which several are joined. The quit guard's tests compare with some of
 * the same texts, so a change of wording has to be made there as well.
 */
#include "app/ShowFileMessages.h"

#include <gtest/gtest.h>

// The status lines of opening and saving a show file, as tables.

namespace
{
    using namespace GM;

    TEST (ShowFileMessages, OpenedSaysWhatWentWrongWithTheFile)
    {
        struct Case
        {
            // Decides whether missing files are reported as lost; without it the missing count
            // does not show in the line.
            bool cutShort;
            // Can include the damaged files: the row with one missing and one damaged file, not
            // cut short, speaks of a single damaged file.
            int missing;
            // Entry names as stored in the show file. The message drops the folder and the first
            // number with its underscore, then uses capitals: files/12_7_a.png becomes 7_A.PNG,
            // where the 7 belongs to the name.
            juce::StringArray damaged;
            // Shows up when no file is missing or damaged. With one damaged file and 2 pictures
            // not loaded, the line names the damaged file and leaves the pictures out.
            int notLoaded;
            const char* expected;
        };
        // With several damaged files the line gives the count and names just the first. In the row
        // with 2 missing and 1 damaged after a cut, both parts appear, the loss before the damage.
        const Case cases[] = {
            { false, 0, {}, 0, "SHOW OPENED - GIG" },
            { false, 0, {}, 1, "SHOW OPENED - GIG - 1 PICTURE COULD NOT BE LOADED" },
            { false, 0, {}, 3, "SHOW OPENED - GIG - 3 PICTURES COULD NOT BE LOADED" },
            { false, 1, { "files/3_beach.jpg" }, 2, "SHOW OPENED - GIG - 1 FILE WAS DAMAGED: BEACH.JPG" },
            { false, 2, { "files/12_7_a.png", "files/0_b.png" }, 2, "SHOW OPENED - GIG - 2 FILES WERE DAMAGED, THE FIRST IS 7_A.PNG" },
            { true, 0, {}, 0, "SHOW OPENED - GIG - THE FILE WAS CUT SHORT, NO FILE IS LOST" },
            { true, 1, {}, 1, "SHOW OPENED - GIG - THE FILE WAS CUT SHORT, 1 FILE IS LOST" },
            { true, 2, { "files/0_red.png" }, 2, "SHOW OPENED - GIG - THE FILE WAS CUT SHORT, 2 FILES ARE LOST - 1 FILE WAS DAMAGED: RED.PNG" },
            { true, 4, {}, 4, "SHOW OPENED - GIG - THE FILE WAS CUT SHORT, 4 FILES ARE LOST" },
        };
        for (auto& c : cases)
        {
            // Made anew for each row, so nothing carries over from the row before and the fields
            // not set here keep their defaults.
            OpenedShow opened;
            opened.cutShort = c.cutShort;
            opened.missing = c.missing;
            opened.damaged = c.damaged;
            opened.notLoaded = c.notLoaded;
            EXPECT_EQ (openedMessage ("Gig", opened), c.expected);
        }
    }

    TEST (ShowFileMessages, OpenedNamesSlidesAndChaptersThatWereDamaged)
    {
        struct Case { int slides, chapters, notLoaded; const char* expected; };
        // Unlike file damage, damaged slides and chapters do not hide the picture count. The last
        // row fixes the order: pictures, then slides, then chapters. A large count is written as
        // plain digits without separators.
        const Case cases[] = {
            { 1, 0, 0, "SHOW OPENED - GIG - 1 SLIDE WAS DAMAGED" },
            { 1000000, 0, 0, "SHOW OPENED - GIG - 1000000 SLIDES WERE DAMAGED" },
            { 0, 1, 0, "SHOW OPENED - GIG - 1 CHAPTER WAS DAMAGED" },
            { 2, 3, 1, "SHOW OPENED - GIG - 1 PICTURE COULD NOT BE LOADED - 2 SLIDES WERE DAMAGED - 3 CHAPTERS WERE DAMAGED" },
        };
        for (auto& c : cases)
        {
            OpenedShow opened;
            opened.damagedSlides = c.slides;
            opened.damagedChapters = c.chapters;
            opened.notLoaded = c.notLoaded;
            EXPECT_EQ (openedMessage ("Gig", opened), c.expected);
        }
    }

    TEST (ShowFileMessages, RefusalsNameTheFileWhenItIsAShow)
    {
        // The last argument says whether the file was cut short. The name Gig is passed in each
        // call but appears only for damaged, where the file is known to be a show; there both
        // values of the flag are tried, as they give different endings.
        EXPECT_EQ (notOpenedMessage ("Gig", ReadStatus::notAShow, false), "THAT IS NOT A GLIMMERLY FILE");
        EXPECT_EQ (notOpenedMessage ("Gig", ReadStatus::tooMany, false), "THAT IS NOT A GLIMMERLY FILE - IT HOLDS MORE FILES THAN A SHOW CAN HAVE");
        EXPECT_EQ (notOpenedMessage ("Gig", ReadStatus::failed, true), "THE SHOW COULD NOT BE OPENED");
        EXPECT_EQ (notOpenedMessage ("Gig", ReadStatus::noRoom, false), "THE SHOW DOES NOT FIT ON THIS COMPUTER'S DISK");
        EXPECT_EQ (notOpenedMessage ("Gig", ReadStatus::damaged, false), "GIG IS DAMAGED - ITS SHOW DESCRIPTION CANNOT BE READ");
        EXPECT_EQ (notOpenedMessage ("Gig", ReadStatus::damaged, true), "GIG IS DAMAGED - THE FILE WAS CUT SHORT AND ITS SHOW DESCRIPTION IS LOST");
    }

    TEST (ShowFileMessages, SavesCountWhatIsNotInside)
    {
        // The number counts files that could not be put into the save. Zero alone earns the
        // promise that everything is inside.
        EXPECT_EQ (savedMessage ("Gig", 0), "SAVED GIG - EVERY PICTURE, VIDEO AND SONG IS INSIDE");
        EXPECT_EQ (savedMessage ("Gig", 1), "SAVED GIG - 1 FILE WAS MISSING AND IS NOT INSIDE");
        EXPECT_EQ (savedMessage ("Gig", 2), "SAVED GIG - 2 FILES WERE MISSING AND ARE NOT INSIDE");
    }

    TEST (ShowFileMessages, RefusedSavesOverTheFileSayWhatItHolds)
    {
        // The first number counts files the old show file holds that are missing now, the second
        // those it holds that the show does not use. A zero leaves its half out; { 1, 4 } joins
        // both halves, and each picks singular or plural by its own count.
        const std::pair<MediaLoss, const char*> cases[] = {
            { { 1, 0 }, "NOT SAVED OVER GIG - 1 FILE IT HOLDS IS MISSING NOW. SAVE IT UNDER A NEW NAME" },
            { { 3, 0 }, "NOT SAVED OVER GIG - 3 FILES IT HOLDS ARE MISSING NOW. SAVE IT UNDER A NEW NAME" },
            { { 0, 1 }, "NOT SAVED OVER GIG - IT HOLDS 1 FILE THE SHOW DOES NOT USE. SAVE IT UNDER A NEW NAME" },
            { { 0, 2 }, "NOT SAVED OVER GIG - IT HOLDS 2 FILES THE SHOW DOES NOT USE. SAVE IT UNDER A NEW NAME" },
            { { 1, 4 }, "NOT SAVED OVER GIG - 1 FILE IT HOLDS IS MISSING NOW, AND IT HOLDS 4 FILES THE SHOW DOES NOT USE. SAVE IT UNDER A NEW NAME" },
        };
        for (auto& [lost, expected] : cases)
            EXPECT_EQ (wouldLoseMessage ("Gig", lost), expected);
    }

    TEST (ShowFileMessages, LinesWhileWorkingNameTheFileInCapitals)
    {
        EXPECT_EQ (openingMessage ("Gig"), "OPENING GIG...");
        EXPECT_EQ (savingMessage ("Gig"), "SAVING GIG...");
        EXPECT_EQ (quitAfterSaveMessage ("Gig"), "QUITTING WHEN GIG IS SAVED...");
        EXPECT_EQ (notSavedMessage(), "THE SHOW COULD NOT BE SAVED");
        // Begins with the same words as the plain failure line, so a search for those words finds
        // both; the ending is what tells them apart.
        EXPECT_EQ (notSavedStayingOpenMessage(), "THE SHOW COULD NOT BE SAVED - GLIMMERLY STAYS OPEN");
    }
}
