/*
 * Writes small PDFs into a temporary folder, reads them back with loadPictures and checks the
 * pictures that come out. The fixture's load does both steps, so a test only describes its sheets
 * by box, crop box, rotation and content, then probes sizes, pixel formats and colours at chosen
 * points. Expected sizes follow one rule: scale by the larger of 3840 / width and 2160 / height,
 * so that the page covers the frame and one side may overshoot. The last tests turn to boxes of no
 * size and to pages too large or too many for the memory limits.
 */
#include "platform/Platform.h"
#include "platform/PixelRows.h"
#include "MediaTools.h"

#include <gtest/gtest.h>

// PDF pages: names, page numbers, the cover-3840-x-2160 size rule with the crop
// box and the page rotation, white or transparent paper, and the limits that
// keep many or enormous pages within memory.

namespace
{
    using GM::Test::colourAt;
    using GM::Test::pdfFill;
    using GM::Test::PdfPage;

    // GoogleTest builds a fresh fixture for each test, so no PDF is shared between tests. Within
    // one test, calls of load that give no name all write deck.pdf, and rely on the later document
    // replacing the earlier.
    struct PdfFolder : ::testing::Test
    {
        std::vector<GM::Platform::Loaded> load (const std::vector<PdfPage>& pages, bool keep = false,
                                                const juce::String& name = "deck.pdf")
        {
            // EXPECT, not ASSERT: a failing ASSERT returns without a value, which does not compile
            // in a function that returns a vector. The load therefore runs even after a failed
            // write, and callers must check the number of pages before they index.
            EXPECT_TRUE (GM::Test::writePdf (temp.file (name), pages));
            return GM::Platform::loadPictures (temp.file (name), keep);
        }

        GM::Test::TempFolder temp;
    };

    TEST_F (PdfFolder, EveryPageComesInOrderWithItsName)
    {
        const auto red = pdfFill ("1 0 0", 0, 0, 1920, 1080), green = pdfFill ("0 1 0", 0, 0, 1920, 1080),
                   blue = pdfFill ("0 0 1", 0, 0, 1920, 1080);
        const juce::String box = "0 0 1920 1080";
        // The sheets differ only in colour, so swapped pages fail the colour check even when names
        // and numbers are right. The name is the file's without its extension, and pages count
        // from 1.
        const auto pages = load ({ { box, "", 0, red }, { box, "", 0, green }, { box, "", 0, blue } }, false, "Quarterly Deck.pdf");
        ASSERT_EQ (pages.size(), 3u);
        const char* colours[] = { "red", "green", "blue" };
        for (int i = 0; i < 3; ++i)
        {
            const auto& p = pages[(size_t) i];
            EXPECT_EQ (p.page, i + 1);
            EXPECT_EQ (p.name, "Quarterly Deck - page " + juce::String (i + 1));
            EXPECT_EQ (p.image.getWidth(), 3840);
            EXPECT_EQ (p.image.getHeight(), 2160);
            EXPECT_EQ (p.image.getFormat(), juce::Image::RGB);
            EXPECT_EQ (colourAt (p.image, 1920, 1080), colours[i]);
        }
    }

    TEST_F (PdfFolder, PagesCoverTheFrameByTheirBoxAndRotation)
    {
        // Left half red, right half blue on a 200 x 100 sheet, unless a case says otherwise. Where
        // the colours land (as fractions of the picture) shows a page turned, not merely resized.
        struct Probe { float x, y; const char* colour; };
        // The size is that of the finished picture in pixels, after crop and rotation, while the
        // boxes inside the page are in PDF points.
        struct Case { const char* label; PdfPage page; int w, h; Probe first, second; };
        const auto halves = pdfFill ("1 0 0", 0, 0, 100, 100) + pdfFill ("0 0 1", 100, 0, 100, 100);
        const auto red = [] (int w, int h) { return pdfFill ("1 0 0", 0, 0, w, h); };
        // Landscape A4 scales by 3840 / 842, about 4.56, because 2160 / 595 is only 3.63; its
        // height becomes 2714. The 200 x 100 sheet takes 2160 / 100 = 21.6 and comes 4320 wide.
        // Turned by 90 it counts as 100 x 200, takes 38.4 and comes 3840 x 7680, with its left
        // side on top. A box lists two corners, so the crop box keeps the right-hand 100 x 100: a
        // blue square of 3840.
        const Case cases[] = {
            { "wide screen",  { "0 0 1920 1080", "", 0, red (1920, 1080) }, 3840, 2160, { 0.1f, 0.1f, "red" }, { 0.9f, 0.9f, "red" } },
            { "landscape A4", { "0 0 842 595", "", 0, red (842, 595) },     3840, 2714, { 0.1f, 0.1f, "red" }, { 0.9f, 0.9f, "red" } },
            { "US Letter",    { "0 0 612 792", "", 0, red (612, 792) },     3840, 4969, { 0.1f, 0.1f, "red" }, { 0.9f, 0.9f, "red" } },
            { "sheet",        { "0 0 200 100", "", 0, halves },   4320, 2160, { 0.25f, 0.5f, "red" },  { 0.75f, 0.5f, "blue" } },
            { "turned right", { "0 0 200 100", "", 90, halves },  3840, 7680, { 0.5f, 0.25f, "red" },  { 0.5f, 0.75f, "blue" } },
            { "upside down",  { "0 0 200 100", "", 180, halves }, 4320, 2160, { 0.25f, 0.5f, "blue" }, { 0.75f, 0.5f, "red" } },
            { "turned left",  { "0 0 200 100", "", 270, halves }, 3840, 7680, { 0.5f, 0.25f, "blue" }, { 0.5f, 0.75f, "red" } },
            { "crop box",     { "0 0 200 100", "100 0 200 100", 0, halves }, 3840, 3840, { 0.1f, 0.5f, "blue" }, { 0.9f, 0.5f, "blue" } },
        };
        for (const auto& c : cases)
        {
            const auto pages = load ({ c.page });
            ASSERT_EQ (pages.size(), 1u) << c.label;
            const auto& image = pages[0].image;
            EXPECT_EQ (image.getWidth(), c.w) << c.label;
            EXPECT_EQ (image.getHeight(), c.h) << c.label;
            // Fractions let one probe fit every size: 0.25 of a 4320 wide picture is x = 1080, the
            // middle of its left half.
            for (const auto& probe : { c.first, c.second })
                EXPECT_EQ (colourAt (image, (int) (c.w * probe.x), (int) (c.h * probe.y)), probe.colour) << c.label;
        }
    }

    TEST_F (PdfFolder, PaperIsWhiteUnlessTransparencyIsKept)
    {
        // The fill ends at x = 960 of 1920, which is x = 1920 in the picture: 100 lies on the red,
        // 3000 on bare paper.
        const PdfPage page { "0 0 1920 1080", "", 0, pdfFill ("1 0 0", 0, 0, 960, 1080) };
        const auto flat = load ({ page }, false);
        ASSERT_EQ (flat.size(), 1u);
        EXPECT_EQ (flat[0].image.getFormat(), juce::Image::RGB);
        EXPECT_EQ (colourAt (flat[0].image, 100, 1000), "red");
        EXPECT_EQ (colourAt (flat[0].image, 3000, 1000), "white");

        const auto kept = load ({ page }, true);
        ASSERT_EQ (kept.size(), 1u);
        EXPECT_EQ (kept[0].image.getFormat(), juce::Image::ARGB);
        EXPECT_EQ (colourAt (kept[0].image, 100, 1000), "red");
        EXPECT_EQ (colourAt (kept[0].image, 3000, 1000), "clear");
    }

    TEST_F (PdfFolder, SeeThroughPagesComeInOrderWithTheirSizesAndCoverage)
    {
        // Wide and tall pages in turn (rendered side by side), each with its own colour over
        // its left part, a half-covering blue square, and bare paper elsewhere.
        const char* colours[] = { "1 0 0", "0 1 0", "1 1 0", "1 0 0", "0 1 0", "1 1 0" };
        const char* names[] = { "red", "green", "yellow", "red", "green", "yellow" };
        std::vector<PdfPage> pages;
        for (int i = 0; i < 6; ++i)
        {
            // Wide sheets scale by 2 to 3840 x 2160. Tall ones scale by 3840 / 1080, about 3.56,
            // to 3840 x 6827. With the shapes alternating, a page delivered in its neighbour's
            // place shows by its height.
            const bool wide = i % 2 == 0;
            const int w = wide ? 1920 : 1080, h = wide ? 1080 : 1920;
            PdfPage page { "0 0 " + juce::String (w) + " " + juce::String (h), "", 0,
                           pdfFill (colours[i], 0, 0, w / 4, h) + "/Half gs " + pdfFill ("0 0 1", w / 2, 0, w / 4, h) };
            // The content selects this state by name with "/Half gs", and ca sets the opacity of
            // fills. The coloured left part is painted before that operator, so it stays opaque
            // and only the blue square is half covering.
            page.resources = "/ExtGState << /Half << /ca 0.5 >> >>";
            pages.push_back (page);
        }
        const auto loaded = load (pages, true);
        ASSERT_EQ (loaded.size(), 6u);
        for (int i = 0; i < 6; ++i)
        {
            const auto& p = loaded[(size_t) i];
            const bool wide = i % 2 == 0;
            EXPECT_EQ (p.page, i + 1);
            EXPECT_EQ (p.name, "deck - page " + juce::String (i + 1));
            ASSERT_EQ (p.image.getFormat(), juce::Image::ARGB) << i;
            const int w = p.image.getWidth(), h = p.image.getHeight();
            EXPECT_EQ (w, 3840) << i;
            EXPECT_EQ (h, wide ? 2160 : 6827) << i;
            EXPECT_EQ (colourAt (p.image, w / 8, h / 2), names[i]) << i;
            EXPECT_EQ (p.image.getPixelAt (w / 8, h / 2).getAlpha(), 255) << i;
            // The square spans 4/8 to 6/8 of the width, so 5/8 is its middle. Half opacity gives
            // an alpha near 128, while the colour itself must remain blue.
            const auto half = p.image.getPixelAt (w * 5 / 8, h / 2);
            EXPECT_NEAR (half.getAlpha(), 128, 8) << i;
            EXPECT_EQ (colourAt (p.image, w * 5 / 8, h / 2), "blue") << i;
            EXPECT_EQ (colourAt (p.image, w * 7 / 8, h / 2), "clear") << i;
        }

        // On white paper the same pages are opaque, the half-covering square light blue.
        const auto flat = load (pages, false);
        ASSERT_EQ (flat.size(), 6u);
        // Half blue over white leaves red at about 255 x 0.5 = 128 and blue at 255.
        const auto light = flat[1].image.getPixelAt (flat[1].image.getWidth() * 5 / 8, flat[1].image.getHeight() / 2);
        EXPECT_NEAR (light.getRed(), 128, 8);
        EXPECT_NEAR (light.getBlue(), 255, 4);
        EXPECT_EQ (colourAt (flat[1].image, flat[1].image.getWidth() * 7 / 8, 10), "white");
    }

    TEST_F (PdfFolder, DegenerateBoxesNeverCrash)
    {
        // A zero-size crop box shows the whole sheet; a sheet of no size has nothing to show.
        const auto pages = load ({ { "0 0 1920 1080", "10 10 10 10", 0, pdfFill ("1 0 0", 0, 0, 1920, 1080) },
                                   { "0 0 0 0", "", 0, "" },
                                   { "0 0 1920 1080", "", 0, pdfFill ("0 0 1", 0, 0, 1920, 1080) } });
        // The sheet of no size may be left out or come as some valid picture: the loop accepts
        // both, and no exact count is asserted.
        for (const auto& p : pages)
        {
            EXPECT_TRUE (p.image.isValid()) << p.name;
            EXPECT_LE ((juce::int64) p.image.getWidth() * p.image.getHeight(), GM::Platform::Pixels::maxWorkPixels);
        }
        ASSERT_FALSE (pages.empty());
        // The last sheet keeps its place in the document as its number, whether or not the one
        // before it gave a picture.
        EXPECT_EQ (pages.back().page, 3);
        EXPECT_EQ (colourAt (pages.back().image, 100, 100), "blue");
    }

    TEST_F (PdfFolder, AnEnormousPageComesSmallerWithItsShape)
    {
        // 200 x 20000 points would be 3840 x 384000 pixels (5.9 GB).
        const auto pages = load ({ { "0 0 200 20000", "", 0, pdfFill ("1 0 0", 0, 0, 200, 20000) } });
        ASSERT_EQ (pages.size(), 1u);
        const auto& image = pages[0].image;
        EXPECT_LE ((juce::int64) image.getWidth() * image.getHeight(), GM::Platform::Pixels::maxWorkPixels);
        // The shape is 20000 / 200 = 100; the tolerance leaves room for rounding the narrow side
        // to whole pixels.
        EXPECT_NEAR ((double) image.getHeight() / image.getWidth(), 100.0, 1.0);
        EXPECT_EQ (colourAt (image, image.getWidth() / 2, image.getHeight() / 2), "red");
    }

    TEST_F (PdfFolder, ManyPagesShareTheBudget)
    {
        // 40 Letter pages at full size would hold 2.3 GB.
        std::vector<PdfPage> many (40, PdfPage { "0 0 612 792", "", 0, pdfFill ("0 0 1", 0, 0, 612, 792) });
        const auto pages = load (many);
        ASSERT_EQ (pages.size(), 40u);
        juce::int64 bytes = 0;
        for (const auto& p : pages)
        {
            // RGB takes three bytes a pixel. The sum needs 64 bits: at full size, 40 x 3840 x 4969
            // x 3 is about 2.29 billion, more than a 32-bit int holds.
            bytes += (juce::int64) p.image.getWidth() * p.image.getHeight() * 3;
            EXPECT_EQ (p.image.getWidth(), pages[0].image.getWidth());
            EXPECT_NEAR ((double) p.image.getHeight() / p.image.getWidth(), 792.0 / 612.0, 0.01);
        }
        EXPECT_LE (bytes, GM::Platform::Pixels::keptBytes);
        EXPECT_GT (pages[0].image.getWidth(), 1500);   // smaller, not a thumbnail
        EXPECT_EQ (colourAt (pages[39].image, 100, 100), "blue");
    }
}
