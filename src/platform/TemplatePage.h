#pragma once

#include "platform/PictureSteps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A title page running in some web engine, as the template layer sees it. The
// layer owns one page for its whole life; the page calls its callbacks on the
// message thread and never after it is destroyed.

namespace GM::Platform
{
    class TemplatePage
    {
    public:
        virtual ~TemplatePage() = default;

        /** A navigation of the page has finished. */
        std::function<void()> onLoaded;
        /** The page posted a message; its body as JSON would read it. */
        std::function<void (const juce::var&)> onMessage;
        /** The page started dragging this text out of itself. */
        std::function<void (const juce::String&)> onDrag;
        /** A new picture of the page is ready. */
        std::function<void()> onPicture;
        /** The engine's process for the page ended; the page is loading anew,
            empty, and calls onLoaded when it is back. */
        std::function<void()> onRestarted;
        /** The page could not be loaded; why, in the engine's words. */
        std::function<void (const juce::String&)> onFailed;

        /** Evaluates the script; results and errors are ignored. */
        virtual void run (const juce::String& script) = 0;
        /** Evaluates the script and hands its result (a string, a number, an
            object as a var; void for an error) to the callback later. */
        virtual void ask (const juce::String& script, std::function<void (const juce::var&)> answer) = 0;

        /** The page's size in pixels. */
        virtual void setSize (int width, int height) = 0;
        /** Pixels per point where the page is shown: the page lays out at
            its size in points and renders at its size in pixels. */
        virtual void setDensity (double pixelsPerPoint) { juce::ignoreUnused (pixelsPerPoint); }
        /** The last picture of the page, with alpha; null before the first. It
            may be smaller than the page while the page moves. */
        virtual juce::Image picture() = 0;
        /** When the page was posed for that picture, in milliseconds of the
            high-resolution counter; 0 when not known. */
        virtual double posedAt() const { return 0; }
        /** When that picture went through each step on its way: the
            benchmarks' timelines read it. Nothing known by default. */
        virtual PictureSteps steps() const { return {}; }
        /** The size that picture was rendered at, as a part of the page's
            size (a moving title renders smaller when the engine is slow). */
        virtual double renderScale() const { return 1; }
        /** How many of the page's fonts had loaded when the page was posed
            for that picture; -1 while some were loading. A picture follows
            whenever that changes. */
        virtual int fontsLoaded() const { return 0; }
        /** The part of that picture that is not fully transparent, in the
            page's pixels (as set by setSize); all of it when not known. */
        virtual juce::Rectangle<int> ink() const { return { 1 << 20, 1 << 20 }; }
        /** The parts of ink() that hold the picture's ink, in the same pixels,
            no two overlapping: a sparse picture is drawn only there, each
            part once. */
        virtual juce::RectangleList<int> inkParts() const { return ink(); }

        /** Mouse input once the page takes it, at page pixels. */
        virtual void mouse (const juce::MouseEvent&, juce::Point<float> at, bool down, bool up) { juce::ignoreUnused (at, down, up); }
        virtual void wheel (juce::Point<float> at, const juce::MouseWheelDetails&) { juce::ignoreUnused (at); }
        virtual void leave() {}
    };
}
