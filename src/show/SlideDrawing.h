#pragma once

#include "show/Show.h"

// One slide of the show drawn by its layout into any rectangle: the TV at its
// pixel size, thumbnails and the stage at theirs. Layouts work in units of a
// frame 1080 high; its width is whatever the rectangle's aspect ratio gives.

namespace GM
{
    /** Draws slide index into the area, over black: raw skips the show's grade,
        proxy draws from the reduced copy (no wider than 1280 pixels), and t picks
        the frame of a moving picture. An index out of range leaves the area black.
        The slide's title and the logo are not part of it. */
    void drawSlide (juce::Graphics& g, const Show& show, int index, juce::Rectangle<float> area, bool raw, bool proxy, double t);

    /** The same for a slide that need not be one of the show's, such as a
        copy with another layout; the show lends its grade and picture caches. */
    void drawSlide (juce::Graphics& g, const Show& show, const Slide& slide, juce::Rectangle<float> area, bool raw, bool proxy, double t);

    /** The same, graded with the given grade (a copy taken on the message thread)
        and never from a proxy, so that it may run on any thread: the show lends
        only its graded-picture cache. */
    void drawSlideGraded (juce::Graphics& g, const Show& show, const Slide& slide, juce::Rectangle<float> area,
                          const Grade& grade, double t);

    /** Draws the slide with the show's grade from what is at hand, never decoding
        a picture and never grading one the program decoded: a picture whose
        cache does not hold it, or whose graded copy is not made yet, is drawn
        from its thumbnail. True when every picture was drawn at full size and
        grade. Message thread; for a slide going on the TV before its pictures
        were made ready in the background. */
    bool drawSlideAtHand (juce::Graphics& g, const Show& show, const Slide& slide, juce::Rectangle<float> area);

    /** True for a slide drawn from its picture alone, with no text ("photo" and videos). */
    bool drawsOnlyPictures (const Slide& slide);

    /** True for a slide drawn from pictures alone, one or several ("photo", "two",
        "three" and videos): it may be drawn whole off the message thread. */
    bool drawsNoText (const Slide& slide);

    /** What drawSlide reads of a slide besides its pictures: the layout, video
        or not, fit or fill, and the texts (left empty for a slide drawn from its
        pictures alone, whose texts never show). Slides with equal fields and the
        same pictures draw the same pixels; the thumbnails are keyed by them too. */
    struct DrawnFields
    {
        juce::String layout, title, subtitle;
        juce::StringArray points;
        bool fill = false;
        bool video = false;

        bool operator== (const DrawnFields& o) const
        {
            return layout == o.layout && title == o.title && subtitle == o.subtitle && points == o.points
                && fill == o.fill && video == o.video;
        }

        bool operator!= (const DrawnFields& o) const { return ! operator== (o); }
    };

    DrawnFields drawnFieldsOf (const Slide& slide);

    /** Whether two slides draw the same pixels: the same drawn fields and the
        same pictures (the same shared pixel data, the same sources). */
    bool drawsAlike (const Slide& a, const Slide& b);
}
