#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>   // before Xlib, whose macros clash with its names

#include "platform/XConnection.h"   // Xlib comes after every JUCE and test header
#include <X11/Xutil.h>

#include <cstdlib>

// Looking at the X server's screen as it is now: captures of its pixels, and
// waiting until JUCE has painted what a test expects there.

namespace GM::Test
{
    /** The colour of the bare screen, where no window is: neither black nor any test colour. */
    inline const juce::Colour ground (0xff606060);

    /** Paints the bare screen in the ground colour. */
    inline bool clearScreen()
    {
        GM::Platform::XConnection x;

        if (x.get() == nullptr)
            return false;

        auto root = DefaultRootWindow (x.get());
        XSetWindowBackground (x.get(), root, ground.getARGB() & 0xffffffu);
        XClearWindow (x.get(), root);
        return x.sync();
    }

    /** A part of the X server's screen as it is now; null without a server. */
    inline juce::Image capture (juce::Rectangle<int> area)
    {
        GM::Platform::XConnection x;
        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());

        if (x.get() == nullptr)
            return {};

        auto* shot = XGetImage (x.get(), DefaultRootWindow (x.get()), area.getX(), area.getY(),
                                (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);

        if (shot == nullptr)
            return {};

        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x2 = 0; x2 < area.getWidth(); ++x2)
            {
                auto p = XGetPixel (shot, x2, y);
                pixels.setPixelColour (x2, y, juce::Colour ((juce::uint8) ((p & shot->red_mask) >> 16),
                                                            (juce::uint8) ((p & shot->green_mask) >> 8),
                                                            (juce::uint8) (p & shot->blue_mask)));
            }

        XDestroyImage (shot);
        return image;
    }

    /** The colour of one point of the screen. */
    inline juce::Colour colourAt (juce::Point<int> point)
    {
        auto shot = capture ({ point.x, point.y, 1, 1 });
        return shot.isValid() ? shot.getPixelAt (0, 0) : juce::Colour();
    }

    /** Keeps a capture of an area for a person to look at, when GM_SCREEN_CAPTURES names a folder. */
    inline void keep (juce::Rectangle<int> area, const juce::String& name)
    {
        auto* folder = std::getenv ("GM_SCREEN_CAPTURES");

        if (folder == nullptr || *folder == 0)
            return;

        auto image = capture (area);
        auto file = juce::File (folder).getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (image.isValid() && out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** Lets JUCE paint until the point of the screen shows the colour, for at
        most a minute (a busy machine paints late, not wrong). */
    inline bool waitForColour (juce::Point<int> point, juce::Colour colour)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 60000.0;

        do
        {
            pumpMessages (50);

            if (colourAt (point) == colour)
                return true;
        }
        while (juce::Time::getMillisecondCounterHiRes() < end);

        return false;
    }

    // A picture of one colour with its four corners marked, to tell on a capture
    // where a window lies and how its picture was scaled.
    inline const juce::Colour slide (0xff2080c0);
    inline const juce::Colour topLeft (0xffff0000), topRight (0xff00ff00), bottomLeft (0xff0000ff), bottomRight (0xffffff00);
    constexpr int corner = 40;

    inline juce::Image markedPicture (int width, int height)
    {
        juce::Image picture (juce::Image::RGB, width, height, false);
        picture.clear (picture.getBounds(), slide);
        picture.clear ({ 0, 0, corner, corner }, topLeft);
        picture.clear ({ width - corner, 0, corner, corner }, topRight);
        picture.clear ({ 0, height - corner, corner, corner }, bottomLeft);
        picture.clear ({ width - corner, height - corner, corner, corner }, bottomRight);
        return picture;
    }

    /** Checks that a capture shows the marked picture covering it exactly: each
        marked corner in its corner, the slide's colour inside them. */
    inline void expectMarkedPictureCovers (const juce::Image& shot, const juce::String& when = {})
    {
        const int w = shot.getWidth(), h = shot.getHeight();
        EXPECT_EQ (shot.getPixelAt (2, 2), topLeft) << when;
        EXPECT_EQ (shot.getPixelAt (w - 3, 2), topRight) << when;
        EXPECT_EQ (shot.getPixelAt (2, h - 3), bottomLeft) << when;
        EXPECT_EQ (shot.getPixelAt (w - 3, h - 3), bottomRight) << when;
        EXPECT_EQ (shot.getPixelAt (corner + 2, corner + 2), slide) << when;
        EXPECT_EQ (shot.getPixelAt (w / 2, h - 3), slide) << when;
    }
}
