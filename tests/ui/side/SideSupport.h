#pragma once

#include "show/Palette.h"
#include "show/DrawingSupport.h"
#include "show/Fonts.h"
#include "ui/side/Side.h"

#include "TestSupport.h"
#include "ui/Parts.h"

#include <gtest/gtest.h>

#include <memory>

// A side panel on a show built in the test, with template layers that write
// down what they are asked, and the small tools its tests share.

namespace GM::Test
{
    /** A template layer that carries out nothing and writes down every call
        (named apart from the live tests' recorder: one program holds both). */
    class SideRecordingLayer : public Platform::TemplateLayer
    {
    public:
        void play (int id, const juce::String&, float, float, float, float, const juce::String&, float) override { calls.add ("play " + juce::String (id)); }
        void move (float, float, float) override { calls.add ("move"); }
        void still (int id, const juce::String&, float, float, float, float) override { calls.add ("still " + juce::String (id)); }
        void measure (std::function<void (juce::Rectangle<float>)>) override { calls.add ("measure"); }
        void fade() override { calls.add ("fade"); }
        void tvMode() override { calls.add ("tvMode"); }
        void clear() override { calls.add ("clear"); }
        void gallery (const juce::String& words) override { calls.add ("gallery " + words); }

        juce::StringArray calls;
    };

    inline Side::LayerMaker recordingLayers()
    {
        return [] { return std::make_unique<SideRecordingLayer>(); };
    }

    inline Side::LayerMaker noLayers()
    {
        return [] { return std::unique_ptr<Platform::TemplateLayer>(); };
    }

    /** A slide of a plain coloured picture. */
    inline Slide pictureSlide (const juce::String& name, juce::Colour colour = juce::Colours::darkcyan)
    {
        Slide slide;
        slide.name = name;
        juce::Image picture (juce::Image::RGB, 320, 180, false);
        picture.clear (picture.getBounds(), colour);
        slide.picture = picture;
        return slide;
    }

    inline Slide videoSlide (const juce::String& name, double length)
    {
        auto slide = pictureSlide (name, juce::Colours::darkred);
        slide.video = true;
        slide.videoLength = length;
        return slide;
    }

    /** A picture with a sky, a horizon and a sun, so that layouts and
        transitions can be told apart in the renders. */
    inline juce::Image scenePicture (juce::Colour sky, juce::Colour ground)
    {
        juce::Image picture (juce::Image::RGB, 1600, 900, false);
        juce::Graphics g (picture);
        g.setGradientFill ({ sky, 0, 0, sky.darker (0.8f), 0, 560, false });
        g.fillRect (0, 0, 1600, 560);
        g.setColour (ground);
        g.fillRect (0, 560, 1600, 340);
        g.setColour (juce::Colour (0xfffff1b0));
        g.fillEllipse (1100, 180, 220, 220);
        return picture;
    }

    /** A release (or press) of the mouse over a component at a point of its own. */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0, 0, 0, 0, 0,
                                 &c, &c, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
    }

    /** A show with a few slides and a side panel of the design's size on it. */
    struct SideFixture : ::testing::Test
    {
        static void SetUpTestSuite() { Fonts::get().load(); }

        explicit SideFixture (const Side::LayerMaker& layers = recordingLayers()) : side (show, layers)
        {
            side.setSize (480, 822);
        }

        void addPictures (int count)
        {
            for (int i = 0; i < count; ++i)
                show.slides.push_back (pictureSlide ("PICTURE " + juce::String (i + 1)));
        }

        /** The panel as it paints itself with its children, once its cards have landed. */
        juce::Image snapshot()
        {
            pumpUntil ([this] { return ! side.cardsPending(); });
            return side.createComponentSnapshot (side.getLocalBounds(), true, 1.0f);
        }

        Show show;
        Side side;
    };

    /** Whether a text drawn in the font and colour, as the panel draws its
        lines, gives the same pixels as the picture holds in that rectangle
        (or in the part of it given as `only`, where something covers the rest). */
    inline bool showsText (const juce::Image& picture, juce::Rectangle<int> area, const juce::String& text,
                           const juce::Font& font, juce::Colour colour,
                           juce::Justification justification = juce::Justification::centredLeft,
                           juce::Rectangle<int> only = {})
    {
        const auto compared = only.isEmpty() ? area : area.getIntersection (only);

        juce::Image expected (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics g (expected);
            g.fillAll (panel);
            g.setColour (colour);
            g.setFont (font);
            g.drawText (text, expected.getBounds(), justification, true);
        }

        int differing = 0;

        for (int y = compared.getY() - area.getY(); y < compared.getBottom() - area.getY(); ++y)
            for (int x = compared.getX() - area.getX(); x < compared.getRight() - area.getX(); ++x)
            {
                const auto a = picture.getPixelAt (area.getX() + x, area.getY() + y);
                const auto b = expected.getPixelAt (x, y);

                if (std::abs ((int) a.getRed() - (int) b.getRed()) > 8 || std::abs ((int) a.getGreen() - (int) b.getGreen()) > 8
                    || std::abs ((int) a.getBlue() - (int) b.getBlue()) > 8)
                    ++differing;
            }

        return differing == 0;
    }

    /** Where the tests write the renders they make for looking at. */
    inline juce::File renderFolder()
    {
        const auto chosen = juce::SystemStats::getEnvironmentVariable ("GM_RENDERS", {});
        const auto folder = chosen.isNotEmpty() ? juce::File (chosen)
                                                : juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                                      .getSiblingFile ("captures");
        folder.createDirectory();
        return folder;
    }

    inline void writePng (const juce::Image& picture, const juce::String& name)
    {
        const auto file = renderFolder().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }
}
