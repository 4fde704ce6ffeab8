/*
 * Tells whether a drawn slide still matches what is wanted, and makes the pictures that slides are
 * drawn into or scaled down to.
 */
#include "show/OutputDrawing.h"
#include "show/Grading.h"
#include "show/SlideDrawing.h"

namespace GM
{
    bool OutputDrawing::drawnFrom (const Slide& s, const Grade& g, juce::Rectangle<int> p) const
    {
        // The cheap size test comes first; the grade and slide are compared only when it holds.
        return pixels == p && sameGrade (grade, g) && drawsAlike (slide, s);
    }

    namespace OutputPictures
    {
        bool isSlide (const Show& show, int index)
        {
            return index >= 0 && index < (int) show.slides.size();
        }

        juce::Image slidePicture (juce::Rectangle<int> pixels)
        {
            return juce::Image (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), true);
        }

        juce::Image stageSized (const juce::Image& picture)
        {
            juce::Image small (juce::Image::ARGB, stageWidth, stageHeight, true);
            juce::Graphics g (small);
            g.fillAll (juce::Colours::black);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            // Fills the whole stage size, so a picture of another shape is stretched rather than
            // given bars.
            g.drawImage (picture, small.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            return small;
        }

        bool samePixels (const juce::Image& a, const juce::Image& b)
        {
            // Compares the shared pixel block, not colours: a copy with equal pixels gives false.
            return a.getPixelData() == b.getPixelData();
        }
    }
}
