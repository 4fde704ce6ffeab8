/*
 * Draws a button as a pill or an ellipse with an icon, a label or both, and shrinks, splits or
 * cuts the label to fit. paintButton() gets the icon from pathFor(), which builds a path to be
 * filled in a given box, and the label from labelFit(), which hands the button's present size and
 * settings to fitLabel(). Path and fit are worked out again on each paint, so a change of size or
 * text needs no other step than a repaint. labelRoom() repeats paintButton()'s formulas for the
 * body and icon size, and the two have to change together.
 */
#include "ui/widgets/Pill.h"

#include "show/Palette.h"

namespace GM
{
    Pill::Pill (const juce::String& label, Ic iconToShow)
        : juce::Button (label), icon (iconToShow)
    {
        setWantsKeyboardFocus (false);
        // Without this, a click could still pass the keyboard focus to a parent that wants it.
        setMouseClickGrabsKeyboardFocus (false);
    }

    namespace
    {
        void addTriangle (juce::Path& p, float x1, float y1, float x2, float y2, float x3, float y3)
        {
            p.addTriangle (x1, y1, x2, y2, x3, y3);
        }

        // Takes two opposite corners, where Path::addRectangle takes a corner and a size.
        void addRect (juce::Path& p, float x1, float y1, float x2, float y2)
        {
            p.addRectangle (x1, y1, x2 - x1, y2 - y1);
        }

        // Adds the outline of the stroked line rather than the line itself, so that a whole icon
        // is one path filled in one go.
        void addStroke (juce::Path& into, const juce::Path& line, float thickness,
                        juce::PathStrokeType::JointStyle joint, juce::PathStrokeType::EndCapStyle end)
        {
            juce::Path outline;
            juce::PathStrokeType (thickness, joint, end).createStrokedPath (outline, line);
            into.addPath (outline);
        }
    }

    // All measures are fractions of the box, so an icon scales with it. The parts are only
    // collected here; the caller picks the colour and fills them.
    juce::Path Pill::pathFor (Ic which, juce::Rectangle<float> box)
    {
        juce::Path p;
        const float x = box.getX(), y = box.getY(), w = box.getWidth(), h = box.getHeight();

        auto inset = [&] (float fraction)
        {
            // The margin comes from the width alone and is used on all four sides, which keeps a
            // square box square.
            const float m = fraction * w;
            return juce::Rectangle<float> (x + m, y + m, std::max (0.0f, w - 2 * m), std::max (0.0f, h - 2 * m));
        };

        switch (which)
        {
            case play:
            {
                const auto r = inset (0.18f);
                const float x1 = r.getX(), y1 = r.getY(), ww = r.getWidth(), hh = r.getHeight();
                // Starting the left edge at 0.12 of the width puts the triangle's centre of area
                // at about 0.41 of it instead of 0.33, nearer the middle of the box.
                addTriangle (p, x1 + 0.12f * ww, y1, x1 + 0.12f * ww, y1 + hh, x1 + ww, y1 + hh / 2);
                break;
            }
            case pause:
            {
                const auto r = inset (0.22f);
                // Two bars of 0.32 leave a gap of 0.36 of the width between them.
                const float b = 0.32f * r.getWidth();
                p.addRoundedRectangle (r.getX(), r.getY(), b, r.getHeight(), 0.2f * b);
                p.addRoundedRectangle (r.getRight() - b, r.getY(), b, r.getHeight(), 0.2f * b);
                break;
            }
            case prev:
            case next:
            {
                const auto r = inset (0.22f);
                const float x1 = r.getX(), y1 = r.getY(), ww = r.getWidth(), hh = r.getHeight();
                const float cy = y1 + hh / 2, b = 0.16f * ww;
                // The bar ends at b and the triangle's tip is at 1.3 b, which leaves a thin gap
                // between them.
                p.addRoundedRectangle (x1, y1, b, hh, 0.3f * b);
                addTriangle (p, x1 + ww, y1, x1 + ww, y1 + hh, x1 + 1.3f * b, cy);

                if (which == next)
                {
                    const float mid = x + w / 2;
                    // Mirrors the finished shape about the middle of the box: in a box from 0 to
                    // 30, the bar's outer edge goes from 6.6 to 23.4.
                    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, mid, 0.0f));
                }
                break;
            }
            case loop:
            {
                const auto r = inset (0.2f);
                const float x1 = r.getX(), y1 = r.getY(), ww = r.getWidth(), hh = r.getHeight();
                const float cy = y1 + hh / 2, a = 0.2f * ww;
                const float top = y1 + 0.28f * hh, bottom = y1 + 0.72f * hh, t = 0.11f * ww;

                // The second stroke is the first turned half a circle about the centre; 0.28 and
                // 0.72 must keep adding up to 1 for that. Each stops a / 2 short of the side, so
                // its round end lies hidden in the arrowhead.
                juce::Path first;
                first.startNewSubPath (x1, cy + t);
                first.lineTo (x1, top);
                first.lineTo (x1 + ww - a / 2, top);

                juce::Path second;
                second.startNewSubPath (x1 + ww, cy - t);
                second.lineTo (x1 + ww, bottom);
                second.lineTo (x1 + a / 2, bottom);

                // The arrowheads wind as the strokes they sit on, so that where
                // they overlap the non-zero rule fills rather than cuts a hole.
                addStroke (p, first, t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
                addStroke (p, second, t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
                addTriangle (p, x1 + ww - a, top + 0.85f * a, x1 + ww - a, top - 0.85f * a, x1 + ww + 0.2f * a, top);
                addTriangle (p, x1 + a, bottom - 0.85f * a, x1 + a, bottom + 0.85f * a, x1 - 0.2f * a, bottom);
                break;
            }
            case plus:
            {
                const auto r = inset (0.25f);
                const float b = 0.16f * r.getWidth();
                const float cy = r.getY() + r.getHeight() / 2;
                p.addRoundedRectangle (r.getX() + r.getWidth() / 2 - b / 2, r.getY(), b, r.getHeight(), b / 2);
                p.addRoundedRectangle (r.getX(), cy - b / 2, r.getWidth(), b, b / 2);
                break;
            }
            case screen:
            {
                const auto r = inset (0.16f);
                const float x1 = r.getX(), y1 = r.getY(), ww = r.getWidth(), hh = r.getHeight();

                juce::Path monitor;
                monitor.addRoundedRectangle (x1, y1 + 0.1f * hh, ww, 0.62f * hh, 0.09f * ww);
                addStroke (p, monitor, 0.09f * ww, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

                // The stand begins on the lower edge of the monitor, at 0.1 + 0.62 = 0.72 of the
                // height. In a square box it ends at 0.9, just inside the foot, which begins at
                // 0.892, so no gap shows.
                addRect (p, x1 + ww / 2 - 0.045f * ww, y1 + 0.72f * hh, x1 + ww / 2 + 0.045f * ww, y1 + 0.9f * hh);
                p.addRoundedRectangle (x1 + ww / 2 - 0.22f * ww, y1 + hh - 0.108f * ww, 0.44f * ww, 0.09f * ww, 0.045f * ww);
                break;
            }
            case folder:
            {
                const auto r = inset (0.18f);
                const float x1 = r.getX(), y1 = r.getY(), ww = r.getWidth(), hh = r.getHeight();

                juce::Path outline;
                outline.startNewSubPath (x1, y1 + hh);
                outline.lineTo (x1, y1 + 0.12f * hh);
                outline.lineTo (x1 + 0.36f * ww, y1 + 0.12f * hh);
                outline.lineTo (x1 + 0.46f * ww, y1 + 0.28f * hh);
                outline.lineTo (x1 + ww, y1 + 0.28f * hh);
                outline.lineTo (x1 + ww, y1 + hh);
                // Closing draws the bottom edge and gives the first corner a curved joint like the
                // others, where an open line would have two ends.
                outline.closeSubPath();
                addStroke (p, outline, 0.09f * ww, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
                break;
            }
            case note:
            {
                const auto r = inset (0.2f);
                const float x1 = r.getX(), y1 = r.getY(), ww = r.getWidth(), hh = r.getHeight();
                p.addEllipse (x1, y1 + 0.68f * hh, 0.42f * ww, 0.32f * hh);
                // Stem and head share their right edge at 0.42 of the width, and the stem runs
                // down to about the middle of the head, so the two overlap.
                addRect (p, x1 + 0.30f * ww, y1, x1 + 0.42f * ww, y1 + 0.85f * hh);
                addRect (p, x1 + 0.30f * ww, y1, x1 + 0.85f * ww, y1 + 0.156f * ww);
                break;
            }
            case none:
            default:
                break;
        }

        // Parts of an icon may overlap, as the two bars of `plus` do. An even-odd rule would leave
        // a hole where they cross.
        p.setUsingNonZeroWinding (true);
        return p;
    }

    void Pill::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        // Hover and press mean nothing while disabled; only `on` may light it.
        if (! isEnabled())
            highlighted = down = false;

        // One pixel is left free on each side, hence the body's origin at 1, 1 and the + 1 in the
        // positions below. The lower bound of 0 covers a button that has no size yet.
        const float bw = std::max (0.0f, (float) getWidth() - 2);
        const float bh = std::max (0.0f, (float) getHeight() - 2);
        const juce::Rectangle<float> body (1, 1, bw, bh);
        // A pressed button looks the same as one that is `on`: white, with black ink.
        const bool lit = down || on;

        if (round)
        {
            g.setColour (lit ? white : card2.withAlpha (highlighted ? 1.0f : 0.85f));
            g.fillEllipse (body);
        }
        else if (lit)
        {
            g.setColour (white);
            g.fillRoundedRectangle (body, bh / 2);
        }
        else
        {
            if (highlighted)
            {
                g.setColour (card2);
                g.fillRoundedRectangle (body, bh / 2);
            }

            g.setColour (juce::Colour (0x59ffffff));
            // 1.75 is the body's edge at 1 plus half the 1.5 stroke, so the outline stays within
            // the body.
            g.drawRoundedRectangle (1.75f, 1.75f, std::max (0.0f, bw - 1.5f), std::max (0.0f, bh - 1.5f), bh / 2, 1.5f);
        }

        const auto ink = lit ? juce::Colour (0xff000000) : white;
        // The icon takes 0.62 of the body's height, up to 30: a button 42 high has a body of 40
        // and an icon of 24.8.
        const float s = std::min (30.0f, 0.62f * bh);
        const auto text = getButtonText();

        auto fillIcon = [&] (juce::Rectangle<float> box)
        {
            const auto path = pathFor (icon, box);

            if (! path.isEmpty() && ! g.isClipEmpty())
            {
                g.setColour (ink);
                g.fillPath (path);
            }
        };

        if (icon != none && text.isEmpty())
        {
            fillIcon ({ (bw - s) / 2 + 1, (bh - s) / 2 + 1, s, s });
            return;
        }

        const auto fit = labelFit();
        float t = 0;
        for (const auto& line : fit.lines)
            t = std::max (t, fit.font.getStringWidthFloat (line));
        // Centres icon, gap of 8 and label as one group. With bw = 98, an icon of 24 and a label
        // 40 wide, the group measures 72 and starts at 50 - 36 = 14.
        float x = bw / 2 + 1 - ((icon != none ? s + 8 : 0.0f) + t) / 2;

        if (icon != none)
        {
            fillIcon ({ x, bh / 2 + 1 - s / 2, s, s });
            x += s + 8;
        }

        g.setColour (ink);
        g.setFont (fit.font);

        if (fit.lines.size() == 1)
        {
            // Left-justified because x already centres the group; the 4 extra pixels give slack on
            // the right without moving the text.
            g.drawText (fit.lines[0], juce::Rectangle<float> (x, 1, t + 4, bh), juce::Justification::centredLeft, false);
            return;
        }

        // Two lines, each centred on the label's middle.
        const float lineHeight = fit.font.getHeight();
        const float top = 1 + (bh - 2 * lineHeight) / 2;
        for (int i = 0; i < fit.lines.size(); ++i)
            g.drawText (fit.lines[i], juce::Rectangle<float> (x, top + (float) i * lineHeight, t + 4, lineHeight),
                        juce::Justification::centred, false);
    }

    float Pill::smallestTextHeight (float textHeight)
    {
        // Three quarters of the given size but not under 10, unless the given size is itself
        // smaller: 20 gives 15, 12 gives 10 and 8 stays 8.
        return std::min (textHeight, std::max (10.0f, 0.75f * textHeight));
    }

    float Pill::labelRoom() const
    {
        const float bw = std::max (0.0f, (float) getWidth() - 2);
        const float bh = std::max (0.0f, (float) getHeight() - 2);
        const float s = std::min (30.0f, 0.62f * bh);
        // A quarter of the body's height on each side, at least 6. A button of 102 by 42 with an
        // icon has 100 - 20 - 32.8 = 47.2 left for its label.
        const float margin = std::max (6.0f, bh / 4);
        return std::max (0.0f, bw - 2 * margin - (icon != none ? s + 8 : 0.0f));
    }

    Pill::LabelFit Pill::labelFit() const
    {
        return fitLabel (getButtonText(), textHeight, weight, labelRoom(), std::max (0.0f, (float) getHeight() - 2));
    }

    // Tries four ways in turn and returns the first that works: one line at the given size, one
    // line made smaller, two lines, and last one line cut short. The order matters, as each way
    // changes the look of the label more than the one before.
    Pill::LabelFit Pill::fitLabel (const juce::String& text, float textHeight, W weight, float room, float height)
    {
        LabelFit fit;
        fit.font = f (textHeight, weight, 0.4f);
        fit.lines.add (text);

        const auto widest = [] (const juce::Font& font, const juce::StringArray& lines)
        {
            float w = 0;
            for (const auto& line : lines)
                w = std::max (w, font.getStringWidthFloat (line));
            return w;
        };

        // As specified whenever the label fits, so that every label that fits looks the same as ever.
        if (text.isEmpty() || widest (fit.font, fit.lines) <= room)
            return fit;

        // The largest size, in half-pixel steps, from `from` down to the smallest, at which the lines fit.
        const float smallest = smallestTextHeight (textHeight);
        const auto largestFitting = [&] (const juce::StringArray& lines, float from) -> float
        {
            // For a text height of 15 the smallest is 11.25, so this tries 15, 14.5 and so on down
            // to 11.5. The small tolerance keeps rounding from skipping a last step equal to the
            // smallest, and a result of 0 means that no size fits.
            for (float size = std::floor (from * 2) / 2; size >= smallest - 1e-3f; size -= 0.5f)
                if (widest (f (size, weight, 0.4f), lines) <= room)
                    return size;
            return 0;
        };

        if (const float size = largestFitting (fit.lines, textHeight); size > 0)
        {
            fit.font = f (size, weight, 0.4f);
            return fit;
        }

        // Two lines, when two of the smallest size fit the height.
        if (2 * smallest <= height - 4)
        {
            // Two lines need twice the smallest size plus 4 pixels of height: for a text height of
            // 15 that is 22.5 + 4 = 26.5.
            juce::StringArray best;
            float bestWidth = 0;
            // The first " - " is the preferred place to split, and the dash itself is dropped:
            // "One - Two" becomes "One" over "Two". A label that begins with it is split at a
            // blank instead.
            const auto dash = text.indexOf (" - ");
            if (dash > 0)
                best = { text.substring (0, dash).trim(), text.substring (dash + 3).trim() };
            else
            {
                for (int i = text.indexOfChar (' '); i > 0; i = text.indexOfChar (i + 1, ' '))
                {
                    const juce::StringArray lines { text.substring (0, i).trim(), text.substring (i + 1).trim() };
                    // Without a dash, each blank is tried and the split whose wider line is
                    // narrowest wins, the earlier one on a tie. "aaaa bb cc" goes to "aaaa" over
                    // "bb cc" rather than "aaaa bb" over "cc". The widths are only compared with
                    // each other, so measuring at the given size will do.
                    const float w = widest (fit.font, lines);
                    if (best.isEmpty() || w < bestWidth)
                    {
                        best = lines;
                        bestWidth = w;
                    }
                }
            }

            // Not met by a label without blanks, or when one side of the dash is empty; such a
            // label goes on to be cut.
            if (best.size() == 2 && best[0].isNotEmpty() && best[1].isNotEmpty())
            {
                // The lines share the height less 4 pixels, so a height of 30 allows 13 each even
                // if the given size is 15.
                const float tallest = std::min (textHeight, (height - 4) / 2);
                if (const float size = largestFitting (best, tallest); size > 0)
                {
                    fit.font = f (size, weight, 0.4f);
                    fit.lines = best;
                    return fit;
                }
            }
        }

        // One line at the smallest size, cut to the room with an ellipsis.
        fit.font = f (smallest, weight, 0.4f);
        const juce::String dots (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
        auto cut = text;
        // Trailing blanks are trimmed before measuring, so none is left in front of the dots. If
        // not even one character fits, the dots stand alone, even in a room too narrow for them.
        while (cut.isNotEmpty() && fit.font.getStringWidthFloat (cut.trimEnd() + dots) > room)
            cut = cut.dropLastCharacters (1);
        fit.lines = { cut.trimEnd() + dots };
        // Set on this way out only: the lines no longer hold the whole label.
        fit.shortened = true;
        return fit;
    }
}
