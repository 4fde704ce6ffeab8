#include "platform/Platform.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

// A long PDF read only up to a number of pages: the first pages come, in
// order, each knowing how many pages the document has; only they share the
// memory budget, so they come as large as a short document's would.

namespace
{
    TEST (PdfPageLimit, OnlyTheFirstPagesAreReadAndTheyKnowTheWholeCount)
    {
        GM::Test::TempFolder temp;
        std::vector<GM::Test::PdfPage> pages (4);
        const char* colours[] = { "1 0 0", "0 1 0", "0 0 1" };
        for (size_t i = 0; i < pages.size(); ++i)
        {
            pages[i].mediaBox = "0 0 1920 1080";
            pages[i].content = GM::Test::pdfFill (colours[i % 3], 0, 0, 1920, 1080);
        }
        const auto file = temp.file ("Long.pdf");
        ASSERT_TRUE (GM::Test::writePdf (file, pages));

        const auto some = GM::Platform::loadPictures (file, false, 2);
        ASSERT_EQ (some.size(), 2u);
        const char* names[] = { "red", "green" };
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (some[(size_t) i].page, i + 1);
            EXPECT_EQ (some[(size_t) i].pageCount, 4);
            EXPECT_EQ (some[(size_t) i].name, "Long - page " + juce::String (i + 1));
            EXPECT_EQ (some[(size_t) i].image.getWidth(), 3840);
            EXPECT_EQ (GM::Test::colourAt (some[(size_t) i].image, 100, 100), names[i]);
        }

        // A limit above the count reads every page.
        EXPECT_EQ (GM::Platform::loadPictures (file, false, 10).size(), 4u);

        // An ordinary picture has no page count.
        ASSERT_TRUE (GM::Test::runIn (temp.folder, "convert -size 8x8 xc:red p.png"));
        const auto picture = GM::Platform::loadPictures (temp.file ("p.png"), false, 1);
        ASSERT_EQ (picture.size(), 1u);
        EXPECT_EQ (picture[0].pageCount, 0);
    }
}
