#pragma once

#include "show/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include <gtest/gtest.h>

// Helpers for painting a view off screen and probing its pixels.

namespace GM::Test
{
    /** The typefaces for every test of a suite that paints text. */
    struct PaintedView : ::testing::Test
    {
        static void SetUpTestSuite() { Fonts::get().load(); }
    };

    /** The view and its children painted at 1:1, on a transparent picture. */
    inline juce::Image snapshot (juce::Component& view)
    {
        return view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
    }

    /** A press or release at p on a component, as JUCE hands it to the handlers. */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0, 0, 0, 0, 0,
                                 &c, &c, now, p, now, 1, false);
    }

    /** Colours equal within a step or two (pixels are stored premultiplied). */
    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        auto close = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };
        return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed())
            && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
    }

    /** Whether any pixel of the area has exactly that colour, within a step or two. */
    inline bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (near (image.getPixelAt (x, y), colour))
                    return true;

        return false;
    }

    /** Whether every pixel of the area is that colour. */
    inline bool allPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! near (image.getPixelAt (x, y), colour))
                    return false;

        return true;
    }

    /** The largest difference of any channel of any pixel of two images of one size. */
    inline int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int most = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
                    most = std::max (most, std::abs (d));
            }
        return most;
    }

    /** Whether the view asks to be repainted while doing this. */
    inline bool repaints (juce::Component& view, const std::function<void()>& doing)
    {
        // The view's cached image is told of every repaint it asks for.
        struct Recorder : juce::CachedComponentImage
        {
            explicit Recorder (bool& a) : asked (a) {}
            void paint (juce::Graphics&) override {}
            bool invalidateAll() override { asked = true; return false; }
            bool invalidate (const juce::Rectangle<int>&) override { asked = true; return false; }
            void releaseResources() override {}
            bool& asked;
        };

        bool asked = false;
        const bool visible = view.isVisible();
        view.setVisible (true);                                 // a hidden view repaints nothing
        view.setCachedComponentImage (new Recorder (asked));    // the view owns it
        asked = false;
        doing();
        view.setCachedComponentImage (nullptr);
        view.setVisible (visible);
        return asked;
    }
}
