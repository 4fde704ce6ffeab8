/*
 * Compares two ways of calling drawSlide: with a slide object passed beside the show, and with an
 * index into the show's slides. Both go through one helper that paints on a fresh small image, and
 * the two results are compared pixel by pixel. An index that names no slide is checked as well.
 */
#include "show/SlideDrawing.h"
#include "DrawingSupport.h"

// A slide drawn from a copy, as the side panel's previews draw other layouts
// of the selected slide, looks as the show's own slide would in that layout.

namespace
{
    struct SlideCopyDrawing : GM::Test::WithFonts {};

    juce::Image drawn (const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& draw)
    {
        juce::Image picture (juce::Image::ARGB, 384, 216, true);
        juce::Graphics g (picture);
        draw (g, picture.getBounds().toFloat());
        return picture;
    }

    TEST_F (SlideCopyDrawing, ACopyInAnotherLayoutDrawsAsTheSlideWouldInIt)
    {
        GM::Show show;
        GM::Slide slide;
        slide.picture = GM::Test::twoTone (1600, 900, juce::Colours::darkcyan, { 0, 0, 800, 900 }, juce::Colours::orange);
        slide.morePictures.push_back (GM::Test::twoTone (400, 300, juce::Colours::purple, { 0, 0, 10, 10 }, juce::Colours::white));
        slide.title = "Gala";
        show.slides.push_back (slide);

        for (const char* layout : { "two", "three", "photoTitle", "end", "photo" })
        {
            auto copy = slide;
            copy.layout = layout;
            const auto fromCopy = drawn ([&] (auto& g, auto area) { GM::drawSlide (g, show, copy, area, false, true, 0); });

            show.slides[0].layout = layout;
            const auto fromShow = drawn ([&] (auto& g, auto area) { GM::drawSlide (g, show, 0, area, false, true, 0); });
            // Back to photo, so that the next copy is drawn while the show's own slide has a
            // different layout; a drawing that took the layout from the show would then differ.
            show.slides[0].layout = "photo";

            // Samples 128 by 72 points, every third pixel both ways.
            for (int y = 0; y < 216; y += 3)
                for (int x = 0; x < 384; x += 3)
                    ASSERT_EQ (fromCopy.getPixelAt (x, y), fromShow.getPixelAt (x, y)) << layout << " at " << x << ", " << y;
        }
    }

    TEST_F (SlideCopyDrawing, AnIndexOutsideTheShowIsStillBlack)
    {
        GM::Show show;
        show.slides.resize (1);
        const auto picture = drawn ([&] (auto& g, auto area)
        {
            // Red marks what drawSlide must leave alone: its area is 10 pixels smaller on each
            // side, so (5, 5) stays red while (100, 100) turns black.
            g.fillAll (juce::Colours::red);
            GM::drawSlide (g, show, 3, area.reduced (10), false, true, 0);
        });

        EXPECT_EQ (picture.getPixelAt (100, 100), juce::Colours::black);
        EXPECT_EQ (picture.getPixelAt (5, 5), juce::Colours::red);
    }
}
