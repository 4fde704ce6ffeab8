#include "show/OutputView.h"
#include "show/OutputDrawing.h"
#include "show/SlideDrawing.h"
#include "show/TextLookDrawing.h"
#include "show/Titles.h"

#include <utility>

// The TV view's titles: what a slide's title holds when it goes on, the
// built-in title drawn complete once and kept, and the template title's still.

namespace GM
{
    using namespace OutputPictures;

    void OutputView::holdTitle (int index, Held& state) const
    {
        const auto* look = show.titlesOn ? show.titleLook (index) : nullptr;

        if (look == nullptr || ! show.titleShown (index))
            return;

        if (look->isTemplate)
        {
            state.templateTitle = true;
            return;
        }

        state.textTitle = true;
        state.look = *look;
        state.l1 = show.titleText (index, *look, "l1");
        state.l2 = show.titleText (index, *look, "l2");
        state.seconds = show.slides[(size_t) index].seconds;
    }

    void OutputView::warmAhead()
    {
        rewriteSpareAfterFork();
        const auto index = std::exchange (titleToWarm, -1);

        if (! isSlide (show, index))
            return;

        Held coming;
        holdTitle (index, coming);

        if (! coming.textTitle)
            return;

        // Drawn at the stage's size, as the change's stage copy will draw it.
        juce::Image scratch (juce::Image::ARGB, stageWidth, stageHeight, true);
        juce::Graphics g (scratch);
        drawHeldTitle (g, coming, index, scratch.getBounds().toFloat(), completeTitle);
    }

    bool OutputView::titleSettled() const
    {
        // A frame's worth later than the entry's end, so that no rounding of
        // the time can show a last typed character missing.
        return held.textTitle && clock - titleStart >= textLookSettles (held.look, held.seconds) + 0.05;
    }

    void OutputView::drawCompleteTitle (juce::Graphics& g, juce::Rectangle<int> pixels)
    {
        if (! held.textTitle)
        {
            drawHeldTitle (g, held, current, pixels.toFloat(), completeTitle);
            return;
        }

        if (! settled.made || settled.pixels != pixels)
        {
            settled = {};
            settled.made = true;
            settled.pixels = pixels;

            const auto area = pixels.toFloat();
            const auto bounds = textLookBounds (held.look, held.l1, held.l2, area, held.seconds);

            if (! bounds.isEmpty())
            {
                settled.layer = juce::Image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
                settled.at = bounds.getPosition();
                juce::Graphics layer (settled.layer);
                layer.setOrigin (-settled.at);
                drawTextLook (layer, held.look, held.l1, held.l2, completeTitle, area, held.seconds);
            }
        }

        if (settled.layer.isValid())
            g.drawImageAt (settled.layer, settled.at.x, settled.at.y);
    }

    void OutputView::drawHeldTitle (juce::Graphics& g, const Held& state, int index,
                                    juce::Rectangle<float> area, double t) const
    {
        if (state.textTitle)
            drawTextLook (g, state.look, state.l1, state.l2, t, area, state.seconds);
        else if (state.templateTitle && tplStill() && isSlide (show, index))
            drawTitle (g, show, index, area, t, true);
    }
}
