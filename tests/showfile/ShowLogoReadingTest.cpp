#include "showfile/ArchiveWriter.h"
#include "showfile/ShowJson.h"
#include "showfile/ShowReading.h"

#include "ShowFileSupport.h"

#include <gtest/gtest.h>

// The logo of an opened show comes back as it was picked: a PDF logo is its
// first page, read alone at the page size, however many pages follow it.

namespace
{
    using namespace GM;
    namespace T = GM::Test;

    TEST (ShowLogoReading, APdfLogoOfManyPagesReopensFromItsFirstPageAtThePickedSize)
    {
        // Forty letter pages would not fit the picture budget together: read
        // with the rest, the first page would come back a fraction of its size.
        T::TempFolder place;
        const auto pdf = place.file ("letterhead.pdf");
        std::vector<T::PdfPage> pages (40, T::PdfPage { "0 0 612 792", {}, 0, T::pdfFill ("0 0 1", 0, 0, 612, 792) });
        pages[0].content = T::pdfFill ("1 0 0", 0, 0, 612, 792);
        ASSERT_TRUE (T::writePdf (pdf, pages));

        const auto picked = Platform::loadPictures (pdf, true, 1);
        ASSERT_EQ (picked.size(), 1u);
        ASSERT_EQ (picked.front().image.getWidth(), 3840);
        ASSERT_EQ (picked.front().image.getHeight(), 4969);

        Show show;
        Slide slide;
        slide.picture = T::solidImage (8, 8, juce::Colours::white, juce::Image::RGB);
        show.slides.push_back (slide);
        show.logo.file = pdf;
        show.logo.anim = stillAnim (picked.front().image);

        const auto target = place.file ("Letterhead.glimmerly");
        juce::Array<juce::File> files;
        const auto json = showJsonText (show, files, "Letterhead").toStdString();
        ASSERT_TRUE (writeShowArchive (target, files, json).ok);

        const auto read = readShowFile (target, place.file ("Shows"));
        ASSERT_EQ (read.status, ReadStatus::ok);
        ASSERT_NE (read.opened->logo, nullptr);
        const auto& frames = read.opened->logo->frames;
        ASSERT_EQ (frames.size(), 1u) << "a still logo";
        const auto logo = frames.front();
        EXPECT_EQ (logo.getWidth(), picked.front().image.getWidth());
        EXPECT_EQ (logo.getHeight(), picked.front().image.getHeight());
        EXPECT_EQ (logo.getFormat(), juce::Image::ARGB) << "the logo keeps its transparency";
        EXPECT_EQ (T::colourAt (logo, logo.getWidth() / 2, logo.getHeight() / 2), "red") << "the first page";
    }
}
