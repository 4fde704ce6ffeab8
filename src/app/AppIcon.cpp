/*
 * Builds the program's icon from three filled outlines, a tile, a letter and a dot, and gives it
 * out as pixels or as SVG text. Both forms take their outlines and colours from appIconParts(), so
 * a change there reaches both. Sizes are fractions of the side asked for, which keeps the
 * proportions the same at any size. The parts are painted in array order, so the tile must stay
 * first or it would cover the others.
 */
#include "app/AppIcon.h"

#include "show/Version.h"

#include "show/Fonts.h"
#include "show/Palette.h"

namespace GM
{
    namespace
    {
        /** The letter's outline, its cap height scaled to `height` and its
            ink centred on `centre`. */
        juce::Path letterPath (const juce::String& letter, float height, juce::Point<float> centre)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (f (100, Black), letter, 0, 0);

            juce::Path path;
            glyphs.createPath (path);

            const auto ink = path.getBounds();
            // A blank letter has no ink, and its zero height would be divided by below.
            if (ink.isEmpty())
                return path;

            const auto scale = height / ink.getHeight();
            // The ink's centre goes to the origin first, because scaling works from there; scaled
            // earlier or later, the letter would land off `centre`.
            path.applyTransform (juce::AffineTransform::translation (-ink.getCentreX(), -ink.getCentreY())
                                     .scaled (scale)
                                     .translated (centre));
            return path;
        }

        juce::String svgNumber (float v)
        {
            // Zeros go first, then the point: 12.50 gives 12.5 and 100.00 gives 100. Trimming both
            // in one step would eat on past the point and turn 100.00 into 1.
            return juce::String (v, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        }

        /** An outline as SVG path data. */
        juce::String svgPathData (const juce::Path& path)
        {
            juce::String d;
            auto point = [&d] (float x, float y) { d << svgNumber (x) << ' ' << svgNumber (y) << ' '; };

            for (juce::Path::Iterator i (path); i.next();)
            {
                switch (i.elementType)
                {
                    case juce::Path::Iterator::startNewSubPath: d << "M "; point (i.x1, i.y1); break;
                    case juce::Path::Iterator::lineTo:          d << "L "; point (i.x1, i.y1); break;
                    // Control points come before the end point, in JUCE's elements as in SVG's
                    // commands, so they are written in the order they are stored.
                    case juce::Path::Iterator::quadraticTo:     d << "Q "; point (i.x1, i.y1); point (i.x2, i.y2); break;
                    case juce::Path::Iterator::cubicTo:         d << "C "; point (i.x1, i.y1); point (i.x2, i.y2); point (i.x3, i.y3); break;
                    case juce::Path::Iterator::closePath:       d << "Z "; break;
                    default: break;
                }
            }

            return d.trimEnd();
        }

        juce::String svgColour (juce::Colour c)
        {
            // The alpha is left out, so a part's colour has to be opaque to look the same in the
            // SVG as in the image.
            return "#" + c.toDisplayString (false).toLowerCase();
        }
    }

    std::array<AppIconPart, 3> appIconParts (float side)
    {
        // The tile leaves a small margin, as desktop icons of square programs do.
        const auto box = juce::Rectangle<float> (side, side).reduced (side * 0.06f);
        juce::Path tile;
        tile.addRoundedRectangle (box, box.getWidth() * 0.22f);

        // For a side of 100 the box runs from 6 to 94, so the letter is 49.28 high and centred on
        // (46, 52), a little left of and below the middle.
        auto letter = letterPath (appName.substring (0, 1), box.getHeight() * 0.56f,
                                  box.getCentre().translated (-side * 0.04f, side * 0.02f));

        // The live dot of the top bar, in the tile's upper right corner.
        const auto d = box.getWidth() * 0.17f;
        juce::Path dot;
        // For a side of 100 the dot is 14.96 wide, with its top left corner at (70.24, 14.8).
        dot.addEllipse (box.getRight() - box.getWidth() * 0.1f - d, box.getY() + box.getHeight() * 0.1f, d, d);

        return { AppIconPart { tile, black }, AppIconPart { letter, yellow }, AppIconPart { dot, red } };
    }

    juce::Image appIconImage (int side)
    {
        // Cleared to transparent at the start, so the margin and the tile's rounded corners stay
        // see-through.
        juce::Image image (juce::Image::ARGB, side, side, true);
        juce::Graphics g (image);

        for (const auto& part : appIconParts ((float) side))
        {
            g.setColour (part.colour);
            g.fillPath (part.outline);
        }

        return image;
    }

    juce::String appIconSvg (int side)
    {
        const auto n = juce::String (side);

        juce::String svg;
        // The viewBox has the same side as the outlines, so their coordinates go in unscaled.
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << n << "\" height=\"" << n
            << "\" viewBox=\"0 0 " << n << ' ' << n << "\">\n";

        for (const auto& part : appIconParts ((float) side))
            svg << "  <path fill=\"" << svgColour (part.colour) << "\" d=\"" << svgPathData (part.outline) << "\"/>\n";

        svg << "</svg>\n";
        return svg;
    }
}
