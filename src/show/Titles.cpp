/*
 * Draws one slide's title by one of two routes. A built-in look goes to drawTextLook with its two
 * texts, while a template look becomes a picture through the shared hook and is drawn clipped to
 * the area. Until setTplStill has supplied a renderer, template titles draw nothing.
 */
#include "show/Titles.h"
#include "show/TextLookDrawing.h"
#include "show/Drawing.h"
#include "show/Tables.h"

namespace GM
{
    namespace
    {
        TemplateStill& stillHook()
        {
            static TemplateStill hook;
            return hook;
        }
    }

    const TemplateStill& tplStill() { return stillHook(); }
    void setTplStill (TemplateStill renderer) { stillHook() = std::move (renderer); }

    void drawTitle (juce::Graphics& g, const Show& show, int index, juce::Rectangle<float> area, double t, bool stills)
    {
        if (index < 0 || ! show.titlesOn || index >= (int) show.slides.size() || ! show.titleShown (index))
            return;

        const auto& slide = show.slides[(size_t) index];
        const auto* look = show.titleLook (index);

        if (look == nullptr)
            return;

        if (! look->isTemplate)
        {
            drawTextLook (g, *look, show.titleText (index, *look, "l1"), show.titleText (index, *look, "l2"),
                          t, area, slide.seconds);
            return;
        }

        const auto* info = tplById (look->templateId);

        if (! stills || ! tplStill() || info == nullptr)
            return;

        // Time stops at stillAt: with stillAt 2, t 0.5 asks for 0.5 and t 5 asks for 2, so later
        // paints request the same moment.
        const auto still = tplStill() (look->templateId, tplWords (show, index, *look), std::min ((double) info->stillAt, t),
                                       (int) area.getWidth(), (int) area.getHeight(), look->size);

        if (! still.isValid())
            return;

        juce::Graphics::ScopedSaveState saved (g);

        if (g.reduceClipRegion (roundedArea (area)))
        {
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            // Offsets are fractions of the area: offX 0.1 on a 960 wide area shifts the picture 96
            // right, and the unmoved clip cuts what passes the edge.
            g.drawImage (still, area.withPosition (area.getX() + area.getWidth() * look->offX,
                                                   area.getY() + area.getHeight() * look->offY));
        }
    }
}
