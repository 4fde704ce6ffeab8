#include "show/OutputView.h"
#include "show/Drawing.h"
#include "show/Logo.h"
#include "show/SlideDrawing.h"
#include "show/Titles.h"
#include "show/Transitions.h"

#include <algorithm>
#include <cmath>

namespace GM
{
    namespace
    {
        constexpr double completeTitle = 1000;      // seconds after its start: any title stands complete
        constexpr double shortestTransition = 0.05; // seconds a change takes at least, as a divisor

        bool isSlide (const Show& show, int index)
        {
            return index >= 0 && index < (int) show.slides.size();
        }

        bool moves (const std::shared_ptr<const Anim>& anim)
        {
            return anim != nullptr && anim->frames.size() >= 2 && anim->total > 0;
        }

        juce::Image clearedPicture (juce::Rectangle<int> pixels)
        {
            return juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
        }
    }

    OutputView::OutputView (Show& showToPaint) : show (showToPaint)
    {
        setOpaque (false);
    }

    juce::Rectangle<int> OutputView::pixelArea() const
    {
        // The component's own scale, times the pixels per point of the display
        // its window is on, so that the picture is drawn at the screen's real size.
        auto scale = (double) getApproximateScaleFactorForComponent (this);

        if (auto* peer = getPeer())
            scale *= peer->getPlatformScaleFactor();

        if (! (scale > 0) || ! std::isfinite (scale))
            scale = 1;

        const auto w = std::max (1, getWidth());
        const auto h = std::max (1, getHeight());
        return { std::max (1, juce::roundToInt (w * scale)), std::max (1, juce::roundToInt (h * scale)) };
    }

    juce::Image OutputView::drawnSlide (int index, juce::Rectangle<int> pixels)
    {
        auto picture = clearedPicture (pixels);
        juce::Graphics g (picture);
        drawSlide (g, show, index, pixels.toFloat(), false, false, 0);
        return picture;
    }

    OutputView::Held OutputView::hold (int index, juce::Rectangle<int> pixels)
    {
        Held state;

        if (! isSlide (show, index))
            return state;

        const auto& slide = show.slides[(size_t) index];
        state.picture = drawnSlide (index, pixels);

        if (slide.layout == "photo" && moves (slide.anim))
        {
            state.frames = slide.anim;
            state.fill = slide.fill;
        }

        if (show.titlesOn)
        {
            const auto* look = show.titleLook (index);

            if (show.titleShown (index) && look != nullptr)
            {
                if (look->isTemplate)
                {
                    state.templateTitle = true;
                }
                else
                {
                    state.textTitle = true;
                    state.look = *look;
                    state.l1 = show.titleText (index, *look, "l1");
                    state.l2 = show.titleText (index, *look, "l2");
                    state.seconds = slide.seconds;
                }
            }
        }

        state.logo = show.logo;
        state.logoVisible = show.logo.anim != nullptr && ! show.logo.anim->frames.empty()
                            && show.logo.on && ! slide.noLogo;
        return state;
    }

    void OutputView::goTo (int index, double time)
    {
        const auto pixels = pixelArea();
        const auto area = pixels.toFloat();

        // The outgoing picture: the last video frame or the held slide, with its
        // title complete. The logo stays out: it is drawn over the change.
        from = {};

        if (current >= 0 && (videoStill.isValid() || held.picture.isValid()))
        {
            from = clearedPicture (pixels);
            juce::Graphics g (from);

            if (videoStill.isValid())
                drawPicture (g, videoStill, area, isSlide (show, current) && show.slides[(size_t) current].fill);
            else
                g.drawImage (held.picture, area, juce::RectanglePlacement::stretchToFit);

            drawHeldTitle (g, held, current, area, completeTitle);
        }

        videoStill = {};

        held = hold (index, pixels);
        to = held.picture;

        if (time >= 0 || index != current)
            shownSince = time;

        current = index;

        if (! from.isValid() || show.transition == "cut")
        {
            transitionStart = -1;
            titleStart = time;
        }
        else
        {
            transitionStart = time;
            titleStart = time >= 0 ? time + show.transitionSeconds : time;
        }

        repaint();
    }

    void OutputView::redrawForSize()
    {
        // A slide put on the TV before the window had its size, or a screen that
        // changed its resolution, would otherwise stay wrongly sized until the
        // next slide. Only the picture is drawn again; title, logo and times stay.
        if (! held.picture.isValid() || ! isSlide (show, current))
            return;

        const auto pixels = pixelArea();

        if (held.picture.getBounds() == pixels)
            return;

        held.picture = drawnSlide (current, pixels);
        to = held.picture;
    }

    void OutputView::resized()
    {
        redrawForSize();
        repaint();
    }

    void OutputView::paint (juce::Graphics& g)
    {
        const auto area = getLocalBounds().toFloat();

        if (show.blackout || ! isSlide (show, show.onAir))
        {
            g.fillAll (juce::Colours::black);
            return;
        }

        redrawForSize();   // the display's scale may have changed under the same size

        if (transitionStart >= 0)
        {
            const auto p = juce::jlimit (0.0, 1.0, (clock - transitionStart)
                                                       / std::max (show.transitionSeconds, shortestTransition));

            if (p < 1 && from.isValid() && to.isValid())
            {
                drawTransition (g, from, to, show.transition, (float) p, area);

                if (held.logoVisible)
                    drawLogoWith (g, held.logo, area, clock - shownSince);

                return;   // the new title starts at titleStart; the old one is part of `from`
            }
        }

        if (! videoShowing)
        {
            g.fillAll (juce::Colours::black);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

            if (held.frames != nullptr)
                drawPicture (g, show.graded (frameAt (*held.frames, std::max (clock - shownSince, 0.0))),
                             area, held.fill);
            else if (held.picture.isValid())
                g.drawImage (held.picture, area, juce::RectanglePlacement::stretchToFit);
        }

        drawHeldTitle (g, held, current, area, clock - titleStart);

        if (held.logoVisible)
            drawLogoWith (g, held.logo, area, clock - shownSince);
    }

    void OutputView::drawHeldTitle (juce::Graphics& g, const Held& state, int index,
                                    juce::Rectangle<float> area, double t) const
    {
        if (state.textTitle)
            drawTextLook (g, state.look, state.l1, state.l2, t, area, state.seconds);
        else if (state.templateTitle && tplStill() && isSlide (show, index))
            drawTitle (g, show, index, area, t, true);
    }

    juce::Image OutputView::composite() const
    {
        juce::Image picture (juce::Image::ARGB, 520, 292, true);
        juce::Graphics g (picture);
        const auto area = picture.getBounds().toFloat();
        g.fillAll (juce::Colours::black);

        if (show.blackout)
            return picture;

        if (held.picture.isValid())
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (held.picture, area, juce::RectanglePlacement::stretchToFit);
        }

        drawHeldTitle (g, held, current, area, completeTitle);

        if (held.logoVisible)
            drawLogoWith (g, held.logo, area, 0);

        return picture;
    }
}
