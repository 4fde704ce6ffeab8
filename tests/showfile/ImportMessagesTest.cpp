/*
 * Checks the exact wording of the import's status lines, built from a show, a list of jobs that
 * pair a chapter id with its files, and plain counts, so a change of spacing or plural fails here.
 */
#include "showfile/ImportMessages.h"

#include <gtest/gtest.h>

// The status lines of an import.

namespace
{
    TEST (ImportMessages, AddingCountsTheFilesAndNamesTheirChapter)
    {
        GM::Show show;
        // The ids differ from the positions, so a message that printed the id would fail: id 6 is
        // third, hence CHAPTER 3.
        for (int id : { 4, 5, 6 })
        {
            GM::Chapter c;
            c.id = id;
            show.chapters.push_back (c);
        }
        const juce::Array<juce::File> one { juce::File ("/a.jpg") };
        const juce::Array<juce::File> three { juce::File ("/a.jpg"), juce::File ("/b.jpg"), juce::File ("/c.jpg") };

        EXPECT_EQ (GM::addingMessage (show, { { 6, three } }, 0), "ADDING 3 FILES...  INTO CHAPTER 3");
        EXPECT_EQ (GM::addingMessage (show, { { -1, one } }, 0), "ADDING 1 FILE...");
        EXPECT_EQ (GM::addingMessage (show, { { 4, one } }, 1), "1 CHAPTER MADE FROM THE FOLDERS - ADDING 1 FILE...");
        show.scenes = true;
        // Files are summed over the jobs, 3 + 1 = 4, while the place named is the first job's: id
        // 5, second in the list.
        EXPECT_EQ (GM::addingMessage (show, { { 5, one }, { 6, three } }, 0), "ADDING 4 FILES...  INTO SCENE 2");
    }

    TEST (ImportMessages, ClosingCountsFailuresAndNamesPdfsCutShort)
    {
        EXPECT_EQ (GM::closingMessage (0, {}, 200), "PICTURES ADDED");
        EXPECT_EQ (GM::closingMessage (1, {}, 200), "1 FILE COULD NOT BE OPENED");
        EXPECT_EQ (GM::closingMessage (3, {}, 200), "3 FILES COULD NOT BE OPENED");
        EXPECT_EQ (GM::closingMessage (0, { "Manual" }, 200), "PICTURES ADDED - ONLY THE FIRST 200 PAGES OF MANUAL");
        EXPECT_EQ (GM::closingMessage (2, { "a", "b", "c" }, 200),
                   "2 FILES COULD NOT BE OPENED - ONLY THE FIRST 200 PAGES OF A AND 2 MORE");
        EXPECT_EQ (GM::fileNotOpenedMessage ("Beach walk"), "BEACH WALK COULD NOT BE OPENED");
    }
}
