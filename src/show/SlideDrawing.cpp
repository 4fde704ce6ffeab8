/*
 * Paints a slide into any rectangle: black first, then either its one picture or a layout measured
 * in units of 1080 to the frame's height. The drawing routes share drawWith and differ in the
 * function they hand it, which turns a slide's picture into the one to paint: graded through the
 * show's caches, graded with a given grade, or passed through untouched because drawSlideAtHand
 * has already prepared a copy of the slide. The questions at the end (drawsOnlyPictures,
 * drawsNoText, drawnFieldsOf, drawsAlike) restate what the drawing reads, so a change to a layout
 * or to drawWith has to be matched there.
 */
#include "show/SlideDrawing.h"
#include "show/UnicodeText.h"
#include "show/Drawing.h"
#include "show/Fonts.h"
#include "show/Palette.h"

#include <functional>

namespace GM
{
    namespace
    {
        using J = juce::Justification;

        /** The design frame of one slide: 1080 units high, W units wide. */
        struct Frame
        {
            juce::Rectangle<float> area;
            float s;     // pixels per unit
            float wide;  // the frame's width in units

            // Members are initialised in the order they are declared, so s has to stay ahead of
            // wide, which divides by it. An area of 960 by 540 gives s = 0.5 and wide = 1920, the
            // same units as 1920 by 1080 at s = 1. The height must be above zero; drawWith sees to
            // that.
            explicit Frame (juce::Rectangle<float> a) : area (a), s (a.getHeight() / 1080), wide (a.getWidth() / s) {}

            // Turns units into pixels. Sizes stop at zero because layouts subtract fixed margins
            // from the width: in a frame 200 units wide, W - 240 would be -40.
            juce::Rectangle<float> r (float x, float y, float w, float h) const
            {
                return { area.getX() + x * s, area.getY() + y * s, std::max (0.0f, w * s), std::max (0.0f, h * s) };
            }

            juce::Font font (float height, GM::W weight, float tracking = 0) const { return f (height * s, weight, tracking * s); }
        };

        /** The picture to draw for p: graded or not, from its proxy or not. */
        juce::Image chosen (const Show& show, const juce::Image& p, bool raw, bool proxy)
        {
            if (! p.isValid())
                return p;

            // Reduced first, graded second, so the grade works on at most 1280 pixels across. The
            // graded cache is keyed by pixel data, so a proxy and its full picture keep separate
            // graded copies.
            const auto source = proxy ? show.proxyOf (p) : p;
            return raw ? source : show.graded (source);
        }

        void bar (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
        {
            g.setColour (colour);
            g.fillRect (r);
        }

        // The pictures sit behind lambdas, so pick runs just for those a layout draws: "title" or
        // "quote" never asks for one. A layout name that matches no branch adds nothing to the
        // black drawWith has laid down.
        void drawLayout (juce::Graphics& g, const Slide& slide, const Frame& fr, const juce::String& layout,
                         const std::function<juce::Image (const juce::Image&)>& pick)
        {
            const auto W = fr.wide;
            const auto main = [&] { return pick (fullPicture (slide)); };
            // A missing second or third picture is replaced by the slide's main one, so no cell
            // stays empty for want of an entry in morePictures.
            const auto extra = [&] (size_t i) { return pick (i < slide.morePictures.size() ? morePicture (slide, i) : fullPicture (slide)); };

            if (layout == "photoTitle")
            {
                drawPicture (g, main(), fr.area, true);

                const auto top = fr.area.getY() + 560 * fr.s;
                // The shade goes from clear at 560 units to about 82% black (0xd1 of 0xff) at the
                // bottom. It has to come after the picture and before the bar and texts, which it
                // would otherwise darken.
                g.setGradientFill ({ juce::Colour (0x00000000), 0, top,
                                     juce::Colour (0xd1000000), 0, fr.area.getY() + 1080 * fr.s, false });
                g.fillRect (juce::Rectangle<float> (fr.area.getX(), top, fr.area.getWidth(),
                                                    std::max (0.0f, fr.area.getBottom() - top)));

                bar (g, fr.r (120, 742, 120, 8), yellow);
                textBlock (g, slide.title, fr.font (104, Black), white, fr.r (120, 770, W - 240, 130), J::bottomLeft, 1);
                textBlock (g, slide.subtitle, fr.font (46, SemiBold), juce::Colour (0xc7ffffff),
                           fr.r (120, 910, W - 240, 70), J::topLeft, 1);
            }
            else if (layout == "photoCaption")
            {
                drawPicture (g, main(), fr.area, true);
                bar (g, fr.r (0, 900, W, 180), juce::Colour (0xb8000000));
                bar (g, fr.r (120, 958, 8, 64), yellow);
                textBlock (g, slide.title, fr.font (52, SemiBold), white, fr.r (156, 900, W - 276, 180), J::centredLeft, 2);
            }
            else if (layout == "title")
            {
                textBlock (g, slide.title, fr.font (150, Black), white, fr.r (120, 300, W - 240, 330), J::centredBottom, 2);
                bar (g, fr.r (W / 2 - 80, 668, 160, 8), yellow);
                textBlock (g, slide.subtitle, fr.font (54, SemiBold), juce::Colour (0xb2ffffff),
                           fr.r (120, 712, W - 240, 90), J::centredTop, 1);
            }
            else if (layout == "section")
            {
                textBlock (g, upperCase (slide.subtitle), fr.font (44, Bold, 6), yellow,
                           fr.r (160, 360, W - 320, 70), J::bottomLeft, 1);
                textBlock (g, slide.title, fr.font (170, Black), white, fr.r (152, 440, W - 300, 220), J::centredLeft, 1);
                bar (g, fr.r (160, 700, W - 320, 3), juce::Colour (0x40ffffff));
            }
            else if (layout == "two")
            {
                // Two equal cells with a gap of 16 units: at W = 1920 each is 952 wide, and the
                // second runs from 968 to 1920.
                const auto cell = (W - 16) / 2;
                drawPicture (g, main(), fr.r (0, 0, cell, 1080), true);
                drawPicture (g, extra (0), fr.r (cell + 16, 0, cell, 1080), true);
            }
            else if (layout == "three")
            {
                // The large picture takes 64% of the width; the right column starts 16 units after
                // it and splits the height as 532 + 16 + 532 = 1080. At W = 1920 the column starts
                // at 1244.8 and is 675.2 wide.
                drawPicture (g, main(), fr.r (0, 0, 0.64f * W, 1080), true);
                drawPicture (g, extra (0), fr.r (0.64f * W + 16, 0, 0.36f * W - 16, 532), true);
                drawPicture (g, extra (1), fr.r (0.64f * W + 16, 548, 0.36f * W - 16, 532), true);
            }
            else if (layout == "bullets")
            {
                textBlock (g, slide.title, fr.font (96, Black), white, fr.r (160, 120, W - 320, 140), J::centredLeft, 1);
                bar (g, fr.r (160, 280, 120, 8), yellow);

                // Every point is drawn; rows below the area are clipped away, so
                // once a row starts below the clip the rest need no work.
                const auto below = (float) g.getClipBounds().getBottom();
                const auto pointFont = fr.font (58, SemiBold);

                for (int k = 0; k < slide.points.size(); ++k)
                {
                    const auto y = 360.0f + 120.0f * (float) k;

                    // The row's top is compared in pixels, as the clip is. With a 1080 pixel frame
                    // and clip at the origin, row 6 starts at 1080 and is still drawn, and row 7
                    // at 1200 ends the loop.
                    if (fr.r (0, y, 0, 0).getY() > below)
                        break;

                    g.setColour (yellow);
                    g.fillEllipse (fr.r (168, y + 30, 22, 22));
                    textBlock (g, slide.points[k], pointFont, white, fr.r (230, y, W - 400, 84), J::centredLeft, 1);
                }
            }
            else if (layout == "quote")
            {
                textBlock (g, juce::String::charToString ((juce::juce_wchar) 0x201c), fr.font (360, Black), yellow,
                           fr.r (0, 40, W, 330), J::centredBottom, 1);
                textBlock (g, slide.title, fr.font (78, Bold), white, fr.r (220, 380, W - 440, 330), J::centred, 3);
                // An empty subtitle stays empty, so that no lone dash is drawn.
                textBlock (g, slide.subtitle.isEmpty() ? juce::String() : "- " + slide.subtitle, fr.font (46, SemiBold),
                           juce::Colour (0xa6ffffff), fr.r (220, 740, W - 440, 80), J::centredTop, 1);
            }
            else if (layout == "end")
            {
                textBlock (g, slide.title, fr.font (190, Black), white, fr.r (100, 330, W - 200, 260), J::centred, 1);
                bar (g, fr.r (W / 2 - 80, 622, 160, 8), yellow);
                textBlock (g, slide.subtitle, fr.font (54, SemiBold), juce::Colour (0xb2ffffff),
                           fr.r (100, 664, W - 200, 90), J::centredTop, 1);
            }
        }
    }

    void drawSlide (juce::Graphics& g, const Show& show, int index, juce::Rectangle<float> area, bool raw, bool proxy, double t)
    {
        if (index >= 0 && index < (int) show.slides.size())
        {
            drawSlide (g, show, show.slides[(size_t) index], area, raw, proxy, t);
            return;
        }

        g.setColour (juce::Colours::black);
        g.fillRect (area);
    }

    namespace
    {
        // Common path of the drawing routes. It calls pick before returning and does not keep it,
        // which is why callers can pass lambdas that capture their arguments by reference.
        void drawWith (juce::Graphics& g, const Slide& slide, juce::Rectangle<float> area, double t,
                       const std::function<juce::Image (const juce::Image&)>& pick)
        {
            g.setColour (juce::Colours::black);
            g.fillRect (area);

            // Frame divides by a scale taken from the height, so a flat area must stop here.
            // Written as a negated test, it turns away a NaN height as well.
            if (! (area.getHeight() > 0))
                return;

            // A video comes here whatever its layout says. This test has to agree with
            // drawsOnlyPictures, on which drawsAlike and drawnFieldsOf rely to leave out texts and
            // further pictures.
            if (slide.layout == "photo" || slide.video)
            {
                // Its start is the first frame, which comes without decoding the others.
                const auto frames = t > 0 ? movingFrames (slide) : nullptr;
                drawPicture (g, pick (frames != nullptr ? frameAt (*frames, t) : firstFrame (slide)), area, slide.fill);
                return;
            }

            drawLayout (g, slide, Frame (area), slide.layout, pick);
        }

        // Compares identity, not content: copies of one juce::Image match, two separately loaded
        // pictures that look the same do not, and two null images do.
        bool samePixels (const juce::Image& a, const juce::Image& b)
        {
            return a.getPixelData() == b.getPixelData();
        }
    }

    void drawSlide (juce::Graphics& g, const Show& show, const Slide& slide, juce::Rectangle<float> area, bool raw, bool proxy, double t)
    {
        drawWith (g, slide, area, t, [&] (const juce::Image& p) { return chosen (show, p, raw, proxy); });
    }

    void drawSlideGraded (juce::Graphics& g, const Show& show, const Slide& slide, juce::Rectangle<float> area,
                          const Grade& grade, double t)
    {
        drawWith (g, slide, area, t, [&] (const juce::Image& p) { return p.isValid() ? show.graded (p, grade) : p; });
    }

    namespace
    {
        /** The picture to draw for full (null when not at hand) at the show's grade,
            else its thumbnail's stand-in; whole turns false for a stand-in. Only a
            picture of the slide's own (never decoded) is graded here when its
            graded copy is missing. */
        juce::Image atHand (const Show& show, const juce::Image& full, bool own, const juce::Image& thumb, bool& whole)
        {
            // A copy already graded is used first, and with an original grade gradedIfReady hands
            // back the picture itself. A picture that is not the slide's own falls through to the
            // thumbnail, rather than hold up the caller with a full-size grade.
            if (full.isValid())
            {
                if (const auto graded = show.gradedIfReady (full); graded.isValid())
                    return graded;
                if (own)
                    return show.graded (full);
            }

            whole = false;
            if (! thumb.isValid())
                return {};
            const auto graded = show.gradedIfReady (thumb);
            return graded.isValid() ? graded : show.graded (thumb);
        }

        // Prefers the slide's own picture, else asks the source's cache for what it holds. Without
        // a source or cache it returns the invalid image, which atHand answers with the thumbnail.
        juce::Image heldOnly (const juce::Image& own, const PictureSourcePtr& source)
        {
            if (own.isValid() || source == nullptr || source->cache == nullptr)
                return own;
            return source->cache->heldPicture (*source);
        }
    }

    bool drawSlideAtHand (juce::Graphics& g, const Show& show, const Slide& slide, juce::Rectangle<float> area)
    {
        // A copy that holds the pictures to draw, graded already: drawn as it is.
        Slide copy = slide;
        bool whole = true;
        // The first frame of an animation counts as the slide's own picture, so atHand may grade
        // it on the spot.
        const auto framesOwn = slide.anim != nullptr && ! slide.anim->frames.empty();
        const auto main = framesOwn ? slide.anim->frames.front() : heldOnly (slide.picture, slide.source);
        copy.picture = atHand (show, main, framesOwn || slide.picture.isValid(), slide.thumb, whole);
        // With the source and animation cleared, the copy is left with the picture prepared above.
        copy.source = nullptr;
        copy.anim = nullptr;

        // Slides drawn from one picture skip this, so further pictures that would not show are
        // neither graded nor able to turn whole false.
        if (! drawsOnlyPictures (slide))
        {
            for (size_t i = 0; i < copy.morePictures.size(); ++i)
            {
                const auto own = slide.morePictures[i].isValid();
                // The lists of sources and thumbnails may be shorter than morePictures, so each
                // index is checked before use.
                const auto source = i < slide.moreSources.size() ? slide.moreSources[i] : nullptr;
                copy.morePictures[i] = atHand (show, heldOnly (slide.morePictures[i], source), own,
                                               i < slide.moreThumbs.size() ? slide.moreThumbs[i] : juce::Image(), whole);
            }
        }
        copy.moreSources.clear();

        // The pictures are graded already, so they pass through as they are; grading here would
        // apply the grade twice. Time 0 keeps drawWith from asking for the moving frames.
        drawWith (g, copy, area, 0, [] (const juce::Image& p) { return p; });
        return whole;
    }

    bool drawsNoText (const Slide& slide)
    {
        // Must list the layouts whose branches in drawLayout call no textBlock; adding text to
        // "two" or "three" means taking it out here.
        return drawsOnlyPictures (slide) || slide.layout == "two" || slide.layout == "three";
    }

    bool drawsOnlyPictures (const Slide& slide)
    {
        return slide.layout == "photo" || slide.video;
    }

    DrawnFields drawnFieldsOf (const Slide& slide)
    {
        DrawnFields fields;
        fields.layout = slide.layout;
        fields.fill = slide.fill;
        fields.video = slide.video;

        // Two "photo" slides with different titles therefore compare equal. Other layouts keep all
        // their texts, shown or not, so unequal fields do not prove that the pixels differ.
        if (! drawsOnlyPictures (slide))
        {
            fields.title = slide.title;
            fields.subtitle = slide.subtitle;
            fields.points = slide.points;
        }

        return fields;
    }

    bool drawsAlike (const Slide& a, const Slide& b)
    {
        if (drawnFieldsOf (a) != drawnFieldsOf (b) || a.anim != b.anim
            || ! samePixels (a.picture, b.picture) || a.source != b.source)
            return false;

        // The fields compared equal, so b has the same layout and video flag and asking about a is
        // enough. Further pictures do not show on such slides and are not compared.
        if (drawsOnlyPictures (a))
            return true;

        // Equal sizes are what keep b's index in range in the loop below.
        if (a.morePictures.size() != b.morePictures.size() || a.moreSources != b.moreSources)
            return false;

        for (size_t i = 0; i < a.morePictures.size(); ++i)
            if (! samePixels (a.morePictures[i], b.morePictures[i]))
                return false;

        return true;
    }
}
