#include "show/TextLookDrawing.h"
#include "show/DrawnText.h"
#include "show/TitleText.h"
#include "show/UnicodeText.h"
#include "show/Drawing.h"

#include <cmath>
#include <limits>

// The built-in title looks. Everything is laid out on a 960 x 540 canvas;
// the numbers below are canvas units and point heights.

namespace GM
{
    namespace
    {
        constexpr float canvasW = 960, canvasH = 540;

        float ease (float p) { return p < 0 ? 0 : 1 - std::pow (1 - std::min (p, 1.0f), 3.0f); }

        /** What the entry animation makes of the look at one moment. */
        struct Entry
        {
            float p = 1;            // progress 0..1 over the first 0.6 s
            float alpha = 1;
            float dx = 0;           // canvas units, during a slide-in
            float scale = 1;        // the pop
            int typed = std::numeric_limits<int>::max();   // characters shown
            float rule = 1;         // how far the accent rules have grown
            bool pop = false;
        };

        Entry entryOf (const TextLook& look, const juce::String& l1, const juce::String& l2, double t, double hold)
        {
            const auto T = (float) t;
            Entry e;
            const bool none = look.anim == "none";
            e.p = none ? 1.0f : std::min (T / 0.6f, 1.0f);
            e.rule = none ? 1.0f : ease (e.p);

            if (look.anim == "fade")
            {
                e.alpha = ease (e.p);
            }
            else if (look.anim == "slide")
            {
                e.alpha = std::min (2 * e.p, 1.0f);
                e.dx = e.p < 0 ? -576.0f : -canvasW * 0.6f * (1 - ease (e.p));
            }
            else if (look.anim == "pop")
            {
                const auto q = e.p < 0 ? -1.0f : std::min (e.p, 1.0f) - 1;
                e.alpha = std::min (3 * e.p, 1.0f);
                e.scale = 0.4f + 0.6f * (1 + 2.7f * q * q * q + 1.7f * q * q);
                e.pop = true;
            }
            else if (look.anim == "type")
            {
                const auto d = juce::jlimit (0.6, 1.6, hold * 0.4);
                const auto share = std::min (T / (float) d, 1.0f);
                e.typed = std::max (0, (int) std::floor (share * (float) (l1.length() + l2.length())));
            }

            return e;
        }

        /** One look being drawn, or measured: its words as typed so far, its
            entry state and its fonts. Without a context it only gathers the
            canvas area its drawing would touch. */
        struct Styler
        {
            juce::Graphics* g;
            const TextLook& look;
            const juce::String& l1;
            const juce::String& l2;
            juce::String s1, s2;
            Entry e;
            juce::AffineTransform local {};         // the size and pop transforms, while measuring
            juce::Rectangle<float> touched {};      // what the drawing would touch, canvas units

            juce::Font font (int weight, float points) const { return TL::font (look, weight, points); }

            void scaleAbout (float factor, float x, float y)
            {
                if (factor == 1)
                    return;

                const auto t = juce::AffineTransform::scale (factor, factor, x, y);

                if (g != nullptr)
                    g->addTransform (t);
                else
                    local = t.followedBy (local);
            }

            void sizeAbout (float x, float y) { scaleAbout (look.size, x, y); }
            void popAbout (float x, float y) { if (e.pop) scaleAbout (e.scale, x, y); }

            void touch (juce::Rectangle<float> r)
            {
                r = r.transformedBy (local);
                touched = touched.isEmpty() ? r : touched.getUnion (r);
            }

            void fill (juce::Rectangle<float> r, juce::Colour colour, float corner = 0)
            {
                if (g == nullptr)
                    return touch (r);

                g->setColour (colour);

                if (corner > 0)
                    g->fillRoundedRectangle (r, corner);
                else
                    g->fillRect (r);
            }

            void text (const juce::Font& f, const juce::String& words, float x, float y, bool centred,
                       juce::Colour colour, juce::Colour shadow = {}, float radius = 0)
            {
                if (g != nullptr)
                    return TL::fillText (*g, f, words, x, y, centred, colour, shadow, radius);

                // A shadow reaches its radius past the glyphs (and its blur one more).
                if (words.isNotEmpty())
                    touch (TL::textPath (f, words, x, y, centred).getBounds().expanded (std::max (0.0f, radius) + 2));
            }

            // Left-aligned two lines over an accent rule that grows in.
            void line()
            {
                const auto x = 67.2f + e.dx;
                sizeAbout (x, 421.2f);

                const auto f1 = font (900, 32);
                text (f1, s1, x, 421.2f, false, look.colour, juce::Colour (0xbf000000), 8);
                fill ({ x, 443.2f, std::max (TL::width (f1, l1), 60.0f) * e.rule, 4 }, look.accent);

                if (l2.isNotEmpty())
                    text (font (600, 19), s2, x, 467.2f, false, look.colour, juce::Colour (0xbf000000), 8);
            }

            // Text on a dark rounded panel with an accent strip.
            void box()
            {
                const auto x = 57.6f + e.dx, y = 399.6f;
                sizeAbout (x, y);

                const auto f1 = font (900, 28), f2 = font (600, 18);
                const auto w = std::max (TL::width (f1, l1), l2.isEmpty() ? 0.0f : TL::width (f2, l2)) + 40;
                const auto h = l2.isNotEmpty() ? 78.0f : 52.0f;
                popAbout (x, y + h / 2);

                fill ({ x, y, w, h }, juce::Colour (0xd90c0c0e), 10);
                fill ({ x, y, 6, h }, look.accent);

                text (f1, s1, x + 22, 426.6f, false, look.colour);

                if (l2.isNotEmpty())
                    text (f2, s2, x + 22, 456.6f, false, juce::Colour (0xb2ffffff));
            }

            // Wide-tracked upper case in the middle of the top half, a thin line above and below.
            void cinema()
            {
                const auto cx = 480 + e.dx, y = 243.0f;
                sizeAbout (cx, y);
                popAbout (cx, y);

                const auto whole = TL::spaced (upperCase (l1));
                auto points = 36.0f;
                const auto full = TL::width (font (300, points), whole);

                if (full > 825.6f)
                    points = std::floor (36 * 825.6f / full);

                const auto f1 = font (300, points);
                text (f1, TL::spaced (upperCase (s1)), cx, y, true, look.colour, juce::Colour (0x99000000), 10);

                const auto ruleW = std::min (TL::width (f1, whole) + 20, 768.0f) * e.rule;
                fill ({ cx - ruleW / 2, y - 0.95f * points, ruleW, 1.5f }, look.colour);
                fill ({ cx - ruleW / 2, y + 0.95f * points, ruleW, 1.5f }, look.colour);

                if (l2.isNotEmpty())
                    text (font (600, 15), TL::spaced (upperCase (s2)), cx, y + 1.6f * points, true, look.accent);
            }

            // The name in a bar of the look's colour, the second line on a dark bar under it.
            void lower()
            {
                const auto x = 57.6f + e.dx;
                sizeAbout (x, 410.4f);

                const auto f1 = font (900, 30), f2 = font (700, 19);
                const auto w1 = TL::width (f1, l1);
                const auto w2 = TL::width (f2, l2) + 24;

                fill ({ x, 410.4f, (std::max (w1, 40.0f) + 28) * (e.pop ? e.scale : 1.0f), 46 }, look.colour);
                text (f1, s1, x + 14, 434.4f, false, juce::Colours::black);

                if (l2.isNotEmpty())
                {
                    fill ({ x, 456.4f, w2, 32 }, juce::Colour (0xd1000000));
                    text (f2, s2, x + 12, 473.4f, false, look.accent);
                }
            }

            // A centred title with a second line below: "title", "end", "caption" and any other id.
            void centred()
            {
                const auto& style = look.style;
                auto points = style == "title" ? 58.0f : style == "end" ? 44.0f : 26.0f;
                const auto radius = style == "title" || style == "end" ? 16.0f : 6.0f;

                const auto full = TL::width (font (900, points), l1);

                if (full > canvasW * 0.88f)
                    points = std::floor (points * canvasW * 0.88f / full);

                const auto y = style == "end" ? 270.0f : style == "caption" ? 464.4f : 226.8f;
                const auto cx = 480 + e.dx;
                sizeAbout (cx, y);
                popAbout (cx, y);

                if (style == "caption")
                {
                    const auto b = TL::width (font (800, points), l1) + 30;
                    fill ({ cx - b / 2, y - 24, b, 48 }, juce::Colour (0xa6000000));
                }

                if (style == "end")
                    fill ({ cx - 480, y - 270, 960, 540 }, juce::Colour (0x99000000));

                const auto shadow = juce::Colour (0xb2000000);
                const auto blur = (float) std::max (1, juce::roundToInt (radius));
                text (font (900, points), s1, cx, y, true, look.colour, shadow, blur);

                if (l2.isNotEmpty())
                    text (font (700, (float) juce::roundToInt (0.42f * points)), s2, cx, y + 0.85f * points,
                                  true, look.accent, shadow, blur);
            }

            void draw()
            {
                if (look.style == "line")        line();
                else if (look.style == "box")    box();
                else if (look.style == "cinema") cinema();
                else if (look.style == "lower")  lower();
                else                             centred();
            }
        };
    }

    namespace
    {
        /** From the 960 x 540 canvas, moved by the look's offset, onto the area. */
        juce::AffineTransform canvasOnto (const TextLook& look, juce::Rectangle<float> area)
        {
            return juce::AffineTransform::translation (look.offX * canvasW, look.offY * canvasH)
                       .scaled (area.getWidth() / canvasW, area.getHeight() / canvasH)
                       .translated (area.getX(), area.getY());
        }
    }

    double textLookSettles (const TextLook& look, double hold)
    {
        return look.anim == "type" ? juce::jlimit (0.6, 1.6, hold * 0.4) : 0.6;
    }

    juce::Rectangle<int> textLookBounds (const TextLook& look, const juce::String& words1, const juce::String& words2,
                                         juce::Rectangle<float> area, double hold)
    {
        if (words1.isEmpty() && words2.isEmpty())
            return {};

        const auto l1 = drawnText (words1), l2 = drawnText (words2);

        const auto e = entryOf (look, l1, l2, std::numeric_limits<float>::max(), hold);
        Styler measure { nullptr, look, l1, l2, l1, l2, e };
        measure.draw();

        if (measure.touched.isEmpty())
            return {};

        return measure.touched.transformedBy (canvasOnto (look, area)).getSmallestIntegerContainer().expanded (2)
                   .getIntersection (roundedArea (area));
    }

    void drawTextLook (juce::Graphics& g, const TextLook& look, const juce::String& words1, const juce::String& words2,
                       double t, juce::Rectangle<float> area, double hold)
    {
        if (words1.isEmpty() && words2.isEmpty())
            return;

        // Each word is one line: what no screen can show is not laid out.
        const auto l1 = drawnText (words1), l2 = drawnText (words2);

        const auto e = entryOf (look, l1, l2, t, hold);

        if (! (e.alpha > 0.001f))
            return;

        const auto s1 = l1.substring (0, e.typed);
        const auto s2 = l2.substring (0, std::max (0, e.typed - l1.length()));
        const auto canvas = canvasOnto (look, area);

        juce::Graphics::ScopedSaveState saved (g);

        if (! g.reduceClipRegion (roundedArea (area)))
            return;

        // A see-through look is drawn through a layer as large as the clip: a
        // measuring pass first narrows the clip to what the look touches (two
        // pixels more for the edges). At full opacity a layer would change
        // nothing, so the look is drawn straight through.
        const bool layered = e.alpha < 1;

        if (layered)
        {
            Styler measure { nullptr, look, l1, l2, s1, s2, e };
            measure.draw();

            if (measure.touched.isEmpty()
                 || ! g.reduceClipRegion (measure.touched.transformedBy (canvas).getSmallestIntegerContainer().expanded (2)))
                return;
        }

        g.addTransform (canvas);

        if (layered)
            g.beginTransparencyLayer (e.alpha);

        Styler styler { &g, look, l1, l2, s1, s2, e };
        styler.draw();

        if (layered)
            g.endTransparencyLayer();
    }
}
