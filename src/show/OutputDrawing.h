#pragma once

#include "show/Show.h"

#include <atomic>

// The TV view's drawn slides: what one was drawn from, and the pictures the
// view draws slides into. Shared by the view's files; nothing else needs them.

namespace GM
{
    /** A slide drawn at a pixel size, with the copy of the slide and the grade
        it was drawn from, so that it is used again only while they still hold.
        A background drawing writes picture and small once, then sets ready. */
    struct OutputDrawing
    {
        Slide slide;
        Grade grade;
        juce::Rectangle<int> pixels;
        juce::Image picture;
        juce::Image small;
        std::atomic<bool> ready { false };
        std::atomic<bool> stop { false };

        bool drawnFrom (const Slide& s, const Grade& g, juce::Rectangle<int> p) const;
    };

    namespace OutputPictures
    {
        constexpr int stageWidth = 520, stageHeight = 292;
        constexpr double completeTitle = 1000;      // seconds after its start: any title stands complete

        bool isSlide (const Show& show, int index);

        /** A slide is drawn over black, so it is opaque: without an alpha
            channel the paint copies it instead of blending every pixel. */
        juce::Image slidePicture (juce::Rectangle<int> pixels);

        /** The drawn slide at the stage's size, as the stage's copy starts from. */
        juce::Image stageSized (const juce::Image& picture);

        /** Whether both share one block of pixels. */
        bool samePixels (const juce::Image& a, const juce::Image& b);
    }
}
